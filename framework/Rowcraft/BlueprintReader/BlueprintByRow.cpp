/*
 * Looks a collection's run-time class up in the type registry, so that a derived table's own
 * attributes and name reach its record reader.
 */
#include "framework/Rowcraft/BlueprintReader/BlueprintByRow.h"

#include <typeindex>

namespace Rowcraft::BlueprintReader::detail {

Engine::Type RuntimeBlueprintType(const std::type_info& runtime, Engine::Type fallback) {
    Engine::Type found = Engine::TypeRegistry::Instance().Find(std::type_index(runtime));
    return found ? found : fallback;
}

}  // namespace Rowcraft::BlueprintReader::detail
