#pragma once
// Turns UI objects with the device: from its start it follows the orientation detector's value
// (which it also gets at once) and tweens each listed object's local z rotation, by the shortest
// way over 0.5 seconds, to 180 (portrait upside down), -90 (landscape left), 90 (landscape
// right) or 0 (anything else), keeping its x and y rotation.
#include <boost/describe.hpp>

#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Input.h"
#include "framework/Utilities/ApplicationServices/DetectRotateOrientation.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

class RotateUIFollowOrientation final : public Engine::Component {
public:
    static constexpr double kTurnSeconds = 0.5;

    std::vector<Engine::Handle<Engine::GameObject>> listObjects;
    Engine::Handle<Scripts::Utilities::ApplicationServices::DetectRotateOrientation> detectRotateOrientation;

    // The z angle, in degrees, the objects take for an orientation.
    static float AngleFor(Engine::DeviceOrientation orientation);
    void OnChangeOrientation(Engine::DeviceOrientation orientation);
    // Writes the orientation into the detector's value, which turns the objects.
    void RotateScreen(Engine::DeviceOrientation orientation);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription subscription;
    BOOST_DESCRIBE_CLASS(RotateUIFollowOrientation, (Engine::Component),
                         (listObjects, detectRotateOrientation), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
