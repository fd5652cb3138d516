#pragma once
// The wall clock: the current UTC time and the local time-zone rule. Each runtime has its own,
// replaceable, so tests run on a manual clock with a fixed offset instead of the machine's.
// Frame time is the frame loop's business, not this clock's.
#include <memory>
#include <mutex>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/TimeSpan.h"

namespace Engine {

class IWallClock {
public:
    virtual ~IWallClock() = default;
    // The current time, kind Utc.
    virtual DateTime UtcNow() const = 0;
    // Local time minus UTC at the given UTC instant.
    virtual TimeSpan LocalOffsetAt(DateTime utc) const = 0;
    // The offset in force at a local wall time. The default asks LocalOffsetAt twice, which is
    // exact outside daylight-saving transitions.
    virtual TimeSpan LocalOffsetForLocal(DateTime local) const;
};

// The machine's clock and time zone (system_clock, localtime_r).
class SystemWallClock : public IWallClock {
public:
    DateTime UtcNow() const override;
    TimeSpan LocalOffsetAt(DateTime utc) const override;
};

// A clock that moves only when told to, with one fixed local offset.
class ManualWallClock : public IWallClock {
public:
    // An unspecified start is taken as UTC; a local one is converted with the given offset.
    explicit ManualWallClock(DateTime utcNow = DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc),
                             TimeSpan localOffset = TimeSpan::Zero);

    DateTime UtcNow() const override;
    TimeSpan LocalOffsetAt(DateTime utc) const override;
    TimeSpan LocalOffsetForLocal(DateTime local) const override;

    void Set(DateTime now);
    void Advance(TimeSpan by);
    void SetLocalOffset(TimeSpan offset);

private:
    DateTime ToUtc(DateTime value) const;

    mutable std::mutex mutex_;
    DateTime now_;
    TimeSpan offset_;
};

namespace WallClock {
// The current runtime's clock; shared so a replacement on another thread cannot pull it from
// under a reader.
std::shared_ptr<IWallClock> Current();
// Replaces the current runtime's clock; null restores the system one.
void Set(std::shared_ptr<IWallClock> clock);
}  // namespace WallClock

}  // namespace Engine
