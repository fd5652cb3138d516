/*
 * Turns the screen's safe area into anchors for its own rectangle. Awake finds the rectangle and
 * applies the area once, then Update calls Refresh, which goes on to ApplySafeArea only when
 * something differs from the values last recorded.
 */
#include "framework/UIModule/Utilities/UIStuff/SafeArea.h"

#include "engine/Kernel/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Screen.h"
#include "engine/UI/ScreenFit.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

Engine::Rect SafeArea::GetSafeArea() {
    return Engine::Screen::SafeArea();
}

void SafeArea::Awake() {
    panel = GetComponent<Engine::UI::RectTransform>();
    if (!panel) {
        Engine::Debug::LogError("Cannot apply safe area - no RectTransform found on " +
                                GetGameObject().Name());
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    Refresh();
}

void SafeArea::Update() {
    Refresh();
}

void SafeArea::Refresh() {
    if (!panel) return;
    const Engine::Rect r = GetSafeArea();
    // The recorded sizes start at 0, so the first call on a real screen applies the area. The
    // screen size is compared as well because the same area in pixels gives other anchors on
    // another size.
    if (r.x != lastSafeArea.x || r.y != lastSafeArea.y || r.width != lastSafeArea.width ||
        r.height != lastSafeArea.height || Engine::Screen::Width() != lastScreenWidth ||
        Engine::Screen::Height() != lastScreenHeight)
        ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(Engine::Rect r) {
    // Recorded first: the anchors below use these sizes, and the next Refresh compares with them.
    lastSafeArea = r;
    lastScreenWidth = Engine::Screen::Width();
    lastScreenHeight = Engine::Screen::Height();
    Engine::UI::RectTransform* rect = panel.Get();
    if (!rect) return;
    const auto anchors =
        Engine::UI::ScreenFit::SafeAreaAnchors(r, lastScreenWidth, lastScreenHeight, conformX, conformY);
    rect->SetAnchors(anchors.min, anchors.max);
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
