#pragma once
// The only writer of PanekitInventoryData. Its operations are still to come; until then it holds the record
// so that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/PanekitInventoryData.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitInventoryDataController final : public IPanekitControllerData {
public:
    explicit PanekitInventoryDataController(std::shared_ptr<PanekitInventoryData> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<PanekitInventoryData> record_;

    BOOST_DESCRIBE_CLASS(PanekitInventoryDataController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
