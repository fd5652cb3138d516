#pragma once
// The process-wide container: installed once by the app before any scene with a SceneContext
// loads; every scene's container is its child.
//
//   ProjectContext::Install([](DiContainer& c) { c.Install<SnapfolkProjectInstaller>(); });
//   ...
//   ProjectContext::Dispose();   // at shutdown
#include <functional>
#include <memory>

#include "engine/Kernel/Container/DiContainer.h"

namespace Engine {

class ProjectContext {
public:
    // Makes the project container, runs `install` against it and starts it (non-lazy objects,
    // Initialize, ticks). Registers the composition layer's component types first. A second
    // Install while one exists throws InvalidOperationException; a failing install leaves none.
    static ProjectContext& Install(const std::function<void(DiContainer&)>& install);
    template <class TInstaller>
    static ProjectContext& Install() {
        return Install([](DiContainer& c) { c.Install<TInstaller>(); });
    }
    static bool HasInstance();
    // Throws InvalidOperationException when none is installed.
    static ProjectContext& Instance();
    // Disposes the project container (and so the scene containers under it) and forgets it.
    static void Dispose();

    const std::shared_ptr<DiContainer>& Container() const { return container_; }

private:
    explicit ProjectContext(std::shared_ptr<DiContainer> container) : container_(std::move(container)) {}
    std::shared_ptr<DiContainer> container_;
};

// Registers the component types of this layer (SceneContext) for documents and injection.
void RegisterCompositionTypes();

}  // namespace Engine
