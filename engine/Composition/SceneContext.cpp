/*
 * Builds a scene's container in two stages. OnSceneBuilt creates it, runs the installers and
 * injects the scene's components; a one-time sceneLoaded subscription starts it later. A map from
 * container to scene id lets SceneOf answer for other code, such as bindings that create objects.
 * DisposeContainer undoes all of it, after a failure as well as on destruction.
 */
#include "engine/Composition/SceneContext.h"

#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/Composition/ProjectContext.h"
#include "engine/Composition/SceneInjection.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/TypeRegistry.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {
// Which scene each scene context's container belongs to.
struct ContainerSceneMap {
    std::unordered_map<const DiContainer*, int> scenes;
};
// The map lives in a slot of the current runtime, so it is not shared between runtimes.
std::unordered_map<const DiContainer*, int>& ContainerScenes() {
    return Runtime::Current().Slot<ContainerSceneMap>().scenes;
}
}  // namespace

SceneContext::SceneContext(const SceneContext& other)
    : Component(other), installers(other.installers), codeInstallers_(other.codeInstallers_) {}

void SceneContext::AddInstaller(std::function<void(DiContainer&)> install) {
    if (!install) throw ArgumentNullException("install");
    if (container_) throw InvalidOperationException("The scene's container has already been installed.");
    codeInstallers_.push_back(std::move(install));
}

void SceneContext::AddInstaller(InstallerComponent& installer) {
    if (container_) throw InvalidOperationException("The scene's container has already been installed.");
    installers.emplace_back(&installer);
}

Scene SceneContext::SceneOf(const DiContainer& container) {
    auto it = ContainerScenes().find(&container);
    return it == ContainerScenes().end() ? Scene() : Scene(it->second);
}

void SceneContext::OnSceneBuilt(Scene scene) {
    // Like every other part of an inactive object, an inactive context does nothing.
    if (container_ || !GetGameObject().ActiveInHierarchy()) return;
    ProjectContext& project = Runtime::Current().Project();
    auto parent = project.IsInstalled() ? project.Container() : nullptr;
    container_ = parent ? parent->CreateSubContainer() : DiContainer::Create();
    // Entered before any installer runs, so objects that bindings create meanwhile already land in
    // this scene.
    ContainerScenes()[container_.get()] = scene.Id();
    try {
        std::unordered_set<uint64_t> done;
        // Holds the ids the last pass skips: this context itself and the installers, which are
        // injected earlier.
        done.insert(InstanceId());
        std::vector<InstallerComponent*> live;
        for (auto& h : installers) {
            InstallerComponent* installer = h.Get();
            if (!installer) continue;
            live.push_back(installer);
            // No installer has run yet, so an installer component cannot count on bindings that
            // this scene's installers make.
            InjectComponent(*container_, *installer);
            done.insert(installer->InstanceId());
        }
        for (auto& install : codeInstallers_) install(*container_);
        for (InstallerComponent* installer : live) {
            // Looks up the installer's concrete class; one that is not registered is installed
            // under the base type.
            Type type = TypeRegistry::Instance().Find(std::type_index(typeid(*installer)));
            container_->Install(*installer, type ? type : TypeOf<InstallerComponent>());
        }
        std::vector<Handle<Component>> components;
        // Lists an object's components before those of its children. The list is complete before
        // injection starts, and its handles let the loop below skip components destroyed
        // meanwhile.
        std::function<void(GameObject&)> collect = [&](GameObject& go) {
            for (size_t i = 0; i < go.ComponentCount(); ++i) components.emplace_back(&go.ComponentAt(i));
            Transform& t = go.GetTransform();
            for (int i = 0; i < t.ChildCount(); ++i) collect(t.GetChild(i).GetGameObject());
        };
        for (GameObject* root : scene.GetRootGameObjects()) collect(*root);
        for (auto& h : components)
            if (Component* c = h.Get(); c && !done.count(c->InstanceId())) InjectComponent(*container_, *c);

        const int id = scene.Id();
        Handle<SceneContext> self(this);
        started_ = Runtime::Current().Scenes().sceneLoaded.Add([self, id](Scene loaded, LoadSceneMode) {
            if (loaded.Id() != id) return;
            SceneContext* context = self.Get();
            if (!context || !context->container_) return;
            // Unsubscribes first, so the container is started once only.
            context->started_.Dispose();
            try {
                context->container_->Start();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        });
    } catch (...) {
        DisposeContainer();
        throw;
    }
}

void SceneContext::OnDestroy() {
    DisposeContainer();
}

void SceneContext::DisposeContainer() {
    started_.Dispose();
    if (!container_) return;
    auto container = std::move(container_);
    container_.reset();
    // The key is a bare address: left in the map, it could give this scene to a later container
    // allocated at the same place.
    ContainerScenes().erase(container.get());
    container->Dispose();
}

}  // namespace Engine
