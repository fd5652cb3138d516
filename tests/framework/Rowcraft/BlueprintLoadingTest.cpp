// The table loading pipeline as the app runs it: the installer's services in a container,
// tables read on worker threads from the resource folder or from a package that a loopback
// server publishes, and every network and package fault ending with the best copy at hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Json.h"
#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Paths.h"
#include "framework/Models/VMXConfig.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintServicesInstaller.h"
#include "framework/Rowcraft/BlueprintControlFlow/PreProcessBlueprintMobile.h"
#include "framework/Rowcraft/Signals/BlueprintSignals.h"
#include "framework/Utilities/Extension/MD5Utils.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "tests/framework/Rowcraft/BlueprintProbes.h"
#include "tests/framework/Rowcraft/PackageBuilder.h"
#include "tests/framework/Utilities/Http/LoopbackServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Rowcraft::BlueprintControlFlow {
namespace {

using namespace PipelineProbe;
using Engine::LogType;
using Engine::Testing::BuildPackage;
using Engine::Testing::LoopbackServer;
using Engine::Testing::PackageEntries;
using Engine::Testing::PumpUntil;
using Engine::Testing::TempFolder;
using Fault = LoopbackServer::Fault;
using Grundwerk::Scripts::Utilities::LogService::ILogService;
using Grundwerk::Scripts::Utilities::LogService::LogService;
using Grundwerk::Scripts::Utilities::UserData::HandleLocalUserDataServices;
using Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices;

// The path that RemoteConfig's address pattern yields once its {0} is filled with version "1.0".
// The two have to change together, or the loader asks for something the server does not serve.
const std::string kInfoPath = "/api/v1/projects/duskhollow-development/blueprints/1.0/info";
const std::string kPackagePath = "/packages/Blueprints_v1.0.zip";

// Prices show which copy was read: an apple costs 1 in the resource folder, 10 in this package and
// 20 in PackageV2.
PackageEntries PackageV1() {
    return {{"PipelineFruit.csv", "Id,Price\napple,10\npear,11\n"},
            {"PipelineLevel.csv", "ID,Name\n1,Package Meadow\n"},
            // Entry names are matched exactly: this one is not PipelineSettings.csv.
            {"PIPELINESETTINGS.CSV", "Key,Value\nMaxLives,50\n"},
            // The tutorial always comes from the resource folder.
            {"PipelineTutorial.csv", "Step,Text\n1,FromPackage\n"},
            // Found under "PipelineShop.csv", never under "Sub/PipelineShop.csv".
            {"Sub/PipelineShop.csv", "Item,Cost\nhat,30\n"},
            {"notes.txt", "not a table"},
            {"../../escape.csv", "Item,Cost\nx,1\n"}};
}

std::string InfoBody(const std::string& hash, const std::string& url) {
    // Braced pairs that begin with a string become JSON objects, which gives
    // {"data":{"blueprint":{"Version":...,"Hash":...,"Url":...}}}.
    return nlohmann::json{{"data", {{"blueprint", {{"Version", "1.0"}, {"Hash", hash}, {"Url", url}}}}}}
        .dump();
}

// An info reply naming a package at `url`.
std::string InfoBodyFor(const std::string& url) {
    // A well-formed hash, so that the address is the only unusual part of the reply.
    return InfoBody("0123456789ABCDEF0123456789ABCDEF", url);
}

PackageEntries PackageV2() {
    PackageEntries entries = PackageV1();
    // Relies on PipelineFruit.csv being the first entry of PackageV1. Reordering that list would
    // put fruit rows into another table.
    entries[0].second = "Id,Price\napple,20\n";
    return entries;
}

// The loader's services as the root installer binds them, over a store on disk.
class BlueprintLoadingTest : public Engine::Testing::RuntimeFixture {
protected:
    // Both paths point into the test's own folder before any service is created. The server table
    // gets a readable resource too, so that its staying empty in the tests cannot be put down to a
    // missing file.
    BlueprintLoadingTest() {
        RegisterProbes();
        // The readings are shared by all tests in the process, so what an earlier test recorded
        // must be dropped here.
        Readings::Get().Reset();
        Engine::Paths::SetPersistentDataPath(folder / "data");
        Engine::Paths::SetResourcesPath(folder / "res");
        WriteResource("PipelineFruit", "Id,Price\napple,1\npear,2\n");
        WriteResource("PipelineLevel", "ID,Name\n1,Meadow\n2,Forest\n");
        WriteResource("PipelineSettings", "Key,Value\nMaxLives,5\nGreeting,hello\n");
        WriteResource("PipelineTutorial", "Step,Text\n1,Tap\n");
        WriteResource("Sub/PipelineShop", "Item,Cost\nhat,3\n");
        WriteResource("PipelineServer", "Item,Cost\nx,1\n");
    }
    // The services are released while the paths still point at this test's folder, and only then
    // are the paths reset.
    ~BlueprintLoadingTest() override {
        Stop();
        Engine::Paths::Reset();
    }

    void WriteResource(const std::string& dataPath, const std::string& text) {
        // The data path may contain a folder: "Sub/PipelineShop" becomes
        // res/BlueprintData/Sub/PipelineShop.csv, which is why the parent folders are created
        // first.
        auto file = folder / "res" / "BlueprintData" / (dataPath + ".csv");
        std::filesystem::create_directories(file.parent_path());
        TempFolder::Write(file, text);
    }
    void RemoveResource(const std::string& dataPath) {
        std::filesystem::remove(folder / "res" / "BlueprintData" / (dataPath + ".csv"));
    }

