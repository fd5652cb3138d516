#pragma once

namespace Grundwerk::Scripts::Utilities::UserData {

// Every saved record is loaded and the cache points at the container's record instances.
struct UserDataLoadedSignal {};

}  // namespace Grundwerk::Scripts::Utilities::UserData
