/*
 * Turns a component's configured list into object pools from whichever lifecycle callback matches
 * its mode; in manual mode neither callback creates anything.
 */
#include "framework/Utilities/ObjectPool/StartupPool.h"

#include "framework/Utilities/ObjectPool/ObjectPoolExtensions.h"

namespace Grundwerk::Scripts::Utilities::ObjectPool {

void StartupPool::CreateStartupPools() {
    if (startupPoolsCreated) return;
    // Set before the loop, so a nested call during creation returns at once.
    startupPoolsCreated = true;
    ObjectPoolManager& manager = ObjectPoolExtensions::Manager();
    for (const auto& entry : startupPools)
        manager.CreatePool(entry.templateObject.Get(), entry.size, nullptr);
}

void StartupPool::Awake() {
    if (startupPoolMode == StartupPoolMode::WhenCreated) CreateStartupPools();
}

void StartupPool::Start() {
    if (startupPoolMode == StartupPoolMode::WhenStarted) CreateStartupPools();
}

}  // namespace Grundwerk::Scripts::Utilities::ObjectPool
