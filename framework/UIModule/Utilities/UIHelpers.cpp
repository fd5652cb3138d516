/*
 * Holds the non-template helpers: stateless operations that work directly on the components or
 * boxes passed in, so calls need no particular order.
 */
#include "framework/UIModule/Utilities/UIHelpers.h"

#include "engine/Scene/GameObject.h"
#include "engine/UI/Button.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

void UIHelpers::OnRemoveButtonListener(const Engine::Component& view) {
    for (Engine::UI::Button* button : view.GetComponentsInChildren<Engine::UI::Button>(false))
        button->onClick.RemoveAllListeners();
}

bool UIHelpers::CheckObjectOnBound(const ScreenFlow::BaseScreen::View::IScreenView* /*view*/,
                                   const Engine::Bounds& a, const Engine::Bounds& b) {
    const Engine::Vector3 aMin = a.Min(), aMax = a.Max(), bMin = b.Min(), bMax = b.Max();
    // One separated axis is enough to make this false. On x, 0..2 and 2..5 meet, since 0 <= 5 and
    // 2 >= 2; 0..2 and 3..5 do not, since 2 >= 3 fails.
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

void UIHelpers::FillChildWidthWithParentWidth(const Adapter::IUIPresenter* /*presenter*/,
                                              Engine::UI::RectTransform& child,
                                              const Engine::UI::RectTransform& parent) {
    child.SetSizeDelta({parent.GetRect().width, child.SizeDelta().y});
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities
