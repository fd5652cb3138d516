#pragma once
// Saves and loads saved records, one JSON document per record type under "LD-" + the type's
// short name. Every record loaded or given is cached, so SaveAll writes the whole set.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Task.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/UserData/ILocalData.h"

namespace Grundwerk::Scripts::Utilities::UserData {

using Interfaces::ILocalData;

class IHandleUserDataServices {
public:
    virtual ~IHandleUserDataServices() = default;

    // Caches `data` under the key of T unless that key has a record already. With `force` the
    // given object is written now; otherwise the next SaveAll writes the cached record.
    template <class T>
    Engine::Task<> Save(std::shared_ptr<T> data, bool force = false) {
        static_assert(std::is_base_of_v<ILocalData, T>, "Save: T must be a saved record (ILocalData)");
        return Save(Engine::TypeOf<T>(), std::static_pointer_cast<ILocalData>(std::move(data)), force);
    }
    // The cached record of T, else the stored one, else a new one with first-run values.
    template <class T>
    Engine::Task<std::shared_ptr<T>> Load();

    // The run-time forms: `type` names the record type (and so the key).
    virtual Engine::Task<> Save(Engine::Type type, std::shared_ptr<ILocalData> data, bool force = false) = 0;
    // One record per type, in the order of `types`.
    virtual Engine::Task<std::vector<std::shared_ptr<ILocalData>>> Load(std::vector<Engine::Type> types) = 0;
    // Writes every cached record in one batch.
    virtual Engine::Task<> SaveAll() = 0;
    // Puts `record` under `key` in the cache (replacing the cached one, or adding it), so that
    // later saves write that object: the user-data manager points the cache at the container's
    // records this way.
    virtual void ReplaceCachedData(const std::string& key, std::shared_ptr<ILocalData> record) = 0;
};

template <class T>
Engine::Task<std::shared_ptr<T>> IHandleUserDataServices::Load() {
    static_assert(std::is_base_of_v<ILocalData, T>, "Load: T must be a saved record (ILocalData)");
    std::vector<Engine::Type> types(1, Engine::TypeOf<T>());
    std::vector<std::shared_ptr<ILocalData>> records = co_await Load(std::move(types));
    std::shared_ptr<ILocalData> record = records.empty() ? nullptr : records.front();
    auto typed = std::dynamic_pointer_cast<T>(record);
    // Two record types with one short name share a key: the cached one may be the other type.
    if (record && !typed)
        throw Engine::InvalidCastException("The record cached for " + Engine::TypeOf<T>()->FullName() +
                                           " is of another type with the same name.");
    co_return typed;
}

}  // namespace Grundwerk::Scripts::Utilities::UserData
