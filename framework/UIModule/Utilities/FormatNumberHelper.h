#pragma once
// Texts of countdown labels and "ago" texts. "current" and "end" times are milliseconds, other
// times seconds; labels are rich-text labels whose text is replaced. Every "{0:00}" field is an
// integer of at least two digits. A remaining time below zero shows the all-zero text.
#include <cstdint>
#include <string>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/TimeSpan.h"
#include "engine/UI/Text.h"

namespace Grundwerk::Scripts::UIModule::Utilities::FormatNumberHelper {

// "0 minutes ago", "1 minute ago", "5 hours ago", "2 days ago": minutes under an hour, hours
// under a day, else days; the singular when the total is above 0 and below 2.
std::string ConvertToTimeElapsed(int64_t totalSeconds);
// The whole seconds from `utcMoment` to now, in the form above.
std::string ConvertToTimeElapsed(Engine::DateTime utcMoment);

// "hh:mm:ss" of end - current, the whole days dropped.
void SetTimeRemain(Engine::UI::Text& label, int64_t current, int64_t end);
// "HHh:MMm:SSs" with every whole hour (days x 24 + hours).
void SetTimeRemainWithHHMMSS(Engine::UI::Text& label, int64_t current, int64_t end);
// originString, then "DDd:HHh:MMm:SSs" (the all-zero text has no originString).
void SetTimeRemainWithDDHHMMSS(Engine::UI::Text& label, int64_t current, int64_t end,
                               const std::string& originString = {});
// originstring followed by "hh:mm:ss" of `time` seconds, the whole days dropped.
void FormatNumberToMMHHDD(Engine::UI::Text& label, int64_t time, const std::string& originstring = {});

// "hh:mm:ss" when there are hours (or showZeroHour), else "mm:ss" when there are minutes (or
// showZeroMinus), else "ss"; the seconds are taken to the nearest millisecond first. NaN is an
// ArgumentException, a time past the duration range an OverflowException.
std::string ToTimeString(float seconds, const std::string& delimiter = ":", bool showZeroHour = false,
                         bool showZeroMinus = false);
std::string ToTimeString(int64_t seconds, const std::string& delimiter = ":");
std::string ToTimeString(int seconds, const std::string& delimiter = ":");
// The two largest units from the largest present: "01d02h", "02h03m", "03m04s"; with `space`
// "01d 02h"; with `useSemiColon` "01:02"; with both "01: 02".
std::string ToTimeString(Engine::TimeSpan time, bool useSemiColon = false, bool space = false);
// The largest non-zero unit of days, hours and minutes (else seconds): "1 day", "3 hours",
// "0 second"; the singular below 2.
std::string ToShortTimeString(Engine::TimeSpan time);

}  // namespace Grundwerk::Scripts::UIModule::Utilities::FormatNumberHelper
