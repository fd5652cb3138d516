/*
 * Builds the lookup from a configuration's concrete type to its object, and answers whether a type
 * is present.
 */
#include "framework/Models/VMXConfig.h"

#include "engine/Kernel/Errors.h"

namespace Models {

void VMXConfig::RefreshData() {
    if (gameConfigs.empty()) return;
    // Starts from a fresh map, so types that have left the list do not linger.
    typeToGameConfig.emplace();
    for (size_t i = 0; i < gameConfigs.size(); ++i) {
        const auto& config = gameConfigs[i];
        if (!config) throw Engine::ArgumentNullException("gameConfigs[" + std::to_string(i) + "]");
        // typeid on a reference to a polymorphic object gives its concrete type; on the pointer it
        // would give one key for all.
        const IGameConfig& object = *config;
        std::type_index type(typeid(object));
        if (typeToGameConfig->contains(type)) {
            Engine::Type known = Engine::TypeRegistry::Instance().Find(type);
            throw Engine::DuplicateKeyException(known ? known->FullName()
                                                      : Engine::TypeRegistry::Demangle(type.name()));
        }
        typeToGameConfig->emplace(type, config);
    }
}

bool VMXConfig::HasGameConfig(Engine::Type type) const {
    return type && HasGameConfig(type->Id());
}

bool VMXConfig::HasGameConfig(std::type_index type) const {
    return typeToGameConfig && typeToGameConfig->contains(type);
}

}  // namespace Models
