#pragma once
// The project's container, one per runtime (Runtime::Current().Project()): installed once by the
// app before any scene with a SceneContext loads; every scene's container is its child.
//
//   Runtime::Current().Project().Install([](DiContainer& c) { c.Install<SnapfolkProjectInstaller>(); });
//   ...
//   Runtime::Current().Project().Dispose();   // at shutdown (or when the runtime ends)
#include <functional>
#include <memory>

#include "engine/Kernel/Container/DiContainer.h"

namespace Engine {

class ProjectContext {
public:
    ProjectContext() = default;
    // Disposes the container when one is still installed.
    ~ProjectContext();
    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;

    // Makes the project container, runs `install` against it and starts it (non-lazy objects,
    // Initialize, ticks). Registers the composition layer's component types first. A second
    // Install while one exists throws InvalidOperationException; a failing install leaves none.
    ProjectContext& Install(const std::function<void(DiContainer&)>& install);
    template <class TInstaller>
    ProjectContext& Install() {
        return Install([](DiContainer& c) { c.Install<TInstaller>(); });
    }
    bool IsInstalled() const { return container_ != nullptr; }
    // Disposes the project container (and so the scene containers under it) and forgets it.
    void Dispose();

    // Throws InvalidOperationException when none is installed.
    const std::shared_ptr<DiContainer>& Container() const;

private:
    std::shared_ptr<DiContainer> container_;
};

// Registers the component types of this layer (SceneContext) for documents and injection.
void RegisterCompositionTypes();

}  // namespace Engine
