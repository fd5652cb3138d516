/*
 * Holds the one project container from Install to Dispose and refuses access outside that span.
 */
#include "engine/Composition/ProjectContext.h"

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Composition/SceneContext.h"

namespace Engine {

void RegisterCompositionTypes() {
    RegisterComponent<SceneContext>();
}

ProjectContext::~ProjectContext() {
    try {
        // An exception leaving a destructor would end the program, so a failing disposal is
        // swallowed here.
        Dispose();
    } catch (...) {
    }
}

ProjectContext& ProjectContext::Install(const std::function<void(DiContainer&)>& install) {
    if (container_) throw InvalidOperationException("The project context is already installed.");
    RegisterCompositionTypes();
    auto container = DiContainer::Create();
    try {
        if (install) install(*container);
        container->Start();
    } catch (...) {
        container->Dispose();
        throw;
    }
    // Stored only once Start has succeeded; until then IsInstalled() is false, even for code that
    // Start runs.
    container_ = std::move(container);
    return *this;
}

const std::shared_ptr<DiContainer>& ProjectContext::Container() const {
    if (!container_) throw InvalidOperationException("The project context has not been installed.");
    return container_;
}

void ProjectContext::Dispose() {
    // Emptied before disposal, so code that runs during it finds no project container.
    auto current = std::move(container_);
    container_.reset();
    if (current) current->Dispose();
}

}  // namespace Engine
