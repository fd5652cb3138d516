/*
 * Passes each value of the orientation detector on to the listed objects as a z rotation. Start
 * subscribes to the detector, the callback starts one tween per object, and OnDestroy ends the
 * subscription.
 */
#include "framework/UIModule/Utilities/UIStuff/RotateUIFollowOrientation.h"

#include "engine/Kernel/Log.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

float RotateUIFollowOrientation::AngleFor(Engine::DeviceOrientation orientation) {
    switch (orientation) {
        case Engine::DeviceOrientation::PortraitUpsideDown:
            return 180.0f;
        case Engine::DeviceOrientation::LandscapeLeft:
            return -90.0f;
        case Engine::DeviceOrientation::LandscapeRight:
            return 90.0f;
        // Face up, face down and unknown share 0 with portrait, so a landscape device laid flat
        // turns the objects back to 0.
        default:
            return 0.0f;
    }
}

void RotateUIFollowOrientation::Start() {
    auto* detector = detectRotateOrientation.Get();
    if (!detector) {
        Engine::Debug::LogError("Cannot turn the UI with the device - no orientation detector set on " +
                                GetGameObject().Name());
        return;
    }
    // The callback holds a handle instead of the bare pointer, so a call that comes after this
    // component is gone does nothing.
    const Engine::Handle<RotateUIFollowOrientation> self(this);
    subscription = detector->State().Subscribe([self](const Engine::DeviceOrientation& orientation) {
        if (auto* follower = self.Get()) follower->OnChangeOrientation(orientation);
    });
}

void RotateUIFollowOrientation::OnDestroy() {
    subscription.Dispose();
}

void RotateUIFollowOrientation::OnChangeOrientation(Engine::DeviceOrientation orientation) {
    const float angle = AngleFor(orientation);
    for (const auto& handle : listObjects) {
        Engine::GameObject* go = handle.Get();
        // List entries may be unset or already destroyed; the others still turn.
        if (!go) continue;
        Engine::Transform& transform = go->GetTransform();
        const Engine::Vector3 euler = transform.LocalEulerAngles();
        Engine::Tweens::LocalRotate(transform, Engine::Vector3(euler.x, euler.y, angle), kTurnSeconds,
                                    Engine::RotateMode::Fast);
    }
}

void RotateUIFollowOrientation::RotateScreen(Engine::DeviceOrientation orientation) {
    // Goes through the detector's value instead of calling OnChangeOrientation, so that other
    // subscribers of the same detector are told too.
    if (auto* detector = detectRotateOrientation.Get()) detector->State().SetValue(orientation);
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
