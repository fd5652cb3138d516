/*
 * Checks haptics, deep links, permissions, notification channels and system facts as services that
 * belong to one Runtime. Accepted haptic calls become log entries stamped with the current frame,
 * and the tests read that log back. Refused calls throw and leave no entry. The last test fills
 * the services with unusual values and then nests a second Runtime, to show that state and
 * handlers stay with the runtime that owns them.
 */
#include "engine/Device/DeviceServices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

class DeviceServicesTest : public Testing::RuntimeFixture {
protected:
    // Bound once, after the base fixture is constructed, to the runtime that is current then. It
    // keeps referring to that runtime even while a nested one is current.
    Haptics& haptics = Runtime::Current().Haptics();
};

TEST_F(DeviceServicesTest, HapticsRecordWhatTheyAreAskedWithItsTime) {
    haptics.PlayPreset(HapticPreset::Success);
    // None is accepted without an exception but adds no event, so seven calls give six events.
    haptics.PlayPreset(HapticPreset::None);
    Frames(2);
    haptics.PlayEmphasis(0.5f, 1.0f);
    haptics.PlayConstant(0.2f, 0.0f, 1.5f);
    haptics.Vibrate();
    // The 2 is an index into the four-entry pattern, and having one makes the pattern repeat until
    // it is cancelled or replaced.
    haptics.Vibrate({0, 100, 50, 100}, 2);
    EXPECT_TRUE(haptics.IsRepeating());
    haptics.Cancel();
    EXPECT_FALSE(haptics.IsRepeating());

    const auto& events = haptics.Log();
    ASSERT_EQ(events.size(), 6u) << "None plays nothing";
    EXPECT_EQ(events[0].kind, HapticKind::Preset);
    EXPECT_EQ(events[0].preset, HapticPreset::Success);
    EXPECT_EQ(events[0].frame, 0);
    EXPECT_EQ(events[1].kind, HapticKind::Emphasis);
    EXPECT_FLOAT_EQ(events[1].amplitude, 0.5f);
    EXPECT_FLOAT_EQ(events[1].frequency, 1.0f);
    EXPECT_EQ(events[1].frame, 2);
    EXPECT_EQ(events[2].kind, HapticKind::Constant);
    EXPECT_FLOAT_EQ(events[2].duration, 1.5f);
    EXPECT_EQ(events[3].kind, HapticKind::Vibrate);
    // Vibrate without arguments is logged with a default duration of 0.4.
    EXPECT_FLOAT_EQ(events[3].duration, 0.4f);
    EXPECT_EQ(events[4].pattern, (std::vector<int64_t>{0, 100, 50, 100}));
    EXPECT_EQ(events[4].repeat, 2);
    EXPECT_EQ(events[5].kind, HapticKind::Cancel);

    // Index 0 is valid and repeats from the first entry. The preset that follows ends the
    // repetition without a Cancel call.
    haptics.Vibrate({100, 100}, 0);
    haptics.PlayPreset(HapticPreset::LightImpact);
    EXPECT_FALSE(haptics.IsRepeating()) << "a new haptic ends a repeating pattern";
}

