/*
 * Drives the dummy ad services, which log a line instead of showing an ad, and compares those
 * lines word for word. A check calls a service and then drains the captured log, so it sees just
 * the lines written since the last drain. The remove-ads flag is kept in a key-value store in a
 * temporary folder, and opening that store again plays a restart. The last test binds the same
 * classes in a container and reaches them through their interfaces.
 */
#include "services/Core/AdsServices/DummyAdServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/KeyValueStore.h"
#include "framework/Utilities/LogService/LogService.h"
#include "services/Core/AdsServices/RemoveAdsKeys.h"
#include "services/ServicesTypes.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Core::AdsServices {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class DummyAdServicesTest : public Engine::Testing::RuntimeFixture {
protected:
    // Each call makes a new store object over the same file, so a later one starts from what
    // reached the disk.
    std::shared_ptr<Engine::KeyValueStore> OpenStore() {
        return std::make_shared<Engine::KeyValueStore>(folder / Engine::KeyValueStore::kFileName);
    }
    std::shared_ptr<DummyAdServiceIml> Service(std::shared_ptr<Engine::KeyValueStore> store) {
        return DummyAdServiceIml::Create(logService, std::move(store));
    }
    // Every entry must be a plain log line; their texts in order.
    std::vector<std::string> PlainLines() {
        // An entry of another type fails the test without stopping it; the returned lines then
        // lack that entry.
        for (const auto& e : log.Entries()) EXPECT_EQ(e.Type, Engine::LogType::Log) << e.Message;
        auto lines = log.Messages(Engine::LogType::Log);
        // Emptying the log keeps one check's lines out of the next; a second call in a row returns
        // nothing.
        log.Clear();
        return lines;
    }

    Engine::Testing::TempFolder folder;
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService =
        std::make_shared<Grundwerk::Scripts::Utilities::LogService::LogService>();
};

