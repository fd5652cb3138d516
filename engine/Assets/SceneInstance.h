#pragma once
// The result of a scene load from the catalogue: the scene once it is active. A load with
// "activate on load" off completes with the scene not yet built; Activate() or ActivateAsync()
// builds it through the scene layer (in its load mode) when the caller is ready.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Kernel/Task.h"
#include "engine/Scene/Scene.h"

namespace Engine {

class SceneInstance : public std::enable_shared_from_this<SceneInstance> {
public:
    // `guard` throws when the load that made this instance is gone (its handle released).
    SceneInstance(std::string sceneName, LoadSceneMode mode, std::function<void()> guard);

    const std::string& SceneName() const { return sceneName_; }
    LoadSceneMode Mode() const { return mode_; }
    bool IsActivated() const { return activated_; }
    // The loaded scene; invalid before activation and once the scene has been unloaded.
    Scene GetScene() const { return scene_; }

    // Builds and activates the scene now (once; later calls give the same scene). Errors of the
    // scene's build are thrown, and the instance stays inactive.
    Scene Activate();
    // The same at the start of the next frame; calls made before then share one activation.
    Task<> ActivateAsync();

private:
    static Task<> RunActivation(std::shared_ptr<SceneInstance> self);

    std::string sceneName_;
    LoadSceneMode mode_;
    std::function<void()> guard_;
    Scene scene_;
    bool activated_ = false;
    std::optional<Task<>> activation_;
};

}  // namespace Engine
