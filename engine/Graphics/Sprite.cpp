/*
 * Builds sprites from checked input, either as a cut from a texture or from a key and size alone.
 * The checks run before the sprite is allocated, so a refused call leaves nothing behind.
 */
#include "engine/Graphics/Sprite.h"

#include <cmath>

#include "engine/Kernel/Errors.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, const Rect& area,
                                       Vector2 pivot, float pixelsPerUnit) {
    if (!texture) throw ArgumentNullException("texture");
    // Written as a negated comparison so that NaN, which compares false, is refused too.
    if (!(area.width > 0.0f) || !(area.height > 0.0f))
        throw ArgumentException("A sprite needs a positive width and height.", "area");
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
        throw ArgumentException("The pixels per unit must be positive.", "pixelsPerUnit");
    auto sprite = std::make_shared<Sprite>();
    // The name is copied before the next line moves the texture pointer away.
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = area;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, Vector2 size) {
    if (!(size.x >= 0.0f) || !(size.y >= 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y))
        throw ArgumentException("A sprite's size must be zero or more.", "size");
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->rect = Rect(0.0f, 0.0f, size.x, size.y);
    return sprite;
}

}  // namespace Engine
