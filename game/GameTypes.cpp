/*
 * Hands registration on to the template layer and registers nothing itself.
 */
#include "game/GameTypes.h"

#include "template/TemplateTypes.h"

namespace Lorvane::Snapfolk {

void RegisterGameTypes() { Lorvane::Panekit::RegisterTemplateTypes(); }

}  // namespace Lorvane::Snapfolk