    // --- the table service ---------------------------------------------------------------
    struct Published {
        std::string bytes;
        std::string hash;
    };
    Published Publish(const PackageEntries& entries, Fault packageFault = Fault::None) {
        Published p;
        // The archive is built beside the data folder, not in it, so DataFiles does not report it.
        p.bytes = BuildPackage(folder / "build.zip", entries);
        return PublishBytes(p.bytes, packageFault);
    }
    // Serves the bytes together with an info reply that names them. Without a given hash the MD5
    // of the bytes is published, so even a broken package matches its hash; a given hash goes out
    // as it is, which is how a mismatch is made.
    Published PublishBytes(const std::string& bytes, Fault packageFault = Fault::None,
                           const std::string& hash = {}) {
        Published p{bytes, hash};
        if (p.hash.empty()) {
            // The hash helper works on files, so the bytes go to disk first.
            TempFolder::Write(folder / "build.zip", bytes);
            p.hash =
                Grundwerk::Scripts::Utilities::Extension::MD5Utils::GetMD5HashFromFile(folder / "build.zip");
        }
        server.Serve(kPackagePath, {bytes, packageFault});
        PublishInfo(InfoBody(p.hash, server.Url(kPackagePath)));
        return p;
    }
    // Replaces the reply that PublishBytes set up. A test that wants a special info reply must
    // therefore call this after publishing the package.
    void PublishInfo(const std::string& body, Fault fault = Fault::None) {
        server.Serve(kInfoPath, {body, fault});
    }

    // --- a start of the app --------------------------------------------------------------
    static constexpr const char* kQuick = R"("requestTimeoutSeconds":0.5,"downloadTimeoutSeconds":1.5)";
    // Small limits, which the packages of these tests keep to unless they mean not to.
    std::string RemoteConfig(const std::string& timing = kQuick) const {
        // Returns bare JSON members without the enclosing braces, which Start adds, and `timing`
        // must have the same form. The {0} stays in the address for the loader to fill with the
        // version. The limits are 4096 bytes for the info reply, 65536 for the package, 8192 for
        // one table and 32768 for everything unpacked.
        return R"("currentBlueprintVersion":"1.0","isResourceMode":false,"fetchBlueprintUri":")" +
               server.Url("/api/v1/projects/duskhollow-development/blueprints/{0}/info") + R"(",)" + timing +
               R"(,"maxInfoReplyBytes":4096,"maxPackageBytes":65536,"maxTableBytes":8192,)"
               R"("maxUnpackedPackageBytes":32768)";
    }

    // `config`: the BlueprintConfig members of the kit configuration; none for no BlueprintConfig.
    void Start(const std::string& config) {
        // Ends the previous run and clears its records but leaves the folder on disk alone.
        // Calling Start twice thus acts like restarting the app on the same device.
        Stop();
        std::string vmx = R"({"gameConfigs":[)";
        // An empty `config` leaves the list as [], so the kit configuration holds no
        // BlueprintConfig at all.
        if (!config.empty())
            vmx += R"({"$type":"Rowcraft.BlueprintControlFlow.BlueprintConfig",)" + config + "}";
        vmx += "]}";
        auto kit = std::make_shared<Models::VMXConfig>(Engine::Json::Deserialize<Models::VMXConfig>(vmx));
        // A new store over the same file, so this start sees what the last one saved to disk and
        // nothing that was merely in memory.
        store = std::make_shared<Engine::KeyValueStore>(folder / "data" / "prefs.json");
        userData = HandleLocalUserDataServices::Create(std::make_shared<LogService>(), store);
        container = Engine::DiContainer::Create();
        container->Install<Engine::SignalBusInstaller>();
        container->Bind<Models::VMXConfig>().FromInstance(kit).AsSingle();
        container->Bind<ILogService>().To<LogService>().AsSingle();
        container->Bind<IHandleUserDataServices>().FromInstance(userData).AsSingle();
        // The loader's installer comes last, on top of the signal bus, kit configuration, log and
        // user data bound above.
        container->Install<BlueprintServicesInstaller>();
        container->Start();
        manager = container->Resolve<BlueprintReaderManager>();
        auto bus = container->Resolve<Engine::SignalBus>();
        // Start runs on the test's thread, so this id is what the progress handler compares
        // against.
        const auto main = std::this_thread::get_id();
        // The handlers capture `this` and write to the fixture's records. Their subscriptions are
        // kept so that Stop can end them before it clears those records.
        subscriptions.push_back(bus->Subscribe<Signals::LoadBlueprintDataProgressSignal>(
            [this](const Signals::LoadBlueprintDataProgressSignal& s) {
                downloads.push_back(s.Percent());
                events.push_back("package");
            }));
        subscriptions.push_back(bus->Subscribe<Signals::ReadBlueprintProgressSignal>(
            [this, main](const Signals::ReadBlueprintProgressSignal& s) {
                // Accumulates: one progress signal from another thread is enough to leave this
                // true.
                offMain |= std::this_thread::get_id() != main;
                reads.emplace_back(s.CurrentProgress, s.MaxBlueprint);
                events.push_back("read");
            }));
        subscriptions.push_back(bus->Subscribe<Signals::LoadBlueprintDataSucceedSignal>([this] {
            ++succeeded;
            events.push_back("succeed");
        }));
    }
    void StartResourceMode() { Start(R"("isResourceMode":true)"); }
    void StartRemote() { Start(RemoteConfig()); }

    // Runs a whole load to its end.
    void Load() {
        // The load is waited for by pumping, since its signals are expected on this same thread. A
        // failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
        auto task = manager->LoadBlueprint();
        ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); })) << "the load did not end";
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    // Also runs when nothing was started, hence the check on the container. Subscriptions go first
    // so that disposing the container cannot add to the records, and the counters return to zero
    // for the next start.
    void Stop() {
        for (auto& s : subscriptions) s.Dispose();
        subscriptions.clear();
        if (container) container->Dispose();
        container.reset();
        manager.reset();
        userData.reset();
        store.reset();
        downloads.clear();
        reads.clear();
        events.clear();
        succeeded = 0;
        offMain = false;
    }

    // --- what a load left ----------------------------------------------------------------
    template <class T>
    std::shared_ptr<T> Table() {
        // Tables are bound as cached, so this is the same object the loader filled.
        return container->Resolve<T>();
    }
    // The usual test of where the tables came from: 1 for resources, 10 for the first package, 20
    // for the second.
    int ApplePrice() { return Table<FruitBlueprint>()->GetDataById("apple")->Price; }
    std::filesystem::path PackageFile() const { return folder / "data" / "Blueprints_v1.0.zip"; }
    // The saved package info, read from the store file.
    nlohmann::json SavedInfo() const {
        // Opens a second store on the file, so the result is what has reached the disk and not
        // what the user data service still holds in memory.
        Engine::KeyValueStore onDisk(folder / "data" / "prefs.json");
        const std::string text = onDisk.GetString("LD-BlueprintInfoData");
        // An empty object instead of a parse error when nothing was saved, so that value("Hash",
        // "") simply gives an empty string.
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }
    // Files left in the data folder besides the store's.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code a missing data folder gives an empty list instead of an exception.
        for (auto& entry : std::filesystem::recursive_directory_iterator(folder / "data", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("prefs", 0) != 0) names.push_back(name);
        }
        // Directory order is unspecified, so the names are sorted to make them comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Every table that the registry lists: the manager counts them all.
    static int Declared() {
        // Counted afresh from the registry because tables registered by other test files are
        // included. The number depends on what is linked into the test program.
        return static_cast<int>(
            Engine::TypeRegistry::Instance()
                .ConcreteSubtypesOf(Engine::TypeOf<BlueprintReader::IGenericBlueprintReader>())
                .size());
    }
    // Builds the expected progress signals, starting at zero: ReadsUpTo(2) gives (0, D), (1, D),
    // (2, D), where D is the declared count. The maximum counts unreadable tables as well, so the
    // last signal may stay below it.
    static std::vector<std::pair<int, int>> ReadsUpTo(int last) {
        std::vector<std::pair<int, int>> expected;
        for (int i = 0; i <= last; ++i) expected.emplace_back(i, Declared());
        return expected;
    }
    // The messages of one kind that concern this file's tables or the package (other test files
    // register tables of their own, which every load reads too).
    std::vector<std::string> Ours(LogType type) const {
        std::vector<std::string> out;
        for (auto& m : log.Messages(type))
            if (m.find("Pipeline") != std::string::npos || m.find("Blueprints_v") != std::string::npos)
                out.push_back(m);
        return out;
    }
    std::vector<std::string> LoaderLines() const {
        std::vector<std::string> out;
        // rfind with position 0 tests only the start of the message, so a line that mentions the
        // tag further on is not taken.
        for (auto& m : log.Messages(LogType::Log))
            if (m.rfind("[BlueprintReader]", 0) == 0) out.push_back(m);
        return out;
    }

    // Declared first and so destroyed last: the server, store and services below are gone before
    // the folder is removed.
    TempFolder folder;
    LoopbackServer server;
    std::shared_ptr<Engine::KeyValueStore> store;
    std::shared_ptr<HandleLocalUserDataServices> userData;
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<BlueprintReaderManager> manager;
    std::vector<Engine::Subscription> subscriptions;
    std::vector<float> downloads;
    std::vector<std::pair<int, int>> reads;
    std::vector<std::string> events;
    int succeeded = 0;
    bool offMain = false;
};

