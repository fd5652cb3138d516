/*
 * Checks the texts made from durations and moments, in their elapsed, remaining, compact and short
 * forms, and a countdown that runs on the wall clock. Every test installs a clock moved by hand as
 * the global one, so the present stands still until the test advances it and no frames have to
 * run. Functions that return a string are compared directly. Those that write into a UI text go
 * through Label, which hands them a real text object and reads it back.
 */
#include "framework/UIModule/Utilities/FormatNumberHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/WallClock.h"
#include "engine/Scene/GameObject.h"
#include "framework/UIModule/Utilities/GlobalCountDown.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::UIModule::Utilities {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

// 86400 + 3600 + 60 + 1 = 90061 s, in milliseconds. Every unit is present once, so one that is
// left out shows in the text.
constexpr int64_t kDayHourMinuteSecondMs = 90'061'000;  // 1 day 1 hour 1 minute 1 second

class FormatNumberHelperTest : public Engine::Testing::RuntimeFixture {
protected:
    // The clock member already exists when this body runs. The test keeps its own pointer to it
    // and moves the time through that.
    FormatNumberHelperTest() { Engine::WallClock::Set(clock); }

    std::string Label(const std::function<void(Engine::UI::Text&)>& write) {
        // The same text object serves every call, so a function has to replace the whole text and
        // not add to it.
        write(*label);
        return label->GetText();
    }

    std::shared_ptr<Engine::ManualWallClock> clock =
        std::make_shared<Engine::ManualWallClock>(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc));
    Engine::UI::Text* label = &Engine::GameObject::Create("Label").AddComponent<Engine::UI::Text>();
};

TEST_F(FormatNumberHelperTest, ElapsedTextsPickMinutesHoursOrDaysAndTheSingular) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Units are cut, not rounded: 3599 s is 59 minutes, 7199 s is 1 hour and 200000 s, about 2.3
    // days, is 2 days. Zero seconds takes the plural, while 30 s, also 0 minutes, takes the
    // singular.
    for (const Case& c : {Case{0, "0 minutes ago"}, Case{30, "0 minute ago"}, Case{90, "1 minute ago"},
                          Case{120, "2 minutes ago"}, Case{3599, "59 minutes ago"}, Case{3600, "1 hour ago"},
                          Case{7199, "1 hour ago"}, Case{7200, "2 hours ago"}, Case{86400, "1 day ago"},
                          Case{200000, "2 days ago"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FormatNumberHelper::ConvertToTimeElapsed(c.seconds), c.text);
    }
    // From a moment: the whole seconds up to the wall clock's now.
    const DateTime now = clock->UtcNow();
    // The difference is 10800.9 s; the fraction is cut and 10800 s is exactly 3 hours.
    EXPECT_EQ(FormatNumberHelper::ConvertToTimeElapsed(now - TimeSpan::FromSeconds(3 * 3600 + 0.9)),
              "3 hours ago");
}

