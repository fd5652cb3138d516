/*
 * Applies currency, item and reward changes to the inventory record and keeps the record in line
 * with the loaded tables. A balance change reads the old value, stores the new one through
 * SetCapped and then fires a signal with the difference really applied. Items sit in IDToItemData
 * and carry links to their item and shop rows; the rebuild started by the table-loaded signal
 * refreshes those links, so filters on category or unlock type depend on it or on GetItemData
 * having run. Initialize has to be called after construction, because the constructor does not
 * subscribe. Rewards look their key up in the tables and then take the currency path or the item
 * path.
 */
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"

#include <algorithm>
#include <limits>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Tasks.h"
#include "framework/Rowcraft/Signals/BlueprintSignals.h"
#include "framework/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "template/Scripts/Scenes/Utils/PanekitCurrencyView.h"
#include "template/Scripts/Signals/CurrencySignals.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

namespace {

using Scenes::Utils::PanekitCurrencyView;

// Brings 64-bit arithmetic back into int range by saturating instead of wrapping. A change from
// -2,000,000,000 to 2,000,000,000 is a difference of 4,000,000,000, which comes out as
// 2,147,483,647.
int ClampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The animation, then true: holds what it needs, not the controller.
Engine::Task<bool> FlyThenTrue(Engine::Task<> animation) {
    // The balance was stored and announced before this starts, so waiting here delays only the
    // caller's result, not the credit.
    co_await animation;
    co_return true;
}

}  // namespace

PanekitInventoryDataController::PanekitInventoryDataController(
    std::shared_ptr<PanekitInventoryData> inventoryData,
    std::shared_ptr<Services::PanekitFlyingAnimationController> flyingAnimation,
    std::shared_ptr<Blueprints::PanekitCurrencyBlueprint> currencyBlueprint,
    std::shared_ptr<Blueprints::PanekitShopBlueprint> shopBlueprint,
    std::shared_ptr<Engine::SignalBus> signalBus,
    std::shared_ptr<Blueprints::PanekitItemBlueprint> itemBlueprint,
    std::shared_ptr<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::IScreenManager> screenManager,
    std::shared_ptr<Grundwerk::Scripts::Utilities::IAudioService> audioService)
    : inventoryData_(std::move(inventoryData)),
      flyingAnimation_(std::move(flyingAnimation)),
      currencyBlueprint_(std::move(currencyBlueprint)),
      shopBlueprint_(std::move(shopBlueprint)),
      signalBus_(std::move(signalBus)),
      itemBlueprint_(std::move(itemBlueprint)),
      screenManager_(std::move(screenManager)),
      audioService_(std::move(audioService)) {
    // The checks read the members because the parameters have been moved from and are empty by
    // now.
    if (!inventoryData_) throw Engine::ArgumentNullException("inventoryData");
    if (!flyingAnimation_) throw Engine::ArgumentNullException("flyingAnimation");
    if (!currencyBlueprint_) throw Engine::ArgumentNullException("currencyBlueprint");
    if (!shopBlueprint_) throw Engine::ArgumentNullException("shopBlueprint");
    if (!signalBus_) throw Engine::ArgumentNullException("signalBus");
    if (!itemBlueprint_) throw Engine::ArgumentNullException("itemBlueprint");
    if (!screenManager_) throw Engine::ArgumentNullException("screenManager");
    if (!audioService_) throw Engine::ArgumentNullException("audioService");
}

PanekitInventoryDataController::~PanekitInventoryDataController() {
    // The handler captures a raw this, so the subscription has to end before the members it uses
    // are destroyed.
    blueprintLoaded_.Dispose();
}

void PanekitInventoryDataController::Initialize() {
    // Ends an earlier subscription first, so that calling Initialize twice still gives one rebuild
    // for each table load.
    blueprintLoaded_.Dispose();
    blueprintLoaded_ = signalBus_->Subscribe<Rowcraft::Signals::LoadBlueprintDataSucceedSignal>(
        [this] { OnLoadBlueprintSuccess(); });
}

// ---- currencies ----

