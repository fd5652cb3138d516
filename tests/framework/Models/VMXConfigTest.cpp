/*
 * Exercises the kit configuration as a list of differently typed objects that is read from JSON
 * and looked up by type. The probe structs are registered as JSON records, so a "$type" name in
 * the text decides which one is created. Tests then deserialize or populate a VMXConfig directly,
 * or let a container bind it from a resource file, and check lookups, log lines and the state left
 * after an error. Tests that redirect the resource folder rely on the fixture's destructor to
 * restore the paths.
 */
#include "framework/Models/VMXConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "engine/Kernel/Paths.h"
#include "framework/FrameworkTypes.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace KitProbe {

// The non-default field values make it visible whether a value came from the JSON or from the
// struct.
struct TableConfig : Models::IGameConfig {
    std::string mode = "resource";
    int version = 0;
};
// Boost.Describe exposes only the bases and members listed here. A new field has to be added to
// this list too before code that works from the description can see it.
BOOST_DESCRIBE_STRUCT(TableConfig, (Models::IGameConfig), (mode, version))

struct AnalyticsConfig : Models::IGameConfig {
    bool enabled = false;
};
BOOST_DESCRIBE_STRUCT(AnalyticsConfig, (Models::IGameConfig), (enabled))

struct RemoteTableConfig : TableConfig {
    // Deriving from TableConfig gives the exact-type test a listed object that could also pass for
    // its base.
    std::string url;
};
BOOST_DESCRIBE_STRUCT(RemoteTableConfig, (TableConfig), (url))

}  // namespace KitProbe

namespace Models {
namespace {

using Engine::LogType;
using KitProbe::AnalyticsConfig;
using KitProbe::RemoteTableConfig;
using KitProbe::TableConfig;

class VMXConfigTest : public Engine::Testing::RuntimeFixture {
protected:
    VMXConfigTest() {
        // All registrations come before the first JSON text is read, since the texts name these
        // structs through "$type".
        Grundwerk::Scripts::RegisterFrameworkTypes();
        Engine::Json::RegisterRecord<TableConfig>();
        Engine::Json::RegisterRecord<AnalyticsConfig>();
        Engine::Json::RegisterRecord<RemoteTableConfig>();
    }
    // The resource path is set through static calls and would outlast the test that changed it.
    ~VMXConfigTest() override { Engine::Paths::Reset(); }
};

TEST_F(VMXConfigTest, AnEmptyListKnowsNoConfigurationAndSaysSo) {
    auto config = Engine::Json::Deserialize<VMXConfig>(R"({"configVersion":"2","gameConfigs":[]})");
    EXPECT_EQ(config.ConfigVersion(), "2");
    // The JSON gives neither this value nor the game id, so both come from the object's own
    // defaults.
    EXPECT_EQ(config.APIKey(), "PRQZTWKLMNXBVC");
    EXPECT_EQ(config.GameId(), "3f7c21e9-b5a0-4d6e-9c18-7a2e5b04d9f3");
    EXPECT_EQ(config.GameName(), "");
    EXPECT_FALSE(config.HasGameConfig<TableConfig>());
    EXPECT_FALSE(config.HasGameConfig(Engine::TypeOf<TableConfig>()));
    EXPECT_FALSE(config.HasGameConfig(nullptr));
    EXPECT_EQ(config.GetGameConfig<TableConfig>(), nullptr);
    // Three HasGameConfig calls and one GetGameConfig call missed, yet there is one line: asking
    // is silent, fetching something absent is logged.
    EXPECT_EQ(log.Messages(LogType::Log),
              std::vector<std::string>{"Don't find any game config with type = TableConfig"});
}

TEST_F(VMXConfigTest, ConfigurationsAreFoundByTheirExactTypeAsTheListedObjects) {
    auto config = Engine::Json::Deserialize<VMXConfig>(R"({"gameConfigs":[
        {"$type":"KitProbe.RemoteTableConfig","mode":"remote","version":3,"url":"u"},
        {"$type":"KitProbe.AnalyticsConfig","enabled":true}]})");
    auto analytics = config.GetGameConfig<AnalyticsConfig>();
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(analytics->enabled);
    auto remote = config.GetGameConfig<RemoteTableConfig>();
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->version, 3);
    EXPECT_TRUE(config.HasGameConfig<RemoteTableConfig>());

    // The lookup holds the list's own elements: a change shows in the asset's list.
    EXPECT_EQ(config.GetGameConfig<RemoteTableConfig>(), remote);
    // The change goes through the looked-up pointer, and serializing the whole configuration then
    // shows version 4 instead of 3. A lookup that held copies would still give 3.
    remote->version = 4;
    EXPECT_NE(Engine::Json::Serialize(config).find(R"("version":4)"), std::string::npos);

    // A base or interface of a listed configuration is not found under it.
    EXPECT_FALSE(config.HasGameConfig<TableConfig>());
    EXPECT_EQ(config.GetGameConfig<TableConfig>(), nullptr);
    EXPECT_EQ(config.GetGameConfig<IGameConfig>(), nullptr);
    // The two failed GetGameConfig calls account for both lines. The HasGameConfig miss above adds
    // none.
    EXPECT_EQ(log.Count(LogType::Log), 2u);
}

