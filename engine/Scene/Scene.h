#pragma once
// Scenes and their loading. A scene is built by a builder registered under its name; loading it
// singly destroys the objects of every loaded scene (except those kept with DontDestroyOnLoad)
// and makes it the active scene; loading it additively adds it beside the others. New objects go
// to the active scene. One empty scene, "Untitled", is loaded at start.
//
// While a builder runs, its scene is not live: components added then wake only once the builder
// has finished, all together, so that every component of the scene exists before any Awake.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Kernel/Event.h"
#include "engine/Kernel/Task.h"

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene, by identity; stays valid (IsValid) while the scene is loaded.
class Scene {
public:
    Scene() = default;
    explicit Scene(int id) : id_(id) {}

    bool IsValid() const;
    bool IsLoaded() const;
    // Empty for an invalid scene.
    const std::string& Name() const;
    int Id() const { return id_; }
    int RootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene&, const Scene&) = default;

private:
    int id_ = 0;
};

using SceneBuilder = std::function<void(Scene)>;

namespace SceneManager {
// Registers how a scene is built; a name registered twice throws DuplicateKeyException.
void RegisterScene(std::string name, SceneBuilder builder);
bool HasScene(std::string_view name);

// Loads now. An unregistered name throws ArgumentException; a builder that throws leaves nothing
// of its scene behind and passes the error on; loading from inside a builder throws
// InvalidOperationException.
Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
// Loads at the start of the next frame; the task ends with the loaded scene (or the error).
Task<Scene> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
// Destroys the scene's objects at the start of the next frame. Unloading the only loaded scene,
// or a scene that is not loaded, fails the task with InvalidOperationException / ArgumentException.
Task<> UnloadSceneAsync(std::string name);
Task<> UnloadSceneAsync(Scene scene);

Scene GetActiveScene();
// False (and no change) for a scene that is not loaded.
bool SetActiveScene(Scene scene);
// The first loaded scene with the name, or an invalid scene.
Scene GetSceneByName(std::string_view name);
int SceneCount();
Scene GetSceneAt(int index);

Event<Scene, LoadSceneMode>& SceneLoaded();
Event<Scene>& SceneUnloaded();
Event<Scene, Scene>& ActiveSceneChanged();
}  // namespace SceneManager

}  // namespace Engine
