#pragma once
// Tools that paint surfaces (PaintableSurface.h) as they move, once a frame in LateUpdate, so
// they paint where this frame's input and movement left them.
//
// A touch tool paints every surface whose box it is within `reach` of, at the point of the
// surface under it; a ray tool paints where its ray first hits a surface. Between two frames
// in which the same surface was painted the tool draws a stroke, so a fast tool leaves no
// gaps. A disabled tool paints nothing and starts a fresh stroke when enabled again.
#include <optional>
#include <vector>

#include "engine/Painting/PaintableSurface.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"

namespace Engine {

class PaintTouchTool : public Component {
public:
    PaintTouchTool() = default;
    // A copy (Instantiate) takes the settings and starts without a stroke.
    PaintTouchTool(const PaintTouchTool& other)
        : Component(other), brush_(other.brush_), reach_(other.reach_), layerMask_(other.layerMask_) {}

    const PaintBrush& Brush() const { return brush_; }
    void SetBrush(const PaintBrush& brush) { brush_ = brush; }
    // How close (world units) the tool's position must be to a surface's box; finite, 0 or
    // more (else ArgumentOutOfRangeException).
    float Reach() const { return reach_; }
    void SetReach(float reach);
    int LayerMask() const { return layerMask_; }
    void SetLayerMask(int mask) { layerMask_ = mask; }

protected:
    void LateUpdate() override;
    void OnDisable() override { strokes_.clear(); }

private:
    struct Stroke {
        Handle<PaintableSurface> surface;
        Vector3 last;
    };
    PaintBrush brush_;
    float reach_ = 0.02f;
    int layerMask_ = Physics::kAllLayers;
    std::vector<Stroke> strokes_;
};

class PaintRayTool : public Component {
public:
    PaintRayTool() = default;
    // A copy (Instantiate) takes the settings and starts without a stroke.
    PaintRayTool(const PaintRayTool& other)
        : Component(other),
          brush_(other.brush_),
          direction_(other.direction_),
          maxDistance_(other.maxDistance_),
          layerMask_(other.layerMask_) {}

    const PaintBrush& Brush() const { return brush_; }
    void SetBrush(const PaintBrush& brush) { brush_ = brush; }
    // The ray's direction in the tool's local space.
    Vector3 Direction() const { return direction_; }
    void SetDirection(const Vector3& direction) { direction_ = direction; }
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance) { maxDistance_ = distance; }
    int LayerMask() const { return layerMask_; }
    void SetLayerMask(int mask) { layerMask_ = mask; }

protected:
    void LateUpdate() override;
    void OnDisable() override { last_.reset(); }

private:
    struct Stroke {
        Handle<PaintableSurface> surface;
        Vector3 last;
    };
    PaintBrush brush_;
    Vector3 direction_ = Vector3::Forward();
    float maxDistance_ = Mathf::Infinity;
    int layerMask_ = Physics::kDefaultRaycastLayers;
    std::optional<Stroke> last_;
};

}  // namespace Engine
