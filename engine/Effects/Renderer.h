#pragma once
// What would draw an object: the renderer's enabled flag shows or hides it, and its material
// (by name) and colour are what a window front end would draw with. Headless, they are state
// that game code sets and tests read.
#include <string>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

namespace Engine {

class Renderer : public Component {
public:
    const std::string& MaterialName() const { return material_; }
    void SetMaterialName(std::string material) { material_ = std::move(material); }

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    bool WantsFrameCalls() const override { return false; }

private:
    std::string material_;
};

// Draws the object's mesh; the colour is its material's main colour.
class MeshRenderer : public Renderer {
public:
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    Color color_ = Color::White();
};

class SpriteRenderer : public Renderer {
public:
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    std::string sprite_;
    Color color_ = Color::White();
};

// A polyline through its positions, in world space or in the object's local space.
class LineRenderer : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // New positions are zero; a negative count throws ArgumentOutOfRangeException.
    void SetPositionCount(int count);
    // An index outside 0..count-1 throws ArgumentOutOfRangeException.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& Positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(const Color& color) { startColor_ = color; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(const Color& color) { endColor_ = color; }
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

private:
    void CheckIndex(int index) const;

    std::vector<Vector3> positions_{Vector3::Zero(), Vector3::Forward()};
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    bool useWorldSpace_ = true;
};

}  // namespace Engine