std::shared_ptr<PanekitCurrencyData> PanekitInventoryDataController::GetCurrencyData(const std::string& id) {
    std::shared_ptr<PanekitCurrencyData> entry;
    // A key that holds a null entry counts as missing and is replaced below.
    if (inventoryData_->IDToCurrencyData.TryGetValue(id, entry) && entry) return entry;
    // The row is read before anything is stored, so an id without a row leaves no half-made entry
    // in the record.
    const int max = currencyBlueprint_->GetDataById(id)->Max;
    entry = std::make_shared<PanekitCurrencyData>(id, 0, max, 0);
    inventoryData_->IDToCurrencyData.Set(id, entry);
    return entry;
}

int PanekitInventoryDataController::GetCurrencyValue(const std::string& id) {
    return GetCurrencyData(id)->Value;
}

bool PanekitInventoryDataController::IsCurrencyFull(const std::string& id) {
    // Uses >= because a stored balance can be above the table's cap: 120 against a Max of 100 is
    // full. With a Max of 0, a new entry at 0 is already full.
    return GetCurrencyValue(id) >= currencyBlueprint_->GetDataById(id)->Max;
}

bool PanekitInventoryDataController::IsAffordCurrency(const std::string& currencyName, int amount) {
    // Reading the balance creates a missing entry at 0, which is why this query is not const.
    return GetCurrencyValue(currencyName) >= amount;
}

bool PanekitInventoryDataController::IsAffordCurrency(const Dictionary<std::string, int>& currency,
                                                      int time) {
    // The product is taken in 64 bits: 3 times 1,000,000,000 does not fit an int and could
    // otherwise pass as a small or negative price. The loop stops at the first shortage, so
    // entries for later ids may not be created.
    for (const auto& [id, amount] : currency)
        if (static_cast<long long>(GetCurrencyValue(id)) < static_cast<long long>(time) * amount)
            return false;
    return true;
}

// Limits only the top and fires nothing, so callers must keep the old value beforehand and
// announce the change themselves. With a MaxValue of 100, 130 is stored as 100 while -5 stays -5.
int PanekitInventoryDataController::SetCapped(PanekitCurrencyData& entry, long long value) {
    entry.Value = ClampToInt(std::min<long long>(entry.MaxValue, value));
    return entry.Value;
}

Engine::Task<bool> PanekitInventoryDataController::AddCurrency(
    int addingValue, const std::string& id, Rect startAnimationRect, const std::string& claimSoundKey,
    int minAnimAmount, int maxAnimAmount, float timeAnimAnim, float flyPunchPositionAnimFactor) {
    // This is not a coroutine: the balance has already changed when the call returns, even if the
    // task is never awaited. The catch turns an exception from the direct call into a failed task,
    // so callers meet errors in one place.
    try {
        return AddCurrencyNow(addingValue, id, startAnimationRect, claimSoundKey, minAnimAmount,
                              maxAnimAmount, timeAnimAnim, flyPunchPositionAnimFactor);
    } catch (...) {
        return Engine::FromException<bool>(std::current_exception());
    }
}

