/*
 * Turns durations and moments into display text. The label setters that take two times get the
 * difference from Remaining, show a fixed zero text when it is negative, and otherwise split it
 * into parts for a format string. The other functions work from seconds or a TimeSpan and choose
 * their units by size. Integer division cuts fractions off, so a unit counts only once it is
 * complete.
 */
#include "framework/UIModule/Utilities/FormatNumberHelper.h"

#include <cmath>
#include <limits>

#include "engine/Kernel/Format.h"

namespace Grundwerk::Scripts::UIModule::Utilities::FormatNumberHelper {

namespace {

// The parts of a duration that is not negative.
struct Parts {
    // Whole days without an upper limit; the other fields are what is left over within the next
    // larger unit.
    int64_t days = 0;
    int64_t hours = 0;  // of the day
    int64_t minutes = 0;
    int64_t seconds = 0;
};

Parts SplitMilliseconds(int64_t milliseconds) {
    // Cuts down to whole seconds: 1999 ms counts as 1 second.
    const int64_t totalSeconds = milliseconds / 1000;
    // 90,061,000 ms is 90,061 seconds and gives 1 day, 1 hour, 1 minute and 1 second.
    return {totalSeconds / 86400, totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60};
}

// end - current in milliseconds; empty when below zero. A difference past the 64-bit range is
// taken as the largest one rather than wrapping round.
bool Remaining(int64_t current, int64_t end, int64_t& remaining) {
    // On overflow the wrapped result has an unreliable sign, so the direction comes from comparing
    // the inputs; -1 stands for any difference too far below zero.
    if (__builtin_sub_overflow(end, current, &remaining))
        remaining = end > current ? std::numeric_limits<int64_t>::max() : -1;
    return remaining >= 0;
}

std::string Plural(double total, const char* singular, const char* plural) {
    // Takes the fractional total, not the printed whole number: 90 minutes is 1.5 hours and reads
    // "1 hour", while exactly 0 takes the plural.
    return total > 0.0 && total < 2.0 ? singular : plural;
}

}  // namespace

std::string ConvertToTimeElapsed(int64_t totalSeconds) {
    // Totals as the duration would give them, without its range limit.
    const double seconds = static_cast<double>(totalSeconds);
    const double totalHours = seconds / 3600.0;
    const int64_t hours = totalSeconds / 3600 % 24;
    const int64_t minutes = totalSeconds / 60 % 60;
    const int64_t days = totalSeconds / 86400;
    // The unit is chosen from the fractional total: 3599 seconds is still under 1.0 hours and
    // prints 59 minutes, 3600 prints 1 hour.
    if (totalHours < 1.0)
        return std::to_string(minutes) + " " + Plural(seconds / 60.0, "minute", "minutes") + " ago";
    if (totalHours < 24.0) return std::to_string(hours) + " " + Plural(totalHours, "hour", "hours") + " ago";
    return std::to_string(days) + " " + Plural(seconds / 86400.0, "day", "days") + " ago";
}

std::string ConvertToTimeElapsed(Engine::DateTime utcMoment) {
    const Engine::TimeSpan elapsed = Engine::DateTime::UtcNow() - utcMoment;
    // Tick division drops the part of a second, and the 64-bit result selects the overload above.
    return ConvertToTimeElapsed(elapsed.Ticks() / Engine::TimeSpan::TicksPerSecond);
}

void SetTimeRemain(Engine::UI::Text& label, int64_t current, int64_t end) {
    int64_t remaining = 0;
    if (!Remaining(current, end, remaining)) {
        label.SetText("00:00:00");
        return;
    }
    const Parts p = SplitMilliseconds(remaining);
    // Days are left out, so 25 hours remaining shows "01:00:00".
    label.SetText(Engine::Format("{0:00}:{1:00}:{2:00}", p.hours, p.minutes, p.seconds));
}

void SetTimeRemainWithHHMMSS(Engine::UI::Text& label, int64_t current, int64_t end) {
    int64_t remaining = 0;
    if (!Remaining(current, end, remaining)) {
        label.SetText("00h:00m:00s");
        return;
    }
    const Parts p = SplitMilliseconds(remaining);
    // Days are folded into the hours, so 25 hours remaining shows "25h:00m:00s".
    label.SetText(Engine::Format("{0:00}h:{1:00}m:{2:00}s", p.days * 24 + p.hours, p.minutes, p.seconds));
}

void SetTimeRemainWithDDHHMMSS(Engine::UI::Text& label, int64_t current, int64_t end,
                               const std::string& originString) {
    int64_t remaining = 0;
    if (!Remaining(current, end, remaining)) {
        label.SetText("00d:00h:00m:00s");
        return;
    }
    const Parts p = SplitMilliseconds(remaining);
    // The prefix goes in as an argument rather than into the format string, so braces in it are
    // not read as fields.
    label.SetText(Engine::Format("{0}{1:00}d:{2:00}h:{3:00}m:{4:00}s", originString, p.days, p.hours,
                                 p.minutes, p.seconds));
}

void FormatNumberToMMHHDD(Engine::UI::Text& label, int64_t time, const std::string& originstring) {
    // Here the time is in seconds and the prefix is kept for negative values too.
    if (time < 0) {
        label.SetText(originstring + "00:00:00");
        return;
    }
    // Split directly because SplitMilliseconds expects milliseconds; the text is in the order
    // hours, minutes, seconds.
    const Parts p{time / 86400, time / 3600 % 24, time / 60 % 60, time % 60};
    label.SetText(originstring + Engine::Format("{0:00}:{1:00}:{2:00}", p.hours, p.minutes, p.seconds));
}

std::string ToTimeString(float seconds, const std::string& delimiter, bool showZeroHour, bool showZeroMinus) {
    const Engine::TimeSpan span = Engine::TimeSpan::FromSeconds(static_cast<double>(seconds));
    const int h = span.Hours();
    const int m = span.Minutes();
    const int s = span.Seconds();
    // Shown hours always bring the minutes along, even when those are zero: 3605 seconds with ":"
    // gives "01:00:05".
    if (h > 0 || showZeroHour)
        return Engine::Format("{0:00}{1}{2:00}{3}{4:00}", h, delimiter, m, delimiter, s);
    // Reached only without hours: 65 seconds gives "01:05", and 5 seconds gives "05" unless
    // showZeroMinus makes it "00:05".
    if (m > 0 || showZeroMinus) return Engine::Format("{0:00}{1}{2:00}", m, delimiter, s);
    return Engine::Format("{0:00}", s);
}

std::string ToTimeString(int64_t seconds, const std::string& delimiter) {
    return ToTimeString(static_cast<float>(seconds), delimiter, false, false);
}

std::string ToTimeString(int seconds, const std::string& delimiter) {
    return ToTimeString(static_cast<float>(seconds), delimiter, false, false);
}

std::string ToTimeString(Engine::TimeSpan time, bool useSemiColon, bool space) {
    int first = 0;
    int second = 0;
    const char* firstUnit = "m";
    const char* secondUnit = "s";
    // The first unit above zero fixes the pair, and the second is shown even at zero: 1 day and 5
    // minutes gives "01d00h".
    if (time.Days() > 0) {
        first = time.Days();
        second = time.Hours();
        firstUnit = "d";
        secondUnit = "h";
    } else if (time.Hours() > 0) {
        first = time.Hours();
        second = time.Minutes();
        firstUnit = "h";
        secondUnit = "m";
    } else {
        first = time.Minutes();
        second = time.Seconds();
    }
    // The colon form carries no unit letters, so "01:02" looks the same for days and hours as for
    // minutes and seconds.
    if (useSemiColon) return Engine::Format(space ? "{0:00}: {1:00}" : "{0:00}:{1:00}", first, second);
    return Engine::Format(space ? "{0:00}{1} {2:00}{3}" : "{0:00}{1}{2:00}{3}", first, firstUnit, second,
                          secondUnit);
}

std::string ToShortTimeString(Engine::TimeSpan time) {
    auto unit = [](int value, const char* singular, const char* plural) {
        return std::to_string(value) + " " + (value < 2 ? singular : plural);
    };
    // Smaller units are dropped, not rounded: 1 day and 23 hours reads "1 day".
    if (time.Days() > 0) return unit(time.Days(), "day", "days");
    if (time.Hours() > 0) return unit(time.Hours(), "hour", "hours");
    if (time.Minutes() > 0) return unit(time.Minutes(), "minute", "minutes");
    return unit(time.Seconds(), "second", "seconds");
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::FormatNumberHelper
