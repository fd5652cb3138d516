#pragma once
// The only writer of PanekitCommonData. Its operations are still to come; until then it holds the record so
// that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/LocalDatas/PanekitLocalDatas.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitCommonController final : public IPanekitControllerData {
public:
    explicit PanekitCommonController(std::shared_ptr<LocalDatas::PanekitCommonData> record)
        : record_(std::move(record)) {}

private:
    std::shared_ptr<LocalDatas::PanekitCommonData> record_;

    BOOST_DESCRIBE_CLASS(PanekitCommonController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
