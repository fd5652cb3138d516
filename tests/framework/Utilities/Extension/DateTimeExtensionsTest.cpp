/*
 * Checks the conversions between dates and Unix timestamps, and the date format and week
 * arithmetic. A manual wall clock fixes both the current time and the local offset, so results do
 * not depend on the machine that runs the tests.
 */
#include "framework/Utilities/Extension/DateTimeExtensions.h"

#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/WallClock.h"
#include "framework/Utilities/Utils/TimeUtils.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

class DateTimeExtensionsTest : public Engine::Testing::RuntimeFixture {
protected:
    // 2024-06-01 12:00:00.5 UTC, two hours ahead locally.
    DateTimeExtensionsTest() { Engine::WallClock::Set(clock); }
    // Member initialisers run before the constructor body, so the clock exists when it is handed
    // to WallClock.
    std::shared_ptr<Engine::ManualWallClock> clock = std::make_shared<Engine::ManualWallClock>(
        DateTime(2024, 6, 1, 12, 0, 0, 500, DateTimeKind::Utc), TimeSpan::FromHours(2));
};

TEST_F(DateTimeExtensionsTest, TimestampsCountUnixSecondsOfTheUtcInstant) {
    const DateTime utc(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    const DateTime local(2024, 6, 1, 14, 0, 0, DateTimeKind::Local);
    // A date without a kind is read as local time: 14:00 less two hours is 12:00 UTC, the same
    // instant as the other two.
    const DateTime unspecified(2024, 6, 1, 14, 0, 0);
    EXPECT_EQ(DateTimeExtensions::GetTimestamp(utc).Offset, TimeSpan::Zero);
    EXPECT_EQ(DateTimeExtensions::GetTimestamp(local).Offset, TimeSpan::FromHours(2));
    // In the 1969 case further down, the instant is half a second before the epoch. Rounding down
    // gives -1, where cutting off the fraction would give 0.
    for (DateTime d : {utc, local, unspecified})
        EXPECT_EQ(DateTimeExtensions::GetTimestampInSecond(d), 1717243200);
    // Whole seconds, rounded down, also before 1970.
    EXPECT_EQ(
        DateTimeExtensions::GetTimestampInSecond(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)),
        -1);
    // Taken as local time, the earliest date less two hours would lie before the range begins.
    EXPECT_THROW(DateTimeExtensions::GetTimestamp(DateTime::MinValue), Engine::ArgumentOutOfRangeException);

    const DateTime back = DateTimeExtensions::ToDateTime(1717243200);
    EXPECT_EQ(back, utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    EXPECT_THROW(DateTimeExtensions::ToDateTime(INT64_MAX), Engine::ArgumentOutOfRangeException);

    // The clock stands at half a second past: whole seconds drop it and milliseconds keep it as
    // 500. The TimeUtils values below are not shifted by the two-hour offset, despite their names.
    EXPECT_EQ(DateTimeExtensions::GetCurrentTimestampInSecond(), 1717243200);
    EXPECT_EQ(DateTimeExtensions::GetCurrentTimestampInMilliSecond(), 1717243200500);
    EXPECT_DOUBLE_EQ(::Utilities::Utils::TimeUtils::LocalMilliSeconds(), 1717243200500.0);
    EXPECT_DOUBLE_EQ(::Utilities::Utils::TimeUtils::LocalSeconds(), 1717243200.5);
}

TEST_F(DateTimeExtensionsTest, DatesAndWeeks) {
    EXPECT_EQ(DateTimeExtensions::ToFormatDateTime(DateTime(2024, 6, 1, 23, 59, 0)), "01/06/2024");
    // Weeks here are plain blocks of seven days from the first day of year 1: six days elapsed
    // give 6 / 7 = 0, and seven give 1.
    EXPECT_EQ(DateTimeExtensions::GetWeekIndexFromStart(DateTime(1, 1, 7)), 0);
    EXPECT_EQ(DateTimeExtensions::GetWeekIndexFromStart(DateTime(1, 1, 8)), 1);

    struct Week {
        DateTime date;
        int week;
    };
    // The week holding 1 January is week 1 even when it is partial. In 2023, which begins on a
    // Sunday, 52 full weeks cover 364 days, so 31 December opens week 53.
    const Week weeks[] = {
        {DateTime(2024, 1, 1), 1},  // a Monday
        {DateTime(2024, 1, 6), 1},  // the Saturday after
        {DateTime(2024, 1, 7), 2},  // weeks start on Sunday
        {DateTime(2023, 1, 1), 1},  // a Sunday
        {DateTime(2023, 12, 31), 53}, {DateTime(2024, 12, 31), 53},
    };
    for (const auto& w : weeks)
        EXPECT_EQ(DateTimeExtensions::GetWeekIndexOfYear(w.date), w.week) << w.date.ToString();

    // June 2024 touches six Sunday-based weeks: the 1st alone, four full weeks from the 2nd to the
    // 29th, and the 30th alone.
    EXPECT_EQ(DateTimeExtensions::GetTotalWeeksOfMonth(2024, 6), 6);  // Saturday 1st to Sunday 30th
    EXPECT_EQ(DateTimeExtensions::GetTotalWeeksOfMonth(2015, 2), 4);  // Sunday 1st to Saturday 28th
    EXPECT_THROW(DateTimeExtensions::GetTotalWeeksOfMonth(2024, 13), Engine::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
