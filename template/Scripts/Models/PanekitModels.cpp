// Each record names its owning controller; the controllers' headers are needed only here.
#include "template/Scripts/Blueprints/PanekitBlueprints.h"
#include "template/Scripts/Models/Controllers/PanekitAdsController.h"
#include "template/Scripts/Models/Controllers/PanekitCommonController.h"
#include "template/Scripts/Models/Controllers/PanekitDailyRewardController.h"
#include "template/Scripts/Models/Controllers/PanekitFTUEDataController.h"
#include "template/Scripts/Models/Controllers/PanekitGameSessionDataController.h"
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"
#include "template/Scripts/Models/Controllers/PanekitLevelDataController.h"
#include "template/Scripts/Models/Controllers/PanekitRewardDataController.h"
#include "template/Scripts/Models/Controllers/PanekitSettingDataController.h"
#include "template/Scripts/Models/LocalDatas/PanekitLocalDatas.h"
#include "template/Scripts/Models/PanekitInventoryData.h"
#include "template/Scripts/Models/PanekitSmallRecords.h"
#include "template/Scripts/Models/PanekitUserLevelData.h"

namespace Lorvane::Panekit::Panekit::Models {

using namespace Controllers;

// The comparer holds no state, so this one instance can be shared by all its callers.
const PanekitItemData::DefaultComparer PanekitItemData::DefaultComparerInstance{};

// Either record may be null here. The body has to test the member, since the parameter is empty
// once it has been moved from.
PanekitItemData::PanekitItemData(std::string id, std::shared_ptr<Blueprints::PanekitShopRecord> shopRecord,
                                 std::shared_ptr<Blueprints::PanekitItemRecord> itemRecord, Status status)
    : Id(std::move(id)),
      CurrentStatus(status),
      ShopBlueprintRecord(std::move(shopRecord)),
      ItemBlueprintRecord(std::move(itemRecord)) {
    // A bit test and not an equality, because a row may combine several methods. SoftCurrency with
    // Ads is 12, and 12 & 8 is 8, so a Price of 3 gives 3 ads; Gift alone gives 32 & 8 = 0 and the
    // count stays 0. The status plays no part.
    if (ShopBlueprintRecord && HasAnyBit(ShopBlueprintRecord->UnlockType, UnlockType::Ads))
        RemainingAdsProgress = ShopBlueprintRecord->Price;
}

int PanekitItemData::DefaultComparer::Compare(const Ptr& x, const Ptr& y) const {
    // Also settles the case of two nulls, so past the next two tests both items can be
    // dereferenced.
    if (x == y) return 0;
    if (!x) return -1;
    if (!y) return 1;
    // Sorts by the enum's numbers, so renumbering Status would change the order. An Owned item (0)
    // with 5 ads left still comes before a Locked one (3) with none.
    if (x->CurrentStatus != y->CurrentStatus) return x->CurrentStatus < y->CurrentStatus ? -1 : 1;
    if (x->RemainingAdsProgress != y->RemainingAdsProgress)
        return x->RemainingAdsProgress < y->RemainingAdsProgress ? -1 : 1;
    // The string comparison may return any magnitude, so it is narrowed to -1, 0 or 1. Distinct
    // items with equal status, ad count and id compare as 0.
    int byId = x->Id.compare(y->Id);
    return byId < 0 ? -1 : (byId > 0 ? 1 : 0);
}

Engine::Type PanekitInventoryData::ControllerType() const {
    return Engine::TypeOf<PanekitInventoryDataController>();
}
// The level controller's header includes this record's header, so naming the controller there
// would make the includes circular.
Engine::Type PanekitUserLevelData::ControllerType() const {
    return Engine::TypeOf<PanekitLevelDataController>();
}
Engine::Type PanekitUserSettingData::ControllerType() const {
    return Engine::TypeOf<PanekitSettingDataController>();
}
Engine::Type PanekitAdsData::ControllerType() const {
    return Engine::TypeOf<PanekitAdsController>();
}
Engine::Type PanekitFTUEData::ControllerType() const {
    return Engine::TypeOf<PanekitFTUEDataController>();
}

}  // namespace Lorvane::Panekit::Panekit::Models

namespace Lorvane::Panekit::Panekit::Models::LocalDatas {

using namespace Controllers;

Engine::Type PanekitCommonData::ControllerType() const {
    return Engine::TypeOf<PanekitCommonController>();
}
Engine::Type PanekitGameSessionData::ControllerType() const {
    return Engine::TypeOf<PanekitGameSessionDataController>();
}
Engine::Type PanekitRewardData::ControllerType() const {
    return Engine::TypeOf<PanekitRewardDataController>();
}
// The calendar has an owner of its own, apart from the controller of the repeated rewards.
Engine::Type PanekitDailyRewardData::ControllerType() const {
    return Engine::TypeOf<PanekitDailyRewardController>();
}

}  // namespace Lorvane::Panekit::Panekit::Models::LocalDatas
