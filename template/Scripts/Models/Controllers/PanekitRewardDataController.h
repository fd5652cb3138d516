#pragma once
// The only writer of PanekitRewardData. Its operations are still to come; until then it holds the record so
// that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/LocalDatas/PanekitLocalDatas.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitRewardDataController final : public IPanekitControllerData {
public:
    explicit PanekitRewardDataController(std::shared_ptr<LocalDatas::PanekitRewardData> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<LocalDatas::PanekitRewardData> record_;

    BOOST_DESCRIBE_CLASS(PanekitRewardDataController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
