/*
 * Three independent records with public fields and no logic: the initializers supply the first-run
 * values, which is why Init has nothing left to do. Each one reports the type of its owning
 * controller through ControllerType, and that controller is where changes belong. The describe
 * macro at the end of a record lists its fields for reflection.
 */
#pragma once
// The settings switches, ad counters and tutorial state, each saved as its own document.
#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "framework/Utilities/UserData/ILocalData.h"
#include "template/Scripts/Models/LocalDatas/IPanekitLocalData.h"

namespace Lorvane::Panekit::Panekit::Models {

// Switches that are not volumes (those live in the framework's sound settings).
class PanekitUserSettingData final : public Grundwerk::Scripts::Interfaces::ILocalData,
                                     public LocalDatas::IPanekitLocalData {
public:
    // On by default, so a player with no saved settings starts with both effects.
    bool IsVibrationEnable = true;
    bool IsFlashLightEnable = true;

    void Init() override {}
    Engine::Type ControllerType() const override;

    BOOST_DESCRIBE_CLASS(PanekitUserSettingData,
                         (Grundwerk::Scripts::Interfaces::ILocalData, LocalDatas::IPanekitLocalData),
                         (IsVibrationEnable, IsFlashLightEnable), (), ())
};

class PanekitAdsData final : public Grundwerk::Scripts::Interfaces::ILocalData,
                             public LocalDatas::IPanekitLocalData {
public:
    // Running totals that start at 0, with interstitial and rewarded ads counted apart.
    int WatchedInterstitialAds = 0;
    int WatchedRewardedAds = 0;

    void Init() override {}
    Engine::Type ControllerType() const override;

    // A new counter has to be added to this list too, or code that walks the described members
    // will not see it.
    BOOST_DESCRIBE_CLASS(PanekitAdsData,
                         (Grundwerk::Scripts::Interfaces::ILocalData, LocalDatas::IPanekitLocalData),
                         (WatchedInterstitialAds, WatchedRewardedAds), (), ())
};

class PanekitFTUEData final : public Grundwerk::Scripts::Interfaces::ILocalData,
                              public LocalDatas::IPanekitLocalData {
public:
    // Finished tutorial steps, in the order they were finished.
    std::vector<std::string> FinishedStep;
    // Empty until a step is set. Setting it leaves FinishedStep as it is, so the owner has to
    // update both.
    std::string CurrentStep;

    void Init() override {}
    Engine::Type ControllerType() const override;

    BOOST_DESCRIBE_CLASS(PanekitFTUEData,
                         (Grundwerk::Scripts::Interfaces::ILocalData, LocalDatas::IPanekitLocalData),
                         (FinishedStep, CurrentStep), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models
