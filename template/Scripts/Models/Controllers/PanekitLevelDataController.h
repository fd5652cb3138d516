#pragma once
// The only writer of PanekitUserLevelData. Its operations are still to come; until then it holds the record
// so that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/PanekitUserLevelData.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitLevelDataController final : public IPanekitControllerData {
public:
    explicit PanekitLevelDataController(std::shared_ptr<PanekitUserLevelData> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<PanekitUserLevelData> record_;

    BOOST_DESCRIBE_CLASS(PanekitLevelDataController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
