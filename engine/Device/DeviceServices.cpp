/*
 * Resets the four Main() device back-ends and the static SystemInfo in one call.
 */
#include "engine/Device/DeviceServices.h"

namespace Engine {

void ResetDeviceServices() {
    Haptics::Main().Reset();
    RuntimePermissions::Main().Reset();
    LocalNotifications::Main().Reset();
    DeepLinks::Main().Reset();
    SystemInfo::Reset();
}

}  // namespace Engine
