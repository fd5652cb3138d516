#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"

#include <charconv>
#include <cmath>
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

// Never empty: NaN and the infinities are written by name.
std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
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

// A number under a record's key is no record: its text goes on to be refused like any unreadable
// record (reported and kept aside), never read as absent, which would let the next save replace it.
Engine::Task<std::vector<std::string>> HandleLocalUserDataServices::LoadJsons(std::vector<std::string> keys) {
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const auto& key : keys) {
        switch (store_->KindOf(key)) {
            case Engine::KeyValueStore::Kind::Int:
                texts.push_back(std::to_string(store_->GetInt(key)));
                break;
            case Engine::KeyValueStore::Kind::Float:
                texts.push_back(FloatText(store_->GetFloat(key)));
                break;
            default:
                texts.push_back(store_->GetString(key, ""));
                break;
        }
    }
    return Engine::FromResult(std::move(texts));
}

}  // namespace Grundwerk::Scripts::Utilities::UserData
