#pragma once
#include "engine/Kernel/DateTime.h"

namespace Utilities::Utils::TimeUtils {

inline constexpr Engine::DateTime EpochTime = Engine::DateTime::UnixEpoch;

// Milliseconds and seconds, with the fraction, from the epoch to now on the UTC clock (not the
// local one, whatever the names say).
double LocalMilliSeconds();
double LocalSeconds();

}  // namespace Utilities::Utils::TimeUtils
