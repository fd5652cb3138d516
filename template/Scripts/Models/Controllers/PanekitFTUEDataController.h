#pragma once
// The only writer of PanekitFTUEData. Its operations are still to come; until then it holds the record so
// that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/PanekitSmallRecords.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitFTUEDataController final : public IPanekitControllerData {
public:
    explicit PanekitFTUEDataController(std::shared_ptr<PanekitFTUEData> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<PanekitFTUEData> record_;

    BOOST_DESCRIBE_CLASS(PanekitFTUEDataController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