Engine::Task<bool> PanekitInventoryDataController::AddCurrencyNow(
    int addingValue, const std::string& id, Rect startAnimationRect, const std::string& claimSoundKey,
    int minAnimAmount, int maxAnimAmount, float timeAnimAnim, float flyPunchPositionAnimFactor) {
    auto entry = GetCurrencyData(id);
    const int old = entry->Value;
    // Summed in 64 bits so that a large balance plus a large addition reaches the cap instead of
    // overflowing.
    const long long requested = static_cast<long long>(old) + addingValue;
    // Spending down to exactly zero is allowed: 5 with -5 gives 0 and passes, while 5 with -6
    // gives -1 and is refused before anything is stored.
    if (requested < 0) {
        signalBus_->Fire(Signals::OnNotEnoughCurrencySignal(id));
        return Engine::FromResult(false);
    }
    const int final = SetCapped(*entry, requested);
    // The signal carries what was really added, not what was asked for: 95 plus 10 under a cap of
    // 100 announces a change of 5 and a final value of 100. It fires before the icons start to
    // fly.
    signalBus_->Fire(
        Signals::OnUpdateCurrencySignal(id, ClampToInt(static_cast<long long>(final) - old), final));

    // From here on everything is display. The balance is settled, so each early return below still
    // reports success.
    if (!startAnimationRect) return Engine::FromResult(true);
    PanekitCurrencyView* counter = nullptr;
    if (auto canvas = screenManager_->GetRootUICanvas()) {
        for (PanekitCurrencyView* view : canvas->GetComponentsInChildren<PanekitCurrencyView>(false)) {
            // The first enabled counter for this id wins; further counters of the same currency
            // get no icons.
            if (view->IsActiveAndEnabled() && view->CurrencyKey() == id) {
                counter = view;
                break;
            }
        }
    }
    // With no counter to fly to, the claim sound is left out as well.
    if (!counter) return Engine::FromResult(true);
    if (!claimSoundKey.empty()) audioService_->PlaySound(claimSoundKey, false, 1.0f);
    // Aims at the icon itself when the counter has one, otherwise at the target the counter names.
    Engine::Handle<Engine::Transform> target =
        counter->CurrencyIcon ? &counter->CurrencyIcon->GetTransform() : &counter->TargetFlyingAnimation();
    const std::string flyingObject = currencyBlueprint_->GetDataById(id)->FlyingObject;
    return FlyThenTrue(flyingAnimation_->PlayAnimation<PanekitCurrencyView>(
        startAnimationRect, minAnimAmount, maxAnimAmount, timeAnimAnim, target, flyingObject,
        flyPunchPositionAnimFactor));
}

void PanekitInventoryDataController::PayCurrency(const Dictionary<std::string, int>& currency, int time) {
    // The whole price first: paying part of it and refusing the rest would lose currency.
    bool affordable = true;
    // Runs through all currencies instead of stopping at the first shortage. With time 2 and a
    // price of Coin 50 and ChestRoomKey 2, the costs are 100 and 4; balances of 120 and 3 signal
    // only ChestRoomKey, and Coin stays at 120.
    for (const auto& [id, amount] : currency) {
        const long long cost = static_cast<long long>(time) * amount;
        if (static_cast<long long>(GetCurrencyValue(id)) - cost < 0) {
            signalBus_->Fire(Signals::OnNotEnoughCurrencySignal(id));
            affordable = false;
        }
    }
    if (!affordable) return;
    for (const auto& [id, amount] : currency) {
        // The balance is read again here, so a change made by a handler of an earlier signal in
        // this loop is counted.
        auto entry = GetCurrencyData(id);
        const int old = entry->Value;
        // The cap applies to spending too: a stored 150 under a cap of 100, less a cost of 10,
        // becomes 100 and announces -50.
        const int final =
            SetCapped(*entry, static_cast<long long>(old) - static_cast<long long>(time) * amount);
        signalBus_->Fire(
            Signals::OnUpdateCurrencySignal(id, ClampToInt(static_cast<long long>(final) - old), final));
    }
}

void PanekitInventoryDataController::UpdateCurrency(int finalValue, const std::string& id) {
    auto entry = GetCurrencyData(id);
    const int old = entry->Value;
    const int final = SetCapped(*entry, finalValue);
    // Fires even when the balance stays the same, with a change of 0.
    signalBus_->Fire(
        Signals::OnUpdateCurrencySignal(id, ClampToInt(static_cast<long long>(final) - old), final));
}

void PanekitInventoryDataController::ApplyTempCurrency(const std::string& currency) {
    // With Temp_Coin at 80 and Coin at 50, Coin becomes 80 and the signal carries 30, provided
    // Coin's cap allows it. The shadow keeps its 80. It is a currency entry of its own, so
    // creating it needs a row under the prefixed id.
    UpdateCurrency(GetCurrencyValue(GetTempCurrencyKey(currency)), currency);
}

void PanekitInventoryDataController::ResetTempCurrency(const std::string& currency) {
    // The same copy in the other direction; the signal is fired for the prefixed id, so listeners
    // must tell the two ids apart.
    UpdateCurrency(GetCurrencyValue(currency), GetTempCurrencyKey(currency));
}

