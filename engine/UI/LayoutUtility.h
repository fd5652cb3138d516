#pragma once
// What the layout elements of an object say about its size (see ILayoutElement for how several
// answers combine). Without an answer: minimum 0, preferred 0, flexible 0. The preferred size is
// never below the minimum.
#include "engine/UI/UiTypes.h"

namespace Engine::UI {

class RectTransform;

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, Axis axis);
float GetPreferredSize(const RectTransform& rect, Axis axis);
float GetFlexibleSize(const RectTransform& rect, Axis axis);
// True when an enabled ILayoutIgnorer of the object asks to be left out.
bool IgnoresLayout(const RectTransform& rect);
}  // namespace LayoutUtility

}  // namespace Engine::UI
