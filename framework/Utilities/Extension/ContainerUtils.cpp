#include "framework/Utilities/Extension/ContainerUtils.h"

#include "engine/Composition/SceneContext.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Handle.h"

namespace Grundwerk::Scripts::Utilities::Extension::ContainerUtils {

namespace {
// Main thread only, like the scene layer. A handle: a destroyed context is never reached.
struct RememberedContext {
    Engine::Handle<Engine::SceneContext> context;
};
Engine::Handle<Engine::SceneContext>& Remembered() {
    return Engine::Runtime::Current().Slot<RememberedContext>().context;
}
}  // namespace

std::shared_ptr<Engine::DiContainer> GetCurrentContainer() {
    auto& remembered = Remembered();
    if (Engine::SceneContext* context = remembered.Get(); context && context->Container())
        return context->Container();
    remembered.Reset();
    // A context that has not installed (or was disposed) has nothing to give; take the first that has.
    for (Engine::SceneContext* context : Engine::Object::FindObjectsOfType<Engine::SceneContext>()) {
        if (!context->Container()) continue;
        remembered = Engine::Handle<Engine::SceneContext>(context);
        return context->Container();
    }
    return nullptr;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ContainerUtils
