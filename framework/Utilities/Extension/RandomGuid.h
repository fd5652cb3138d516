#pragma once
// The fresh random GUID that the random orders give every item as its sort key. It comes from
// the kernel's GUID source (Engine::Guid::SetSource replaces it, as tests do).
#include "engine/Kernel/Guid.h"

namespace Grundwerk::Scripts::Utilities::Extension {

using RandomGuid = Engine::Guid;

inline RandomGuid NewRandomGuid() { return Engine::Guid::NewGuid(); }

}  // namespace Grundwerk::Scripts::Utilities::Extension