// ---- resource mode ------------------------------------------------------------------------

TEST_F(BlueprintLoadingTest, ResourceModeReadsEveryDeclaredTableAtOnceWithProgressAndCompletion) {
    Readings::Get().Reset(2);  // the fruit and level tables meet only if they are read at once
    StartResourceMode();
    Load();

    // Resource mode has nothing to download and reports that step as complete with a single
    // signal.
    EXPECT_EQ(downloads, std::vector<float>{1.0f});
    EXPECT_EQ(reads, ReadsUpTo(kReadableTables));
    EXPECT_FALSE(offMain);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(events.back(), "succeed");

    EXPECT_TRUE(Readings::Get().Met());
    const auto threads = Readings::Get().Threads();
    ASSERT_EQ(threads.size(), 2u);
    // Two different threads did the reading, and the loop below shows that neither was the test's
    // own.
    EXPECT_NE(threads[0].second, threads[1].second);
    for (auto& [table, thread] : threads) EXPECT_NE(thread, std::this_thread::get_id()) << table;

    EXPECT_EQ(ApplePrice(), 1);
    EXPECT_EQ(Table<LevelBlueprint>()->Count(), 2u);
    EXPECT_EQ(Table<SettingsBlueprint>()->MaxLives, 5);
    EXPECT_EQ(Table<SettingsBlueprint>()->Greeting, "hello");
    EXPECT_EQ(Table<TutorialBlueprint>()->GetDataById(1)->Text, "Tap");
    EXPECT_EQ(Table<ShopBlueprint>()->GetDataById("hat")->Cost, 3);
    // One table has no attribute to say where its text is. The other has a resource file and still
    // stays empty, without an error.
    EXPECT_EQ(Table<UnmarkedBlueprint>()->Count(), 0u);
    EXPECT_EQ(Table<ServerBlueprint>()->Count(), 0u);

    EXPECT_EQ(LoaderLines(), (std::vector<std::string>{"[BlueprintReader] Start loading",
                                                       "[BlueprintReader] All blueprint are loaded"}));
    // The configuration gives no version, so the package name carries the default 0.0.1. The line
    // about the missing package is logged even in resource mode.
    EXPECT_EQ(Ours(LogType::Warning),
              (std::vector<std::string>{"[BlueprintReader] " +
                                            (folder / "data" / "Blueprints_v0.0.1.zip").string() +
                                            " is not exists!!!, Continue load from resource",
                                        "[BlueprintReader] Class PipelineProbe.UnmarkedBlueprint does not "
                                        "have BlueprintReaderAttribute yet"}));
    EXPECT_TRUE(Ours(LogType::Error).empty());
}

