#pragma once
// The UI shows the engine's pictures.
#include "engine/Graphics/Sprite.h"

namespace Engine::UI {
using Texture = Engine::Texture2D;
using Engine::Material;
using Engine::MaterialPtr;
using Engine::Sprite;
using Engine::SpritePtr;
using Engine::TexturePtr;
}  // namespace Engine::UI
