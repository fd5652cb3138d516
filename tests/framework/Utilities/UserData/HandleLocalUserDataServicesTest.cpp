/*
 * Checks how user records are cached, written as JSON text and read back through a service over a
 * key-value store file. Three places can hold a record: the service's cache, the store's memory
 * and the file. The fixture gives access to each, with OnDisk reading the file through a new store
 * and Restart putting a service with an empty cache over it. Most tests load or save records, then
 * compare these places and the captured log lines. The last test replaces the file store with one
 * that records its reads.
 */
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/KeyValueStore.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/Extension/ReflectionUtils.h"
#include "framework/Utilities/LogService/LogService.h"
#include "tests/framework/Utilities/UserData/UserDataProbe.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Grundwerk::Scripts::Utilities::UserData {
namespace {

using Engine::LogType;
using Engine::Task;
using Engine::TypeOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace UserDataProbe;

// Success lines are compared whole, markup included, while errors and warnings are matched by a
// part of their text.
std::string Green(const std::string& text) {
    return "<color=#00FF00>" + text + "</color>";
}

// Tasks of the local store complete at once.
template <class T>
T Completed(const Task<T>& task) {
    // This check does not stop the test: the result is read anyway, and a faulted task throws from
    // Result.
    EXPECT_TRUE(task.IsCompleted());
    if constexpr (std::is_void_v<T>)
        task.Result();
    else
        return task.Result();
}

class UserDataTest : public Engine::Testing::RuntimeFixture {
protected:
    UserDataTest() {
        // The service member already exists when this runs, which is fine because types are needed
        // only at the first load. Loading an unregistered record type throws
        // InvalidOperationException.
        RegisterFrameworkTypes();
        RegisterProbeRecords();
    }

    // A new service over the store file, as after a restart.
    void Restart() {
        // The store comes first because the service is built over it. Values set but not saved in
        // the old store are left behind, and so is a save observer set on it.
        store = std::make_shared<Engine::KeyValueStore>(file);
        service = HandleLocalUserDataServices::Create(logService, store);
    }
    // A store opened just for this call sees only what was saved to the file, not what is still
    // waiting in the fixture's store.
    std::string OnDisk(const std::string& key) const { return Engine::KeyValueStore(file).GetString(key); }

    // Declaration order matters: the path comes from the folder, the store from the path and the
    // service from the store and the log. Destruction runs the other way, so the folder goes last.
    Engine::Testing::TempFolder folder;
    std::filesystem::path file = folder / "prefs.json";
    std::shared_ptr<LogService::LogService> logService = std::make_shared<LogService::LogService>();
    std::shared_ptr<Engine::KeyValueStore> store = std::make_shared<Engine::KeyValueStore>(file);
    std::shared_ptr<HandleLocalUserDataServices> service =
        HandleLocalUserDataServices::Create(logService, store);
};

TEST_F(UserDataTest, KeysAreThePrefixAndTheShortTypeName) {
    EXPECT_EQ(BaseHandleUserDataServices::UserDataPrefix, "LD-");
    EXPECT_EQ(BaseHandleUserDataServices::KeyOf<SoundSetting>(), "LD-SoundSetting");
    // The namespace is not part of the key, so two record types with the same short name collide.
    EXPECT_EQ(BaseHandleUserDataServices::KeyOf(TypeOf<Other::SoundSetting>()), "LD-SoundSetting");
    EXPECT_THROW(BaseHandleUserDataServices::KeyOf(nullptr), Engine::ArgumentNullException);
}

TEST_F(UserDataTest, TheFirstRunMakesInitialisedRecordsInMemoryOnly) {
    auto sound = Completed(service->Load<SoundSetting>());
    ASSERT_NE(sound, nullptr);
    // 0.75 and true come from initialising a fresh record, not from its constructor: an object
    // straight from make_shared is written as 0.0 and false.
    EXPECT_EQ(sound->volume, 0.75f);
    EXPECT_TRUE(sound->music);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{Green("Loaded LD-SoundSetting")});
    EXPECT_FALSE(store->HasKey("LD-SoundSetting"));
    EXPECT_FALSE(std::filesystem::exists(file));

    // Loading again gives the cached object, whatever storage holds by now.
    store->SetString("LD-SoundSetting", R"({"volume":0.25})");
    EXPECT_EQ(Completed(service->Load<SoundSetting>()), sound);
    EXPECT_EQ(sound->volume, 0.75f);
}

