#pragma once
// A camera: looks along its transform's forward, perspective or orthographic, drawing into a part
// of the screen (its viewport rect, 0..1). Converts between world, viewport (0..1 from the bottom
// left) and screen points (pixels). In a point, z is the depth: the distance in front of the
// camera along its forward, in world units.
//
// The main camera is the first enabled camera, on an active object, tagged "MainCamera".
#include <array>
#include <vector>

#include "engine/Math/Bounds.h"
#include "engine/Math/Matrix4x4.h"
#include "engine/Math/Plane.h"
#include "engine/Math/Ray.h"
#include "engine/Math/Rect.h"
#include "engine/Scene/Component.h"

namespace Engine {

class Camera : public Component {
public:
    static Camera* Main();
    static std::vector<Camera*> AllCameras();

    // The vertical angle in degrees, kept within 0.00001 .. 179.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width / height of the drawn area unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }
    Rect ViewportRect() const { return rect_; }
    void SetViewportRect(const Rect& rect) { rect_ = rect; }
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    // z of the input is the depth at which the world point lies.
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point (along forward for an orthographic camera).
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    // The camera's pose without scale.
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float aspect_ = 0.0f;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    int cullingMask_ = ~0;
    float depth_ = 0.0f;
};

namespace GeometryUtility {
// The six planes of the camera's view volume, facing inward: left, right, bottom, top, near, far.
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
// True when the box is inside the planes or crosses them (a box that lies outside one plane is
// out; the test may keep a box near a corner that is in fact outside).
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
}  // namespace GeometryUtility

}  // namespace Engine
