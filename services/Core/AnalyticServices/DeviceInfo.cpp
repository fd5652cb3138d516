/*
 * Keeps the install id, install date and launch mark in a key-value store. InstallId writes the id
 * and date together, so on a fresh installation InstallDate has nothing to return until InstallId
 * has run.
 */
#include "services/Core/AnalyticServices/DeviceInfo.h"

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Guid.h"
#include "engine/Runtime/Runtime.h"

namespace Core::AnalyticServices {

// The empty owner makes this a non-owning pointer: the runtime's store must outlive this object.
DeviceInfo::DeviceInfo() : store_(std::shared_ptr<Engine::KeyValueStore>(), &Engine::Runtime::Current().Store()) {}

std::shared_ptr<DeviceInfo> DeviceInfo::Create(std::shared_ptr<Engine::KeyValueStore> store) {
    if (!store) throw Engine::ArgumentNullException("store");
    return std::shared_ptr<DeviceInfo>(new DeviceInfo(std::move(store)));
}

std::string DeviceInfo::InstallId() const {
    if (!store_->HasKey(InstallIdKey)) {
        store_->SetString(InstallIdKey, Engine::Guid::NewGuid().ToString("D"));
        store_->SetString(InstallDateKey, Engine::DateTime::UtcNow().ToString("MM/dd/yyyy HH:mm:ss"));
    }
    return store_->GetString(InstallIdKey);
}

bool DeviceInfo::IsFirstLaunch() const {
    // Only the key's presence counts; the stored 1 is not read back.
    if (store_->HasKey(GamePreviouslyLaunchedKey)) return false;
    store_->SetInt(GamePreviouslyLaunchedKey, 1);
    return true;
}

std::optional<std::string> DeviceInfo::InstallDate() const {
    if (!store_->HasKey(InstallDateKey)) return std::nullopt;
    return store_->GetString(InstallDateKey);
}

}  // namespace Core::AnalyticServices
