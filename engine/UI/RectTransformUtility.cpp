/*
 * Converts by casting a ray through the screen point onto the rectangle's plane. World space comes
 * first, local space is derived from it, and the containment test checks that local point against
 * the rectangle. A miss travels up this chain as false, leaving the output parameter unwritten.
 */
#include "engine/UI/RectTransformUtility.h"

#include "engine/Math/Ray.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI::RectTransformUtility {

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return {world.x, world.y};
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
    // Pending layout must be applied first, or the position read below could be stale.
    Runtime::Current().Ui().Refresh(false);
    const Transform& t = rect.GetTransform();
    const Vector3 origin = t.Position();
    const Vector3 normal = t.Forward();
    Ray ray;
    if (camera)
        ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    else  // overlay: look along +z from far in front of the canvas; x and y stay exact
        ray = Ray(Vector3(screenPoint.x, screenPoint.y, origin.z - 1.0e6f), Vector3::Forward());
    // Zero means the ray runs parallel to the plane, and the division below would have no usable
    // result.
    const float facing = Vector3::Dot(ray.direction, normal);
    if (facing == 0.0f) return false;
    const float enter = Vector3::Dot(origin - ray.origin, normal) / facing;
    // The negated comparison also rejects NaN. In the overlay case with an unrotated rectangle,
    // enter is 1.0e6 and the hit lands at the rectangle's own z.
    if (!(enter >= 0.0f)) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.GetRect().Contains(local);
}

}  // namespace Engine::UI::RectTransformUtility
