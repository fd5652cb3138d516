#pragma once
// The system behind scenes, objects and components: it owns the loaded scenes, calls the
// components in the frame's phases, defers destruction to the end of the frame, and holds the
// routine scheduler, the physics world, the input state, the pointer dispatcher and the screen
// settings. The runtime owns it (Runtime::Current().Scenes()) and calls its frame work in the
// frame order (Runtime.cpp):
// - EarlyUpdate: memory of destroyed objects freed, late destructions done (FlushDestroyed);
// - FixedUpdate, each step: pending Start calls, FixedUpdate (RunFixedUpdate);
// - Update: pending Start calls, Update (RunUpdate);
// - LateUpdate: LateUpdate (RunLateUpdate);
// - EndOfFrame: the frame's destructions (FlushDestroyQueue).
// The application's pause and quit events are passed on to the components that get frame calls.
// Components are called in the order in which they were enabled.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Event.h"
#include "engine/Kernel/Log.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/PhysicsWorld.h"
#include "engine/Scene/PointerDispatcher.h"
#include "engine/Scene/RoutineScheduler.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/Screen.h"

namespace Engine {

class EventSystem;

struct SceneData {
    enum class Kind { Regular, Persistent, Templates };
    int id = 0;
    std::string name;
    Kind kind = Kind::Regular;
    // Components of a live scene run; a scene is not live while it is being built.
    bool live = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

class FrameLoop;

class SceneSystem {
public:
    explicit SceneSystem(FrameLoop& loop);
    ~SceneSystem();
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    // Frees every object, scene, routine and setting without calling any component, and starts
    // again with one empty scene. The runtime calls it when it ends.
    void Reset();

    // --- frame work (the runtime's frame order) -------------------------------------------------
    void FlushDestroyed();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void MarkEndOfFrame();
    void FlushDestroyQueue();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    // --- scenes -----------------------------------------------------------------------------
    SceneData* FindScene(int id) const;
    SceneData* ActiveSceneData() const { return FindScene(activeScene_); }
    // Where new root objects go: the scene being built, else the active one.
    SceneData& DefaultScene();
    SceneData& Templates() { return *templates_; }
    const std::vector<std::unique_ptr<SceneData>>& LoadedScenes() const { return scenes_; }
    SceneData* PersistentScene() const { return persistent_.get(); }
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const { return builders_.count(std::string(name)) != 0; }
    Scene LoadScene(const std::string& name, LoadSceneMode mode);
    void UnloadScene(SceneData& scene);
    bool SetActiveScene(int id);
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

    // --- objects ----------------------------------------------------------------------------
    GameObject& CreateObject(std::string name, SceneData& scene, GameObject* parent);
    Component& Attach(GameObject& go, std::unique_ptr<Component> component, Component::Cloner cloner);
    void SetEnabled(Component& component, bool enabled);
    void SetActive(GameObject& go, bool active);
    void SetParent(GameObject& child, GameObject* parent, bool worldPositionStays);
    void SetSiblingIndex(GameObject& go, int index);
    int GetSiblingIndex(const GameObject& go) const;
    void DontDestroyOnLoad(GameObject& go);
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    GameObject& Instantiate(const GameObject& original, const InstantiateOptions& options,
                            const Component* track, Component** trackedCopy);
    // Visits root objects of the loaded scenes (the regular ones in load order, then the kept ones).
    void ForEachLoadedRoot(const std::function<bool(GameObject&)>& visit) const;

    // --- parts --------------------------------------------------------------------------------
    RoutineScheduler& Routines() { return routines_; }
    PhysicsWorld& Physics() { return physics_; }
    InputSystem& Input() { return input_; }
    PointerDispatcher& Pointer() { return pointer_; }
    ScreenState& Screen() { return screen_; }
    std::vector<Handle<Camera>>& Cameras() { return cameras_; }
    std::vector<Handle<EventSystem>>& EventSystems() { return eventSystems_; }
    std::string& LayerName(int layer) { return layerNames_[static_cast<size_t>(layer)]; }

    int64_t FixedStepCount() const { return fixedSteps_; }
    // Changes whenever a component is added or removed or an object changes parent.
    uint64_t StructureVersion() const { return structureVersion_; }
    int64_t LastEndOfFramePass() const { return lastEndOfFramePass_; }
    // Objects waiting for the end of the frame, and freed ones not yet released (for tests).
    size_t PendingDestroyCount() const { return destroyQueue_.size(); }
    size_t UpdateListSize() const;

    // Calls into a component, logging what it throws.
    template <class F>
    void Call(Component& component, F&& call);
    // Marks a stretch in which component code runs (routines): objects destroyed meanwhile keep
    // their memory until it ends.
    class CallScope {
    public:
        explicit CallScope(SceneSystem& system) : system_(system) { ++system_.callDepth_; }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
        ~CallScope() { --system_.callDepth_; }

    private:
        SceneSystem& system_;
    };

private:
    // Calls the scene's ISceneBuiltHandler components (SceneBuiltHandler.h) while it is still
    // being built.
    void NotifyBuilt(int id);
    void RunPendingStarts();
    // Calls the components on the update list; those whose Start is still to come only when
    // `startedOnly` is false.
    template <class F>
    void ForEachRunning(F&& call, bool startedOnly = true);
    void CompactUpdateList();
    void AddToUpdateList(Component& c);
    void RemoveFromUpdateList(Component& c);

    // Brings every component of the subtree in line with its object's state.
    void Sync(GameObject& root);
    void Refresh(Component& c);
    void EnsureAwake(Component& c);
    void SetSceneRecursive(GameObject& go, SceneData* scene);
    bool IsLive(const GameObject& go) const { return go.scene_ && go.scene_->live; }

    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void FinishComponent(Component& c);
    void ProcessDestroyQueue();
    void FreeGraveyard();
    std::unique_ptr<GameObject> Detach(GameObject& go);
    SceneData& NewScene(std::string name, SceneData::Kind kind);
    void EnsureSomeScene();

    std::vector<std::unique_ptr<SceneData>> scenes_;
    std::unique_ptr<SceneData> persistent_;
    std::unique_ptr<SceneData> templates_;
    int activeScene_ = 0;
    int nextSceneId_ = 1;
    SceneData* building_ = nullptr;
    std::map<std::string, SceneBuilder> builders_;

    std::vector<Component*> updateList_;
    size_t updateHoles_ = 0;
    int iterating_ = 0;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    int callDepth_ = 0;
    bool resetting_ = false;

    RoutineScheduler routines_;
    PhysicsWorld physics_;
    InputSystem input_;
    PointerDispatcher pointer_;
    ScreenState screen_;
    std::vector<Handle<Camera>> cameras_;
    std::vector<Handle<EventSystem>> eventSystems_;
    std::vector<std::string> layerNames_;

    int64_t fixedSteps_ = 0;
    uint64_t structureVersion_ = 1;
    int64_t lastEndOfFramePass_ = -1;
    FrameLoop& loop_;
};

template <class F>
void SceneSystem::Call(Component& component, F&& call) {
    ++callDepth_;
    try {
        call(component);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    --callDepth_;
}

}  // namespace Engine
