#pragma once
// Screen ids: the name of the scene the scene director loaded last, "/", and the simple name of
// the view type ("1.MainScene/HomeScreenView"). The queued UI actions use them as locations.
#include <string>
#include <typeinfo>

#include "engine/Kernel/TypeRegistry.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::ScreenHelper {

// The id for a view type, formed from the scene that is current now.
std::string GetScreenId(Engine::Type viewType);
template <class TView>
std::string GetScreenId() {
    return GetScreenId(Engine::TypeOf<TView>());
}

// The simple name of a run-time class: its registered name, else its C++ name without namespaces.
std::string SimpleNameOf(const std::type_info& type);

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::ScreenHelper