// Each row makes one call and expects exactly one line, so an extra line fails as well as a wrong
// one.
TEST_F(DummyAdServicesTest, TheAdServiceLogsEachRequestAndHasEveryAd) {
    auto service = Service(OpenStore());
    struct Case {
        const char* name;
        std::function<void(DummyAdServiceIml&)> call;
        std::string line;
    };
    // The banner's size does not appear in the text, and a position without a name is printed as
    // its number, 7. Given a callback, the rewarded interstitial adds "then do Action" to its line
    // but does not run it.
    const Case cases[] = {
        {"banner", [](DummyAdServiceIml& s) { s.ShowBannerAd(BannerAdsPosition::TopRight, 728, 90); },
         "Dummy show banner ad ay TopRight"},
        {"default banner", [](DummyAdServiceIml& s) { s.ShowBannerAd(); }, "Dummy show banner ad ay Bottom"},
        {"banner off the enumeration",
         [](DummyAdServiceIml& s) { s.ShowBannerAd(static_cast<BannerAdsPosition>(7)); },
         "Dummy show banner ad ay 7"},
        {"hide banner", [](DummyAdServiceIml& s) { s.HideBannedAd(); }, "Dummy hide banner ad"},
        {"destroy banner", [](DummyAdServiceIml& s) { s.DestroyBannerAd(); }, "Dummy destroy banner ad"},
        {"interstitial", [](DummyAdServiceIml& s) { s.ShowInterstitialAd("end_game"); },
         "Dummy show Interstitial ad at end_game"},
        {"rewarded without callbacks", [](DummyAdServiceIml& s) { s.ShowRewardedAd("skip_level"); },
         "Dummy show Reward ad at skip_level"},
        {"rewarded interstitial", [](DummyAdServiceIml& s) { s.ShowRewardedInterstitialAd("x2"); },
         "Dummy show Rewarded Interstitial ad at x2"},
        {"rewarded interstitial with a callback",
         [](DummyAdServiceIml& s) { s.ShowRewardedInterstitialAd("x2", [] { FAIL() << "must not run"; }); },
         "Dummy show Rewarded Interstitial ad at x2 then do Action"},
        {"grant", [](DummyAdServiceIml& s) { s.GrantDataPrivacyConsent(); }, "Dummy Grant consent"},
        {"revoke", [](DummyAdServiceIml& s) { s.RevokeDataPrivacyConsent(); }, "Dummy Revoke consent"},
        {"grant a network", [](DummyAdServiceIml& s) { s.GrantDataPrivacyConsent(AdNetwork::AppLovin); },
         "Dummy Grant consent AppLovin"},
        {"revoke a network",
         [](DummyAdServiceIml& s) { s.RevokeDataPrivacyConsent(AdNetwork::EngineVendorAds); },
         "Dummy revoke consent EngineVendorAds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*service);
        EXPECT_THAT(PlainLines(), ElementsAre(c.line));
    }

    // These queries answer yes even for an empty placement, and the check after them shows that
    // they log nothing.
    EXPECT_TRUE(service->IsInterstitialAdReady(""));
    EXPECT_TRUE(service->IsRewardedAdReady("skip_level"));
    EXPECT_TRUE(service->IsAdsInitialized());
    EXPECT_TRUE(service->IsRewardedInterstitialAdReady());
    // The general revoke in the table above left no trace: these networks still answer Granted.
    for (AdNetwork network : {AdNetwork::None, AdNetwork::AdMob, AdNetwork::Vungle})
        EXPECT_EQ(service->GetDataPrivacyConsent(network), ConsentStatus::Granted);
    EXPECT_THAT(PlainLines(), IsEmpty());
}

TEST_F(DummyAdServicesTest, ARewardedShowCompletesAtOnceBeforeItsLogLineAndNeverFails) {
    auto service = Service(OpenStore());
    std::vector<std::string> seen;
    // The callback runs inside the call, so seen can be checked right after it.
    service->ShowRewardedAd(
        "Lose_Continue",
        [&] {
            seen.push_back("completed");
            EXPECT_THAT(log.Messages(), IsEmpty()) << "the callback runs before the log line";
        },
        [&] { seen.push_back("failed"); });
    EXPECT_THAT(seen, ElementsAre("completed"));
    EXPECT_THAT(PlainLines(), ElementsAre("Dummy show Reward ad at Lose_Continue then do Action"));

    // Without a completion callback it only logs.
    service->ShowRewardedAd("Lose_Continue", nullptr, [&] { seen.push_back("failed"); });
    // Still the one entry from the first call: the failure callback did not run either.
    EXPECT_THAT(seen, ElementsAre("completed"));
    // The line ends in a space, with nothing named after "then do"; the call without callbacks in
    // the table above has no such tail.
    EXPECT_THAT(PlainLines(), ElementsAre("Dummy show Reward ad at Lose_Continue then do "));
}

TEST_F(DummyAdServicesTest, RemovedAdsStayRemovedAcrossRestartsUnderTheMediationKey) {
    {
        // The inner block releases the first service and its store before the file is opened
        // again.
        auto fresh = Service(OpenStore());
        EXPECT_FALSE(fresh->IsRemoveAds()) << "a fresh install has no flag";
        fresh->RemoveAds(true);
        EXPECT_TRUE(fresh->IsRemoveAds());
        EXPECT_THAT(PlainLines(), ElementsAre("Dummy remove Ads"));
    }
    // A new process: the store is read back from its file, nothing having saved it in between.
    auto store = OpenStore();
    // RemoveAds(true) left -1 under the mediation key; the AdMob key is a separate one and stays
    // absent.
    EXPECT_EQ(store->GetInt(RemoveAdsKeys::Mediation, 0), -1);
    EXPECT_FALSE(store->HasKey(RemoveAdsKeys::AdMob));
    EXPECT_TRUE(Service(store)->IsRemoveAds());

    // Only whether the key exists counts, not its value.
    auto other = OpenStore();
    // The value goes from -1 to 0 in this store, and the service still reports ads as removed.
    other->SetInt(RemoveAdsKeys::Mediation, 0);
    EXPECT_TRUE(Service(other)->IsRemoveAds());
}

TEST_F(DummyAdServicesTest, TheOtherDummiesLogOrHaveNothing) {
    DummyAOAAdServiceIml appOpen(logService);
    EXPECT_TRUE(appOpen.IsAOAReady());
    appOpen.ShowAOAAds();
    EXPECT_THAT(PlainLines(), ElementsAre("Dummy show app open ad"));

    DummyCollapsibleBannerAdAdService collapsible(logService);
    // Neither the flag nor the position changes the text, so both calls give the same line.
    collapsible.ShowCollapsibleBannerAd(true);
    collapsible.ShowCollapsibleBannerAd(false, BannerAdsPosition::Top);
    collapsible.HideCollapsibleBannerAd();
    collapsible.DestroyCollapsibleBannerAd();
    EXPECT_THAT(
        PlainLines(),
        ElementsAreArray({"Dummy show collapsible banner ad", "Dummy show collapsible banner ad",
                          "Dummy hide collapsible banner ad", "Dummy destroy collapsible banner ad"}));

    // Takes no log service: loading and showing pass silently, and it reports no ad ready.
    DummyIBackFillService backFill;
    EXPECT_FALSE(backFill.IsInterstitialAdReady(""));
    EXPECT_FALSE(backFill.IsInterstitialAdReady("end_game"));
    backFill.LoadInterstitialAd("end_game");
    backFill.ShowInterstitialAd("end_game");
    EXPECT_THAT(PlainLines(), IsEmpty());
}

// A composition without an ad network binds the dummies under their contracts.
TEST_F(DummyAdServicesTest, TheContainerMakesEachDummyUnderItsContract) {
    Core::RegisterServicesTypes();
    auto container = Engine::DiContainer::Create();
    container->Bind<Grundwerk::Scripts::Utilities::LogService::ILogService>()
        .FromInstance(logService)
        .AsSingle();
    // Binding by interface lets the lookups below ask for a contract without naming a dummy class.
    container->BindInterfacesTo<DummyAdServiceIml>().AsSingle();
    container->BindInterfacesTo<DummyAOAAdServiceIml>().AsSingle();
    container->BindInterfacesTo<DummyIBackFillService>().AsSingle();
    container->BindInterfacesTo<DummyCollapsibleBannerAdAdService>().AsSingle();
    container->Start();
    EXPECT_TRUE(container->Resolve<IAdServices>()->IsRewardedAdReady(""));
    EXPECT_TRUE(container->Resolve<IAOAAdService>()->IsAOAReady());
    EXPECT_FALSE(container->Resolve<IBackFillAdsService>()->IsInterstitialAdReady(""));
    container->Resolve<CollapsibleBanner::ICollapsibleBannerAd>()->HideCollapsibleBannerAd();
    // The single line also shows that making the services and asking for readiness logged nothing.
    EXPECT_THAT(PlainLines(), ElementsAre("Dummy hide collapsible banner ad"));
    container->Dispose();
}

}  // namespace
}  // namespace Core::AdsServices
