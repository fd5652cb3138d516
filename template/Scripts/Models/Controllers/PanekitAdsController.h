#pragma once
// The only writer of PanekitAdsData. Its operations are still to come; until then it holds the record so
// that the record has its owner.
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/PanekitSmallRecords.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitAdsController final : public IPanekitControllerData {
public:
    explicit PanekitAdsController(std::shared_ptr<PanekitAdsData> record) : record_(std::move(record)) {}

private:
    std::shared_ptr<PanekitAdsData> record_;

    BOOST_DESCRIBE_CLASS(PanekitAdsController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
