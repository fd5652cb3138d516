/*
 * Converts points between world, viewport and screen space, and builds rays, matrices and frustum
 * planes from the camera's transform and view settings. Viewport space is the hub: conversions
 * between world and screen go through it, and pixel sizes are the current screen size times the
 * viewport rect. Results are computed anew on each call, so a moved camera or resized screen needs
 * no refresh. Cameras join a list held by the current runtime's scene system when they are
 * attached, and the static lookups search that list.
 */
#include "engine/Scene/Camera.h"

#include <cmath>

#include "engine/Math/Mathf.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Screen.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {
// Avoids dividing by zero depth for a point in the camera's own plane.
float NonZero(float v) {
    // The sign is kept, so a point just behind the plane stays behind: -1e-9 becomes -1e-7, while
    // 0 becomes 1e-7.
    if (std::fabs(v) >= 1e-7f) return v;
    return v < 0.0f ? -1e-7f : 1e-7f;
}
}  // namespace

// The list holds handles, not pointers, so a destroyed camera leaves a dead entry that Main()
// erases later.
void Camera::OnAttached() {
    Runtime::Current().Scenes().Cameras().emplace_back(this);
}

Camera* Camera::Main() {
    auto& cameras = Runtime::Current().Scenes().Cameras();
    std::erase_if(cameras, [](const Handle<Camera>& h) { return !h.IsAlive(); });
    // List order decides when several cameras qualify.
    for (auto& h : cameras)
        if (Camera* c = h.Get(); c && c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> all;
    // Dead handles are skipped here but not erased. The result holds raw pointers, so use it
    // before a camera can be destroyed.
    for (auto& h : Runtime::Current().Scenes().Cameras())
        if (Camera* c = h.Get(); c && c->IsActiveAndEnabled()) all.push_back(c);
    return all;
}

void Camera::SetFieldOfView(float degrees) {
    // NaN and infinity fall back to 60, the initial value. The upper limit stays below 180, where
    // the tangent of the half angle has no finite value.
    fieldOfView_ = std::isfinite(degrees) ? Mathf::Clamp(degrees, 0.00001f, 179.0f) : 60.0f;
}

float Camera::Aspect() const {
    // Zero or less means not set. A full rect on a 1920 by 1080 screen then gives about 1.78, and
    // an empty height gives 1 instead of a division by zero.
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::PixelWidth() const {
    return Mathf::RoundToInt(PixelRect().width);
}
int Camera::PixelHeight() const {
    return Mathf::RoundToInt(PixelRect().height);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Transform& t = GetTransform();
    // The inverse rotation brings the offset into camera space: x right, y up, z depth. The
    // transform's scale is left out.
    const Vector3 local = Quaternion::Inverse(t.Rotation()) * (position - t.Position());
    const float aspect = Aspect();
    if (orthographic_) {
        // With size 5 and aspect 2 the view is 20 units wide, so local x 5 gives 0.5 + 5 / 20 =
        // 0.75.
        return {0.5f + local.x / (2.0f * orthographicSize_ * aspect),
                0.5f + local.y / (2.0f * orthographicSize_), local.z};
    }
    const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    // The guarded z serves only the division. The returned z is the true depth, negative behind
    // the camera, where x and y come out mirrored about the centre.
    const float z = NonZero(local.z);
    return {0.5f + local.x / (2.0f * z * tanHalf * aspect), 0.5f + local.y / (2.0f * z * tanHalf), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const Transform& t = GetTransform();
    const float aspect = Aspect();
    Vector3 local;
    if (orthographic_) {
        local = {(position.x - 0.5f) * 2.0f * orthographicSize_ * aspect,
                 (position.y - 0.5f) * 2.0f * orthographicSize_, position.z};
    } else {
        // The spread grows with depth: at 90 degrees tanHalf is 1, so viewport y 0.75 at depth 10
        // lies 0.25 * 2 * 10 = 5 units above the forward axis. At depth 0 every point falls on the
        // camera itself.
        const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        local = {(position.x - 0.5f) * 2.0f * position.z * tanHalf * aspect,
                 (position.y - 0.5f) * 2.0f * position.z * tanHalf, position.z};
    }
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect r = PixelRect();
    return {r.width > 0.0f ? (position.x - r.x) / r.width : 0.0f,
            r.height > 0.0f ? (position.y - r.y) / r.height : 0.0f, position.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect r = PixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    // The z passed in is ignored; near_ takes its place.
    const Vector3 origin = ViewportToWorldPoint({position.x, position.y, near_});
    if (orthographic_) return Ray(origin, GetTransform().Forward());
    // This difference is the direction, so a near_ of zero would leave it without length.
    return Ray(origin, origin - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale agrees with the point conversions, which ignore the transform's scale too.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return CameraToWorldMatrix().Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic_)
        return Matrix4x4::Ortho(-orthographicSize_ * aspect, orthographicSize_ * aspect, -orthographicSize_,
                                orthographicSize_, near_, far_);
    return Matrix4x4::Perspective(fieldOfView_, aspect, near_, far_);
}

namespace GeometryUtility {

std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera) {
    const Transform& t = camera.GetTransform();
    const Vector3 c = t.Position();
    const Quaternion q = t.Rotation();
    const Vector3 r = q * Vector3::Right(), u = q * Vector3::Up(), f = q * Vector3::Forward();
    const float aspect = camera.Aspect();
    std::array<Plane, 6> planes;
    if (camera.Orthographic()) {
        const float h = camera.OrthographicSize(), w = h * aspect;
        // Each side plane goes through the middle of its face, w or h away from the camera's axis.
        planes[0] = Plane(r, c - r * w);
        planes[1] = Plane(-r, c + r * w);
        planes[2] = Plane(u, c - u * h);
        planes[3] = Plane(-u, c + u * h);
    } else {
        const float tv = std::tan(camera.FieldOfView() * Mathf::Deg2Rad * 0.5f), th = tv * aspect;
        // The four side planes all pass through the camera's position. Crossing two directions
        // that lie in a face gives its normal, and the operand order turns it inward: here the
        // result is r + f * th, which points right and forward from the left face. Swapping the
        // operands would flip the plane.
        planes[0] = Plane(Vector3::Cross(u, f - r * th), c);
        planes[1] = Plane(Vector3::Cross(f + r * th, u), c);
        planes[2] = Plane(Vector3::Cross(f - u * tv, r), c);
        planes[3] = Plane(Vector3::Cross(r, f + u * tv), c);
    }
    planes[4] = Plane(f, c + f * camera.NearClipPlane());
    planes[5] = Plane(-f, c + f * camera.FarClipPlane());
    return planes;
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The corner of the box furthest along the plane's normal.
        const Vector3 e = bounds.extents;
        // This is the box's half-width along the normal. With normal (1, 0, 0) and extents.x 2, a
        // centre 1.5 behind the plane gives -1.5 + 2 = 0.5, so the box is kept.
        const float reach =
            e.x * std::fabs(p.normal.x) + e.y * std::fabs(p.normal.y) + e.z * std::fabs(p.normal.z);
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace GeometryUtility

}  // namespace Engine
