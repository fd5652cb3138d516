#pragma once
// The device back-ends together: haptics, runtime permissions, local notifications, deep links
// and the device facts. Each runtime has its own (Runtime::Current().Haptics() ...).
#include "engine/Device/DeepLinks.h"
#include "engine/Device/Haptics.h"
#include "engine/Device/LocalNotifications.h"
#include "engine/Device/RuntimePermissions.h"
#include "engine/Device/SystemInfo.h"