TEST_F(BlueprintLoadingTest, MissingTextsAreReportedAndTheLoadStillCompletes) {
    RemoveResource("PipelineLevel");
    RemoveResource("PipelineTutorial");
    StartResourceMode();
    Load();

    EXPECT_EQ(succeeded, 1);
    // Only tables that were read advance the count. The two without a text leave it two short, and
    // the succeed signal still comes.
    EXPECT_EQ(reads.back(), std::make_pair(kReadableTables - 2, Declared()));
    EXPECT_EQ(Table<LevelBlueprint>()->Count(), 0u);
    // One copy of the log is kept, so that the iterators found in it and the step to the following
    // entry refer to the same list.
    const auto entries = log.Entries();
    auto error = std::find_if(entries.begin(), entries.end(), [](const Engine::LogEntry& e) {
        return e.Type == LogType::Error && e.Message == "Load PipelineLevel blueprint error!!!";
    });
    // Both checks are fatal because the lines below read the entry after the one found: the
    // exception must directly follow its error line.
    ASSERT_NE(error, entries.end());
    ASSERT_NE(error + 1, entries.end());
    EXPECT_EQ((error + 1)->Type, LogType::Exception);
    EXPECT_NE((error + 1)->Message.find("BlueprintData/PipelineLevel"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogType::Error, "Load PipelineTutorial blueprint error!!!"));
    const auto warnings = Ours(LogType::Warning);
    // The attribute decides which folder the line names, whatever the mode.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "[BlueprintReader] Unable to load PipelineLevel from local folder!!!"),
              1);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "[BlueprintReader] Unable to load PipelineTutorial from resource folder!!!"),
              1);
}

TEST_F(BlueprintLoadingTest, ABadRowEndsOnlyItsTableAndTheFirstDeclaredErrorIsLogged) {
    // "dear" is not a price. The apple row stands before it, so it can show how far the table got.
    WriteResource("PipelineFruit", "Id,Price\napple,1\npear,dear\n");
    // This table fails on its first row, since "first" is not a number.
    WriteResource("PipelineLevel", "ID,Name\nfirst,Meadow\n");
    StartResourceMode();
    Load();

    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(reads.back(), std::make_pair(kReadableTables - 2, Declared()));
    // The rows before the bad one stay.
    EXPECT_EQ(ApplePrice(), 1);
    // The row that failed to parse must not be left in the table half filled.
    EXPECT_FALSE(Table<FruitBlueprint>()->ContainsKey("pear"));
    EXPECT_EQ(Table<SettingsBlueprint>()->MaxLives, 5);
    // One error, the fruit table's (declared first), whichever table failed first in time.
    const auto errors = Ours(LogType::Exception);
    // Two tables failed, yet one exception entry is expected. Logging each failure would break
    // this check.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("FruitBlueprint"), std::string::npos) << errors[0];
}

TEST_F(BlueprintLoadingTest, ASecondLoadWaitsForTheFirstAndReadsEveryTableAgain) {
    StartResourceMode();
    // Both loads are requested before anything is pumped, so the second call arrives while the
    // first is still under way.
    auto first = manager->LoadBlueprint();
    auto second = manager->LoadBlueprint();
    ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(succeeded, 2);
    // The lines must form two complete pairs. Overlapping loads would log the second start before
    // the first completion.
    EXPECT_EQ(LoaderLines(),
              (std::vector<std::string>{
                  "[BlueprintReader] Start loading", "[BlueprintReader] All blueprint are loaded",
                  "[BlueprintReader] Start loading", "[BlueprintReader] All blueprint are loaded"}));
    // The counts equal those of a single load, so the second one starts each table afresh instead
    // of adding its rows to those already there.
    EXPECT_EQ(Table<FruitBlueprint>()->Count(), 2u);
    EXPECT_EQ(Table<LevelBlueprint>()->Count(), 2u);
}

TEST(BlueprintProgressTest, PercentIsTheFractionAndNothingToReadIsComplete) {
    // With nothing to read the fraction would be 0/0, and the expected answer is 1. In `some`, one
    // table out of four gives 0.25.
    Signals::ReadBlueprintProgressSignal none;
    Signals::ReadBlueprintProgressSignal some;
    some.MaxBlueprint = 4;
    some.CurrentProgress = 1;
    Signals::LoadBlueprintDataProgressSignal package(0.5f);
    const Signals::IProgressPercent* steps[] = {&none, &some, &package};
    EXPECT_EQ(steps[0]->Percent(), 1.0f);
    EXPECT_EQ(steps[1]->Percent(), 0.25f);
    EXPECT_EQ(steps[2]->Percent(), 0.5f);
}

// ---- remote mode --------------------------------------------------------------------------

TEST_F(BlueprintLoadingTest, RemoteModeDownloadsVerifiesAndReadsThePackageAndTheNextStartDownloadsNothing) {
    const Published v1 = Publish(PackageV1());
    StartRemote();
    Load();

    // How many signals a download sends depends on how the bytes arrive, so only the two ends and
    // the rising order are fixed.
    ASSERT_GE(downloads.size(), 2u);
    EXPECT_EQ(downloads.front(), 0.0f);
    EXPECT_EQ(downloads.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(downloads.begin(), downloads.end()));
    EXPECT_EQ(reads, ReadsUpTo(kReadableTables));
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(events.back(), "succeed");

    EXPECT_EQ(ApplePrice(), 10);  // from the package
    EXPECT_EQ(Table<LevelBlueprint>()->GetDataById(1)->Name, "Package Meadow");
    EXPECT_EQ(Table<SettingsBlueprint>()->MaxLives, 5);  // "PIPELINESETTINGS.CSV" is not its entry
    EXPECT_EQ(Table<TutorialBlueprint>()->GetDataById(1)->Text, "Tap");  // always from resources
    EXPECT_EQ(Table<ShopBlueprint>()->GetDataById("hat")->Cost, 3);      // a folder in its name
    const auto warnings = Ours(LogType::Warning);
    // The package lacks matching entries for settings and shop, and each is reported once. The
    // tutorial is not reported, because resources are its normal source and not a fallback.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "[BlueprintReader] Blueprint PipelineSettings is not exists at the local folder, try to "
                  "load from resource folder",
                  "[BlueprintReader] Blueprint Sub/PipelineShop is not exists at the local folder, try to "
                  "load from resource folder",
                  "[BlueprintReader] Class PipelineProbe.UnmarkedBlueprint does not have "
                  "BlueprintReaderAttribute yet"}));

    EXPECT_EQ(TempFolder::Read(PackageFile()), v1.bytes);
    EXPECT_EQ(DataFiles(),
              std::vector<std::string>{"Blueprints_v1.0.zip"});  // nothing unpacked, nothing half-written
    // The info is saved along with the package. The next start compares it with the server's reply
    // to decide whether a download is needed.
    EXPECT_EQ(SavedInfo().value("Hash", ""), v1.hash);
    EXPECT_EQ(SavedInfo().value("Url", ""), server.Url(kPackagePath));

    // The pause save writes the cached info: it must be this run's, not the empty one loaded first.
    auto saving = userData->SaveAll();
    ASSERT_TRUE(PumpUntil([&] { return saving.IsCompleted(); }));
    EXPECT_EQ(SavedInfo().value("Hash", ""), v1.hash);

    StartRemote();
    Load();
    // The server's count runs across both starts, so 1 means that the second one did not ask for
    // the package.
    EXPECT_EQ(server.Requests(kPackagePath), 1);
    // A start that finds its package current sends no download signal at all, unlike resource
    // mode, which sends a single 1.
    EXPECT_TRUE(downloads.empty());
    EXPECT_EQ(reads, ReadsUpTo(kReadableTables));
    EXPECT_EQ(ApplePrice(), 10);
    EXPECT_EQ(succeeded, 1);
}

