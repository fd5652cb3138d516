/*
 * Reduces the answers of an object's layout elements to one number per kind of size and axis.
 * Property does the scan, and the size getters differ in the value they have it read. Nothing is
 * cached here, so a result is as recent as what the elements report at that moment.
 */
#include "engine/UI/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/Scene/GameObject.h"
#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI::LayoutUtility {

namespace {
bool Counts(const Component& c) {
    return c.Enabled() && c.GetGameObject().ActiveInHierarchy();
}

template <class Getter>
float Property(const RectTransform& rect, Getter get, float fallback) {
    const GameObject& go = rect.GetGameObject();
    float best = fallback;
    int bestPriority = std::numeric_limits<int>::min();
    for (size_t i = 0; i < go.ComponentCount(); ++i) {
        Component& c = go.ComponentAt(i);
        auto* element = dynamic_cast<ILayoutElement*>(&c);
        if (!element || !Counts(c)) continue;
        const int priority = element->LayoutPriority();
        if (priority < bestPriority) continue;
        const float value = get(*element);
        // Skipping before bestPriority is raised lets a lower priority answer where a higher one
        // has no opinion. With 50 at priority 0, a -1 at priority 1 leaves 50, while a 20 at
        // priority 1 replaces it although it is smaller.
        if (value < 0.0f) continue;
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (value > best) {
            best = value;
        }
    }
    return best;
}
}  // namespace

float GetMinSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? Property(
                                          rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f)
                                    : Property(
                                          rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

float GetPreferredSize(const RectTransform& rect, Axis axis) {
    const float preferred =
        axis == Axis::Horizontal
            ? Property(
                  rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f)
            : Property(
                  rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f);
    // The two values may come from different components, so a minimum of 80 lifts a preferred size
    // of 50 to 80.
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? Property(
                     rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f)
               : Property(
                     rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

bool IgnoresLayout(const RectTransform& rect) {
    const GameObject& go = rect.GetGameObject();
    for (size_t i = 0; i < go.ComponentCount(); ++i) {
        Component& c = go.ComponentAt(i);
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(&c);
        // One ignorer that says yes is enough. Unlike Counts, this does not ask whether the object
        // is active.
        if (ignorer && c.Enabled() && ignorer->IgnoreLayout()) return true;
    }
    return false;
}

}  // namespace Engine::UI::LayoutUtility
