/*
 * Gives callers scenes by number and forwards the scene functions to the current runtime's scene
 * system. A Scene holds just an id, and its queries look the data up again, so a stale value reads
 * as invalid instead of dangling. The asynchronous functions check their argument, wait for the
 * next EarlyUpdate and then do the same work as the immediate ones.
 */
#include "engine/Scene/Scene.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine {

namespace {
// Name returns a reference, so the empty result needs storage that outlives the call.
const std::string kNoName;

SceneData* Data(int id) {
    SceneData* s = Runtime::Current().Scenes().FindScene(id);
    return s;
}
}  // namespace

// A scene still being built is already valid; IsLoaded turns true only once it is live.
bool Scene::IsValid() const {
    return id_ != 0 && Data(id_) != nullptr;
}

bool Scene::IsLoaded() const {
    SceneData* s = Data(id_);
    return s && s->live;
}

const std::string& Scene::Name() const {
    SceneData* s = Data(id_);
    return s ? s->name : kNoName;
}

int Scene::RootCount() const {
    SceneData* s = Data(id_);
    return s ? static_cast<int>(s->roots.size()) : 0;
}

// The list is a copy, so the caller may create or destroy roots while walking it, but the pointers
// keep nothing alive.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (SceneData* s = Data(id_))
        for (auto& r : s->roots) roots.push_back(r.get());
    return roots;
}

namespace SceneManager {

void RegisterScene(std::string name, SceneBuilder builder) {
    Runtime::Current().Scenes().RegisterScene(std::move(name), std::move(builder));
}

bool HasScene(std::string_view name) {
    return Runtime::Current().Scenes().HasScene(name);
}

Scene LoadScene(const std::string& name, LoadSceneMode mode) {
    return Runtime::Current().Scenes().LoadScene(name, mode);
}

// The name is taken by value because the coroutine still needs it after the yield, when a caller's
// string could be gone.
Task<Scene> LoadSceneAsync(std::string name, LoadSceneMode mode) {
    if (!HasScene(name))
        throw ArgumentException("Scene '" + name + "' couldn't be loaded because it has not been registered.",
                                "sceneName");
    co_await Yield(FramePhase::EarlyUpdate);
    co_return Runtime::Current().Scenes().LoadScene(name, mode);
}

namespace {
// The scene that keeps objects across loads can be found by id too, so the kind is checked as well
// as the presence.
void CheckUnloadable(int id) {
    auto& system = Runtime::Current().Scenes();
    SceneData* s = system.FindScene(id);
    if (!s || s->kind != SceneData::Kind::Regular)
        throw ArgumentException("The scene is not loaded.", "scene");
    if (system.LoadedScenes().size() <= 1)
        throw InvalidOperationException("Unloading the last loaded scene is not supported.");
}
}  // namespace

Task<> UnloadSceneAsync(Scene scene) {
    const int id = scene.Id();
    CheckUnloadable(id);
    co_await Yield(FramePhase::EarlyUpdate);
    // Things may have changed during the yield: with two scenes loaded and both asked to unload,
    // both pass the first check, but the second request fails here.
    CheckUnloadable(id);
    auto& system = Runtime::Current().Scenes();
    system.UnloadScene(*system.FindScene(id));
}

// The name is resolved to an id at once, so a scene of the same name loaded later is not the one
// removed.
Task<> UnloadSceneAsync(std::string name) {
    const Scene scene = GetSceneByName(name);
    if (!scene.IsValid()) throw ArgumentException("Scene '" + name + "' is not loaded.", "sceneName");
    co_await UnloadSceneAsync(scene);
}

Scene GetActiveScene() {
    SceneData* s = Runtime::Current().Scenes().ActiveSceneData();
    return s ? Scene(s->id) : Scene();
}

bool SetActiveScene(Scene scene) {
    return Runtime::Current().Scenes().SetActiveScene(scene.Id());
}

// Names can repeat, since one scene may be loaded additively several times.
Scene GetSceneByName(std::string_view name) {
    for (auto& s : Runtime::Current().Scenes().LoadedScenes())
        if (s->name == name) return Scene(s->id);
    return Scene();
}

int SceneCount() {
    return static_cast<int>(Runtime::Current().Scenes().LoadedScenes().size());
}

Scene GetSceneAt(int index) {
    auto& scenes = Runtime::Current().Scenes().LoadedScenes();
    // The negative test must precede the cast to an unsigned index below.
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        throw ArgumentOutOfRangeException("index", std::to_string(index), "No loaded scene at this index.");
    return Scene(scenes[static_cast<size_t>(index)]->id);
}

// The events belong to the scene system, and its Reset drops their subscribers.
Event<Scene, LoadSceneMode>& SceneLoaded() {
    return Runtime::Current().Scenes().sceneLoaded;
}
Event<Scene>& SceneUnloaded() {
    return Runtime::Current().Scenes().sceneUnloaded;
}
Event<Scene, Scene>& ActiveSceneChanged() {
    return Runtime::Current().Scenes().activeSceneChanged;
}

}  // namespace SceneManager

}  // namespace Engine