TEST_F(DeviceServicesTest, HapticsRefuseValuesOutOfTheirRange) {
    // Comparisons with NaN are false, so a check that merely asks whether a value is below 0 or
    // above 1 would let it through. It has to be refused explicitly or by testing for being inside
    // the range.
    const float nan = std::nanf("");
    EXPECT_THROW(haptics.PlayPreset(static_cast<HapticPreset>(9)), ArgumentOutOfRangeException);
    EXPECT_THROW(haptics.PlayPreset(static_cast<HapticPreset>(-2)), ArgumentOutOfRangeException);
    EXPECT_THROW(haptics.PlayEmphasis(1.5f, 0.5f), ArgumentOutOfRangeException);
    EXPECT_THROW(haptics.PlayEmphasis(0.5f, nan), ArgumentOutOfRangeException);
    EXPECT_THROW(haptics.PlayConstant(0.5f, 0.5f, -1.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(haptics.PlayConstant(0.5f, 0.5f, std::numeric_limits<float>::infinity()),
                 ArgumentOutOfRangeException);
    EXPECT_THROW(haptics.Vibrate(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(haptics.Vibrate({100, -5}), ArgumentOutOfRangeException);
    // A two-entry pattern has indexes 0 and 1, so 2 is one past the end.
    EXPECT_THROW(haptics.Vibrate({100, 5}, 2), ArgumentOutOfRangeException);
    EXPECT_THROW(haptics.Vibrate({100, 5}, -2), ArgumentOutOfRangeException);
    // Arguments are checked before anything is recorded, so none of the refused calls shows up.
    EXPECT_TRUE(haptics.Log().empty());
}

TEST_F(DeviceServicesTest, DeepLinksReportTheLaunchAddressAndLaterLinks) {
    DeepLinks& links = Runtime::Current().DeepLinks();
    links.SetLaunchUrl("snapfolk://level/3");
    EXPECT_EQ(links.AbsoluteUrl(), "snapfolk://level/3");
    std::vector<std::string> seen;
    // The handler is added after the launch address was set, so the empty list shows that
    // subscribing does not replay it. sub is declared after seen and is therefore destroyed first,
    // while the captured vector still exists.
    auto sub = links.DeepLinkActivated().Add([&](std::string url) { seen.push_back(url); });
    EXPECT_TRUE(seen.empty()) << "the launch address fires nothing";
    links.Activate("snapfolk://shop");
    EXPECT_EQ(seen, std::vector<std::string>{"snapfolk://shop"});
    EXPECT_EQ(links.AbsoluteUrl(), "snapfolk://shop");
    EXPECT_THROW(links.Activate(""), ArgumentException);
}

TEST_F(DeviceServicesTest, ANewRuntimeStartsEveryBackEndInItsFirstState) {
    // Everything up to the inner block moves a service away from its starting state, so that a
    // value leaking into the next runtime would be noticed.
    haptics.Vibrate();
    Runtime::Current().Permissions().SetAuthorized("android.permission.CAMERA", true);
    Runtime::Current().Permissions().SetSdkLevel(27);
    Runtime::Current().Notifications().RegisterChannel({"c", "n", "", NotificationImportance::Low});
    int fired = 0;
    auto sub = Runtime::Current().DeepLinks().DeepLinkActivated().Add([&](std::string) { ++fired; });
    Runtime::Current().DeepLinks().SetLaunchUrl("snapfolk://x");
    // facts is a copy, and the changes take effect when it is handed to Set.
    DeviceFacts facts = SystemInfo::Current();
    facts.country = "VN";
    facts.internetReachability = NetworkReachability::NotReachable;
    SystemInfo::Set(facts);

    {
        // Constructing a Runtime makes it the current one, so SystemInfo reports default facts
        // inside the block. When the block ends, the first runtime is current again with its
        // values intact.
        Runtime next;
        EXPECT_TRUE(next.Haptics().Log().empty());
        EXPECT_FALSE(next.Permissions().HasUserAuthorizedPermission("android.permission.CAMERA"));
        EXPECT_EQ(next.Permissions().SdkLevel(), RuntimePermissions::kDefaultSdkLevel);
        EXPECT_TRUE(next.Notifications().Channels().empty());
        EXPECT_TRUE(next.DeepLinks().AbsoluteUrl().empty());
        next.DeepLinks().Activate("snapfolk://y");
        EXPECT_EQ(fired, 0) << "handlers of another runtime are not called";
        EXPECT_EQ(SystemInfo::Current().country, "US");
        EXPECT_EQ(SystemInfo::Current().internetReachability,
                  NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    EXPECT_EQ(SystemInfo::Current().country, "VN") << "the first runtime keeps its own";
    EXPECT_EQ(Runtime::Current().DeepLinks().AbsoluteUrl(), "snapfolk://x");
}

}  // namespace
}  // namespace Engine
