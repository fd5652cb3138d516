#pragma once
// Conversions between screen points and UI rectangles. A null camera means an overlay canvas,
// whose world units are screen pixels.
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class RectTransform;

namespace RectTransformUtility {
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
// Where the screen point meets the rectangle's plane, in the rectangle's local space; false
// when the line of sight runs along the plane or the plane lies behind the camera.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
// The same point in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
// The lower and left edges are inside, the upper and right ones outside.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
}  // namespace RectTransformUtility

}  // namespace Engine::UI
