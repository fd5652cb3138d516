#pragma once
// A registry that orders overlay cameras under one base camera. A base stacker, when enabled,
// becomes the registered base (a second one warns and takes over) and collects the enabled
// overlay stackers of the loaded scenes that have a camera, ordered by orderInCameraStack (ties
// in the order found); an overlay stacker enabled later joins the base's list. Disabling the base
// empties the registry. The registry is shared by the whole process.
//
// Only the registry is kept: nothing is handed to the cameras (the engine has no camera stack).
#include <boost/describe.hpp>

#include <vector>

#include "engine/Scene/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

class CameraStacker final : public Engine::Component {
public:
    Engine::Handle<Engine::Camera> curCamera;
    bool isBaseCameraStack = false;
    int orderInCameraStack = 0;

    // The current runtime's registered base stacker, or null.
    static CameraStacker* BaseCamera();
    // The base's overlay stackers in stack order.
    static const std::vector<Engine::Handle<CameraStacker>>& CameraStackers();

    // Base only (InvalidOperationException "Camera stack should be updated by the base camera!").
    void UpdateCameraStack();
    void AddToCameraStack(CameraStacker& stacker);
    void UpdateCameraStackInternal();

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    // The current runtime's base and stack.
    struct Registry;
    static Registry& Registered();
    static std::vector<Engine::Handle<CameraStacker>>& Stack();
    void CheckBase() const;

    BOOST_DESCRIBE_CLASS(CameraStacker, (Engine::Component),
                         (curCamera, isBaseCameraStack, orderInCameraStack), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