// ---- items ----

PanekitInventoryDataController::ItemPtr PanekitInventoryDataController::NewItem(const std::string& id,
                                                                                Status status) {
    // Both rows are looked up by GetDataById, so an item made here needs a shop row. The rebuild
    // is more lenient and links a null shop row.
    return std::make_shared<PanekitItemData>(id, shopBlueprint_->GetDataById(id),
                                             itemBlueprint_->GetDataById(id), status);
}

PanekitInventoryDataController::ItemPtr PanekitInventoryDataController::GetItemData(
    const std::string& id, Status defaultStatusWhenCreateNew) {
    // Both rows are fetched before the record is touched, so a failed lookup neither creates an
    // entry nor changes an existing one.
    auto itemRow = itemBlueprint_->GetDataById(id);
    auto shopRow = shopBlueprint_->GetDataById(id);
    ItemPtr item;
    if (!inventoryData_->IDToItemData.TryGetValue(id, item) || !item) {
        item = std::make_shared<PanekitItemData>(id, shopRow, itemRow, defaultStatusWhenCreateNew);
        inventoryData_->IDToItemData.Set(id, item);
    }
    // Existing entries are linked again as well, so an item from storage gets the current rows.
    // Its status is kept, since the default applies only to a new entry.
    item->ItemBlueprintRecord = itemRow;
    item->ShopBlueprintRecord = shopRow;
    return item;
}

PanekitInventoryDataController::ItemPtr PanekitInventoryDataController::UpdateStatusItemData(
    const std::string& id, Status status) {
    ItemPtr item;
    // Rows are needed only when the entry has to be made; an existing one changes status without
    // having its links refreshed.
    if (!inventoryData_->IDToItemData.TryGetValue(id, item) || !item) {
        item = NewItem(id, status);
        inventoryData_->IDToItemData.Set(id, item);
    }
    item->CurrentStatus = status;
    return item;
}

bool PanekitInventoryDataController::HasItem(const std::string& id) const {
    // Tests the key alone, so an id stored with a null entry still counts as present.
    return inventoryData_->IDToItemData.ContainsKey(id);
}

bool PanekitInventoryDataController::TryGetItemData(const std::string& id, ItemPtr& item) const {
    // True means that the key exists. The item may still be null, so callers check both.
    return inventoryData_->IDToItemData.TryGetValue(id, item);
}

void PanekitInventoryDataController::AddItemData(ItemPtr item) {
    if (!item) throw Engine::ArgumentNullException("item");
    ItemPtr existing;
    // Adding the same object again does nothing, while a different object under the same id
    // replaces the stored one.
    if (inventoryData_->IDToItemData.TryGetValue(item->Id, existing) && existing == item) return;
    // The id is copied first because argument evaluation order is not fixed: the move could empty
    // the pointer before item->Id is read.
    const std::string id = item->Id;
    inventoryData_->IDToItemData.Set(id, std::move(item));
}

void PanekitInventoryDataController::SetOwnedItemData(ItemPtr item, bool isSelected) {
    if (!item) throw Engine::ArgumentNullException("item");
    item->CurrentStatus = Status::Owned;
    // Passes a copy of the pointer, as the item is still needed below for the selection.
    AddItemData(item);
    if (!isSelected) return;
    // The item is already stored as owned at this point; only the selection cannot be made, since
    // the category comes from the item row.
    if (!item->ItemBlueprintRecord)
        throw Engine::InvalidOperationException("The item " + item->Id +
                                                " has no table row to give its category.");
    UpdateCurrentSelectedItem(item->ItemBlueprintRecord->Category, item->Id);
}

std::optional<std::string> PanekitInventoryDataController::GetCurrentItemSelected(
    const std::string& category) const {
    std::string id;
    // Gives the stored id as it is, without looking up whether an item entry exists for it.
    if (inventoryData_->CategoryToChosenItem.TryGetValue(category, id)) return id;
    return std::nullopt;
}