TEST_F(BlueprintLoadingTest, ANewPackageAtTheSameAddressIsDownloadedAgain) {
    Publish(PackageV1());
    StartRemote();
    Load();
    // Version and address stay the same and only the hash changes, so the hash must be what
    // triggers the second download.
    const Published v2 = Publish(PackageV2());
    StartRemote();
    Load();
    EXPECT_EQ(server.Requests(kPackagePath), 2);
    ASSERT_FALSE(downloads.empty());
    EXPECT_EQ(downloads.front(), 0.0f);
    EXPECT_EQ(downloads.back(), 1.0f);
    EXPECT_EQ(ApplePrice(), 20);
    EXPECT_EQ(SavedInfo().value("Hash", ""), v2.hash);
}

TEST_F(BlueprintLoadingTest, APackageOfUnknownSizeReportsNoFractionUntilItIsComplete) {
    Publish(PackageV1(), Fault::Chunked);
    StartRemote();
    Load();
    // A chunked reply does not announce its length, so no fraction can be computed between the
    // start and the end.
    EXPECT_EQ(downloads, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(ApplePrice(), 10);
}

// Each fault of the info request or the package, with and without a good package from an
// earlier start on the device.
// What the table service publishes as the new package (with its right hash).
enum class NewPackage {
    Good,
    NotAnArchive,
    BadChecksum,
    OneNameTwice,
    EntryPastTheLimit,
    PastTheUnpackedLimit,
    TooLarge
};

// One row of the fault table. The defaults describe a healthy server, and a row departs from them
// in the respect it tests. Rows are written with positional initializers, so a new field belongs
// at the end, or the existing values shift into the wrong members.
struct FaultCase {
    std::string name;
    Fault infoFault = Fault::None;
    // For replies that arrive properly but hold the wrong content, whereas infoFault spoils the
    // sending itself.
    std::string infoBody;  // replaces the published info when not empty
    Fault packageFault = Fault::None;
    bool wrongHash = false;
    std::string logged;  // in an exception entry
    // Filled in by FaultCases, which runs each fault once with an earlier package on the device
    // and once without.
    bool previous = false;
    NewPackage package = NewPackage::Good;
};

// The bytes of the new package, made in `folder`.
std::string PackageBytes(NewPackage kind, const std::filesystem::path& folder) {
    // Starts from the second package. If a refused one were used after all, an apple would cost
    // 20, which neither expected outcome allows.
    PackageEntries entries = PackageV2();
    switch (kind) {
        case NewPackage::Good:
            break;
        case NewPackage::NotAnArchive:
            return "these bytes are not a zip archive";
        // The added 4000 bytes keep within the limit of 8192 for one entry, so damage is the only
        // reason to refuse this package.
        case NewPackage::BadChecksum: {
            const std::string noise = Engine::Testing::SeededBytes(4000, 12345);
            entries.emplace_back("PipelineNoise.csv", noise);
            return Engine::Testing::Damage(BuildPackage(folder / "v2.zip", entries), noise);
        }
        // Entries are known by file name without their folder, so x/PipelineFruit.csv collides
        // with PipelineFruit.csv.
        case NewPackage::OneNameTwice:
            entries.emplace_back("x/PipelineFruit.csv", "Id,Price\nb,2\n");
            break;
        // 10000 bytes exceed the 8192 allowed for one entry, while the package as a whole stays
        // under 32768. The entry is not even a table: the limit covers it too.
        case NewPackage::EntryPastTheLimit:
            entries.emplace_back("readme.txt", std::string(10000, 'n'));
            break;
        // Five entries of 8000 bytes each pass the limit of 8192, but together they make 40000 and
        // exceed 32768. Repeated letters compress well, so the download itself stays small.
        case NewPackage::PastTheUnpackedLimit:
            for (int i = 0; i < 5; ++i)
                entries.emplace_back("filler" + std::to_string(i) + ".txt", std::string(8000, 'f'));
            break;
        // Random bytes hardly compress, so 70000 of them keep the archive above the download limit
        // of 65536. The refusal comes from the download, before anything is unpacked.
        case NewPackage::TooLarge:
            entries.emplace_back("noise.bin", Engine::Testing::SeededBytes(70000, 7));
            break;
    }
    return BuildPackage(folder / "v2.zip", entries);
}

std::vector<FaultCase> FaultCases() {
    // The rows here disturb the exchange with the server. InfoTooLarge is valid JSON whose 5000
    // bytes of padding alone exceed the 4096 allowed, so its size is the only thing wrong with it.
    std::vector<FaultCase> faults = {
        {"InfoServerError", Fault::Status500, "", Fault::None, false, "HTTP 500"},
        {"InfoNoReply", Fault::Hang, "", Fault::None, false, "timed out"},
        {"InfoNotJson", Fault::None, "<html>maintenance</html>", Fault::None, false, "is not JSON"},
        {"InfoFileAddress", Fault::None, InfoBodyFor("file:///etc/passwd"), Fault::None, false,
         "not http or https"},
        {"PackageServerError", Fault::None, "", Fault::Status500, false, "HTTP 500"},
        {"PackageNoReply", Fault::None, "", Fault::Hang, false, "timed out"},
        {"PackageCutShort", Fault::None, "", Fault::Truncated, false, "HttpRequestException"},
        {"PackageWrongHash", Fault::None, "", Fault::None, true, "does not match its hash"},
        {"InfoTooLarge", Fault::None,
         nlohmann::json{{"data",
                         {{"blueprint", {{"Version", "1.0"}, {"Hash", "AB"}, {"Url", "http://127.0.0.1/p"}}},
                          {"padding", std::string(5000, 'p')}}}}
             .dump(),
         Fault::None, false, "the reply is larger than the limit of 4096 bytes"},
    };
    // Packages that match their hash but are no good: refused before they replace anything.
    const std::pair<const char*, NewPackage> refused[] = {
        {"PackageNotAnArchive", NewPackage::NotAnArchive},
        {"PackageWithABadChecksum", NewPackage::BadChecksum},
        {"PackageWithOneNameTwice", NewPackage::OneNameTwice},
        {"PackageWithAnEntryPastTheLimit", NewPackage::EntryPastTheLimit},
        {"PackagePastTheUnpackedLimit", NewPackage::PastTheUnpackedLimit},
        {"PackageTooLargeToDownload", NewPackage::TooLarge},
    };
    // The text each refusal must log. A kind added to `refused` needs an entry here as well, since
    // at() throws for a key that is absent.
    const std::map<NewPackage, std::string> why = {
        {NewPackage::NotAnArchive, "Cannot read the blueprint package"},
        {NewPackage::BadChecksum, "Cannot read the blueprint package"},
        {NewPackage::OneNameTwice, "DuplicateKeyException"},
        {NewPackage::EntryPastTheLimit,
         "entry readme.txt unpacks to 10000 bytes, more than the limit of 8192"},
        {NewPackage::PastTheUnpackedLimit, "its entries unpack to more than the limit of 32768 bytes"},
        {NewPackage::TooLarge, "the reply is larger than the limit of 65536 bytes"},
    };
    for (const auto& [name, kind] : refused) {
        FaultCase c{name, Fault::None, "", Fault::None, false, why.at(kind)};
        c.package = kind;
        faults.push_back(c);
    }
    std::vector<FaultCase> cases;
    // Doubles the list: nine exchange faults and six refused packages make 15, and so 30 cases.
    for (bool previous : {true, false}) {
        // Taken by value, so the suffix is added to a copy and the second round starts from the
        // plain name again.
        for (FaultCase c : faults) {
            c.previous = previous;
            c.name += previous ? "KeepsThePackageAtHand" : "FallsBackToResources";
            cases.push_back(c);
        }
    }
    return cases;
}

// GoogleTest finds this overload for its messages; without it a case would be printed as raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the parameterized test the whole loading fixture, with a fresh folder and server for each
// case.
class BlueprintFault : public BlueprintLoadingTest, public ::testing::WithParamInterface<FaultCase> {};

// Sets up the device as the case asks, publishes the faulty update, starts again and checks what
// is left. The load has to succeed in every case; what differs is which copy was read and what
// stays on disk.
TEST_P(BlueprintFault, EndsWithTheBestCopyAtHandAndSaysWhy) {
    const FaultCase& c = GetParam();
    std::string previousBytes;
    nlohmann::json previousInfo;
    if (c.previous) {
        previousBytes = Publish(PackageV1()).bytes;
        StartRemote();
        Load();
        // Without a good first package the rest of the case would prove nothing, so the test ends
        // here if it is missing.
        ASSERT_EQ(ApplePrice(), 10);
        previousInfo = SavedInfo();
        // The messages of the first load must not satisfy the checks on the second.
        log.Clear();
    }
    const std::string v2 = PackageBytes(c.package, folder.Path());
    // This also publishes a matching info reply, so it has to come before the lines that may
    // replace that reply.
    PublishBytes(v2, c.packageFault, c.wrongHash ? "0123456789ABCDEF0123456789ABCDEF" : "");
    // For a case with only a transport fault the body is a mere "x", as the fault decides the
    // outcome.
    if (c.infoFault != Fault::None || !c.infoBody.empty())
        PublishInfo(c.infoBody.empty() ? "x" : c.infoBody, c.infoFault);

    StartRemote();
    Load();

    EXPECT_EQ(succeeded, 1);
    // Both outcomes read every readable table, so falling back loses none of them.
    EXPECT_EQ(reads.back(), std::make_pair(kReadableTables, Declared()));
    bool logged = false;
    for (auto& m : log.Messages(LogType::Exception)) logged |= m.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged) << "no exception entry with '" << c.logged << "'";
    if (c.previous) {
        EXPECT_EQ(ApplePrice(), 10);
        // The old file must be byte for byte what it was. Writing the new package over it before
        // checking would show here.
        EXPECT_EQ(TempFolder::Read(PackageFile()), previousBytes);
        // The info has to stay with the old package too. Saving the new hash would make the next
        // start take the old file for the new version.
        EXPECT_EQ(SavedInfo(), previousInfo);
        EXPECT_EQ(DataFiles(), std::vector<std::string>{"Blueprints_v1.0.zip"});
    } else {
        EXPECT_EQ(ApplePrice(), 1);
        EXPECT_TRUE(log.Contains(LogType::Warning, "is not exists!!!, Continue load from resource"));
        // Neither the refused package nor a temporary file may remain.
        EXPECT_TRUE(DataFiles().empty());
        EXPECT_EQ(SavedInfo().value("Hash", ""), "");
    }
    // The line names the package address, so it is expected only where the package or its hash is
    // at fault, not for a bad info reply.
    if (c.packageFault != Fault::None || c.wrongHash || c.package != NewPackage::Good) {
        EXPECT_TRUE(log.Contains(LogType::Error, "[BlueprintReader] Unable to download blueprint from " +
                                                     server.Url(kPackagePath)));
    }
}

