// The data half composed the way the template's installers will: the framework's root installer,
// the template's signals and flying icons, the record bindings; then, as the loading screen does,
// the tables from the resources and the saved user data loaded together.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Tasks.h"
#include "framework/GrundwerkInstaller.h"
#include "framework/Models/SoundSetting.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintReaderManager.h"
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"
#include "template/Scripts/Models/Controllers/PanekitLevelDataController.h"
#include "tests/template/TemplateTestSupport.h"
#include "engine/Runtime/Runtime.h"

namespace Lorvane::Panekit::Testing {
namespace {

using Engine::LogType;
using Panekit::Models::PanekitItemData;
using Panekit::Models::Controllers::PanekitInventoryDataController;
using Panekit::Models::Controllers::PanekitLevelDataController;

class DataHalfCompositionTest : public TemplateFixture {
protected:
    ~DataHalfCompositionTest() override {
        if (container) container->Dispose();
        container.reset();
        // The process-wide store leaves the test's folder before it is removed.
        Engine::Runtime::Current().Store().Open(std::filesystem::temp_directory_path() /
                                           "snapfolk-main-prefs.json");
        Engine::Runtime::Current().Store().DeleteAll();
    }

    void ComposeLikeTheInstallers() {
        Engine::Runtime::Current().Store().Open(file);
        container = Engine::DiContainer::Create();
        container->Install<Grundwerk::Scripts::GrundwerkInstaller>();
        DeclareDataHalfSignals(*container);
        container->Bind<Panekit::Services::PanekitFlyingAnimationController>().AsSingle().NonLazy();
        container->Install<Panekit::Installers::PanekitLocalDataInstaller>();
        container->Start();
        bus = container->Resolve<Engine::SignalBus>();
    }
};

TEST_F(DataHalfCompositionTest, RecordsTablesAndControllersComeUpTogether) {
    {
        // An earlier session: coins, a level reached, and one record that no longer reads.
        Engine::KeyValueStore earlier(file);
        earlier.SetString(
            "LD-PanekitInventoryData",
            R"({"IDToCurrencyData":{"Coin":{"Id":"Coin","Value":250,"TotalEarned":0,"MaxValue":999999}},)"
            R"("IDToItemData":{"hat_nurse":{"Id":"hat_nurse","CurrentStatus":0}}})");
        earlier.SetString(
            "LD-PanekitUserLevelData",
            R"({"CurrentLevel":6,"LevelToLevelData":{"5":{"Level":5,"LevelStatus":1,"WinCount":1}}})");
        earlier.SetString("LD-PanekitAdsData", "{\"WatchedInterstitialAds\":");
        earlier.SetString("LD-SoundSetting", R"({"MusicValue":0.25})");
        earlier.Save();
    }
    ComposeLikeTheInstallers();
    int userDataLoaded = 0, tablesLoaded = 0;
    subscriptions.push_back(bus->Subscribe<UserDataNs::UserDataLoadedSignal>([&] { ++userDataLoaded; }));
    subscriptions.push_back(
        bus->Subscribe<Rowcraft::Signals::LoadBlueprintDataSucceedSignal>([&] { ++tablesLoaded; }));

    auto tables =
        container->Resolve<Rowcraft::BlueprintControlFlow::BlueprintReaderManager>()->LoadBlueprint();
    auto records = container->Resolve<Panekit::UserData::UserDataManager>()->LoadUserData();
    std::vector<Engine::Task<>> both{tables, records};
    auto loading = Engine::WhenAll(std::move(both));
    ASSERT_TRUE(Loop().RunUntil([&] { return loading.IsCompleted(); }, 600));
    loading.Result();
    EXPECT_EQ(userDataLoaded, 1);
    EXPECT_EQ(tablesLoaded, 1);

    // The controllers hold the stored values and the tables' rows.
    auto inventory = container->Resolve<PanekitInventoryDataController>();
    auto levels = container->Resolve<PanekitLevelDataController>();
    EXPECT_EQ(inventory->GetCurrencyValue(), 250);
    EXPECT_EQ(inventory->GetItemData("hat_nurse")->CurrentStatus, PanekitItemData::Status::Owned);
    EXPECT_EQ(inventory->GetItemData("hat_cap")->CurrentStatus, PanekitItemData::Status::Owned);
    EXPECT_EQ(inventory->GetCurrentItemSelected("Hat"), "hat_cap");
    EXPECT_EQ(levels->CurrentLevel(), 6);
    EXPECT_EQ(levels->MaxLevel(), 5);
    EXPECT_FLOAT_EQ(levels->GetRewardProgress(6), 0.5f);
    EXPECT_FLOAT_EQ(container->Resolve<Grundwerk::Scripts::Models::SoundSetting>()->MusicValue.Value(),
                    0.25f);

    // The unreadable record started again, kept aside, and did not stop the others.
    EXPECT_TRUE(log.Contains(LogType::Error, "Failed to load data LD-PanekitAdsData"));
    EXPECT_EQ(Engine::Runtime::Current().Store().GetString("LD-PanekitAdsData.corrupt"),
              "{\"WatchedInterstitialAds\":");
    EXPECT_FALSE(log.Contains(LogType::Error, "Waring, the local data"));

    // The next level change saves everything the controllers changed.
    EXPECT_TRUE(inventory->AddCurrency(50).IsCompleted());
    levels->PassCurrentLevel();
    Frames(1);
    auto stored = [&](const std::string& key) { return Engine::KeyValueStore(file).GetString(key); };
    EXPECT_THAT(stored("LD-PanekitInventoryData"), ::testing::HasSubstr(R"("Value":300)"));
    EXPECT_THAT(stored("LD-PanekitUserLevelData"), ::testing::HasSubstr(R"("CurrentLevel":7)"));
    EXPECT_EQ(stored("LD-PanekitAdsData"), R"({"WatchedInterstitialAds":0,"WatchedRewardedAds":0})");
}

}  // namespace
}  // namespace Lorvane::Panekit::Testing
