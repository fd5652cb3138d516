#pragma once
// The scene component that names the three roots of the scene's UI canvas: shown screens and
// popups, closed views, overlay popups. A root left unset is the canvas's own transform.
#include <boost/describe.hpp>

#include "engine/Scene/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Transform.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers {

class RootUICanvas final : public Engine::Component {
public:
    Engine::Handle<Engine::Transform> RootUIShowTransform() const { return rootUIShowTransform; }
    Engine::Handle<Engine::Transform> RootUIClosedTransform() const { return rootUIClosedTransform; }
    Engine::Handle<Engine::Transform> RootUIOverlayTransform() const { return rootUIOverlayTransform; }
    Engine::Handle<Engine::Camera> UICamera() const { return uiCamera; }

    // For scenes built in code, before the component is added (or before it wakes).
    Engine::Handle<Engine::Transform> rootUIShowTransform;
    Engine::Handle<Engine::Transform> rootUIClosedTransform;
    Engine::Handle<Engine::Transform> rootUIOverlayTransform;
    Engine::Handle<Engine::Camera> uiCamera;

protected:
    void OnAttached() override { FillRoots(); }
    void Awake() override { FillRoots(); }
    bool WantsFrameCalls() const override { return false; }

private:
    void FillRoots();

    BOOST_DESCRIBE_CLASS(RootUICanvas, (Engine::Component),
                         (rootUIShowTransform, rootUIClosedTransform, rootUIOverlayTransform, uiCamera), (),
                         ())
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers
