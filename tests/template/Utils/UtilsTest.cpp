// The template's utilities: performance tiers, the projectile formula, camera helpers, counting
// labels and the item picture names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Device/SystemInfo.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Screen.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "template/Scripts/Utils/GameAssetUtil.h"
#include "template/Scripts/Utils/LocalizationHelper.h"
#include "template/Scripts/Utils/MainCameraUtils.h"
#include "template/Scripts/Utils/MotionProjectilesUtil.h"
#include "template/Scripts/Utils/PerformanceUtil.h"
#include "template/Scripts/Utils/StringToTextDictionary.h"
#include "tests/support/RuntimeFixture.h"

namespace Lorvane::Panekit::Panekit::Utils {
namespace {

using Engine::LogType;

// Device facts belong to the test's own runtime.
class UtilsTest : public Engine::Testing::RuntimeFixture {};

TEST_F(UtilsTest, PerformanceTiersFollowCoresAndMemory) {
    struct Case {
        int cores, memory;
        Quality expected;
    };
    // Both facts count. With 4 cores, 4096 gives High but 3000 only Medium; with 2 cores, 3000
    // still gives Medium but 2048 drops to Low. Three cores stay at Medium even with 8192.
    const Case cases[] = {
        {4, 4096, Quality::High},   {4, 3000, Quality::Medium}, {2, 2048, Quality::Low},
        {2, 3000, Quality::Medium}, {3, 8192, Quality::Medium}, {2, 1024, Quality::Low},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so no value carries over from the one before.
        Engine::DeviceFacts facts;
        facts.processorCount = c.cores;
        facts.systemMemorySize = c.memory;
        Engine::SystemInfo::Set(facts);
        EXPECT_EQ(PerformanceUtil::CheckDevicePerformance(), c.expected) << c.cores << " cores, " << c.memory;
    }
    struct Vram {
        int megabytes;
        Quality expected;
    };
    // The pairs sit on either side of each limit: 511 and 512, then 2047 and 2048. The limit
    // itself belongs to the higher tier.
    for (const Vram& v : {Vram{511, Quality::Low}, Vram{512, Quality::Medium}, Vram{2047, Quality::Medium},
                          Vram{2048, Quality::High}}) {
        Engine::DeviceFacts facts;
        facts.graphicsMemorySize = v.megabytes;
        Engine::SystemInfo::Set(facts);
        EXPECT_EQ(PerformanceUtil::CheckDevicePerformanceByVram(), v.expected) << v.megabytes;
    }
    EXPECT_TRUE(log.Contains(LogType::Log, "Device VRAM: 511 MB"));
}

TEST_F(UtilsTest, ALaunchVelocityPeaksAtTheTopAndLandsOnTheTarget) {
    const Engine::Vector2 gravity(0, -10);
    // The peak is 5 above the start, so with gravity 10 the climb takes sqrt(2 * 5 / 10) = 1
    // second and needs an upward speed of 10. The fall takes another second, and 4 units across in
    // 2 seconds gives 2.
    const Engine::Vector2 right =
        MotionProjectilesUtil::CalculateProjectileVelocityVector2D({2, 5}, {0, 0}, {4, 0}, gravity);
    EXPECT_NEAR(right.x, 2.0f, 1e-4f);
    EXPECT_NEAR(right.y, 10.0f, 1e-4f);
    const Engine::Vector2 left =
        MotionProjectilesUtil::CalculateProjectileVelocityVector2D({-2, 5}, {0, 0}, {-4, 0}, gravity);
    EXPECT_NEAR(left.x, -2.0f, 1e-4f);
    EXPECT_NEAR(left.y, 10.0f, 1e-4f);
    // Straight up and down to the start.
    const Engine::Vector2 up =
        MotionProjectilesUtil::CalculateProjectileVelocityVector2D({0, 5}, {0, 0}, {0, 0}, gravity);
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_NEAR(up.y, 10.0f, 1e-4f);

    struct Case {
        const char* name;
        Engine::Vector2 top, source, target, gravity;
    };
    // Each case leaves the formula without a usable flight time: a negative height to climb or
    // fall, a division by zero gravity, or, with all three points at height 0, a flight of zero
    // seconds to cover 4 units.
    const Case bad[] = {
        {"peak below the source", {1, 1}, {0, 2}, {4, 0}, gravity},
        {"peak below the target", {1, 1}, {0, 0}, {4, 3}, gravity},
        {"no gravity", {1, 5}, {0, 0}, {4, 0}, {0, 0}},
        {"no flight", {1, 0}, {0, 0}, {4, 0}, gravity},
    };
    for (const Case& c : bad)
        EXPECT_THROW(
            MotionProjectilesUtil::CalculateProjectileVelocityVector2D(c.top, c.source, c.target, c.gravity),
            Engine::ArgumentException)
            << c.name;
}

TEST_F(UtilsTest, TheMainCameraIsPlacedSizedAndZoomed) {
    // No camera exists yet, and that is an error, not a silent no-op.
    EXPECT_THROW(MainCameraUtils::SetOrthographicSize(3), Engine::InvalidOperationException);
    auto& go = Engine::GameObject::Create("Main Camera");
    // The tag is what marks the main camera; the replacement further down has another name but the
    // same tag.
    go.SetTag("MainCamera");
    auto& camera = go.AddComponent<Engine::Camera>();
    go.GetTransform().SetPosition({0, 0, -10});

    MainCameraUtils::SetCameraPosition({3, 4});
    // Only x and y are replaced; the depth of -10 is kept.
    EXPECT_EQ(go.GetTransform().Position(), Engine::Vector3(3, 4, -10));
    Engine::Screen::SetResolution(1080, 1920);
    MainCameraUtils::AdjustOrthographicHorizontalSize(10);
    // The orthographic size is half the visible height: 10 units across 1080 pixels, times 1920
    // pixels, halved, is about 8.89. The same call also moves the camera, from (3, 4) to (0, -2).
    EXPECT_NEAR(camera.OrthographicSize(), 10.0f / 1080 * 0.5f * 1920, 1e-4f);
    EXPECT_EQ(go.GetTransform().Position(), Engine::Vector3(0, -2, -10));

    MainCameraUtils::SetOrthographicSize(4);
    MainCameraUtils::ZoomCamera(8, 1.0f, Engine::Ease::Linear);
    // Halfway through a linear zoom from 4 to 8 the size is 6. One step of 0.125 seconds changes
    // it by 0.5, so the tolerance of 0.3 does not let a whole step slip.
    Loop().RunFor(0.5, 0.125);
    EXPECT_NEAR(camera.OrthographicSize(), 6.0f, 0.3f);
    Loop().RunFor(1.0, 0.125);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 8.0f);

    // A new main camera is found once the old one is gone.
    Engine::Object::Destroy(go);
    // Lets a frame pass so the destroyed camera is gone before another object takes the tag.
    Frames(1);
    auto& next = Engine::GameObject::Create("Next Camera");
    next.SetTag("MainCamera");
    auto& nextCamera = next.AddComponent<Engine::Camera>();
    MainCameraUtils::SetOrthographicSize(2);
    EXPECT_EQ(nextCamera.OrthographicSize(), 2.0f);
}

TEST_F(UtilsTest, CountingLabelsStartFromTheLastValueShown) {
    auto& go = Engine::GameObject::Create("Rewards");
    auto& coins = Engine::GameObject::Create("Coins", &go.GetTransform()).AddComponent<Engine::UI::Text>();
    StringToTextDictionary labels;
    labels.Set("Coin", &coins);
    auto show = [](int value) { return "x" + std::to_string(value); };

    labels.SetReward({{"Coin", 100}}, show, 0.5f);
    // Half of the 0.5 seconds has passed, so the label must not show the final value yet.
    Loop().RunFor(0.25, 0.125);
    EXPECT_NE(coins.GetText(), "x100");
    Loop().RunFor(0.5, 0.125);
    EXPECT_EQ(coins.GetText(), "x100");

    std::vector<std::string> shown;
    labels.SetReward({{"Coin", 150}}, [&](int value) {
        shown.push_back(std::to_string(value));
        return std::to_string(value);
    });
    Loop().RunFor(1.0, 0.125);
    // Without this the loop below would pass on an empty list. Values of 100 or more show that the
    // second count went on from the 100 last shown and not from zero.
    ASSERT_FALSE(shown.empty());
    for (const auto& value : shown) EXPECT_GE(std::stoi(value), 100);
    EXPECT_EQ(coins.GetText(), "150");

    labels.Reset();
    // With a duration of zero the final value must appear within two frames.
    labels.SetReward({{"Coin", 10}}, show, 0.0f);
    Frames(2);
    EXPECT_EQ(coins.GetText(), "x10");

    // A reward with no label is an error, not skipped.
    EXPECT_THROW(labels.SetReward({{"Gem", 1}}, show), Engine::KeyNotFoundException);
}

TEST_F(UtilsTest, ItemPicturesAndTextsByKey) {
    EXPECT_EQ(GameAssetUtil::GetItemIconName("hat_cap"), "hat_capIcon");
    // The text that comes back is the key itself, and the task is complete without running a
    // frame.
    auto text = LocalizationHelper::GetLocalizationString("Notification", "come_back");
    ASSERT_TRUE(text.IsCompleted());
    EXPECT_EQ(text.Result(), "come_back");
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Utils
