#pragma once
// A liquid inside a container: how full it is and whether its surface stays level with
// gravity as the container tilts, or turns with the container.
#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

namespace Engine {

class LiquidVolume : public Component {
public:
    // 0 (empty) to 1 (full); clamped, NaN throws ArgumentException.
    float Level() const { return level_; }
    void SetLevel(float level);
    bool FollowGravity() const { return followGravity_; }
    void SetFollowGravity(bool follow) { followGravity_ = follow; }
    Color LiquidColor() const { return color_; }
    void SetLiquidColor(const Color& color) { color_ = color; }

    // The world direction the surface faces: against the physics gravity when the liquid follows
    // it (the container's up when there is no gravity), else the container's up.
    Vector3 SurfaceNormal() const;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    float level_ = 0.5f;
    bool followGravity_ = true;
    Color color_ = Color::White();
};

}  // namespace Engine