TEST_F(UserDataTest, StoredRecordsComeBackWithTheirValuesAndConcreteTypes) {
    auto garage = std::make_shared<Garage>();
    garage->name = "north";
    auto wheel = std::make_shared<Wheel>();
    wheel->size = 16;
    garage->part = wheel;
    auto level = std::make_shared<LevelData>();
    level->level = 7;
    level->stars = {3, 2};
    Completed(service->Save(garage));
    Completed(service->Save(level));
    Completed(service->SaveAll());
    // The part carries $type because the member can hold different concrete types. The record
    // itself carries none, since its type is given by the caller of Load.
    EXPECT_EQ(OnDisk("LD-Garage"), R"({"name":"north","part":{"$type":"RecordProbe.Wheel","size":16}})");

    Restart();
    // The request order differs from the order of saving, and results follow the request.
    // SoundSetting was never saved, so a fresh record fills its place instead of a gap.
    auto records = Completed(service->Load({TypeOf<LevelData>(), TypeOf<SoundSetting>(), TypeOf<Garage>()}));
    ASSERT_EQ(records.size(), 3u);
    auto* loadedLevel = dynamic_cast<LevelData*>(records[0].get());
    auto* loadedGarage = dynamic_cast<Garage*>(records[2].get());
    ASSERT_NE(loadedLevel, nullptr);
    ASSERT_NE(dynamic_cast<SoundSetting*>(records[1].get()), nullptr);
    ASSERT_NE(loadedGarage, nullptr);
    EXPECT_EQ(loadedLevel->level, 7);
    EXPECT_EQ(loadedLevel->stars, (std::vector<int>{3, 2}));
    auto* loadedWheel = dynamic_cast<Wheel*>(loadedGarage->part.get());
    ASSERT_NE(loadedWheel, nullptr);
    EXPECT_EQ(loadedWheel->size, 16);
    EXPECT_EQ(Completed(service->Load({})).size(), 0u);
}

TEST_F(UserDataTest, AnUnforcedSaveOnlyCachesAndKeepsTheFirstObject) {
    auto first = std::make_shared<SoundSetting>();
    first->volume = 0.25f;
    auto second = std::make_shared<SoundSetting>();
    second->volume = 0.5f;
    Completed(service->Save(first));
    // The key is already cached, so this object is ignored: 0.25 stays and 0.5 is never stored. To
    // swap the cached object, use ReplaceCachedData.
    Completed(service->Save(second));
    EXPECT_FALSE(store->HasKey("LD-SoundSetting"));
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(service->UserDataCache().at("LD-SoundSetting"), first);
    EXPECT_EQ(Completed(service->Load<SoundSetting>()), first);
}

TEST_F(UserDataTest, AForcedSaveWritesTheGivenObjectNowAndSaveAllTheCachedOneLater) {
    auto cached = std::make_shared<SoundSetting>();
    cached->volume = 0.25f;
    Completed(service->Save(cached));
    auto given = std::make_shared<SoundSetting>();
    given->volume = 0.5f;
    int writes = 0;
    // The TempOpened steps are counted as file writes. The lambda refers to a local variable, so
    // no save may run on this store after the test body ends.
    store->SetSaveObserver([&](Engine::KeyValueStore::SaveStep step) {
        if (step == Engine::KeyValueStore::SaveStep::TempOpened) ++writes;
    });
    auto saving = service->Save(given, true);
    EXPECT_EQ(writes, 1);
    // Stored on disk by the time the call returns.
    EXPECT_EQ(OnDisk("LD-SoundSetting"), R"({"volume":0.5,"music":false})");
    Completed(saving);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{Green("Saved LD-SoundSetting")});
    // A forced save leaves the cache alone. The next SaveAll therefore puts the cached 0.25 back
    // over the 0.5 just written, so a lasting change has to be made on the cached object.
    EXPECT_EQ(service->UserDataCache().at("LD-SoundSetting"), cached);

    Completed(service->SaveAll());
    EXPECT_EQ(OnDisk("LD-SoundSetting"), R"({"volume":0.25,"music":false})");
}

