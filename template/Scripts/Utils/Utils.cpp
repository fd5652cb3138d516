/*
 * Unrelated helpers for icon loading, the main camera, throw velocities, device tiers and counting
 * labels. The camera functions all go through MainCamera, which shares one remembered handle
 * across the process. The velocity and tier functions keep no state, while SetReward carries each
 * key's last final value from one call to the next.
 */
#include <cmath>

#include "engine/Device/SystemInfo.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Screen.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/Tweens.h"
#include "template/Scripts/Utils/GameAssetUtil.h"
#include "template/Scripts/Utils/MainCameraUtils.h"
#include "template/Scripts/Utils/MotionProjectilesUtil.h"
#include "template/Scripts/Utils/PerformanceUtil.h"
#include "template/Scripts/Utils/StringToTextDictionary.h"

namespace Lorvane::Panekit::Panekit::Utils {

// ---- GameAssetUtil ----

GameAssetUtil::GameAssetUtil(std::shared_ptr<Grundwerk::Scripts::AssetLibrary::IGameAssets> gameAssets)
    : gameAssets_(std::move(gameAssets)) {
    if (!gameAssets_) throw Engine::ArgumentNullException("gameAssets");
}

Engine::Task<std::shared_ptr<Engine::Sprite>> GameAssetUtil::GetItemIconSprite(const std::string& itemId) {
    auto handle = gameAssets_->LoadAssetAsync<Engine::Sprite>(GetItemIconName(itemId));
    return handle.ToTask();
}

// ---- MainCameraUtils ----

namespace {
Engine::Handle<Engine::Camera> g_mainCamera;

Engine::Camera& MainCamera() {
    // The search runs only when the handle is empty or its camera is gone, so while the remembered
    // camera lives, another one becoming main is not picked up.
    if (!g_mainCamera) g_mainCamera = Engine::Camera::Main();
    if (!g_mainCamera) throw Engine::InvalidOperationException("There is no main camera.");
    return *g_mainCamera;
}
}  // namespace

void MainCameraUtils::SetCameraPosition(Engine::Vector2 position) {
    MainCamera().GetTransform().SetPosition(Engine::Vector3(position.x, position.y, -10.0f));
}

void MainCameraUtils::SetOrthographicSize(float size) {
    MainCamera().SetOrthographicSize(size);
}

Engine::Tweener<float> MainCameraUtils::ZoomCamera(float targetSize, float duration, Engine::Ease easing) {
    auto tween = Engine::Tweens::Property(MainCamera(), &Engine::Camera::OrthographicSize,
                                          &Engine::Camera::SetOrthographicSize, targetSize, duration);
    tween.SetEase(easing);
    return tween;
}

void MainCameraUtils::AdjustOrthographicHorizontalSize(float horizontalSize) {
    Engine::Camera& camera = MainCamera();
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // Orthographic size is half the visible height, hence the 0.5. For 9 units across a 1080 x
    // 1920 screen: 9 / 1080 * 0.5 * 1920 = 8.
    camera.SetOrthographicSize(horizontalSize / width * 0.5f * height);
    Engine::Transform& transform = camera.GetTransform();
    // A height of 1920 gives y = -2, and a height of 960 gives y = -3.
    transform.SetPosition(Engine::Vector3(0.0f, -1920.0f / height - 1.0f, transform.Position().z));
}

// ---- MotionProjectilesUtil ----

Engine::Vector2 MotionProjectilesUtil::CalculateProjectileVelocityVector2D(Engine::Vector2 top,
                                                                           Engine::Vector2 source,
                                                                           Engine::Vector2 target,
                                                                           Engine::Vector2 gravity) {
    // Only the strength of gravity counts; the formulas below take its pull to be straight down
    // the y axis.
    const float g = gravity.Magnitude();
    // Written as a negated comparison so that NaN is rejected as well; the peak check below does
    // the same.
    if (!(g > 0.0f) || !std::isfinite(g))
        throw Engine::ArgumentException("The gravity must not be zero.", "gravity");
    if (!(top.y >= source.y && top.y >= target.y))
        throw Engine::ArgumentException("The peak must not lie below the source or the target.", "top");
    // Rising to the peak takes v = sqrt(2gh), and the fall from it adds its own time. With g = 10,
    // source (0, 0), target (6, 0) and peak height 5: vy = 10, t = (10 + 10) / 10 = 2 and vx = 3.
    // The x of the peak is not used.
    const float vy = std::sqrt(2.0f * g * (top.y - source.y));
    const float t = (vy + std::sqrt(2.0f * g * (top.y - target.y))) / g;
    // Time is zero when source, target and peak share one height; the division below needs it
    // positive.
    if (!(t > 0.0f)) throw Engine::ArgumentException("The peak leaves no time of flight.", "top");
    const float vx = std::fabs(target.x - source.x) / t;
    const float speed = std::sqrt(vx * vx + vy * vy);
    const float angle = std::atan2(vy, vx);
    Engine::Vector2 velocity(speed * std::cos(angle), speed * std::sin(angle));
    // vx came from the absolute distance, so a throw to the left gets its sign back here.
    if (target.x < source.x) velocity.x = -velocity.x;
    return velocity;
}

// ---- PerformanceUtil ----

Quality PerformanceUtil::CheckDevicePerformance() {
    const auto& facts = Engine::SystemInfo::Current();
    // Both conditions must hold for either extreme: 2 cores with 4096 MB is Medium, and so is a
    // 3-core device with any amount of memory.
    if (facts.processorCount < 3 && facts.systemMemorySize <= 2048) return Quality::Low;
    if (facts.processorCount > 3 && facts.systemMemorySize > 4095) return Quality::High;
    return Quality::Medium;
}

Quality PerformanceUtil::CheckDevicePerformanceByVram() {
    const int vram = Engine::SystemInfo::Current().graphicsMemorySize;
    Engine::Debug::Log("Device VRAM: " + std::to_string(vram) + " MB");
    // The limits belong to the higher tier: exactly 512 is Medium and exactly 2048 is High.
    if (vram < 512) return Quality::Low;
    if (vram < 2048) return Quality::Medium;
    return Quality::High;
}

// ---- StringToTextDictionary ----

void StringToTextDictionary::SetReward(
    const Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string, int>& finalValue,
    std::function<std::string(int)> contentFunc, float duration) {
    // Checked here because an empty function would otherwise throw only later, from inside a
    // running tween.
    if (!contentFunc) throw Engine::ArgumentNullException("contentFunc");
    // A pass of its own: checking inside the next loop would leave earlier counters running when a
    // later key is missing.
    for (const auto& [key, final] : finalValue) (void)at(key);
    for (const auto& [key, final] : finalValue) {
        int from = 0;
        lastValues_.TryGetValue(key, from);
        Engine::Handle<Engine::UI::Text> label = at(key);
        // Captures its own handle and function, not this dictionary, so the count does not depend
        // on the dictionary's lifetime; a destroyed label is skipped.
        Engine::Tweens::Value<int>(from, final, duration, [label, contentFunc](int value) {
            if (auto* text = label.Get()) text->SetText(contentFunc(value));
        });
        // Stores the final at once, not when the count ends: after 50, a call with 80 counts from
        // 50 even if the first count is still under way.
        lastValues_.Set(key, final);
    }
}

}  // namespace Lorvane::Panekit::Panekit::Utils
