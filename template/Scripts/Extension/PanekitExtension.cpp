/*
 * Supplies the non-template helpers: random draws, points inside boxes and UI rectangles, and
 * conversions between world, screen and inspector values. The UI helpers go through screen space,
 * using one camera for both directions so that the two projections match. The single piece of
 * shared state is the cached reference resolution, which the world-to-UI conversion fills and
 * reuses.
 */
#include "template/Scripts/Extension/PanekitExtension.h"

#include "engine/Scene/Camera.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"

namespace Lorvane::Panekit::Panekit::Extension {

namespace {
// The UI scaler's reference resolution, kept for the process once it is known.
Engine::Vector2 g_referenceResolution;
}  // namespace

// Half-open range, which suits the strict comparison in the weighted pick: even at r = 0 an
// element of weight 0 is passed over. For weights 1 and 3 with r = 0.6, the first share 0.25 is
// too small, r drops to 0.35, and 0.75 selects the second.
double PanekitExtension::NextUnit() {
    return Engine::SystemRandom().NextDouble();
}

Engine::Vector3 PanekitExtension::RandomPointInBounds(const Engine::Bounds& bounds) {
    const Engine::Vector3 min = bounds.Min(), max = bounds.Max();
    return {Engine::Random::Range(min.x, max.x), Engine::Random::Range(min.y, max.y),
            Engine::Random::Range(min.z, max.z)};
}

// Uses only x and y; the depth of the box is ignored.
Engine::Vector2 PanekitExtension::Random2DPointInBounds(const Engine::Bounds& bounds) {
    const Engine::Vector3 min = bounds.Min(), max = bounds.Max();
    return {Engine::Random::Range(min.x, max.x), Engine::Random::Range(min.y, max.y)};
}

Engine::Vector2 PanekitExtension::GetRandomPointInRectTransform(const Engine::UI::RectTransform& rect,
                                                                const Engine::Camera* uiCamera) {
    namespace Util = Engine::UI::RectTransformUtility;
    // Corners 0 and 2 are opposite, so together they give the range of both axes when the
    // rectangle's sides line up with the screen's.
    const auto corners = rect.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const Engine::Vector2 bottomLeft = Util::WorldToScreenPoint(uiCamera, corners[0]);
    const Engine::Vector2 topRight = Util::WorldToScreenPoint(uiCamera, corners[2]);
    const Engine::Vector2 screenPoint(Engine::Random::Range(bottomLeft.x, topRight.x),
                                      Engine::Random::Range(bottomLeft.y, topRight.y));
    Engine::Vector2 local;
    Util::ScreenPointToLocalPointInRectangle(rect, screenPoint, uiCamera, local);
    return local;
}

Engine::Vector3 PanekitExtension::GetUIPositionFromWorldPosition(const Engine::UI::RectTransform& rootRect,
                                                                 Engine::Camera& uiCamera,
                                                                 const Engine::Vector3& worldPosition) {
    Engine::Camera* main = Engine::Camera::Main();
    if (!main) throw Engine::InvalidOperationException("There is no main camera.");
    uiCamera.SetOrthographicSize(main->OrthographicSize());
    // A zero vector means not known yet. If no scaler is found it stays zero, the camera offset
    // below then adds nothing, and the next call searches again.
    if (g_referenceResolution == Engine::Vector2()) {
        if (auto* scaler = rootRect.GetComponentInParent<Engine::UI::CanvasScaler>(true))
            g_referenceResolution = scaler->ReferenceResolution();
    }
    namespace Util = Engine::UI::RectTransformUtility;
    Engine::Vector2 local;
    Util::ScreenPointToLocalPointInRectangle(rootRect, Util::WorldToScreenPoint(&uiCamera, worldPosition),
                                             &uiCamera, local);
    const float ratio = main->OrthographicSize() / uiCamera.OrthographicSize();
    const Engine::Vector3 offset3 = uiCamera.GetTransform().Position() - main->GetTransform().Position();
    const Engine::Vector2 offset(offset3.x, offset3.y);
    // Turns the camera offset into UI units per axis: with a reference of 1080 by 1920 the scale
    // is 108 by 192, so an offset of 2 in x adds 216 at a ratio of 1.
    const Engine::Vector2 scale = g_referenceResolution / 10.0f;
    const Engine::Vector2 result =
        local / ratio + Engine::Vector2(offset.x * scale.x, offset.y * scale.y) * ratio;
    return {result.x, result.y, 0.0f};
}

Engine::Vector3 PanekitExtension::GetRealRotationFromInSpector(const Engine::Transform& transform) {
    Engine::Vector3 angles = transform.LocalEulerAngles();
    // Moves angles above 180 to the negative side: 270 becomes -90, while exactly 180 stays.
    if (angles.y > 180.0f) angles.y -= 360.0f;
    if (angles.z > 180.0f) angles.z -= 360.0f;
    // The x angle alone cannot tell an upright object from one tipped over, so the direction of
    // its up axis decides.
    const bool upperHalf = Engine::Vector3::Dot(transform.Up(), Engine::Vector3::Up()) >= 0.0f;
    if (upperHalf) {
        if (angles.x >= 270.0f && angles.x <= 360.0f) angles.x -= 360.0f;
    } else if ((angles.x >= 270.0f && angles.x <= 360.0f) || (angles.x >= 0.0f && angles.x <= 90.0f)) {
        // Mirrors x around the half turn: 30 becomes 150 and 350 becomes -170.
        angles.x = 180.0f - angles.x;
    }
    return angles;
}

}  // namespace Lorvane::Panekit::Panekit::Extension