TEST_F(UserDataTest, SaveAllLogsEveryKeyInCacheOrderBeforeStoringAllInOneWrite) {
    // The records enter the cache as LevelData, SoundSetting, Garage, which is not alphabetical,
    // so a cache sorted by key would fail the order check below.
    Completed(service->Load<LevelData>());
    Completed(service->Save(std::make_shared<SoundSetting>()));
    Completed(service->Load<Garage>());
    log.Clear();
    std::vector<std::string> linesWhenWriting;
    int writes = 0;
    store->SetSaveObserver([&](Engine::KeyValueStore::SaveStep step) {
        if (step != Engine::KeyValueStore::SaveStep::TempOpened) return;
        ++writes;
        // Copied at the moment the file is about to be written: the three record lines are there,
        // "Saved all data" is not. A record's line in SaveAll thus comes before its text is on
        // disk.
        linesWhenWriting = log.Messages();
    });
    Completed(service->SaveAll());
    EXPECT_THAT(log.Messages(), ElementsAre(Green("Saved LD-LevelData"), Green("Saved LD-SoundSetting"),
                                            Green("Saved LD-Garage"), Green("Saved all data")));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(linesWhenWriting.size(), 3u);
    EXPECT_EQ(OnDisk("LD-LevelData"), R"({"level":1,"stars":[]})");
    EXPECT_EQ(OnDisk("LD-SoundSetting"), R"({"volume":0.0,"music":false})");
    EXPECT_EQ(OnDisk("LD-Garage"), R"({"name":"first","part":null})");
}

struct UnreadableCase {
    const char* name;
    // For the number kinds this text is parsed to seed the store and later compared with the kept
    // copy, so it must survive the trip to a number and back unchanged, as 0.5 does.
    std::string text;
    // The kind of value stored under the record's key; its text is what is kept aside.
    Engine::KeyValueStore::Kind kind = Engine::KeyValueStore::Kind::String;
};

TEST_F(UserDataTest, AnUnreadableRecordIsKeptAsideAndStartsAfreshWhileTheOthersLoad) {
    // The last row appends the NUL as a character so that the string goes on behind it. Its first
    // half alone is a valid Garage, so a reader that stopped at the NUL would wrongly accept it.
    const UnreadableCase cases[] = {
        {"not JSON", R"({"name":)"},
        {"another shape", "[1,2]"},
        {"a member of the wrong type", R"({"name":5})"},
        {"an unknown concrete type", R"({"part":{"$type":"Nowhere.Part"}})"},
        {"a concrete type that does not fit", R"({"part":{"$type":"UserDataProbe.SoundSetting"}})"},
        {"an integer", "12345", Engine::KeyValueStore::Kind::Int},
        {"a float", "0.5", Engine::KeyValueStore::Kind::Float},
        {"a second document after a NUL", std::string(R"({"name":"x"})") + '\0' + R"({"name":"y"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the text kept by the case before would still hold the .corrupt key, and
        // this case's text would go to .corrupt-2.
        std::filesystem::remove(file);
        {
            Engine::KeyValueStore seed(file);
            seed.SetString("LD-SoundSetting", R"({"volume":0.25})");
            if (c.kind == Engine::KeyValueStore::Kind::Int)
                seed.SetInt("LD-Garage", std::stoi(c.text));
            else if (c.kind == Engine::KeyValueStore::Kind::Float)
                seed.SetFloat("LD-Garage", std::stof(c.text));
            else
                seed.SetString("LD-Garage", c.text);
            seed.SetString("LD-LevelData", R"({"level":9})");
            seed.Save();
        }
        Restart();
        log.Clear();
        // The broken record is asked for between two good ones, which shows that its failure stops
        // neither the one before nor the one after.
        auto records =
            Completed(service->Load({TypeOf<SoundSetting>(), TypeOf<Garage>(), TypeOf<LevelData>()}));
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(dynamic_cast<SoundSetting&>(*records[0]).volume, 0.25f);
        // The initial name also appears where the stored text begins with a readable "x": nothing
        // half read gets into the record.
        EXPECT_EQ(dynamic_cast<Garage&>(*records[1]).name, "first");
        EXPECT_EQ(dynamic_cast<LevelData&>(*records[2]).level, 9);

        auto errors = log.Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("Failed to load data LD-Garage: "));
        EXPECT_TRUE(log.Contains(LogType::Log, Green("Loaded LD-SoundSetting")));
        EXPECT_TRUE(log.Contains(LogType::Log, Green("Loaded LD-LevelData")));
        EXPECT_FALSE(log.Contains(LogType::Log, "Loaded LD-Garage"));
        EXPECT_TRUE(log.Contains(LogType::Warning, "LD-Garage.corrupt"));
        // Kept on disk before any save can replace the record.
        EXPECT_EQ(OnDisk("LD-Garage.corrupt"), c.text);

        Completed(service->SaveAll());
        // SaveAll writes the fresh record over the unreadable text, so from here on the .corrupt
        // key holds the only copy.
        EXPECT_EQ(OnDisk("LD-Garage"), R"({"name":"first","part":null})");
        EXPECT_EQ(OnDisk("LD-Garage.corrupt"), c.text);
    }
}

