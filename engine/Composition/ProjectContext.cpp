#include "engine/Composition/ProjectContext.h"

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Composition/SceneContext.h"

namespace Engine {

namespace {
std::unique_ptr<ProjectContext>& Current() {
    static std::unique_ptr<ProjectContext> current;
    return current;
}
}  // namespace

void RegisterCompositionTypes() {
    RegisterComponent<SceneContext>();
}

ProjectContext& ProjectContext::Install(const std::function<void(DiContainer&)>& install) {
    if (Current()) throw InvalidOperationException("The project context is already installed.");
    RegisterCompositionTypes();
    auto container = DiContainer::Create();
    try {
        if (install) install(*container);
        container->Start();
    } catch (...) {
        container->Dispose();
        throw;
    }
    Current().reset(new ProjectContext(std::move(container)));
    return *Current();
}

bool ProjectContext::HasInstance() {
    return Current() != nullptr;
}

ProjectContext& ProjectContext::Instance() {
    if (!Current()) throw InvalidOperationException("The project context has not been installed.");
    return *Current();
}

void ProjectContext::Dispose() {
    auto current = std::move(Current());
    Current().reset();
    if (current) current->container_->Dispose();
}

}  // namespace Engine
