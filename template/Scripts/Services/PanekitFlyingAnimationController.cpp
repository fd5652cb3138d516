/*
 * Spawns a burst of pooled icons inside a start rectangle, shakes them, and sends them one after
 * another to an end point. Play checks its inputs and copies the tuning into a Flight. Fly then
 * loads the icon, spawns the burst and starts DoFlyingItems, which recycles each icon as it lands.
 * The waits run on unscaled time and are cancelled by the canvas's destroy token.
 */
#include "template/Scripts/Services/PanekitFlyingAnimationController.h"

#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Random.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Scene/BoxCollider2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tween/TransformTweens.h"
#include "framework/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "template/Scripts/Extension/PanekitExtension.h"

namespace Lorvane::Panekit::Panekit::Services {

namespace {
namespace Managers = Grundwerk::Scripts::UIModule::ScreenFlow::Managers;
namespace Pool = Grundwerk::Scripts::Utilities::ObjectPool::ObjectPoolExtensions;
using Engine::GameObject;
using Engine::Handle;

// Each icon in spawn order: waits the stagger, then moves to the end point with a slight pull
// back first, and goes back to its pool when it lands. Ends when the canvas does.
Engine::Task<> DoFlyingItems(std::vector<Handle<GameObject>> icons, float stagger, Engine::Vector3 endPoint,
                             float timeAnim, Engine::CancellationToken ct) {
    for (const Handle<GameObject>& icon : icons) {
        co_await Engine::Delay(stagger, Engine::TimeKind::Unscaled, ct);
        // An icon may have been destroyed during the wait. It is skipped after its stagger has
        // passed, so the others keep their timing.
        if (!icon) continue;
        Engine::Tweens::Move(icon->GetTransform(), endPoint, timeAnim)
            .SetEase(Engine::Ease::InBack)
            .SetUpdate(Engine::TimeKind::Unscaled)
            .OnComplete([icon] {
                // The lambda holds its own copy of the handle, since the tween can outlast this
                // coroutine and its list.
                if (icon) Pool::Recycle(*icon);
            });
    }
}

// Needs a non-null exception. The inner handler has finished by the time this returns, so a bare
// throw in the calling handler still rethrows the caller's own exception.
bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Engine::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

PanekitFlyingAnimationController::PanekitFlyingAnimationController(
    std::shared_ptr<Managers::ScreenManager> screenManager,
    std::shared_ptr<Grundwerk::Scripts::AssetLibrary::IGameAssets> gameAssets)
    : screenManager_(std::move(screenManager)), gameAssets_(std::move(gameAssets)) {
    // Tests the members because the parameters have already been moved from.
    if (!screenManager_) throw Engine::ArgumentNullException("screenManager");
    if (!gameAssets_) throw Engine::ArgumentNullException("gameAssets");
}

Handle<Managers::RootUICanvas> PanekitFlyingAnimationController::RootCanvas() const {
    return screenManager_->GetRootUICanvas();
}

Engine::Task<> PanekitFlyingAnimationController::Play(std::optional<Engine::Vector3> endPoint,
                                                      Handle<Engine::UI::RectTransform> start, int minAmount,
                                                      int maxAmount, float timeAnim,
                                                      std::string itemAssetName,
                                                      float flyPunchPositionFactor) {
    auto canvas = RootCanvas();
    // Without an end point, a start or a canvas, the call is a completed no-op, not an error, so
    // callers can await it regardless.
    if (!endPoint || !start || !canvas) return Engine::CompletedTask();
    Flight flight;
    flight.endPoint = *endPoint;
    flight.start = start;
    flight.canvas = canvas;
    // The count is drawn once per call; at zero or less the spawn loop makes no icons, though the
    // waits still run.
    flight.count = Engine::Random::Range(minAmount, maxAmount);
    flight.timeAnim = timeAnim;
    flight.itemAssetName =
        itemAssetName.empty() ? std::string(DefaultItemAssetName) : std::move(itemAssetName);
    flight.punchFactor = flyPunchPositionFactor;
    flight.punchTime = FlyPunchTime;
    flight.stagger = DelayFlyTargetTimePerItem;
    flight.elasticity = FlyElasticPositionScale;
    flight.vibrato = FlyPunchVibrator;
    return Fly(gameAssets_, std::move(flight));
}

// Holds nothing of the controller: the tuning values were copied into the flight.
Engine::Task<> PanekitFlyingAnimationController::Fly(
    std::shared_ptr<Grundwerk::Scripts::AssetLibrary::IGameAssets> gameAssets, Flight flight) {
    // Taken before the first wait, while the canvas that Play checked is still there; later it may
    // be gone.
    Engine::CancellationToken ct = flight.canvas->DestroyCancellationToken();
    auto loading = gameAssets->LoadAssetAsync<GameObject>(flight.itemAssetName);
    GameObject* iconTemplate = co_await loading;
    // Loading lies outside the try below, so a missing asset or a failed load reaches whoever
    // awaits the task.
    if (!iconTemplate)
        throw Engine::InvalidOperationException("No flying item " + flight.itemAssetName + ".");
    // The load may have taken many frames, so both handles are tested again before use.
    if (!flight.canvas || !flight.start) co_return;
    Engine::Transform& overlay = *flight.canvas->RootUIOverlayTransform();

    // The spawn area: the start rectangle's place and size, for this call only.
    GameObject& area = GameObject::Create("FlyingAnimationArea", &overlay);
    area.GetTransform().SetPosition(flight.start->GetTransform().Position());
    auto& box = area.AddComponent<Engine::BoxCollider2D>();
    box.SetSize(flight.start->GetRect().Size());
    std::vector<Handle<GameObject>> icons;
    for (int i = 0; i < flight.count; ++i) {
        const Engine::Vector3 point = Extension::PanekitExtension::RandomPointInBounds(box.GetBounds());
        GameObject* icon = Pool::Spawn(*iconTemplate, &overlay, point);
        // A failed spawn is skipped, so the list can be shorter than the count.
        if (!icon) continue;
        // A UI icon takes a world placement only once its rectangle knows its new parent.
        if (auto* rect = icon->GetComponent<Engine::UI::RectTransform>()) (void)rect->GetRect();
        icon->GetTransform().SetPosition(point);
        icon->GetTransform().SetLocalScale(Engine::Vector3::One());
        // The punch is the icon's world position times the factor: at (200, 100, 0) with 0.1 it is
        // (20, 10, 0), so icons further from the origin shake more.
        Engine::Tweens::PunchPosition(icon->GetTransform(),
                                      icon->GetTransform().Position() * flight.punchFactor, flight.punchTime,
                                      flight.vibrato, flight.elasticity)
            .SetUpdate(Engine::TimeKind::Unscaled);
        icons.emplace_back(icon);
    }
    // The bounds are needed only for picking points, so the helper goes before the first wait and
    // no cancellation can leave it behind.
    Engine::Object::Destroy(area);

    try {
        // Waits half the punch, so the launch overlaps its second half: with a punch of 0.4 s and
        // a stagger of 0.1 s, the first icon leaves at 0.3 s.
        co_await Engine::Delay(flight.punchTime * 0.5, Engine::TimeKind::Unscaled, ct);
        // Runs unawaited with its own copy of the list, so it carries on after this coroutine
        // returns.
        DoFlyingItems(icons, flight.stagger, flight.endPoint, flight.timeAnim, ct).Forget();
        // Covers only the first icon's stagger and travel. With a stagger of 0.1 s and a travel
        // time of 1 s, the task completes 1.1 s after the launch, while a fifth icon lands at
        // about 1.5 s.
        co_await Engine::Delay(flight.stagger + flight.timeAnim, Engine::TimeKind::Unscaled, ct);
    } catch (...) {
        // The scene went away under the animation: there is nothing left to show.
        if (!IsCancellation(std::current_exception())) throw;
    }
}

}  // namespace Lorvane::Panekit::Panekit::Services