// A valid document, but nested far deeper than any record: refused when read, never copied.
TEST_F(UserDataTest, ARecordNestedTooDeepIsKeptAsideLikeAnyUnreadableOne) {
    // The brackets balance, and pages takes a free JSON value, so neither syntax nor shape refuses
    // this text: only its depth does.
    const std::string deep = R"({"pages":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    store->SetString("LD-Notebook", deep);
    store->Save();
    Restart();
    auto notebook = Completed(service->Load<Notebook>());
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->pages, Engine::Json::Value::array()) << "a fresh record";
    EXPECT_THAT(log.Messages(LogType::Error), ElementsAre(HasSubstr("nests deeper than")));
    EXPECT_EQ(OnDisk("LD-Notebook.corrupt"), deep);
}

TEST_F(UserDataTest, KeptTextsAreNeverOverwrittenNorKeptTwice) {
    auto loadWithStored = [&](const std::string& text) {
        store->SetString("LD-Garage", text);
        store->Save();
        // A restart is needed for each text, because a cached Garage would be returned without
        // looking at what is stored.
        Restart();
        Completed(service->Load<Garage>());
    };
    loadWithStored("first bad");
    loadWithStored("second bad");
    // The first text takes .corrupt and the second, being different, .corrupt-2. These two repeats
    // find their text already kept, so no .corrupt-3 appears.
    loadWithStored("first bad");
    loadWithStored("second bad");
    EXPECT_EQ(OnDisk("LD-Garage.corrupt"), "first bad");
    EXPECT_EQ(OnDisk("LD-Garage.corrupt-2"), "second bad");
    EXPECT_FALSE(Engine::KeyValueStore(file).HasKey("LD-Garage.corrupt-3"));
}

TEST_F(UserDataTest, AStoredNullIsAFreshRecordAndIsWrittenBackAsOne) {
    // No save is needed here, as the service reads through this same store object.
    store->SetString("LD-SoundSetting", "null");
    auto sound = Completed(service->Load<SoundSetting>());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->volume, 0.75f);
    // The text null is valid JSON without a record in it, so it brings a warning and still counts
    // as loaded, unlike unreadable text, which is an error.
    EXPECT_TRUE(log.Contains(LogType::Warning, "LD-SoundSetting is null"));
    EXPECT_TRUE(log.Contains(LogType::Log, Green("Loaded LD-SoundSetting")));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    Completed(service->SaveAll());
    EXPECT_EQ(OnDisk("LD-SoundSetting"), R"({"volume":0.75,"music":true})");
}

TEST_F(UserDataTest, TheCacheCanBePointedAtTheContainersRecord) {
    store->SetString("LD-SoundSetting", R"({"volume":0.25,"music":true})");
    auto loaded = Completed(service->Load<SoundSetting>());
    auto live = std::make_shared<SoundSetting>();
    // The stored values have to be copied before the cache points at the new object, or the next
    // SaveAll would write that object's own values over them.
    Extension::ReflectionUtils::CopyTo(*loaded, *live);
    service->ReplaceCachedData(BaseHandleUserDataServices::KeyOf<SoundSetting>(), live);
    EXPECT_EQ(live->volume, 0.25f);
    // Only the live object changes and the one loaded first still holds 0.25, so 0.5 on disk
    // proves that SaveAll follows the replaced pointer.
    live->volume = 0.5f;
    Completed(service->SaveAll());
    EXPECT_EQ(OnDisk("LD-SoundSetting"), R"({"volume":0.5,"music":true})");
    EXPECT_EQ(Completed(service->Load<SoundSetting>()), live);
    EXPECT_THROW(service->ReplaceCachedData("LD-SoundSetting", nullptr), Engine::ArgumentNullException);
}

TEST_F(UserDataTest, ARecordThatCannotBeWrittenIsReportedAndTheOthersAreStored) {
    auto garage = Completed(service->Load<Garage>());
    auto sound = Completed(service->Load<SoundSetting>());
    garage->name = "\xff";  // not UTF-8: no JSON text
    log.Clear();
    auto saving = service->SaveAll();
    // The failure arrives through the task and not as a throw from the call. It is reported only
    // after the other records have been stored.
    ASSERT_TRUE(saving.IsFaulted());
    EXPECT_THROW(saving.Result(), Engine::FormatException);
    EXPECT_THAT(log.Messages(LogType::Error), ElementsAre(HasSubstr("Failed to save data LD-Garage: ")));
    // One line only: "Saved all data" is left out as soon as a single record fails.
    EXPECT_THAT(log.Messages(LogType::Log), ElementsAre(Green("Saved LD-SoundSetting")));
    EXPECT_EQ(OnDisk("LD-SoundSetting"), R"({"volume":0.75,"music":true})");
    EXPECT_FALSE(Engine::KeyValueStore(file).HasKey("LD-Garage"));
}