// The generator turns the case names into test names, which GoogleTest requires to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Faults, BlueprintFault, ::testing::ValuesIn(FaultCases()),
                         [](const auto& param) { return param.param.name; });

// A package on the device that no longer reads (damaged on disk, or from before the limits) while
// the saved info says it is current: reported, and the tables come from the resource folder.
TEST_F(BlueprintLoadingTest, APackageAtHandThatCannotBeReadIsReportedAndTheTablesComeFromResources) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    // The extra entry of 10000 bytes is over the limit of 8192, while the fruit table in the same
    // package would be readable.
    PackageEntries pastTheLimit = PackageV1();
    pastTheLimit.emplace_back("readme.txt", std::string(10000, 'n'));
    const Case cases[] = {
        {"NotAnArchive", "these bytes are not a zip archive", "IOException"},
        {"OneNameTwice",
         BuildPackage(folder / "twice.zip",
                      {{"PipelineFruit.csv", "Id,Price\na,1\n"}, {"x/PipelineFruit.csv", "Id,Price\nb,2\n"}}),
         "DuplicateKeyException"},
        {"PastTheLimits", BuildPackage(folder / "large.zip", pastTheLimit), "is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous run is ended before the store file is written below, so that its services
        // cannot interfere with the new contents.
        Stop();
        log.Clear();
        // The same bytes go to the server and to the device, so the saved hash matches the
        // published one and the loader sees no reason to download.
        const Published at = PublishBytes(c.bytes);
        std::filesystem::create_directories(PackageFile().parent_path());
        TempFolder::Write(PackageFile(), c.bytes);
        {
            // The block closes this store before StartRemote opens its own on the same file.
            Engine::KeyValueStore saved(folder / "data" / "prefs.json");
            saved.SetString(
                "LD-BlueprintInfoData",
                nlohmann::json{{"Version", "1.0"}, {"Hash", at.hash}, {"Url", server.Url(kPackagePath)}}
                    .dump());
            saved.Save();
        }
        StartRemote();
        Load();
        // Still zero after the last round, as the count covers all three. A package that fails to
        // read does not lead to a download in the same load.
        EXPECT_EQ(server.Requests(kPackagePath), 0);
        EXPECT_EQ(succeeded, 1);
        EXPECT_EQ(ApplePrice(), 1);
        EXPECT_TRUE(log.Contains(
            LogType::Error,
            "[BlueprintReader] Unable to read " + PackageFile().string() + ", continue load from resource"));
        EXPECT_TRUE(log.Contains(LogType::Exception, c.logged));
    }
}

