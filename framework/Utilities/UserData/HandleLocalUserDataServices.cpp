#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"

#include <exception>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"

namespace Grundwerk::Scripts::Utilities::UserData {

namespace {
// The runtime's store outlives the container that holds this service; the pointer does not own it.
std::shared_ptr<Engine::KeyValueStore> MainStore() {
    return std::shared_ptr<Engine::KeyValueStore>(std::shared_ptr<void>(),
                                                  &Engine::Runtime::Current().Store());
}
}  // namespace

HandleLocalUserDataServices::HandleLocalUserDataServices(std::shared_ptr<LogService::ILogService> log)
    : HandleLocalUserDataServices(std::move(log), MainStore()) {}

HandleLocalUserDataServices::HandleLocalUserDataServices(std::shared_ptr<LogService::ILogService> log,
                                                         std::shared_ptr<Engine::KeyValueStore> store)
    : BaseHandleUserDataServices(std::move(log)), store_(std::move(store)) {
    if (!store_) throw Engine::ArgumentNullException("store");
}

std::shared_ptr<HandleLocalUserDataServices> HandleLocalUserDataServices::Create(
    std::shared_ptr<LogService::ILogService> log, std::shared_ptr<Engine::KeyValueStore> store) {
    return std::shared_ptr<HandleLocalUserDataServices>(
        new HandleLocalUserDataServices(std::move(log), std::move(store)));
}

Engine::Task<> HandleLocalUserDataServices::SaveJsons(
    std::vector<std::pair<std::string, std::string>> values) {
    try {
        for (auto& [key, text] : values) store_->SetString(key, std::move(text));
        store_->Save();
    } catch (...) {
        return Engine::FromException(std::current_exception());
    }
    return Engine::CompletedTask();
}

Engine::Task<std::vector<std::string>> HandleLocalUserDataServices::LoadJsons(std::vector<std::string> keys) {
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const auto& key : keys) texts.push_back(store_->GetString(key, ""));
    return Engine::FromResult(std::move(texts));
}

}  // namespace Grundwerk::Scripts::Utilities::UserData
