/*
 * Supplies the time and local offset behind the current runtime's clock, falling back to one
 * shared machine clock when the runtime has none. The machine clock counts ticks from the Unix
 * epoch and derives its offset from the C library's zone rules. The manual clock keeps its time
 * and offset under a mutex, converting local input to UTC before storing it.
 */
#include "engine/Kernel/WallClock.h"

#include <chrono>
#include <ctime>

#include "engine/Runtime/Runtime.h"

namespace Engine {

namespace {

std::shared_ptr<IWallClock> SystemClock() {
    static const auto clock = std::make_shared<SystemWallClock>();
    return clock;
}

// Seconds since the Unix epoch, rounded down.
int64_t UnixSeconds(DateTime utc) {
    // Division truncates toward zero, so a negative remainder needs one more step down: one tick
    // before the epoch gives 0, then -1.
    const int64_t ticks = utc.Ticks() - DateTime::UnixEpochTicks;
    int64_t seconds = ticks / TimeSpan::TicksPerSecond;
    if (ticks % TimeSpan::TicksPerSecond < 0) --seconds;
    return seconds;
}

}  // namespace

TimeSpan IWallClock::LocalOffsetForLocal(DateTime local) const {
    // Take the wall time as UTC for a first guess, then ask again at the instant that guess gives.
    const auto at = [](int64_t ticks) {
        return DateTime(ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks),
                        DateTimeKind::Utc);
    };
    const TimeSpan guess = LocalOffsetAt(at(local.Ticks()));
    // With an offset of +2 h, local 12:00 is first looked up at 12:00 UTC, then at 10:00 UTC, the
    // real instant.
    return LocalOffsetAt(at(local.Ticks() - guess.Ticks()));
}

DateTime SystemWallClock::UtcNow() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceEpoch = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(DateTime::UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

TimeSpan SystemWallClock::LocalOffsetAt(DateTime utc) const {
    // localtime_r need not read the TZ setting itself.
    static const bool zoneRead = (tzset(), true);
    (void)zoneRead;
    const std::time_t t = static_cast<std::time_t>(UnixSeconds(utc));
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return TimeSpan::Zero;
    // timegm reads the local fields back as if they were UTC; the difference is the offset.
    const std::time_t asUtc = timegm(&local);
    // If 12:00 UTC reads as 14:00 local, the difference is 7200 s, an offset of +2 h.
    return TimeSpan(static_cast<int64_t>(asUtc - t) * TimeSpan::TicksPerSecond);
}

ManualWallClock::ManualWallClock(DateTime utcNow, TimeSpan localOffset) : offset_(localOffset) {
    // Set in the body because now_ is declared before offset_, and ToUtc needs offset_ ready.
    now_ = ToUtc(utcNow);
}

// Reads offset_ without locking: Set already holds the mutex, which is not recursive.
DateTime ManualWallClock::ToUtc(DateTime value) const {
    if (value.Kind() == DateTimeKind::Local)
        return DateTime::SpecifyKind(value.Subtract(offset_), DateTimeKind::Utc);
    return DateTime::SpecifyKind(value, DateTimeKind::Utc);
}

DateTime ManualWallClock::UtcNow() const {
    std::lock_guard lock(mutex_);
    return now_;
}

TimeSpan ManualWallClock::LocalOffsetAt(DateTime) const {
    std::lock_guard lock(mutex_);
    return offset_;
}

TimeSpan ManualWallClock::LocalOffsetForLocal(DateTime) const {
    std::lock_guard lock(mutex_);
    return offset_;
}

void ManualWallClock::Set(DateTime now) {
    std::lock_guard lock(mutex_);
    now_ = ToUtc(now);
}

void ManualWallClock::Advance(TimeSpan by) {
    std::lock_guard lock(mutex_);
    now_ = now_.Add(by);
}

// The stored UTC instant stays put; the new offset affects later queries and local times passed to
// Set.
void ManualWallClock::SetLocalOffset(TimeSpan offset) {
    std::lock_guard lock(mutex_);
    offset_ = offset;
}

namespace WallClock {

std::shared_ptr<IWallClock> Current() {
    auto clock = Runtime::Current().WallClock();
    return clock ? clock : SystemClock();
}

void Set(std::shared_ptr<IWallClock> clock) {
    Runtime::Current().SetWallClock(std::move(clock));
}

}  // namespace WallClock

}  // namespace Engine