TEST_F(BlueprintLoadingTest, PartialFilesOfKilledDownloadsAreRemovedWhenALoadStarts) {
    Publish(PackageV1());
    // Normally the folder appears with the first saved file, but here files are placed in it
    // before the first start.
    std::filesystem::create_directories(folder / "data");
    // As a download names its temporary file: "<package>.XXXXXX.part".
    for (const char* partial : {"Blueprints_v1.0.zip.a1B2c3.part", "Blueprints_v1.0.zip.ZZZZZZ.part",
                                "Blueprints_v0.9.zip.x0y1z2.part"})
        TempFolder::Write(folder / "data" / partial, "half a package");
    // Not the temporary file of a package download.
    const std::vector<std::string> others = {"Blueprints_v1.0.zip.a1B2c3.partial", "Blueprints_v1.0.zip.part",
                                             "notes.txt.a1B2c3.part"};
    // Each name misses the pattern in one respect: the wrong ending, no six characters in the
    // middle, or no package name in front.
    for (const auto& other : others) TempFolder::Write(folder / "data" / other, "someone else's");

    StartRemote();
    Load();
    EXPECT_EQ(ApplePrice(), 10);
    std::vector<std::string> expected = others;
    // The leftover of version 0.9 must go as well, so the cleanup is not tied to the current
    // version.
    expected.push_back("Blueprints_v1.0.zip");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DataFiles(), expected);
}

// A server that keeps sending a little at a time cannot hold the load back past the remote step's
// deadline: the package at hand is read.
TEST_F(BlueprintLoadingTest, ASlowServerCannotHoldTheLoadPastTheRemoteDeadline) {
    struct Case {
        const char* name;
        bool infoDrips;
        const char* logged;
    };
    const Case cases[] = {
        {"InfoDrips", true, "timed out"},
        {"PackageDrips", false, "within the remote deadline of 3 s"},
    };
    // The separate timeouts of 120 and 600 seconds are far beyond the deadline of 3, so only the
    // deadline can end the load in time.
    const std::string slow =
        R"("requestTimeoutSeconds":120,"downloadTimeoutSeconds":600,"remoteDeadlineSeconds":3)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        // Each round begins without a package or saved info, so the first load really downloads
        // version one.
        std::filesystem::remove_all(folder / "data");
        Publish(PackageV1());
        StartRemote();
        Load();
        ASSERT_EQ(ApplePrice(), 10);
        log.Clear();

        // In the info round the package itself is served normally, so the info reply is the only
        // slow part.
        const Published v2 = Publish(PackageV2(), c.infoDrips ? Fault::None : Fault::Drip);
        // Either reply would take far longer than the deadline (two bytes a tenth of a second).
        if (c.infoDrips) {
            nlohmann::json info = nlohmann::json::parse(InfoBody(v2.hash, server.Url(kPackagePath)));
            // The padding makes the reply long enough: at two bytes every tenth of a second, 300
            // bytes take 15 seconds, five times the deadline.
            info["padding"] = std::string(300, 'p');
            PublishInfo(info.dump(), Fault::Drip);
        }
        Start(RemoteConfig(slow));
        Load();
        EXPECT_EQ(succeeded, 1);
        EXPECT_EQ(ApplePrice(), 10);
        EXPECT_EQ(DataFiles(), std::vector<std::string>{"Blueprints_v1.0.zip"});
        bool logged = false;
        // Looks through messages of every type, because the two rounds need not report the delay
        // at the same level.
        for (auto& m : log.Messages()) logged |= m.find(c.logged) != std::string::npos;
        EXPECT_TRUE(logged) << "nothing logged with '" << c.logged << "' in "
                            << ::testing::PrintToString(log.Messages());
    }
}