TEST_F(VMXConfigTest, ABadElementStopsTheRefreshThereKeepingTheOnesBefore) {
    // The third element repeats the type of the first and throws. The two before it stay
    // available, while RemoteTableConfig, the fourth, is not reached.
    VMXConfig duplicate;
    EXPECT_THROW(Engine::Json::Populate(R"({"gameConfigs":[{"$type":"KitProbe.TableConfig"},
        {"$type":"KitProbe.AnalyticsConfig"},{"$type":"KitProbe.TableConfig"},
        {"$type":"KitProbe.RemoteTableConfig"}]})",
                                        duplicate),
                 Engine::DuplicateKeyException);
    EXPECT_TRUE(duplicate.HasGameConfig<TableConfig>());
    EXPECT_TRUE(duplicate.HasGameConfig<AnalyticsConfig>());
    EXPECT_FALSE(duplicate.HasGameConfig<RemoteTableConfig>());

    // A null element stops the refresh in the same way but with another exception type: the table
    // before it is kept and the analytics entry after it is not.
    VMXConfig empty;
    EXPECT_THROW(
        Engine::Json::Populate(
            R"({"gameConfigs":[{"$type":"KitProbe.TableConfig"},null,{"$type":"KitProbe.AnalyticsConfig"}]})",
            empty),
        Engine::ArgumentNullException);
    EXPECT_TRUE(empty.HasGameConfig<TableConfig>());
    EXPECT_FALSE(empty.HasGameConfig<AnalyticsConfig>());
}

TEST_F(VMXConfigTest, TheAssetIsBoundFromItsResource) {
    // The shipped asset.
    {
        auto container = Engine::DiContainer::Create();
        container->Bind<VMXConfig>().FromResource("GameConfigs/VMXConfig").AsSingle().NonLazy();
        container->Start();
        auto config = container->Resolve<VMXConfig>();
        EXPECT_EQ(config->APIKey(), "PRQZTWKLMNXBVC");
        EXPECT_EQ(config->GameId(), "3f7c21e9-b5a0-4d6e-9c18-7a2e5b04d9f3");
        EXPECT_FALSE(config->ConfigVersion().empty());
        // The binding is single, so a second resolve gives the same object.
        EXPECT_EQ(container->Resolve<VMXConfig>(), config);
        container->Dispose();
    }
    // An asset listing configurations keeps their concrete types through the resource.
    Engine::Testing::TempFolder resources;
    std::filesystem::create_directories(resources / "GameConfigs");
    Engine::Testing::TempFolder::Write(resources / "GameConfigs" / "VMXConfig.json",
                                       R"({"gameConfigs":[{"$type":"KitProbe.TableConfig","version":7}]})");
    // The path has to change before the binding is made, because FromResource reads the file at
    // that point.
    Engine::Paths::SetResourcesPath(resources.Path());
    auto container = Engine::DiContainer::Create();
    container->Bind<VMXConfig>().FromResource("GameConfigs/VMXConfig").AsSingle().NonLazy();
    container->Start();
    auto table = container->Resolve<VMXConfig>()->GetGameConfig<TableConfig>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->version, 7);
    container->Dispose();
}

TEST_F(VMXConfigTest, AnAssetNestedTooDeepStopsAtItsBindingWithAClearError) {
    Engine::Testing::TempFolder resources;
    std::filesystem::create_directories(resources / "GameConfigs");
    // The "extra" member holds 100000 arrays nested in one another. Such input must end in a
    // catchable error, not in exhausted stack.
    Engine::Testing::TempFolder::Write(
        resources / "GameConfigs" / "VMXConfig.json",
        R"({"gameName":"Clinic","extra":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
    Engine::Paths::SetResourcesPath(resources.Path());
    auto container = Engine::DiContainer::Create();
    try {
        // The exception is expected from the binding itself, without Start or Resolve. Loading the
        // resource lazily would reach the ADD_FAILURE line.
        container->Bind<VMXConfig>().FromResource("GameConfigs/VMXConfig");
        ADD_FAILURE() << "the binding was made";
    } catch (const Engine::FormatException& e) {
        // The message has to name the resource as well as the reason, so that the faulty asset can
        // be found.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Resource \"GameConfigs/VMXConfig\" is not a valid"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("nests deeper than"));
    }
    container->Dispose();
}

}  // namespace
}  // namespace Models
