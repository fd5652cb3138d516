#pragma once
// The pictures the engine knows. Nothing is drawn headless, so a texture keeps only its name
// (the asset key or URL it came from) and its size in pixels, and a sprite the part of it shown.
#include <memory>
#include <string>

#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"

namespace Engine {

struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
};

struct Sprite {
    std::string name;
    // The texture the sprite is cut from (none for a sprite known only by key and size).
    std::shared_ptr<const Texture2D> texture;
    // The part of the texture it covers, in pixels.
    Rect rect;
    // 0..1 within the rect; (0.5, 0.5) is the centre.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // A sprite over `area` of the texture. Sizes must be positive and the texture given
    // (ArgumentException / ArgumentNullException).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, const Rect& area,
                                          Vector2 pivot, float pixelsPerUnit = 100.0f);
    // A sprite known by its key and size only.
    static std::shared_ptr<Sprite> Create(std::string name, Vector2 size);
};

struct Material {
    std::string name;
};

using SpritePtr = std::shared_ptr<const Sprite>;
using TexturePtr = std::shared_ptr<const Texture2D>;
using MaterialPtr = std::shared_ptr<const Material>;

}  // namespace Engine
