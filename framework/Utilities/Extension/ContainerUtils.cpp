#include "framework/Utilities/Extension/ContainerUtils.h"

namespace Grundwerk::Scripts::Utilities::Extension::ContainerUtils {

namespace {
// Main thread only, like the container.
struct SceneContextState {
    SceneContextFinder finder;
    std::weak_ptr<ISceneContext> remembered;
};
SceneContextState& State() {
    static SceneContextState state;
    return state;
}
}  // namespace

void SetSceneContextFinder(SceneContextFinder finder) {
    State().finder = std::move(finder);
    State().remembered.reset();
}

std::shared_ptr<Engine::DiContainer> GetCurrentContainer() {
    auto& state = State();
    std::shared_ptr<ISceneContext> context = state.remembered.lock();
    if (!context && state.finder) {
        context = state.finder();
        state.remembered = context;
    }
    return context ? context->Container() : nullptr;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ContainerUtils
