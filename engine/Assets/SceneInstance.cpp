/*
 * Loads the scene at most once, either at once or through a task that waits for the next early
 * update and then takes the same path.
 */
#include "engine/Assets/SceneInstance.h"

#include "engine/Kernel/Tasks.h"

namespace Engine {

SceneInstance::SceneInstance(std::string sceneName, LoadSceneMode mode, std::function<void()> guard)
    : sceneName_(std::move(sceneName)), mode_(mode), guard_(std::move(guard)) {}

Scene SceneInstance::Activate() {
    if (activated_) return scene_;
    if (guard_) guard_();
    scene_ = SceneManager::LoadScene(sceneName_, mode_);
    // Set only after the load returns, so a throwing guard or load leaves a later call free to try
    // again.
    activated_ = true;
    return scene_;
}

Task<> SceneInstance::ActivateAsync() {
    if (activated_) return CompletedTask();
    if (activation_ && !activation_->IsCompleted()) return *activation_;
    activation_ = RunActivation(shared_from_this());
    return *activation_;
}

// Holding `self` keeps the instance alive across the wait.
Task<> SceneInstance::RunActivation(std::shared_ptr<SceneInstance> self) {
    co_await Yield(FramePhase::EarlyUpdate);
    self->Activate();
}

}  // namespace Engine
