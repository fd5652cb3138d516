#pragma once
// The player's currencies and items, saved as "LD-PanekitInventoryData".
#include <boost/describe.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/UserData/ILocalData.h"
#include "template/Scripts/Models/LocalDatas/IPanekitLocalData.h"

namespace Lorvane::Panekit::Panekit::Blueprints {
class PanekitShopRecord;
class PanekitItemRecord;
}  // namespace Lorvane::Panekit::Panekit::Blueprints

namespace Lorvane::Panekit::Panekit::Models {

template <class K, class V>
using Dictionary = Grundwerk::Scripts::Utilities::Extension::Dictionary<K, V>;

// One balance. Value never exceeds MaxValue after a controller operation.
class PanekitCurrencyData {
public:
    std::string Id;
    int Value = 0;
    // Stored and read back; nothing here changes it (the analytics handler reads it).
    int TotalEarned = 0;
    // The cap, copied from the currency table when the entry is made and kept from then on.
    int MaxValue = 0;

    PanekitCurrencyData() = default;
    PanekitCurrencyData(std::string id, int value, int maxValue, int totalEarned = 0)
        : Id(std::move(id)), Value(value), TotalEarned(totalEarned), MaxValue(maxValue) {}

    BOOST_DESCRIBE_CLASS(PanekitCurrencyData, (), (Id, Value, TotalEarned, MaxValue), (), ())
};

// One item's state. The table links are set from the tables, never stored.
class PanekitItemData {
public:
    enum class Status { Owned = 0, Unlocked = 1, InProgress = 2, Locked = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(Status, Owned, Unlocked, InProgress, Locked)

    // A bit set: the unlock method of a shop row, and the features unlocked in the level record.
    // 2 and 256 are reserved bits that Default carries.
    enum class UnlockType : int {
        None = 0,
        SoftCurrency = 4,
        Ads = 8,
        Progression = 16,
        Gift = 32,
        DailyReward = 64,
        LuckySpin = 128,
        Shard = 512,
        All = -1,
        Default = 318,
    };
    BOOST_DESCRIBE_NESTED_ENUM(UnlockType, None, SoftCurrency, Ads, Progression, Gift, DailyReward, LuckySpin,
                               Shard, All, Default)

    using Ptr = std::shared_ptr<PanekitItemData>;
    // Negative, zero or positive as the first item sorts before, with or after the second.
    using Comparer = std::function<int(const Ptr&, const Ptr&)>;

    // Owned first, then fewer ads to watch, then by id (ordinal); a missing item sorts first.
    class DefaultComparer {
    public:
        int Compare(const Ptr& x, const Ptr& y) const;
        int operator()(const Ptr& x, const Ptr& y) const { return Compare(x, y); }
    };
    static const DefaultComparer DefaultComparerInstance;

    std::string Id;
    Status CurrentStatus = Status::Locked;
    // Rewarded ads still to watch to unlock the item.
    int RemainingAdsProgress = 0;
    std::shared_ptr<Blueprints::PanekitShopRecord> ShopBlueprintRecord;
    std::shared_ptr<Blueprints::PanekitItemRecord> ItemBlueprintRecord;

    PanekitItemData() = default;
    // With a shop row whose unlock type has the Ads bit, the ads to watch start at its price.
    PanekitItemData(std::string id, std::shared_ptr<Blueprints::PanekitShopRecord> shopRecord,
                    std::shared_ptr<Blueprints::PanekitItemRecord> itemRecord,
                    Status status = Status::Locked);

    BOOST_DESCRIBE_CLASS(PanekitItemData, (), (Id, CurrentStatus, RemainingAdsProgress), (), ())
};

constexpr PanekitItemData::UnlockType operator|(PanekitItemData::UnlockType a,
                                                PanekitItemData::UnlockType b) {
    return static_cast<PanekitItemData::UnlockType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr PanekitItemData::UnlockType operator&(PanekitItemData::UnlockType a,
                                                PanekitItemData::UnlockType b) {
    return static_cast<PanekitItemData::UnlockType>(static_cast<int>(a) & static_cast<int>(b));
}
// True when the two sets share a bit.
constexpr bool HasAnyBit(PanekitItemData::UnlockType a, PanekitItemData::UnlockType b) {
    return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}

class PanekitInventoryData final : public Grundwerk::Scripts::Interfaces::ILocalData,
                                   public LocalDatas::IPanekitLocalData {
public:
    // Item category -> id of the item chosen in it.
    Dictionary<std::string, std::string> CategoryToChosenItem;
    Dictionary<std::string, std::shared_ptr<PanekitItemData>> IDToItemData;
    Dictionary<std::string, std::shared_ptr<PanekitCurrencyData>> IDToCurrencyData;

    void Init() override {}
    Engine::Type ControllerType() const override;

    BOOST_DESCRIBE_CLASS(PanekitInventoryData,
                         (Grundwerk::Scripts::Interfaces::ILocalData, LocalDatas::IPanekitLocalData),
                         (CategoryToChosenItem, IDToItemData, IDToCurrencyData), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models
