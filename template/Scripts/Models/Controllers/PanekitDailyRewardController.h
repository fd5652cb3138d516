#pragma once
// The only writer of PanekitDailyRewardData. Its operations are still to come; until then it holds the record
// so that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/LocalDatas/PanekitLocalDatas.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitDailyRewardController final : public IPanekitControllerData {
public:
    explicit PanekitDailyRewardController(std::shared_ptr<LocalDatas::PanekitDailyRewardData> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<LocalDatas::PanekitDailyRewardData> record_;

    BOOST_DESCRIBE_CLASS(PanekitDailyRewardController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