TEST_F(UserDataTest, AStoreThatCannotWriteFailsTheSaveWithoutClaimingSuccess) {
    Completed(service->Load<SoundSetting>());
    std::filesystem::create_directory(file.string() + ".lock");  // the store's save cannot be locked
    log.Clear();
    auto saving = service->SaveAll();
    ASSERT_TRUE(saving.IsFaulted());
    EXPECT_THROW(saving.Result(), Engine::IOException);
    auto forced = service->Save(std::make_shared<SoundSetting>(), true);
    EXPECT_THROW(forced.Result(), Engine::IOException);
    // One error for SaveAll and one for the forced save.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_FALSE(log.Contains(LogType::Log, "Saved all data"));
    // This line comes from SaveAll, which logs each record before the write. The forced save logs
    // its line only after the write succeeded, so it adds none here.
    EXPECT_EQ(log.Messages(LogType::Log), std::vector<std::string>{Green("Saved LD-SoundSetting")});
}

TEST_F(UserDataTest, MisuseFailsAtOnceAndTouchesNothing) {
    EXPECT_THROW(service->Load({nullptr}), Engine::ArgumentNullException);
    EXPECT_THROW(service->Load({TypeOf<Wheel>()}), Engine::ArgumentException);  // not a record
    EXPECT_THROW(service->Load({TypeOf<Interfaces::ILocalData>()}), Engine::ArgumentException);  // abstract
    // The first type is fine, yet it is not loaded either: the whole list is checked before
    // anything enters the cache, as the empty cache below confirms.
    EXPECT_THROW(service->Load({TypeOf<SoundSetting>(), TypeOf<Unregistered>()}),
                 Engine::InvalidOperationException);
    EXPECT_THROW(service->Save<SoundSetting>(nullptr), Engine::ArgumentNullException);
    EXPECT_THROW(service->Save(TypeOf<LevelData>(), std::make_shared<SoundSetting>()),
                 Engine::ArgumentException);
    EXPECT_TRUE(service->UserDataCache().empty());

    // Two record types with one short name share a key: the second cannot take the first's record.
    Completed(service->Load<SoundSetting>());
    auto other = service->Load<Other::SoundSetting>();
    // Unlike the misuse above, this clash is not thrown by the call: the task carries it.
    ASSERT_TRUE(other.IsFaulted());
    EXPECT_THROW(other.Result(), Engine::InvalidCastException);
}

// Storage that records its calls, for what the local store cannot show.
class RecordingUserDataServices final : public BaseHandleUserDataServices {
public:
    using BaseHandleUserDataServices::BaseHandleUserDataServices;
    std::map<std::string, std::string> stored;
    // One entry for each call of LoadJsons, with its keys in the order they were asked for.
    std::vector<std::vector<std::string>> reads;

protected:
    Task<> SaveJsons(std::vector<std::pair<std::string, std::string>> values) override {
        for (auto& [key, text] : values) stored[key] = text;
        return Engine::CompletedTask();
    }
    // The answer must hold one text per key in the order of the keys, so a key with nothing stored
    // still gets an entry.
    Task<std::vector<std::string>> LoadJsons(std::vector<std::string> keys) override {
        reads.push_back(keys);
        std::vector<std::string> texts;
        for (auto& key : keys) texts.push_back(stored.contains(key) ? stored[key] : "");
        return Engine::FromResult(std::move(texts));
    }
};

TEST_F(UserDataTest, EveryLoadReadsEveryKeyAndAnEmptyLoadReadsNothing) {
    RecordingUserDataServices recording(logService);
    Completed(recording.Load({}));
    EXPECT_TRUE(recording.reads.empty());
    Completed(recording.Load<SoundSetting>());
    // SoundSetting is cached by now, yet its key is read again. The cache decides which object is
    // returned, not whether storage is asked.
    Completed(recording.Load({TypeOf<LevelData>(), TypeOf<SoundSetting>()}));
    EXPECT_THAT(recording.reads, ElementsAre(std::vector<std::string>{"LD-SoundSetting"},
                                             std::vector<std::string>{"LD-LevelData", "LD-SoundSetting"}));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::UserData
