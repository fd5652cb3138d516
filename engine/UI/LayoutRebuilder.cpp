/*
 * Walks a tree of objects and calls the layout hooks of their components, one axis at a time.
 * Calculate and Control each work from a snapshot of an object's components and make their calls
 * through the scene system. RunPasses strings the walks together; the other public functions hand
 * their request to the UI system.
 */
#include "engine/UI/LayoutRebuilder.h"

#include <vector>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI::LayoutRebuilder {

namespace {
// Handles rather than pointers, because a layout call may remove components while the caller
// loops. A handle that yields null fails the caller's dynamic_cast and is skipped.
std::vector<Handle<Component>> Snapshot(GameObject& go) {
    std::vector<Handle<Component>> out;
    out.reserve(go.ComponentCount());
    for (size_t i = 0; i < go.ComponentCount(); ++i) out.emplace_back(&go.ComponentAt(i));
    return out;
}

bool Counts(Component& c) {
    return c.Enabled() && c.GetGameObject().ActiveInHierarchy();
}

void Calculate(GameObject& go, bool horizontal) {
    if (!go.ActiveInHierarchy()) return;
    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Calculate(t.GetChild(i).GetGameObject(), horizontal);
    for (auto& h : Snapshot(go)) {
        Component* c = h.Get();
        auto* element = dynamic_cast<ILayoutElement*>(c);
        if (!element || !Counts(*c)) continue;
        Runtime::Current().Scenes().Call(*c, [element, horizontal](Component&) {
            if (horizontal)
                element->CalculateLayoutInputHorizontal();
            else
                element->CalculateLayoutInputVertical();
        });
    }
}

void Control(GameObject& go, bool horizontal) {
    if (!go.ActiveInHierarchy()) return;
    const auto components = Snapshot(go);
    for (int round = 0; round < 2; ++round) {
        for (auto& h : components) {
            Component* c = h.Get();
            auto* controller = dynamic_cast<ILayoutController*>(c);
            if (!controller || !Counts(*c)) continue;
            const bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
            // Round 0 takes the self-controllers and round 1 all the others, so a group works with
            // the size its own object has just been given.
            if (self != (round == 0)) continue;
            Runtime::Current().Scenes().Call(*c, [controller, horizontal](Component&) {
                if (horizontal)
                    controller->SetLayoutHorizontal();
                else
                    controller->SetLayoutVertical();
            });
        }
    }
    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Control(t.GetChild(i).GetGameObject(), horizontal);
}
}  // namespace

// Widths are set before heights are calculated, so a height may depend on a width. The row and
// column groups also rely on this order: they call the base calculation only in the horizontal
// pass.
void RunPasses(GameObject& root) {
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
}

void ForceRebuildLayoutImmediate(RectTransform& root) {
    Runtime::Current().Ui().RebuildLayout(root);
}

void MarkLayoutForRebuild(RectTransform& /*rect*/) {
    Runtime::Current().Ui().MarkLayoutDirty();
}

bool IsRebuildingLayout() {
    return Runtime::Current().Ui().IsRebuildingLayout();
}

}  // namespace Engine::UI::LayoutRebuilder
