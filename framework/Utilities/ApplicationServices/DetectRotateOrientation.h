#pragma once
// Watches the device orientation: every 0.1 s of game time it compares the device's orientation
// with `state` and, when it differs, sets `state` and logs the change. Placed in a scene; the UI
// turning components follow (and may write) `state`.
#include "engine/Kernel/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Routine.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

class DetectRotateOrientation final : public Engine::Component {
public:
    static constexpr double kCheckInterval = 0.1;

    // Holds the device orientation from construction on (so that a follower that subscribes
    // before this component starts sees a value), brought up to date when it starts.
    Engine::ReactiveProperty<Engine::DeviceOrientation>& State() { return state; }
    const Engine::ReactiveProperty<Engine::DeviceOrientation>& State() const { return state; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine Detect();

    Engine::ReactiveProperty<Engine::DeviceOrientation> state{Engine::Input::GetDeviceOrientation()};
    bool isAlive = false;
    Engine::RoutineHandle routine;
};

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
