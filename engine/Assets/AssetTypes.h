#pragma once
// The kinds of assets in the catalogue and the headless assets themselves. Nothing draws or plays
// for real, so pictures and sounds are descriptors: what a renderer or mixer would need to know.
#include <boost/describe.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Audio/AudioClip.h"
#include "engine/Graphics/Sprite.h"
#include "engine/Kernel/Json.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequenceAsset.h"

namespace Engine {

class GameObject;

enum class AssetType { Prefab, Sprite, Texture, AudioClip, Text, Json, Sequence, Scene };
BOOST_DESCRIBE_ENUM(AssetType, Prefab, Sprite, Texture, AudioClip, Text, Json, Sequence, Scene)

const char* ToString(AssetType type);
std::optional<AssetType> ParseAssetType(std::string_view text);

struct TextAsset {
    std::string name;
    std::string text;
};

// A JSON configuration; As<T>() reads it as a described record.
struct JsonAsset {
    std::string name;
    Json::Value value;

    template <class T>
    T As() const {
        return Json::FromValue<T>(value);
    }
};

// A Sequence asset of the catalogue is the authored sequence that the sequence player plays
// (engine/Sequence/SequenceAsset.h): one type, so that a loaded sequence can be handed to a player.

// A loaded prefab: a template object tree outside every scene, copied by instantiation.
class Prefab {
public:
    Prefab(std::string key, GameObject& root);
    const std::string& Key() const { return key_; }
    // The template's root, or null once the template has been destroyed.
    GameObject* Root() const { return root_.Get(); }
    const Handle<GameObject>& RootHandle() const { return root_; }

private:
    std::string key_;
    Handle<GameObject> root_;
};

}  // namespace Engine
