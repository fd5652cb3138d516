#pragma once
// The only writer of PanekitUserSettingData. Its operations are still to come; until then it holds the record
// so that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/PanekitSmallRecords.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitSettingDataController final : public IPanekitControllerData {
public:
    explicit PanekitSettingDataController(std::shared_ptr<PanekitUserSettingData> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<PanekitUserSettingData> record_;

    BOOST_DESCRIBE_CLASS(PanekitSettingDataController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