void PanekitInventoryDataController::UpdateCurrentSelectedItem(const std::string& category,
                                                               const std::string& id) {
    inventoryData_->CategoryToChosenItem.Set(category, id);
}

std::vector<PanekitInventoryDataController::ItemPtr> PanekitInventoryDataController::GetAllItems(
    const std::optional<std::string>& category, UnlockType unlockType,
    const PanekitItemData::Comparer& orderBy, const std::vector<Status>& statuses) {
    std::vector<ItemPtr> items;
    for (const auto& [id, item] : inventoryData_->IDToItemData) {
        if (!item) continue;
        // An empty optional switches this filter off, while an empty string is compared like any
        // other category.
        if (category && (!item->ItemBlueprintRecord || item->ItemBlueprintRecord->Category != *category))
            continue;
        // One shared bit is enough, so an item with several unlock types is found under each of
        // them.
        if (unlockType != UnlockType::All &&
            (!item->ShopBlueprintRecord || !HasAnyBit(item->ShopBlueprintRecord->UnlockType, unlockType)))
            continue;
        if (!statuses.empty() &&
            std::find(statuses.begin(), statuses.end(), item->CurrentStatus) == statuses.end())
            continue;
        items.push_back(item);
    }
    // The comparer is three-way, so a result below zero means "before". Items that compare equal
    // keep the order of the record.
    if (orderBy)
        std::stable_sort(items.begin(), items.end(),
                         [&](const ItemPtr& a, const ItemPtr& b) { return orderBy(a, b) < 0; });
    return items;
}

PanekitInventoryDataController::ItemPtr PanekitInventoryDataController::GetFirstItem(
    const std::optional<std::string>& category, UnlockType unlockType,
    const PanekitItemData::Comparer& orderBy, const std::vector<Status>& statuses) {
    // Filters and sorts the whole list to take its front, and gives null when nothing matches.
    auto items = GetAllItems(category, unlockType, orderBy, statuses);
    return items.empty() ? nullptr : items.front();
}

std::vector<PanekitInventoryDataController::ItemPtr> PanekitInventoryDataController::GetAllItemWithOrder(
    const std::optional<std::string>& category, UnlockType unlockType,
    const PanekitItemData::Comparer& comparer) {
    if (comparer) return GetAllItems(category, unlockType, comparer);
    return GetAllItems(category, unlockType,
                       PanekitItemData::Comparer(PanekitItemData::DefaultComparerInstance));
}

PanekitInventoryDataController::Dictionary<std::string, PanekitInventoryDataController::ItemPtr>
PanekitInventoryDataController::GetAllItemAvailable() const {
    Dictionary<std::string, ItemPtr> available;
    // Takes only Unlocked items; those already owned are left out along with the locked ones.
    for (const auto& [id, item] : inventoryData_->IDToItemData)
        if (item && item->CurrentStatus == Status::Unlocked) available.Set(id, item);
    return available;
}

std::vector<PanekitInventoryDataController::ItemPtr> PanekitInventoryDataController::GetDefaultItemByCategory(
    const std::string& category) const {
    std::vector<ItemPtr> items;
    for (const auto& [id, item] : inventoryData_->IDToItemData)
        if (item && item->ItemBlueprintRecord && item->ItemBlueprintRecord->Category == category &&
            item->ItemBlueprintRecord->IsDefaultItem)
            items.push_back(item);
    return items;
}

PanekitInventoryDataController::Dictionary<std::string, std::vector<PanekitInventoryDataController::ItemPtr>>
PanekitInventoryDataController::GetDefaultItemWithCategory() const {
    Dictionary<std::string, std::vector<ItemPtr>> byCategory;
    for (const auto& [id, item] : inventoryData_->IDToItemData) {
        if (!item || !item->ItemBlueprintRecord) continue;
        // The group is created before the default test, so a category whose items are all
        // non-default still appears, with an empty list.
        auto& group = byCategory[item->ItemBlueprintRecord->Category];
        if (item->ItemBlueprintRecord->IsDefaultItem) group.push_back(item);
    }
    return byCategory;
}

