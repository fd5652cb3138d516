#pragma once
// First-open state, the session count, repeated rewards and the daily-reward calendar, each
// saved as its own document.
#include <boost/describe.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/DateTime.h"
#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/UserData/ILocalData.h"
#include "template/Scripts/Models/LocalDatas/IPanekitLocalData.h"

namespace Lorvane::Panekit::Panekit::Models::LocalDatas {

template <class K, class V>
using Dictionary = Grundwerk::Scripts::Utilities::Extension::Dictionary<K, V>;

class PanekitCommonData final : public Grundwerk::Scripts::Interfaces::ILocalData, public IPanekitLocalData {
public:
    bool IsFirstTimeOpenGame = true;

    void Init() override {}
    Engine::Type ControllerType() const override;

    BOOST_DESCRIBE_CLASS(PanekitCommonData, (Grundwerk::Scripts::Interfaces::ILocalData, IPanekitLocalData),
                         (IsFirstTimeOpenGame), (), ())
};

class PanekitGameSessionData final : public Grundwerk::Scripts::Interfaces::ILocalData,
                                     public IPanekitLocalData {
public:
    // Now (local) when made; the stored value replaces it, so it keeps the first start.
    Engine::DateTime FirstInstallDate = Engine::DateTime::Now();
    // Loads of the saved data, that is sessions.
    int OpenTime = 0;

    void Init() override {}
    Engine::Type ControllerType() const override;

    BOOST_DESCRIBE_CLASS(PanekitGameSessionData,
                         (Grundwerk::Scripts::Interfaces::ILocalData, IPanekitLocalData),
                         (FirstInstallDate, OpenTime), (), ())
};

// A reward of a pack that falls due again every Repeat days.
class PanekitRewardItemData {
public:
    int RewardValue = 0;
    int Repeat = 0;
    std::string FlyingItemAssetKey;
    // Local time of the last grant.
    Engine::DateTime LastTimeReceive;

    PanekitRewardItemData() = default;
    PanekitRewardItemData(int rewardValue, int repeat, std::string flyingItemAssetKey)
        : RewardValue(rewardValue), Repeat(repeat), FlyingItemAssetKey(std::move(flyingItemAssetKey)) {}

    BOOST_DESCRIBE_CLASS(PanekitRewardItemData, (),
                         (RewardValue, Repeat, FlyingItemAssetKey, LastTimeReceive), (), ())
};

class PanekitRewardData final : public Grundwerk::Scripts::Interfaces::ILocalData, public IPanekitLocalData {
public:
    // Pack id -> (reward id -> reward).
    Dictionary<std::string, Dictionary<std::string, std::shared_ptr<PanekitRewardItemData>>>
        PackIdToIdToRewardData;

    void Init() override {}
    Engine::Type ControllerType() const override;

    BOOST_DESCRIBE_CLASS(PanekitRewardData, (Grundwerk::Scripts::Interfaces::ILocalData, IPanekitLocalData),
                         (PackIdToIdToRewardData), (), ())
};

enum class RewardStatus { Locked = 0, Unlocked = 1, Claimed = 2 };
BOOST_DESCRIBE_ENUM(RewardStatus, Locked, Unlocked, Claimed)

class PanekitDailyRewardData final : public Grundwerk::Scripts::Interfaces::ILocalData,
                                     public IPanekitLocalData {
public:
    // One entry per row of the daily-reward table; index 0 is day 1.
    std::vector<::Lorvane::Panekit::Panekit::Models::LocalDatas::RewardStatus> RewardStatus;
    // The minimum date at first run, so that the first check always finds a new day.
    Engine::DateTime LastRewardedDate = Engine::DateTime::MinValue;
    Engine::DateTime FirstTimeOpenedDate = Engine::DateTime::Now();

    void Init() override {}
    Engine::Type ControllerType() const override;

    BOOST_DESCRIBE_CLASS(PanekitDailyRewardData,
                         (Grundwerk::Scripts::Interfaces::ILocalData, IPanekitLocalData),
                         (RewardStatus, LastRewardedDate, FirstTimeOpenedDate), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::LocalDatas
