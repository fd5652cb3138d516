// The ByteBrew provider: it waits for the SDK to be initialised, goes live with every update the
// SDK delivers (on the main thread, whatever thread the SDK used), and reads remote texts as
// the asked type.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/ServiceImplementation/RemoteConfig/ByteBrewRemoteConfig.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigInstaller.h"
#include "tests/services/ServiceTestContainer.h"

namespace ServiceImplementation::RemoteConfiguration {
namespace {

using Engine::Sdk::DeliveryScript;
using ::testing::ElementsAre;

// Runs the ByteBrew remote config provider against a scripted SDK and checks when it goes live and
// how it reads remote texts as typed values. The fixture composes the container and records, for
// signals that name its own provider, whether they arrived on the main thread. The update tests
// follow a fixed order: initialise the SDK, run a frame so that the provider registers its
// callback, then deliver an update. The getter tests skip these steps and set remote values
// directly.
class ByteBrewRemoteConfigTest : public Core::Testing::ServiceTestContainer {
protected:
    ByteBrewRemoteConfigTest() {
        container->DeclareSignal<RemoteConfigFetchedSucceededSignal>();
        container->Install<RemoteConfigInstaller>();
        container->Start();
        provider = container->Resolve<IInGameRemoteConfig>();
        subscription = Bus()->Subscribe<RemoteConfigFetchedSucceededSignal>(
            [this](const RemoteConfigFetchedSucceededSignal& s) {
                if (s.RemoteConfig == provider.get()) onMain.push_back(Loop().IsMainThread());
            });
    }
    ~ByteBrewRemoteConfigTest() override { subscription.Dispose(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Waiting for the workers before the frame means that whatever they posted is there
            // when the loop runs, so results do not depend on thread timing.
            Loop().JoinWorkers();
            Frames(1);
        }
    }

    std::shared_ptr<IInGameRemoteConfig> provider;
    std::vector<bool> onMain;
    Engine::Subscription subscription;
};

TEST_F(ByteBrewRemoteConfigTest, RegistersForUpdatesOnceTheSdkIsInitialisedAndGoesLiveWithEach) {
    Run(3);
    // Frames alone do not register anything; the provider keeps waiting until the SDK reports that
    // it is initialised.
    EXPECT_EQ(sdk.ByteBrew->RegisteredCallbacks(), 0u);
    sdk.ByteBrew->InitializeByteBrew();
    Run(1);
    EXPECT_EQ(sdk.ByteBrew->RegisteredCallbacks(), 1u);
    // Registering is not enough to go live; that takes a delivered update.
    EXPECT_FALSE(provider->IsConfigFetchedSucceed());
    // The SDK calls back from its own thread; the provider hears it on the main loop.
    sdk.ByteBrew->DeliverRemoteConfigsUpdated(DeliveryScript::Worker());
    Run(1);
    EXPECT_TRUE(provider->IsConfigFetchedSucceed());
    // This update comes on the test's own thread, the main one, and is handled without another
    // frame.
    sdk.ByteBrew->DeliverRemoteConfigsUpdated(DeliveryScript::Inline());
    EXPECT_THAT(onMain, ElementsAre(true, true));
    auto lines = log.Messages(Engine::LogType::Log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ByteBrew remote config updated"), 2);
    // Only the worker delivery used a thread; the inline one added none.
    EXPECT_EQ(sdk.ByteBrew->DeliveryThreads().size(), 1u);
}

TEST_F(ByteBrewRemoteConfigTest, GettersPassTheDefaultAsTextAndReadTheAnswerAsTheType) {
    // The SDK is not initialised here, yet the getters ask it all the same. The blanks around 12
    // are ignored, and so is the case of TRUE.
    sdk.ByteBrew->SetRemoteValues({{"lives", " 12 "}, {"flag", "TRUE"}, {"ratio", "0.25"}, {"title", "new"}});
    EXPECT_EQ(provider->GetRemoteConfigIntValue("lives", 3), 12);
    EXPECT_TRUE(provider->GetRemoteConfigBoolValue("flag", false));
    EXPECT_EQ(provider->GetRemoteConfigDoubleValue("ratio", 1.5), 0.25);
    EXPECT_EQ(provider->GetRemoteConfigStringValue("title", "old"), "new");
    // Keys without a remote value answer the default, through its text.
    EXPECT_FALSE(provider->GetRemoteConfigBoolValue("none", false));
    // The default travels as the text "0.1" and must read back as exactly the same float.
    EXPECT_EQ(provider->GetRemoteConfigFloatValue("none", 0.1f), 0.1f);
    EXPECT_EQ(provider->GetRemoteConfigLongValue("none", -9000000000), -9000000000);
    EXPECT_THAT(sdk.Log->Lines(),
                ElementsAre(R"(ByteBrew.GetRemoteConfigForKey("lives", "3"))",
                            R"(ByteBrew.GetRemoteConfigForKey("flag", "False"))",
                            R"(ByteBrew.GetRemoteConfigForKey("ratio", "1.5"))",
                            R"(ByteBrew.GetRemoteConfigForKey("title", "old"))",
                            R"(ByteBrew.GetRemoteConfigForKey("none", "False"))",
                            R"(ByteBrew.GetRemoteConfigForKey("none", "0.1"))",
                            R"(ByteBrew.GetRemoteConfigForKey("none", "-9000000000"))"));
}

TEST_F(ByteBrewRemoteConfigTest, ARemoteTextThatIsNotOfTheAskedTypeIsAFormatErrorToTheCaller) {
    // "huge" is a number but exceeds the int maximum of 2147483647, and "yes" is not a boolean
    // text. This provider throws in such cases and does not fall back to the default.
    sdk.ByteBrew->SetRemoteValues({{"text", "abc"}, {"yes", "yes"}, {"huge", "99999999999"}});
    EXPECT_THROW(provider->GetRemoteConfigIntValue("text", 0), Engine::FormatException);
    EXPECT_THROW(provider->GetRemoteConfigIntValue("huge", 0), Engine::FormatException);
    EXPECT_THROW(provider->GetRemoteConfigBoolValue("yes", true), Engine::FormatException);
    EXPECT_THROW(provider->GetRemoteConfigFloatValue("text", 0), Engine::FormatException);
}

TEST_F(ByteBrewRemoteConfigTest, ASubscribersErrorStaysInTheUpdateCallback) {
    auto failing = Bus()->Subscribe<RemoteConfigFetchedSucceededSignal>(
        [](const RemoteConfigFetchedSucceededSignal&) { throw Engine::InvalidOperationException("subscriber failed"); });
    sdk.ByteBrew->InitializeByteBrew();
    Run(1);
    // The subscriber's exception ends on the log instead of reaching the SDK, and the provider is
    // live regardless of it.
    EXPECT_NO_THROW(sdk.ByteBrew->DeliverRemoteConfigsUpdated(DeliveryScript::Inline()));
    EXPECT_TRUE(provider->IsConfigFetchedSucceed());
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "subscriber failed"));
    failing.Dispose();
}

}  // namespace
}  // namespace ServiceImplementation::RemoteConfiguration