TEST_F(FormatNumberHelperTest, RemainingTimeLabelsAndTheirAllZeroTexts) {
    using namespace FormatNumberHelper;
    struct Case {
        const char* name;
        std::function<void(Engine::UI::Text&)> write;
        const char* text;
    };
    const int64_t end = 1'000'000'000;
    // 90061 s lie between the two moments. With the day dropped they read 01:01:01; with hours
    // counted through they read 25 hours, 24 from the day and 1 more.
    const int64_t current = end - kDayHourMinuteSecondMs;
    // 999 ms left already shows as zero, as only whole seconds count. Once the time is over, the
    // form with days leaves its prefix out, while FormatNumberToMMHHDD keeps it. In the last case
    // end minus current does not fit into 64 bits; a wrapped difference would be a huge positive
    // time, and the text must still be zero.
    const Case cases[] = {
        {"days dropped", [&](auto& l) { SetTimeRemain(l, current, end); }, "01:01:01"},
        {"every hour", [&](auto& l) { SetTimeRemainWithHHMMSS(l, current, end); }, "25h:01m:01s"},
        {"days shown", [&](auto& l) { SetTimeRemainWithDDHHMMSS(l, current, end, "Ends in "); },
         "Ends in 01d:01h:01m:01s"},
        {"seconds, days dropped", [&](auto& l) { FormatNumberToMMHHDD(l, 90061, "T "); }, "T 01:01:01"},
        {"part of a second", [&](auto& l) { SetTimeRemain(l, end - 999, end); }, "00:00:00"},
        {"exactly none", [&](auto& l) { SetTimeRemainWithHHMMSS(l, end, end); }, "00h:00m:00s"},
        {"over", [&](auto& l) { SetTimeRemain(l, end + 1, end); }, "00:00:00"},
        {"over, hours", [&](auto& l) { SetTimeRemainWithHHMMSS(l, end + 1, end); }, "00h:00m:00s"},
        {"over, no origin", [&](auto& l) { SetTimeRemainWithDDHHMMSS(l, end + 1, end, "Ends in "); },
         "00d:00h:00m:00s"},
        {"over, seconds", [&](auto& l) { FormatNumberToMMHHDD(l, -1, "T "); }, "T 00:00:00"},
        {"no wrap round", [&](auto& l) { SetTimeRemain(l, std::numeric_limits<int64_t>::max(), -10); },
         "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Label(c.write), c.text);
    }
}

TEST_F(FormatNumberHelperTest, TimeStringsShowTheUnitsThatArePresentOrAskedFor) {
    using FormatNumberHelper::ToTimeString;
    // Larger units appear only when there is something in them: 125 is 2 minutes and 5 seconds,
    // and 3723 is 3600 + 120 + 3, so it shows hours too.
    EXPECT_EQ(ToTimeString(5.0f), "05");
    EXPECT_EQ(ToTimeString(125.0f), "02:05");
    EXPECT_EQ(ToTimeString(3723.0f), "01:02:03");
    // The last flag asks for minutes, the one before it for hours. Asking for hours brings the
    // minutes along, as the next line shows.
    EXPECT_EQ(ToTimeString(5.0f, ":", false, true), "00:05");
    EXPECT_EQ(ToTimeString(5.0f, ":", true, false), "00:00:05");
    EXPECT_EQ(ToTimeString(3723.0f, " - "), "01 - 02 - 03");
    EXPECT_EQ(ToTimeString(90061.0f), "01:01:01") << "whole days dropped";
    EXPECT_EQ(ToTimeString(125), "02:05");
    EXPECT_EQ(ToTimeString(int64_t{3723}, "."), "01.02.03");
    // Not a number has no hours, minutes or seconds to show, so it is refused with an exception
    // instead of giving a text.
    EXPECT_THROW(ToTimeString(std::nanf("")), Engine::ArgumentException);
}

TEST_F(FormatNumberHelperTest, CompactDurationsTakeTheTwoLargestUnits) {
    struct Case {
        TimeSpan time;
        const char* plain;
        const char* space;
        const char* colon;
        const char* both;
    };
    // The pair starts at the largest unit present and the rest is cut, so 1 day 2:03:04 shows only
    // days and hours. Minutes and seconds are the smallest pair, used even for zero. The first
    // flag puts a colon in place of the unit letters, the second adds a space; with both, the
    // space follows the colon.
    const Case cases[] = {
        {TimeSpan(1, 2, 3, 4), "01d02h", "01d 02h", "01:02", "01: 02"},
        {TimeSpan(0, 2, 3, 4), "02h03m", "02h 03m", "02:03", "02: 03"},
        {TimeSpan(0, 0, 3, 4), "03m04s", "03m 04s", "03:04", "03: 04"},
        {TimeSpan::Zero, "00m00s", "00m 00s", "00:00", "00: 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(FormatNumberHelper::ToTimeString(c.time), c.plain);
        EXPECT_EQ(FormatNumberHelper::ToTimeString(c.time, false, true), c.space);
        EXPECT_EQ(FormatNumberHelper::ToTimeString(c.time, true, false), c.colon);
        EXPECT_EQ(FormatNumberHelper::ToTimeString(c.time, true, true), c.both);
    }
}

TEST_F(FormatNumberHelperTest, ShortTimesNameTheLargestUnitSingularBelowTwo) {
    struct Case {
        TimeSpan time;
        const char* text;
    };
    // Three arguments are hours, minutes and seconds; with four, days come first. The rest below
    // the unit is cut, so 1 day 23 hours is still 1 day and singular. Zero ends up at seconds,
    // also singular.
    for (const Case& c : {Case{TimeSpan(1, 23, 0, 0), "1 day"}, Case{TimeSpan(2, 0, 0, 0), "2 days"},
                          Case{TimeSpan(3, 0, 0), "3 hours"}, Case{TimeSpan(1, 0, 59), "1 hour"},
                          Case{TimeSpan(0, 1, 59), "1 minute"}, Case{TimeSpan(0, 5, 0), "5 minutes"},
                          Case{TimeSpan(0, 0, 45), "45 seconds"}, Case{TimeSpan::Zero, "0 second"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumberHelper::ToShortTimeString(c.time), c.text);
    }
}

TEST_F(FormatNumberHelperTest, TheGlobalCountDownRunsOnTheWallClockAndStopsAtZero) {
    // The countdown is reached without an object and its state is shared, so a test has to start
    // its own before reading it.
    GlobalCountDown::StartCountDown(TimeSpan::FromSeconds(10));
    EXPECT_EQ(GlobalCountDown::TimeStarted(), clock->UtcNow());
    clock->Advance(TimeSpan::FromSeconds(4));
    EXPECT_EQ(GlobalCountDown::TimeLeft(), TimeSpan::FromSeconds(6));
    // 4 + 7 = 11 s have passed out of 10, which would leave -1.
    clock->Advance(TimeSpan::FromSeconds(7));
    EXPECT_EQ(GlobalCountDown::TimeLeft(), TimeSpan::Zero) << "never negative";

    // A new start replaces the old one.
    GlobalCountDown::StartCountDown(TimeSpan::FromMinutes(2));
    // 120 - 30 = 90 s are left, while the total stays at the full 2 minutes and does not shrink
    // with time.
    clock->Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(GlobalCountDown::TimeLeft(), TimeSpan::FromSeconds(90));
    EXPECT_EQ(GlobalCountDown::TotalTime(), TimeSpan::FromMinutes(2));
}

TEST_F(FormatNumberHelperTest, EpochReadingsAreTruncated) {
    // A tick is 100 ns, so this is one tick short of a full second, or 999.9999 ms. Rounding would
    // move both readings on to the next second; cutting keeps 999 ms and the second that has
    // begun.
    clock->Set(DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc) + TimeSpan::FromTicks(9'999'999));
    EXPECT_EQ(GlobalCountDown::CurrentTimeMillis(), 1'704'067'200'999);
    EXPECT_EQ(GlobalCountDown::CurrentTimeSecond(), 1'704'067'200);
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Utilities
