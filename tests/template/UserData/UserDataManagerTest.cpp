// The records bound at composition, their controllers, and the start-up load that fills them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Kernel/Json.h"
#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/LocalDatas/IPanekitLocalData.h"
#include "tests/template/TemplateTestSupport.h"

namespace ManagerProbe {

using Grundwerk::Scripts::Interfaces::ILocalData;
using Lorvane::Panekit::Panekit::Models::Controllers::IPanekitControllerData;
using Lorvane::Panekit::Panekit::Models::LocalDatas::IPanekitLocalData;

// A record shared by everyone (no controller of its own).
struct SharedProbeData : ILocalData {
    int value = 0;
    void Init() override {}
};
BOOST_DESCRIBE_STRUCT(SharedProbeData, (ILocalData), (value))

struct ProbeData : ILocalData, IPanekitLocalData {
    // The default 5 tells a first-run record from a loaded one: the tests store 9, so reading 5
    // after a load means nothing was taken from the store.
    int value = 5;
    std::vector<std::string> names;
    void Init() override {}
    // Only declared here, because the body names ProbeController, which itself holds a ProbeData;
    // the definition follows that type.
    Engine::Type ControllerType() const override;
};
// The listed order is the order of the keys in the saved text, which the tests compare as a whole
// string: value first, then names.
BOOST_DESCRIBE_STRUCT(ProbeData, (ILocalData, IPanekitLocalData), (value, names))

struct ProbeController : IPanekitControllerData {
    ProbeController(std::shared_ptr<ProbeData> record, std::shared_ptr<SharedProbeData> sharedRecord)
        : data(std::move(record)), shared(std::move(sharedRecord)) {}
    std::shared_ptr<ProbeData> data;
    std::shared_ptr<SharedProbeData> shared;
};
BOOST_DESCRIBE_STRUCT(ProbeController, (IPanekitControllerData), ())

struct OtherProbeController : IPanekitControllerData {
    // Takes just the shared record, so a test can compare its pointer with the one ProbeController
    // was given.
    explicit OtherProbeController(std::shared_ptr<SharedProbeData> sharedRecord)
        : shared(std::move(sharedRecord)) {}
    std::shared_ptr<SharedProbeData> shared;
};
BOOST_DESCRIBE_STRUCT(OtherProbeController, (IPanekitControllerData), ())

Engine::Type ProbeData::ControllerType() const {
    return Engine::TypeOf<ProbeController>();
}

// A template record whose controller is not written yet.
struct OrphanProbeData : ILocalData, IPanekitLocalData {
    int value = 1;
    void Init() override {}
    // A null type is how a record says it has no controller; it can then be resolved directly, and
    // an error is logged.
    Engine::Type ControllerType() const override { return nullptr; }
};
BOOST_DESCRIBE_STRUCT(OrphanProbeData, (ILocalData, IPanekitLocalData), (value))

void Register() {
    // The tests bind none of these types by hand, so a new probe has to be registered here, before
    // Compose runs, to reach the container.
    Engine::Json::RegisterRecord<SharedProbeData>();
    Engine::Json::RegisterRecord<ProbeData>();
    Engine::Json::RegisterRecord<OrphanProbeData>();
    Engine::RegisterInjectable<ProbeController>();
    Engine::RegisterInjectable<OtherProbeController>();
}

}  // namespace ManagerProbe

