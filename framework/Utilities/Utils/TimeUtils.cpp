/*
 * Measures the time since the epoch anew on each call, so setting the system clock shifts the
 * results.
 */
#include "framework/Utilities/Utils/TimeUtils.h"

namespace Utilities::Utils::TimeUtils {

double LocalMilliSeconds() {
    return (Engine::DateTime::UtcNow() - EpochTime).TotalMilliseconds();
}

double LocalSeconds() {
    return (Engine::DateTime::UtcNow() - EpochTime).TotalSeconds();
}

}  // namespace Utilities::Utils::TimeUtils
