#pragma once
// The only writer of the inventory record: currencies under their caps, the shadow ("Temp_")
// balances, items rebuilt from the tables after every table load, and rewards by id. Every
// balance change is announced by OnUpdateCurrencySignal; a spend that would go below zero by
// OnNotEnoughCurrencySignal. Nothing here saves: the next save of all user data writes it.
#include <boost/describe.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/RectTransform.h"
#include "framework/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/IAudioService.h"
#include "template/Scripts/Blueprints/PanekitBlueprints.h"
#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/PanekitInventoryData.h"
#include "template/Scripts/Services/PanekitFlyingAnimationController.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitInventoryDataController final : public IPanekitControllerData, public Engine::IInitializable {
public:
    using ItemPtr = std::shared_ptr<PanekitItemData>;
    using Status = PanekitItemData::Status;
    using UnlockType = PanekitItemData::UnlockType;
    template <class K, class V>
    using Dictionary = Grundwerk::Scripts::Utilities::Extension::Dictionary<K, V>;
    using Rect = Engine::Handle<Engine::UI::RectTransform>;

    static constexpr const char* DefaultSoftCurrencyID = "Coin";
    static constexpr const char* DefaultChestRoomKeyCurrencyID = "ChestRoomKey";
    static constexpr const char* DefaultLuckySpinFreeTurnCurrencyID = "LuckySpinFreeTurn";

    PanekitInventoryDataController(
        std::shared_ptr<PanekitInventoryData> inventoryData,
        std::shared_ptr<Services::PanekitFlyingAnimationController> flyingAnimation,
        std::shared_ptr<Blueprints::PanekitCurrencyBlueprint> currencyBlueprint,
        std::shared_ptr<Blueprints::PanekitShopBlueprint> shopBlueprint,
        std::shared_ptr<Engine::SignalBus> signalBus,
        std::shared_ptr<Blueprints::PanekitItemBlueprint> itemBlueprint,
        std::shared_ptr<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::IScreenManager> screenManager,
        std::shared_ptr<Grundwerk::Scripts::Utilities::IAudioService> audioService);
    ~PanekitInventoryDataController() override;
    PanekitInventoryDataController(const PanekitInventoryDataController&) = delete;
    PanekitInventoryDataController& operator=(const PanekitInventoryDataController&) = delete;

    // Rebuilds the items on every LoadBlueprintDataSucceedSignal.
    void Initialize() override;

    // ---- currencies: an entry is made on first use of an id, which needs its currency row ----
    int GetCurrencyValue(const std::string& id = DefaultSoftCurrencyID);
    std::shared_ptr<PanekitCurrencyData> GetCurrencyData(const std::string& id = DefaultSoftCurrencyID);
    // Against the table's current cap, not the entry's.
    bool IsCurrencyFull(const std::string& id);
    bool IsAffordCurrency(const std::string& currencyName, int amount);
    // Every currency has at least `time` times its amount; an empty map is affordable.
    bool IsAffordCurrency(const Dictionary<std::string, int>& currency, int time = 1);
    // Adds (or, negative, spends) at once and announces it; with a start rectangle and a counter
    // of the currency on screen the icons fly to it (with the claim sound) and the task ends with
    // the animation. False, with OnNotEnoughCurrencySignal, when the balance would go below zero.
    // Errors (an id without a currency row) fail the task.
    Engine::Task<bool> AddCurrency(int addingValue, const std::string& id = DefaultSoftCurrencyID,
                                   Rect startAnimationRect = {}, const std::string& claimSoundKey = {},
                                   int minAnimAmount = 6, int maxAnimAmount = 10, float timeAnimAnim = 1.0f,
                                   float flyPunchPositionAnimFactor = 0.3f);
    // Spends `time` times every amount, or nothing at all: when any currency falls short, each
    // short one gets OnNotEnoughCurrencySignal and no balance changes.
    void PayCurrency(const Dictionary<std::string, int>& currency, int time = 1);
    // Sets the balance (under the cap; a negative value is stored as it is) and announces it.
    void UpdateCurrency(int finalValue, const std::string& id = DefaultSoftCurrencyID);
    static std::string GetTempCurrencyKey(const std::string& currency) { return "Temp_" + currency; }
    // The real balance takes the shadow one.
    void ApplyTempCurrency(const std::string& currency);
    // The shadow balance takes the real one.
    void ResetTempCurrency(const std::string& currency);

    // ---- items ----
    // The entry (made with `defaultStatusWhenCreateNew` when missing) with its table links; the
    // item and shop rows must exist.
    ItemPtr GetItemData(const std::string& id, Status defaultStatusWhenCreateNew = Status::Locked);
    ItemPtr UpdateStatusItemData(const std::string& id, Status status);
    bool HasItem(const std::string& id) const;
    bool TryGetItemData(const std::string& id, ItemPtr& item) const;
    void AddItemData(ItemPtr item);
    void SetOwnedItemData(ItemPtr item, bool isSelected = false);
    std::optional<std::string> GetCurrentItemSelected(const std::string& category) const;
    void UpdateCurrentSelectedItem(const std::string& category, const std::string& id);
    // All entries, kept by category (when given, the empty text included), by unlock type (unless
    // All) and by status (unless none given), then sorted stably when a comparer is given.
    // Entries not linked to their rows yet match no category or unlock type.
    std::vector<ItemPtr> GetAllItems(const std::optional<std::string>& category = std::string(),
                                     UnlockType unlockType = UnlockType::All,
                                     const PanekitItemData::Comparer& orderBy = {},
                                     const std::vector<Status>& statuses = {});
    ItemPtr GetFirstItem(const std::optional<std::string>& category = std::string(),
                         UnlockType unlockType = UnlockType::All,
                         const PanekitItemData::Comparer& orderBy = {},
                         const std::vector<Status>& statuses = {});
    // Sorted by the comparer, or by the default item order.
    std::vector<ItemPtr> GetAllItemWithOrder(const std::optional<std::string>& category = std::string(),
                                             UnlockType unlockType = UnlockType::All,
                                             const PanekitItemData::Comparer& comparer = {});
    Dictionary<std::string, ItemPtr> GetAllItemAvailable() const;
    std::vector<ItemPtr> GetDefaultItemByCategory(const std::string& category) const;
    // Every category in order of first appearance, with its default items (maybe none).
    Dictionary<std::string, std::vector<ItemPtr>> GetDefaultItemWithCategory() const;
    // Some key is an item of the table that is owned.
    bool IsAlreadyContainedItem(const Dictionary<std::string, int>& reward) const;

    // ---- rewards ----
    // A currency row adds currency (flying from the start rectangle); an item row makes the item
    // owned; anything else is NotImplementedException "Need to implemented!!!".
    Engine::Task<> AddGenericReward(const std::string& rewardKey, int rewardValue, Rect startPosCurrency = {},
                                    const std::string& claimSoundKey = {});
    Engine::Task<> AddGenericReward(const Dictionary<std::string, int>& reward, Rect startPosCurrency = {});