TEST_F(BlueprintLoadingTest, ALoadOutlivesItsContainer) {
    // The package request gets no answer, so the load is still waiting when its container goes.
    // The download timeout of 1.5 seconds in kQuick then ends the wait.
    PublishBytes(BuildPackage(folder / "v1.zip", PackageV1()), Fault::Hang);
    StartRemote();
    auto task = manager->LoadBlueprint();
    // Gone while the download waits: the load still ends, with nothing left to read into.
    container->Dispose();
    container.reset();
    // The test gives up its own reference as well, so the running load has to keep alive whatever
    // it still needs.
    manager.reset();
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The fixture's subscriptions have not been disposed, so the signal still arrives even though
    // the container is gone.
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(log.Contains(LogType::Log, "Can not resolve blueprint FruitBlueprint"));
    EXPECT_TRUE(DataFiles().empty());
}

// ---- the installer ------------------------------------------------------------------------

TEST_F(BlueprintLoadingTest, TheInstallerBindsInItsOrderAndTablesExistAtStart) {
    StartResourceMode();
    std::vector<std::string> lines;
    bool inside = false;
    for (auto& record : container->BindingLog()) {
        // Every record at depth 0 switches this on or off, so the depth 1 records collected are
        // those directly inside this one installer.
        if (record.Depth == 0) inside = record.ToString() == "Install BlueprintServicesInstaller";
        if (inside && record.Depth == 1) lines.push_back(record.ToString());
    }
    // Five bindings come first and three declarations last. With fewer lines, the fixed indexes
    // and the range taken for the tables below would run outside the list.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Bind PreProcessBlueprintMobile to PreProcessBlueprintMobile as single, non-lazy");
    EXPECT_EQ(lines[1],
              "Bind FetchBlueprintInfo to FetchBlueprintInfo as transient, when injected into "
              "BlueprintReaderManager");
    EXPECT_EQ(lines[2],
              "Bind BlueprintDownloader to BlueprintDownloader as transient, when injected into "
              "BlueprintReaderManager");
    EXPECT_EQ(lines[3], "Bind BlueprintReaderManager to BlueprintReaderManager as single");
    // Only the beginning is compared, because the rest describes how the configuration is
    // obtained.
    EXPECT_EQ(lines[4].rfind("Bind BlueprintConfig to BlueprintConfig from ", 0), 0u) << lines[4];
    EXPECT_EQ(lines[lines.size() - 3], "Declare LoadBlueprintDataSucceedSignal");
    EXPECT_EQ(lines[lines.size() - 2], "Declare LoadBlueprintDataProgressSignal");
    EXPECT_EQ(lines[lines.size() - 1], "Declare ReadBlueprintProgressSignal");
    // Every table of the registry, in its order, made when installing ended.
    std::vector<std::string> tables(lines.begin() + 5, lines.end() - 3);
    // The expected lines are built from the registry itself, so tables declared by other test
    // files do not break the comparison.
    std::vector<std::string> registered;
    for (Engine::Type type : Engine::TypeRegistry::Instance().ConcreteSubtypesOf(
             Engine::TypeOf<BlueprintReader::IGenericBlueprintReader>()))
        registered.push_back("Bind " + type->Name() + " to " + type->Name() + " as cached, non-lazy");
    EXPECT_EQ(tables, registered);
    // Comparing with the registry would also succeed if both lists were empty, so three known
    // tables are looked for by name.
    for (const char* probe : {"FruitBlueprint", "LevelBlueprint", "ServerBlueprint"})
        EXPECT_NE(std::find(tables.begin(), tables.end(),
                            "Bind " + std::string(probe) + " to " + probe + " as cached, non-lazy"),
                  tables.end())
            << probe;

    EXPECT_TRUE(container->Resolve<BlueprintConfig>()->IsResourceMode());
}

TEST_F(BlueprintLoadingTest, WithoutATableConfigurationTheDefaultsReadFromResources) {
    // The missing configuration is logged but is no error, and the load below still reads its
    // tables from resources.
    Start("");
    EXPECT_TRUE(log.Contains(LogType::Log, "Don't find any game config with type = BlueprintConfig"));
    auto config = container->Resolve<BlueprintConfig>();
    EXPECT_TRUE(config->IsResourceMode());
    EXPECT_EQ(config->ResourceBlueprintPath(), "BlueprintData/");
    EXPECT_EQ(config->BlueprintFileType(), ".csv");
    // The default version 0.0.1 goes into both the local file name here and the address below.
    EXPECT_EQ(config->BlueprintZipFilepath(), folder / "data" / "Blueprints_v0.0.1.zip");
    EXPECT_EQ(
        config->FetchBlueprintUri(),
        "https://blueprints.snapfolk.example/api/v1/projects/duskhollow-development/blueprints/0.0.1/info");
    Load();
    EXPECT_EQ(ApplePrice(), 1);
}

TEST_F(BlueprintLoadingTest, TheShippedPackageIsCopiedToPersistentStorage) {
    const std::string bytes = BuildPackage(folder / "shipped.zip", PackageV1());
    std::filesystem::create_directories(folder / "res" / "Bundled");
    // The shipped package lies in the Bundled folder under the resources, and the copy must arrive
    // under the same file name in the data folder.
    TempFolder::Write(folder / "res" / "Bundled" / "Blueprints_v1.0.zip", bytes);
    PreProcessBlueprintMobile copy;
    auto task = copy.LoadBundledAsset();
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    // Result() throws if the copy failed, so a failure surfaces here instead of as a missing file
    // in the next check.
    task.Result();
    EXPECT_EQ(TempFolder::Read(PackageFile()), bytes);
    EXPECT_EQ(log.Messages(LogType::Log),
              (std::vector<std::string>{
                  "Load blueprint " + (folder / "res").string() + "/Bundled/Blueprints_v1.0.zip",
                  "Move Blueprint To " + PackageFile().string()}));

    // The call itself returns a task. The exception is delivered only when the result is asked
    // for.
    auto mobile = copy.LoadBundledAssetMobile("Blueprints_v1.0.zip");
    EXPECT_THROW(mobile.Result(), Engine::NotSupportedException);
    // A name that leads out of the data folder is refused with an exception thrown directly by the
    // call.
    EXPECT_THROW((void)copy.MoveBlueprintToDevice("../escape.zip", {}), Engine::ArgumentException);
}

}  // namespace
}  // namespace Rowcraft::BlueprintControlFlow