bool PanekitInventoryDataController::IsAlreadyContainedItem(
    const Dictionary<std::string, int>& reward) const {
    for (const auto& [id, value] : reward) {
        // Currency keys and other ids outside the item table are passed over, and the amounts play
        // no part. One owned item is enough for true.
        if (!itemBlueprint_->ContainsKey(id)) continue;
        ItemPtr item;
        if (TryGetItemData(id, item) && item && item->CurrentStatus == Status::Owned) return true;
    }
    return false;
}

// ---- rewards ----

Engine::Task<> PanekitInventoryDataController::AddGenericReward(const std::string& rewardKey, int rewardValue,
                                                                Rect startPosCurrency,
                                                                const std::string& claimSoundKey) {
    try {
        // Currencies are tested first, so a key found in both tables is paid as currency. The bool
        // result is dropped, so a refused negative amount still ends as a completed task.
        if (currencyBlueprint_->ContainsKey(rewardKey))
            return Engine::AsVoid(
                AddCurrency(rewardValue, rewardKey, startPosCurrency, claimSoundKey, 6, 10, 1.0f, 0.3f));
        if (itemBlueprint_->ContainsKey(rewardKey)) {
            // Expects the entry to exist, which the rebuild ensures for every item row. The reward
            // value is not used for items.
            inventoryData_->IDToItemData.at(rewardKey)->CurrentStatus = Status::Owned;
            return Engine::CompletedTask();
        }
        throw Engine::NotImplementedException("Need to implemented!!!");
    } catch (...) {
        return Engine::FromException(std::current_exception());
    }
}

Engine::Task<> PanekitInventoryDataController::AddGenericReward(const Dictionary<std::string, int>& reward,
                                                                Rect startPosCurrency) {
    std::vector<Engine::Task<>> grants;
    // Each grant starts at once, and a failing key gives a failed task instead of an exception, so
    // the remaining rewards are still granted.
    for (const auto& [key, value] : reward) grants.push_back(AddGenericReward(key, value, startPosCurrency));
    return Engine::WhenAll(std::move(grants));
}

// ---- the table rebuild ----

void PanekitInventoryDataController::OnLoadBlueprintSuccess() {
    // The ids are collected first because removing entries while iterating over the same
    // dictionary could invalidate the iteration.
    std::vector<std::string> gone;
    for (const auto& [id, item] : inventoryData_->IDToItemData)
        if (!itemBlueprint_->ContainsKey(id)) gone.push_back(id);
    for (const auto& id : gone) inventoryData_->IDToItemData.Remove(id);

    for (const auto& [id, itemRow] : *itemBlueprint_) {
        std::shared_ptr<Blueprints::PanekitShopRecord> shopRow;
        // An item without a shop row leaves shopRow null, which is a normal case here.
        shopBlueprint_->TryGetValue(id, shopRow);
        ItemPtr item;
        // Known items get only new links. Their status stays, so what the player owns survives a
        // table reload.
        if (inventoryData_->IDToItemData.TryGetValue(id, item) && item) {
            item->ItemBlueprintRecord = itemRow;
            item->ShopBlueprintRecord = shopRow;
            continue;
        }
        // The default flag comes first: a default item is Owned even if the shop sells it, a shop
        // item starts Unlocked, and one with neither starts Locked.
        const Status status = itemRow->IsDefaultItem ? Status::Owned
                              : shopRow              ? Status::Unlocked
                                                     : Status::Locked;
        inventoryData_->IDToItemData.Set(id, std::make_shared<PanekitItemData>(id, shopRow, itemRow, status));
    }

    // Must follow the loop above, since the grouping reads the rows just linked.
    for (const auto& [category, defaults] : GetDefaultItemWithCategory()) {
        std::string chosen;
        // A selection stands while its id is still in the item table; one that points to a removed
        // item is replaced.
        if (inventoryData_->CategoryToChosenItem.TryGetValue(category, chosen) &&
            itemBlueprint_->ContainsKey(chosen))
            continue;
        // Takes the first default item in record order; a category without defaults keeps what it
        // had.
        if (!defaults.empty()) inventoryData_->CategoryToChosenItem.Set(category, defaults.front()->Id);
    }
}

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
