/*
 * Describes the settings types to the engine's type registry at run time, adding tooltip text to
 * some members. The enums and nested configurations are registered first and the asset that holds
 * them last.
 */
#include "template/Scripts/Configs/GameEvents/GameFeaturesSetting.h"

namespace Lorvane::Panekit::Panekit::Configs::GameEvents {

void RegisterGameFeaturesSettingTypes() {
    Engine::Register<Services::Vibration::VibrationPresetType>();
    Engine::Register<PreReceiveDailyRewardStrategy>();
    Engine::Register<DailyRewardConfig>();
    Engine::Register<GameEventRacingConfig>();
    Engine::Register<NoInternetConfig>();
    Engine::Register<QuestSystemConfig>();
    // The strings passed to MemberAttr name members of the struct, so renaming a member means
    // changing its string here too.
    Engine::Register<RateUsConfig>()
        .MemberAttr("isUsingCommonLogic",
                    TooltipAttribute("Set this to false if you want to use custom logic for showing rate us popup"))
        .MemberAttr("isCustomScreenTrigger",
                    TooltipAttribute("Set this to true if you want to show rate us popup only on specific screens"))
        .MemberAttr("SessionToShow",
                    TooltipAttribute("Set this to lower or equal 0 if you want to show the rate us popup immediately"));
    // These tooltips state how two features are switched off without a separate flag: a preset of
    // None and an empty sound name.
    Engine::Register<GameFeaturesSetting>()
        .MemberAttr("autoRequestATT", TooltipAttribute("Auto Request App Tracking Transparent for iOS"))
        .MemberAttr("customAtt", TooltipAttribute("Custom App Tracking Transparent for iOS"))
        .MemberAttr("vibrationPresetType", TooltipAttribute("Set to None to disable"))
        .MemberAttr("clickButtonSound", TooltipAttribute("Set to empty to disable"));
}

}  // namespace Lorvane::Panekit::Panekit::Configs::GameEvents
