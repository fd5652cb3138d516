/*
 * Folds the enabled groups from an object up through its ancestors into one state, worked out
 * afresh on each call.
 */
#include "engine/UI/CanvasGroup.h"

#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha) {
    if (std::isnan(alpha)) throw ArgumentOutOfRangeException("alpha", "NaN", "The alpha must be a number.");
    // Infinities clamp to 0 or 1 here, but NaN would fail both comparisons and be stored, hence
    // the check above.
    alpha_ = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
}

CanvasGroup::State CanvasGroup::Effective() const {
    return EffectiveFor(GetGameObject());
}

CanvasGroup::State CanvasGroup::EffectiveFor(const GameObject& go) {
    State state;
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (auto* group : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            // Alphas of 0.5 here and 0.4 on a parent give 0.2.
            state.alpha *= group->alpha_;
            state.interactable = state.interactable && group->interactable_;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
            // Only noted, not acted on at once, so the other groups on this same object still
            // count before the climb ends.
            stop = stop || group->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return state;
}

void RectMask2D::OnAttached() {
    RequireRectTransform(GetGameObject());
}

}  // namespace Engine::UI
