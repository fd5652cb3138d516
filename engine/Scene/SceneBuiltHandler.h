#pragma once
// A component that acts once its scene has been built and before any component of that scene
// wakes: the container layer's scene context installs the scene's container and injects the
// scene's objects here. While it runs the scene is still being built, so objects made now go
// into it and wake with the rest. An exception fails the scene's load (nothing of it is kept).
#include "engine/Scene/Scene.h"

namespace Engine {

class ISceneBuiltHandler {
public:
    virtual ~ISceneBuiltHandler() = default;
    virtual void OnSceneBuilt(Scene scene) = 0;
};

}  // namespace Engine
