#pragma once
// The only writer of PanekitGameSessionData. Its operations are still to come; until then it holds the record
// so that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/LocalDatas/PanekitLocalDatas.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitGameSessionDataController final : public IPanekitControllerData {
public:
    explicit PanekitGameSessionDataController(std::shared_ptr<LocalDatas::PanekitGameSessionData> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<LocalDatas::PanekitGameSessionData> record_;

    BOOST_DESCRIBE_CLASS(PanekitGameSessionDataController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
