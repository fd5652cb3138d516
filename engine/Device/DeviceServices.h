#pragma once
// The device back-ends together: haptics, runtime permissions, local notifications, deep links
// and the device facts.
#include "engine/Device/DeepLinks.h"
#include "engine/Device/Haptics.h"
#include "engine/Device/LocalNotifications.h"
#include "engine/Device/RuntimePermissions.h"
#include "engine/Device/SystemInfo.h"

namespace Engine {

// Puts every back-end back to its first state: logs, scripts, channels, links and facts. For
// tests.
void ResetDeviceServices();

}  // namespace Engine
