/*
 * Gives a button scale feedback: it shrinks on press and bounces on release. Both handlers start
 * their tween through Play, which keeps a single tween running, and enabling or disabling the
 * component puts back the scale recorded in Awake.
 */
#include "framework/UIModule/Utilities/AnimationButton.h"

#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

// Copies the settings only. The running tween, the button handle and the initial scale belong to
// the source object, and Awake sets the last two for the copy.
AnimationButton::AnimationButton(const AnimationButton& other)
    : Engine::Component(other),
      maxSize(other.maxSize),
      minSize(other.minSize),
      duration(other.duration),
      ignoreAnimate(other.ignoreAnimate) {}

void AnimationButton::Awake() {
    initialScale = GetTransform().LocalScale();
    button = GetComponent<Engine::UI::Button>();
}

void AnimationButton::OnEnable() {
    RestoreScale();
}

void AnimationButton::OnDisable() {
    RestoreScale();
}

void AnimationButton::RestoreScale() {
    // Killed before the scale is written, or the running tween would overwrite it on its next
    // step.
    feedback.Kill();
    GetTransform().SetLocalScale(initialScale);
}

bool AnimationButton::IgnoreAnimate() const {
    if (ignoreAnimate) return true;
    // An object without a Button still animates; only a button that is present and not
    // interactable blocks the feedback.
    const Engine::UI::Button* b = button.Get();
    return b && !b->Interactable();
}

void AnimationButton::OnPointerDown(Engine::UI::PointerEventData&) {
    if (IgnoreAnimate()) return;
    Play(Engine::Tweens::Scale(GetTransform(), minSize, duration)
             .SetEase(Engine::Ease::Linear)
             .SetUpdate(true));
}

void AnimationButton::OnPointerUp(Engine::UI::PointerEventData&) {
    if (IgnoreAnimate()) return;
    Engine::Transform& t = GetTransform();
    auto step = [&t, this](float to) {
        return Engine::Tweens::Scale(t, to, duration).SetEase(Engine::Ease::Linear);
    };
    // The steps run one after another, so with a duration of 0.1 the bounce takes 0.3 in all.
    Play(Engine::Tweens::Sequence()
             .Append(step(maxSize))
             .Append(step(minSize))
             .Append(step(1.0f))
             .SetTarget(t)
             .SetUpdate(true));
}

void AnimationButton::Play(const Engine::Tween& tween) {
    feedback.Kill();
    feedback = tween;
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities
