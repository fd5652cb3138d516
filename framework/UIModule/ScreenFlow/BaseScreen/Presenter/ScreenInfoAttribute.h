#pragma once
// The attributes every presenter class carries, placed through the type registry:
//
//   Engine::RegisterInjectable<HomeScreenPresenter>().Attr(ScreenInfoAttribute("UIHomeScreen"));
//   Engine::RegisterInjectable<RewardPopupPresenter>().Attr(PopupInfoAttribute("UIRewardPopup"));
//
// A subclass without its own attribute uses its nearest base's.
#include <string>
#include <utility>

#include "engine/Kernel/TypeRegistry.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

// On a screen presenter class: the asset key of its view, which is also the name of the view's
// object when a view already placed in the scene is bound by hand.
class ScreenInfoAttribute : public Engine::Attribute {
public:
    explicit ScreenInfoAttribute(std::string screenAssetPath)
        : screenAssetPath_(std::move(screenAssetPath)) {}
    const std::string& ScreenAssetPath() const { return screenAssetPath_; }

private:
    std::string screenAssetPath_;
};

// On a popup presenter class. Only IsOverlay is read by the screen flow (overlay popups go under
// the overlay root); the other two flags are carried for the view assets' authors.
class PopupInfoAttribute : public ScreenInfoAttribute {
public:
    explicit PopupInfoAttribute(std::string screenAssetPath, bool isEnableBlur = true,
                                bool isCloseWhenTapOutside = true, bool isOverlay = false)
        : ScreenInfoAttribute(std::move(screenAssetPath)),
          isEnableBlur_(isEnableBlur),
          isCloseWhenTapOutside_(isCloseWhenTapOutside),
          isOverlay_(isOverlay) {}

    bool IsEnableBlur() const { return isEnableBlur_; }
    bool IsCloseWhenTapOutside() const { return isCloseWhenTapOutside_; }
    bool IsOverlay() const { return isOverlay_; }

private:
    bool isEnableBlur_;
    bool isCloseWhenTapOutside_;
    bool isOverlay_;
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
