/*
 * Builds screen ids from the scene name that SceneDirector holds, and finds the simple names of
 * run-time classes.
 */
#include "framework/UIModule/ScreenFlow/ScreenHelper.h"

#include "engine/Kernel/Errors.h"
#include "framework/UIModule/ScreenFlow/SceneDirector.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::ScreenHelper {

std::string GetScreenId(Engine::Type viewType) {
    if (!viewType) throw Engine::ArgumentNullException("viewType");
    // Formed anew on each call, so the same view gets a different id as soon as a load of another
    // scene begins.
    return SceneDirector::CurrentSceneName() + "/" + viewType->Name();
}

std::string SimpleNameOf(const std::type_info& type) {
    if (Engine::Type known = Engine::TypeRegistry::Instance().Find(type)) return known->Name();
    std::string fullName, shortName;
    Engine::detail::SplitTypeName(Engine::TypeRegistry::Demangle(type.name()), fullName, shortName);
    return shortName;
}

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::ScreenHelper
