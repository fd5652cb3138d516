/*
 * Keeps user data records in a cache and turns them into JSON texts and back, leaving the actual
 * storage to SaveJsons and LoadJsons. Save and Load check their arguments and then hand over to
 * the coroutines SaveCore and LoadCore. Both directions meet in userDataCache: loading fills it,
 * and SaveAll writes whatever it holds at that moment. Texts that fail to parse are gathered
 * during a load and set aside by KeepUnreadable before the load completes.
 */
#include "framework/Utilities/UserData/BaseHandleUserDataServices.h"

#include <exception>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "framework/Utilities/Extension/DictionaryExtensions.h"

namespace Grundwerk::Scripts::Utilities::UserData {

namespace {

using Engine::Type;

Type RecordBase() {
    return Engine::TypeOf<ILocalData>();
}

// The run-time type of a record, or null when the registry has never seen it.
Type ConcreteTypeOf(const ILocalData& record) {
    // The lookup goes by the object's own type id, so a record held through its base still gives
    // its derived type.
    auto [address, id] = RecordBase()->DynamicObject(const_cast<ILocalData*>(&record));
    return Engine::TypeRegistry::Instance().Find(id);
}

// The JSON of a record's run-time type.
std::string WriteRecord(const ILocalData& record) {
    auto [address, id] = RecordBase()->DynamicObject(const_cast<ILocalData*>(&record));
    Type concrete = Engine::TypeRegistry::Instance().Find(id);
    // A type the registry does not know has no FullName, so the message falls back to the
    // demangled C++ name.
    if (!concrete || !concrete->ToJson)
        throw Engine::InvalidOperationException(
            "Record type " + (concrete ? concrete->FullName() : Engine::TypeRegistry::Demangle(id.name())) +
            " cannot be written as JSON: register it with Json::RegisterRecord.");
    // Passes the address that came with the run-time type, because a base subobject need not start
    // where the whole object does.
    return Engine::Json::SerializeObject(address, concrete);
}

// A cast from void does not adjust the pointer, so Upcast must first turn it into one to the
// ILocalData part.
std::shared_ptr<ILocalData> AsRecord(const std::shared_ptr<void>& object, Type type) {
    return std::static_pointer_cast<ILocalData>(type->Upcast(object, RecordBase()));
}

// An exception_ptr cannot be inspected directly; rethrowing it is the way to reach its message.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// A type with the short name Progress gives "LD-Progress". The key is the only link to stored
// data, so renaming a record type or changing the prefix leaves earlier texts unfound.
std::string BaseHandleUserDataServices::KeyOf(Type type) {
    if (!type) throw Engine::ArgumentNullException("type");
    return std::string(UserDataPrefix) + type->Name();
}

BaseHandleUserDataServices::BaseHandleUserDataServices(std::shared_ptr<LogService::ILogService> log)
    : logService(std::move(log)) {
    if (!logService) throw Engine::ArgumentNullException("logService");
}

void BaseHandleUserDataServices::ReplaceCachedData(const std::string& key,
                                                   std::shared_ptr<ILocalData> record) {
    if (!record) throw Engine::ArgumentNullException("record");
    userDataCache.Set(key, std::move(record));
}

// ---- Save ----

Engine::Task<> BaseHandleUserDataServices::Save(Type type, std::shared_ptr<ILocalData> data, bool force) {
    std::string key = KeyOf(type);
    if (!data) throw Engine::ArgumentNullException("data");
    // A registered record type knows its bases; an unregistered one fails when it is written.
    Type concrete = ConcreteTypeOf(*data);
    // A type that is not registered cannot be checked against its bases and passes here.
    if (concrete && concrete->IsRegistered() && !concrete->IsAssignableTo(type))
        throw Engine::ArgumentException("A " + concrete->FullName() + " is not a " + type->FullName() + ".",
                                        "data");
    // Save itself is not a coroutine, which is why its checks throw at the call. SaveCore takes
    // its arguments by value, so they stay alive across its await.
    return SaveCore(std::move(key), std::move(data), force);
}

Engine::Task<> BaseHandleUserDataServices::SaveCore(std::string key, std::shared_ptr<ILocalData> data,
                                                    bool force) {
    // Without force the work ends with the cache, and the cached record reaches storage with a
    // later SaveAll.
    if (!userDataCache.contains(key)) userDataCache.Add(key, data);
    if (!force) co_return;
    std::vector<std::pair<std::string, std::string>> values;
    // The text is made before the await, so changes to the record while storage is busy do not
    // affect what is written.
    values.emplace_back(key, WriteRecord(*data));
    co_await Store(std::move(values));
    logService->LogWithColor("Saved " + key, Engine::Color::Green());
}

Engine::Task<> BaseHandleUserDataServices::SaveAll() {
    std::vector<std::pair<std::string, std::string>> values;
    std::exception_ptr firstError;
    // Nothing is awaited inside this loop, so the cache is not left half enumerated while other
    // tasks run.
    for (const auto& [key, record] : userDataCache) {
        std::string text;
        try {
            // An empty cache entry is stored as JSON null, which a later load treats as no stored
            // record.
            text = record ? WriteRecord(*record) : "null";
        } catch (...) {
            logService->Error("Failed to save data " + key + ": " + ErrorText(std::current_exception()));
            if (!firstError) firstError = std::current_exception();
            continue;
        }
        logService->LogWithColor("Saved " + key, Engine::Color::Green());
        values.emplace_back(key, std::move(text));
    }
    // Stores the good texts before reporting the first bad record. If storing fails too, that
    // error is the one the caller gets.
    co_await Store(std::move(values));
    if (firstError) std::rethrow_exception(firstError);
    logService->LogWithColor("Saved all data", Engine::Color::Green());
}

Engine::Task<> BaseHandleUserDataServices::Store(std::vector<std::pair<std::string, std::string>> values) {
    try {
        Engine::Task<> saving = SaveJsons(std::move(values));
        co_await saving;
    } catch (...) {
        // Logged here for both save paths, then passed on so that the caller's task still fails.
        logService->Error("Failed to save data: " + ErrorText(std::current_exception()));
        throw;
    }
}

// ---- Load ----

Engine::Task<std::vector<std::shared_ptr<ILocalData>>> BaseHandleUserDataServices::Load(
    std::vector<Type> types) {
    // The whole list is checked before LoadCore starts, so one bad type late in the list prevents
    // the read for all of them.
    for (Type type : types) {
        if (!type) throw Engine::ArgumentNullException("types");
        if (!type->IsAssignableTo(RecordBase()))
            throw Engine::ArgumentException(type->FullName() + " is not a saved record type.", "types");
        if (type->IsAbstract() || !type->CanCreate())
            throw Engine::ArgumentException(type->FullName() + " cannot be created without arguments.",
                                            "types");
        if (!type->ToJson || !type->FromJson)
            throw Engine::InvalidOperationException(
                "Record type " + type->FullName() +
                " has no JSON form: register it with Json::RegisterRecord.");
    }
    return LoadCore(std::move(types));
}

Engine::Task<std::vector<std::shared_ptr<ILocalData>>> BaseHandleUserDataServices::LoadCore(
    std::vector<Type> types) {
    std::vector<std::shared_ptr<ILocalData>> records;
    if (types.empty()) co_return records;
    std::vector<std::string> keys;
    keys.reserve(types.size());
    for (Type type : types) keys.push_back(KeyOf(type));

    std::vector<std::string> texts = co_await LoadJsons(keys);
    // Texts are matched to types by position, so a wrong count would pair them wrongly or index
    // past the end.
    if (texts.size() != keys.size())
        throw Engine::InvalidOperationException("Storage gave " + std::to_string(texts.size()) +
                                                " texts for " + std::to_string(keys.size()) + " keys.");

    std::vector<Unreadable> unreadable;
    records.reserve(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        // The factory serves keys that are not cached yet; for a cached key the existing record is
        // returned and the text just read is not used. Asking for one type twice therefore gives
        // the same object twice.
        records.push_back(Extension::DictionaryExtensions::GetOrAdd(
            userDataCache, keys[i], [&] { return CreateRecord(types[i], keys[i], texts[i], unreadable); }));
    }
    // Awaited before the records are returned, so the backup is attempted before the caller can
    // save over the old text.
    if (!unreadable.empty()) co_await KeepUnreadable(std::move(unreadable));
    co_return records;
}

// Three outcomes: a text that parses gives the stored record; an empty or null text gives a new
// record; a text that fails to parse is added to unreadable and also gives a new record.
std::shared_ptr<ILocalData> BaseHandleUserDataServices::CreateRecord(Type type, const std::string& key,
                                                                     const std::string& text,
                                                                     std::vector<Unreadable>& unreadable) {
    // Tells a stored null apart from a failed parse, since read stays empty in both cases.
    bool readable = true;
    if (!text.empty()) {
        std::shared_ptr<void> read;
        try {
            read = Engine::Json::DeserializeObject(text, type);
        } catch (...) {
            logService->Error("Failed to load data " + key + ": " + ErrorText(std::current_exception()) +
                              "; it starts again with first-run values");
            unreadable.push_back({key, text});
            readable = false;
        }
        if (read) {
            logService->LogWithColor("Loaded " + key, Engine::Color::Green());
            return AsRecord(read, type);
        }
        if (readable) logService->Warning("Stored data " + key + " is null; it starts with first-run values");
    }
    auto record = AsRecord(type->Create(), type);
    // Only new records get Init; a stored record returns above without it, which keeps its values
    // from being reset.
    record->Init();
    if (readable) logService->LogWithColor("Loaded " + key, Engine::Color::Green());
    return record;
}

// Unreadable texts go under a key of their own so that the next save of the record cannot lose
// them; a text already kept there is not kept twice.
Engine::Task<> BaseHandleUserDataServices::KeepUnreadable(std::vector<Unreadable> unreadable) {
    std::vector<std::pair<std::string, std::string>> backups;
    for (auto& item : unreadable) {
        // Tries names until one is free or already holds this text: for "LD-Progress" first
        // "LD-Progress.corrupt", then "LD-Progress.corrupt-2", and so on.
        for (int n = 1;; ++n) {
            // Built by appending: g++ 12 at -O3 misreports "literal" + std::string (-Wrestrict).
            std::string name = item.key;
            name += ".corrupt";
            if (n > 1) {
                name += '-';
                name += std::to_string(n);
            }
            std::vector<std::string> candidate{std::move(name)};
            std::vector<std::string> found = co_await LoadJsons(candidate);
            // An empty text means the name is unused, so the backup takes it.
            if (found.size() != 1 || found.front().empty()) {
                backups.emplace_back(candidate.front(), std::move(item.text));
                break;
            }
            // The same text is already kept, so repeated loads of one broken record do not pile up
            // copies.
            if (found.front() == item.text) break;
        }
    }
    if (backups.empty()) co_return;
    // The names are copied out because backups is moved into the save, and they are logged only
    // once it has succeeded.
    std::vector<std::string> kept;
    for (auto& [backupKey, text] : backups) kept.push_back(backupKey);
    try {
        Engine::Task<> saving = SaveJsons(std::move(backups));
        co_await saving;
    } catch (...) {
        // A failed backup write is logged and not passed on, so the load can still return its
        // records.
        logService->Error("Failed to keep unreadable saved data: " + ErrorText(std::current_exception()));
        co_return;
    }
    for (const auto& backupKey : kept) logService->Warning("Kept the unreadable saved data as " + backupKey);
}

}  // namespace Grundwerk::Scripts::Utilities::UserData
