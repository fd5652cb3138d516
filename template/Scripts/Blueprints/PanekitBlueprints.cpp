/*
 * Turns the JSON text in a tutorial step's condition cell into objects, parsing it anew on each
 * call.
 */
#include "template/Scripts/Blueprints/PanekitBlueprints.h"

#include "engine/Kernel/Json.h"

namespace Lorvane::Panekit::Panekit::Blueprints {

std::optional<std::vector<Blueprints::RequireCondition>> PanekitFTUERecord::GetRequireCondition() const {
    if (RequireCondition.empty()) return std::nullopt;
    // Within the class, plain RequireCondition means the string field, so the type needs its
    // namespace in front.
    return Engine::Json::Deserialize<std::vector<Blueprints::RequireCondition>>(RequireCondition);
}

}  // namespace Lorvane::Panekit::Panekit::Blueprints
