#pragma once
// The logic of the saved user data service over two storage operations a subclass provides:
// write (key, text) pairs and read texts by key.
//
// Records are written as JSON of their run-time type (registered with Json::RegisterRecord):
// members whose declared type differs from their value's type carry "$type", reference loops
// are left out.
//
// Unreadable stored data never stops a load: a text that does not parse is logged with its key,
// kept aside under "<key>.corrupt" (then "-2", "-3" ...) and the record starts with first-run
// values; a stored JSON null counts as no stored record.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "framework/Utilities/UserData/IHandleUserDataServices.h"

namespace Grundwerk::Scripts::Utilities::UserData {

class BaseHandleUserDataServices : public IHandleUserDataServices {
public:
    static constexpr std::string_view UserDataPrefix = "LD-";
    // "LD-" + the type's short name; records of types with one short name share it.
    static std::string KeyOf(Engine::Type type);
    template <class T>
    static std::string KeyOf() {
        return KeyOf(Engine::TypeOf<T>());
    }

    // Cached records by key, enumerated in the order keys were first added.
    using Cache = Extension::Dictionary<std::string, std::shared_ptr<ILocalData>>;

    explicit BaseHandleUserDataServices(std::shared_ptr<LogService::ILogService> log);

    using IHandleUserDataServices::Load;
    using IHandleUserDataServices::Save;
    // A null type or record is an ArgumentNullException; a record that is not of `type`, an
    // ArgumentException (both thrown at once, not through the task).
    Engine::Task<> Save(Engine::Type type, std::shared_ptr<ILocalData> data, bool force = false) override;
    // Every type must be a concrete record type registered with Json::RegisterRecord; otherwise
    // the call throws at once and reads nothing.
    Engine::Task<std::vector<std::shared_ptr<ILocalData>>> Load(std::vector<Engine::Type> types) override;
    // A record that cannot be written is logged with its key and skipped, the others are
    // stored, and the task then fails with that error.
    Engine::Task<> SaveAll() override;

    // The cache, for the user-data manager that re-points entries at the container's records.
    const Cache& UserDataCache() const { return userDataCache; }
    // A null record is an ArgumentNullException.
    void ReplaceCachedData(const std::string& key, std::shared_ptr<ILocalData> record) override;

protected:
    // Writes every pair, in order.
    virtual Engine::Task<> SaveJsons(std::vector<std::pair<std::string, std::string>> values) = 0;
    // One text per key, in order; the empty text for a key storage does not hold.
    virtual Engine::Task<std::vector<std::string>> LoadJsons(std::vector<std::string> keys) = 0;

    std::shared_ptr<LogService::ILogService> logService;
    Cache userDataCache;

private:
    struct Unreadable {
        std::string key;
        std::string text;
    };

    Engine::Task<> SaveCore(std::string key, std::shared_ptr<ILocalData> data, bool force);
    Engine::Task<std::vector<std::shared_ptr<ILocalData>>> LoadCore(std::vector<Engine::Type> types);
    std::shared_ptr<ILocalData> CreateRecord(Engine::Type type, const std::string& key,
                                             const std::string& text, std::vector<Unreadable>& unreadable);
    Engine::Task<> KeepUnreadable(std::vector<Unreadable> unreadable);
    Engine::Task<> Store(std::vector<std::pair<std::string, std::string>> values);
};

}  // namespace Grundwerk::Scripts::Utilities::UserData
