#pragma once
// Press feedback for the button beside it: the object squashes to minSize while pressed and, on
// release, bounces to maxSize, back to minSize and to 1. Linear tweens of `duration` seconds on
// unscaled time, so the feedback plays while the game's time scale is 0. Nothing plays while
// ignoreAnimate is set or the button is not interactable.
#include <boost/describe.hpp>

#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Button.h"
#include "engine/UI/PointerEvents.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

class AnimationButton final : public Engine::Component,
                              public Engine::UI::IPointerDownHandler,
                              public Engine::UI::IPointerUpHandler {
public:
    float maxSize = 1.08f;
    float minSize = 0.92f;
    float duration = 0.1f;
    bool ignoreAnimate = false;

    AnimationButton() = default;
    // A copy (Instantiate) has the settings and none of the running feedback.
    AnimationButton(const AnimationButton& other);
    AnimationButton& operator=(const AnimationButton&) = delete;

    bool IgnoreAnimate() const;
    const Engine::Vector3& InitialScale() const { return initialScale; }

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    // A new gesture takes over from the feedback of the last one.
    void Play(const Engine::Tween& tween);
    void RestoreScale();

    Engine::Vector3 initialScale = Engine::Vector3::One();
    Engine::Handle<Engine::UI::Button> button;
    Engine::Tween feedback;

    BOOST_DESCRIBE_CLASS(AnimationButton, (Engine::Component), (maxSize, minSize, duration, ignoreAnimate),
                         (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities
