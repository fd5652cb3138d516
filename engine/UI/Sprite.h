#pragma once
// The pictures UI graphics show. The headless engine keeps only what layout and a renderer need:
// a name (the asset key or URL it came from) and the size in pixels.
#include <memory>
#include <string>

#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"

namespace Engine::UI {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
};

struct Sprite {
    std::string name;
    // The texture the sprite is cut from (none for a sprite known only by key and size).
    std::shared_ptr<const Texture> texture;
    // The part of the texture it covers, in pixels.
    Rect rect;
    // 0..1 within the rect; (0.5, 0.5) is the centre.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // A sprite over `area` of the texture. Sizes must be positive and the texture given
    // (ArgumentException / ArgumentNullException).
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture> texture, const Rect& area,
                                                Vector2 pivot, float pixelsPerUnit = 100.0f);
    // A sprite known by its key and size only.
    static std::shared_ptr<const Sprite> Create(std::string name, Vector2 size);
};

struct Material {
    std::string name;
};

using SpritePtr = std::shared_ptr<const Sprite>;
using TexturePtr = std::shared_ptr<const Texture>;
using MaterialPtr = std::shared_ptr<const Material>;

}  // namespace Engine::UI