private:
    Engine::Task<bool> AddCurrencyNow(int addingValue, const std::string& id, Rect startAnimationRect,
                                      const std::string& claimSoundKey, int minAnimAmount, int maxAnimAmount,
                                      float timeAnimAnim, float flyPunchPositionAnimFactor);
    void OnLoadBlueprintSuccess();
    // Stores min(cap, value) and gives it.
    int SetCapped(PanekitCurrencyData& entry, long long value);
    ItemPtr NewItem(const std::string& id, Status status);

    std::shared_ptr<PanekitInventoryData> inventoryData_;
    std::shared_ptr<Services::PanekitFlyingAnimationController> flyingAnimation_;
    std::shared_ptr<Blueprints::PanekitCurrencyBlueprint> currencyBlueprint_;
    std::shared_ptr<Blueprints::PanekitShopBlueprint> shopBlueprint_;
    std::shared_ptr<Engine::SignalBus> signalBus_;
    std::shared_ptr<Blueprints::PanekitItemBlueprint> itemBlueprint_;
    std::shared_ptr<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::IScreenManager> screenManager_;
    std::shared_ptr<Grundwerk::Scripts::Utilities::IAudioService> audioService_;
    Engine::Subscription blueprintLoaded_;

    BOOST_DESCRIBE_CLASS(PanekitInventoryDataController, (IPanekitControllerData, Engine::IInitializable), (),
                         (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