namespace Lorvane::Panekit::Testing {
namespace {

using namespace ManagerProbe;
using Engine::LogType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class UserDataManagerTest : public TemplateFixture {
protected:
    UserDataManagerTest() { ManagerProbe::Register(); }

    // Hides the base's Compose, so a test that needs its arguments must qualify the name. The
    // callback runs after the signal bus is installed and UserDataLoadedSignal is declared, but
    // before the container starts, so a signal fired during the start would be counted too.
    void Compose() {
        ComposeWithUi([this](Engine::DiContainer& c) {
            loaded = std::make_shared<int>(0);
            c.Resolve<Engine::SignalBus>()->Subscribe<UserDataNs::UserDataLoadedSignal>(
                [counter = loaded] { ++*counter; });
        });
        probe = container->Resolve<ProbeController>();
    }
    // A key with no entry gives null, so comparing it with a live record fails the expectation
    // instead of dereferencing end().
    std::shared_ptr<ILocalData> Cached(const std::string& key) const {
        auto it = userData->UserDataCache().find(key);
        return it == userData->UserDataCache().end() ? nullptr : it->second;
    }

    std::shared_ptr<int> loaded;
    std::shared_ptr<ProbeController> probe;
};

// Nothing is stored for this start. Identity matters as well as values: the controller received
// its pointer at construction, so a load that swapped in a new object would leave it holding a
// stale record.
TEST_F(UserDataManagerTest, AFirstStartKeepsTheBoundInstancesAndCachesThem) {
    Compose();
    auto before = probe->data;
    LoadUserData();
    EXPECT_EQ(*loaded, 1);
    EXPECT_EQ(probe->data, before);
    EXPECT_EQ(probe->data->value, 5);
    // The key is "LD-" followed by the record's type name.
    EXPECT_EQ(Cached("LD-ProbeData"), std::static_pointer_cast<ILocalData>(probe->data));
    EXPECT_EQ(Cached("LD-SharedProbeData"), std::static_pointer_cast<ILocalData>(probe->shared));
}

TEST_F(UserDataManagerTest, StoredValuesLandInTheControllersRecordsAndLaterSavesWriteThem) {
    store->SetString("LD-ProbeData", R"({"value":9,"names":["x","y"]})");
    store->SetString("LD-SharedProbeData", R"({"value":3})");
    Compose();
    auto before = probe->data;
    LoadUserData();
    EXPECT_EQ(probe->data, before);
    EXPECT_EQ(probe->data->value, 9);
    EXPECT_THAT(probe->data->names, ElementsAre("x", "y"));
    // Both holders of the shared record see the one object.
    auto other = container->Resolve<OtherProbeController>();
    EXPECT_EQ(other->shared, probe->shared);
    EXPECT_EQ(other->shared->value, 3);

    probe->data->value = 11;
    // The save must pick up a change made through the controller's pointer. Stored opens a second
    // store on the same file, so the check covers what reached the disk.
    SaveAll();
    EXPECT_EQ(Stored("LD-ProbeData"), R"({"value":11,"names":["x","y"]})");
}

TEST_F(UserDataManagerTest, ATemplateRecordReachesOnlyItsController) {
    Compose();
    // The record is bound only for injection into its controller, so a plain lookup finds nothing,
    // which TryResolve reports as null.
    EXPECT_EQ(container->TryResolve<ProbeData>(), nullptr);
    EXPECT_NE(container->TryResolve<SharedProbeData>(), nullptr);
    EXPECT_NE(probe->data, nullptr);
}

TEST_F(UserDataManagerTest, ATemplateRecordWithoutControllerIsSharedWithAWarning) {
    store->SetString("LD-OrphanProbeData", R"({"value":4})");
    Compose();
    EXPECT_THAT(
        log.Messages(LogType::Error),
        testing::Contains("Waring, the local data OrphanProbeData has no controller, consider to create "
                          "new controller"));
    // Taken before the load, so the later 4 shows that loading fills the instance already handed
    // out.
    auto orphan = container->Resolve<OrphanProbeData>();
    LoadUserData();
    EXPECT_EQ(orphan->value, 4);
    orphan->value = 6;
    SaveAll();
    EXPECT_EQ(Stored("LD-OrphanProbeData"), R"({"value":6})");
}

TEST_F(UserDataManagerTest, OneUnreadableRecordStartsAgainAndTheOthersLoad) {
    // Cut off after the comma, so it cannot be parsed. The two valid records beside it check that
    // one failure does not stop the rest.
    store->SetString("LD-ProbeData", "{\"value\":9,");
    store->SetString("LD-SharedProbeData", R"({"value":3})");
    store->SetString("LD-PanekitUserLevelData", R"({"CurrentLevel":7})");
    Compose();
    LoadUserData();
    EXPECT_EQ(*loaded, 1);
    EXPECT_EQ(probe->data->value, 5);
    EXPECT_EQ(probe->shared->value, 3);
    EXPECT_TRUE(log.Contains(LogType::Error, "Failed to load data LD-ProbeData"));
    // The unreadable text is kept aside; the next save writes the first-run values.
    EXPECT_EQ(Stored("LD-ProbeData.corrupt"), "{\"value\":9,");
    SaveAll();
    EXPECT_EQ(Stored("LD-ProbeData"), R"({"value":5,"names":[]})");
    EXPECT_THAT(Stored("LD-PanekitUserLevelData"), HasSubstr(R"("CurrentLevel":7)"));
}

TEST_F(UserDataManagerTest, TheInstallerBindsRecordsThenTheManagerThenControllers) {
    // Not started, since only the order of the recorded bindings is examined.
    TemplateFixture::Compose({}, false);
    std::vector<std::string> lines;
    for (const auto& record : container->BindingLog()) lines.push_back(record.ToString());
    // Gives the position of the first equal line. A missing line records a failure and yields the
    // line count, so the remaining checks still run.
    auto at = [&](const std::string& line) {
        auto it = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(it, lines.end()) << line;
        return it - lines.begin();
    };
    auto shared = at("Bind SoundSetting to SoundSetting from instance as single");
    auto inventory =
        at("Bind PanekitInventoryData to PanekitInventoryData from instance as single, when injected into "
           "PanekitInventoryDataController");
    auto manager = at("Bind UserDataManager to UserDataManager as single");
    auto controller =
        at("Bind PanekitInventoryDataController, IPanekitControllerData, IInitializable to "
           "PanekitInventoryDataController as single");
    EXPECT_LT(shared, manager);
    EXPECT_LT(inventory, manager);
    EXPECT_LT(manager, controller);
}

}  // namespace
}  // namespace Lorvane::Panekit::Testing
