/*
 * Maps asset types to the names the index uses and back, and builds the wrapper that pairs a
 * loaded template's root object with its key.
 */
#include "engine/Assets/AssetTypes.h"

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

const char* ToString(AssetType type) {
    switch (type) {
        case AssetType::Prefab:
            return "Prefab";
        case AssetType::Sprite:
            return "Sprite";
        case AssetType::Texture:
            return "Texture";
        case AssetType::AudioClip:
            return "AudioClip";
        case AssetType::Text:
            return "Text";
        case AssetType::Json:
            return "Json";
        case AssetType::Sequence:
            return "Sequence";
        case AssetType::Scene:
            return "Scene";
    }
    return "Unknown";
}

// Matches exactly, case included: "Sprite" parses, "sprite" gives nullopt.
std::optional<AssetType> ParseAssetType(std::string_view text) {
    // This list has to name each enumerator; one left out would still print through ToString but
    // would not parse.
    for (AssetType t : {AssetType::Prefab, AssetType::Sprite, AssetType::Texture, AssetType::AudioClip,
                        AssetType::Text, AssetType::Json, AssetType::Sequence, AssetType::Scene})
        if (text == ToString(t)) return t;
    return std::nullopt;
}

Prefab::Prefab(std::string key, GameObject& root) : key_(std::move(key)), root_(&root) {}

}  // namespace Engine
