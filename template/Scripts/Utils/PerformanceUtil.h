#pragma once

namespace Lorvane::Panekit::Panekit::Utils {

enum class Quality { Low = 0, Medium = 1, High = 2 };

// The device's performance tier, from the engine's device facts.
class PerformanceUtil {
public:
    // Low: fewer than 3 cores and at most 2048 MB; High: more than 3 cores and more than 4095 MB;
    // otherwise Medium.
    static Quality CheckDevicePerformance();
    // Logs "Device VRAM: <n> MB", then Low below 512 MB, Medium below 2048 MB, else High.
    static Quality CheckDevicePerformanceByVram();
};

}  // namespace Lorvane::Panekit::Panekit::Utils
