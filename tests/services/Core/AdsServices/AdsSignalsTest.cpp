/*
 * Compares the ad signals with what the type registry says about them: which types derive from the
 * base and in what order, and which members they have with what exact types. The tests walk the
 * compile-time list AdsSignalTypes and set it against the registry, so a signal present in just
 * one of them shows up. Signals with more than a placement are spelled out by hand, both as
 * records and through their constructors. The fixture registers the services' types before each
 * test body.
 */
#include "services/Core/AdsServices/Signals/AdsSignals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/mp11.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "services/ServiceImplementation/AdsServices/Signal/AppStateChangeSignal.h"
#include "services/ServicesTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace Core::AdsServices::Signals {
namespace {

using ::testing::ElementsAreArray;

// A member as the registry sees it: its name and its exact type.
struct Member {
    std::string name;
    Engine::Type type;
    // The matchers compare members through this, so a field with the right name but another type
    // still fails.
    friend bool operator==(const Member&, const Member&) = default;
    // Failure messages print a member through this as name:type; a null type prints as ? and is
    // not dereferenced.
    friend std::ostream& operator<<(std::ostream& os, const Member& m) {
        return os << m.name << ':' << (m.type ? m.type->Name() : "?");
    }
};

// Keeps the registry's order, which matters because ElementsAreArray compares position by
// position.
template <class T>
std::vector<Member> MembersOf() {
    std::vector<Member> members;
    for (const auto& m : Engine::TypeOf<T>()->Members()) members.push_back({m.Name, m.MemberType});
    return members;
}

// Built during static initialisation, before a fixture has registered anything, so
// TypeOf<std::string> has to work without that.
const Member kPlacement{"Placement", Engine::TypeOf<std::string>()};
const Member kMessage{"Message", Engine::TypeOf<std::string>()};

class AdsSignalsTest : public Engine::Testing::RuntimeFixture {
protected:
    AdsSignalsTest() { Core::RegisterServicesTypes(); }
};

TEST_F(AdsSignalsTest, FortySixSignalsDeriveFromTheBaseInTheirListedOrder) {
    std::vector<std::string> listed;
    // mp_for_each creates a value of each list element; wrapping the types in mp_identity lets it
    // walk signals that have no default constructor.
    boost::mp11::mp_for_each<boost::mp11::mp_transform<boost::mp11::mp_identity, AdsSignalTypes>>(
        [&](auto s) {
            using T = typename decltype(s)::type;
            static_assert(std::is_base_of_v<BaseAdsSignal, T>);
            listed.push_back(Engine::TypeOf<T>()->Name());
        });
    EXPECT_EQ(listed.size(), 46u);

    std::vector<std::string> registered;
    // The base is skipped because the compile-time list holds just the signals derived from it.
    for (Engine::Type t :
         Engine::TypeRegistry::Instance().ConcreteSubtypesOf(Engine::TypeOf<BaseAdsSignal>()))
        if (t != Engine::TypeOf<BaseAdsSignal>()) registered.push_back(t->Name());
    EXPECT_THAT(registered, ElementsAreArray(listed));
}

TEST_F(AdsSignalsTest, SignalsWithoutExtraFieldsCarryOnlyTheirPlacement) {
    // These six and the 40 plain ones counted below make up the 46 of the list.
    const std::vector<std::string> withFields = {
        "BannerAdLoadFailedSignal",   "CollapsibleBannerAdLoadFailedSignal",
        "InterstitialAdLoadedSignal", "InterstitialAdLoadFailedSignal",
        "RewardedAdLoadedSignal",     "RewardedAdLoadFailedSignal"};
    int plain = 0;
    boost::mp11::mp_for_each<boost::mp11::mp_transform<boost::mp11::mp_identity, AdsSignalTypes>>(
        [&](auto s) {
            using T = typename decltype(s)::type;
            const std::string name = Engine::TypeOf<T>()->Name();
            // A constructor that takes just a string marks a plain signal; one that needs more
            // falls to the other branch and must be named in withFields.
            if constexpr (std::is_constructible_v<T, std::string>) {
                SCOPED_TRACE(name);
                ++plain;
                EXPECT_THAT(MembersOf<T>(), ElementsAreArray({kPlacement}));
                const T signal("place-" + name);
                EXPECT_EQ(signal.Placement, "place-" + name);
                // The extra parentheses keep the comma between the template arguments from
                // splitting the macro's arguments.
                EXPECT_FALSE((std::is_convertible_v<std::string, T>)) << "the constructor should be explicit";
            } else {
                EXPECT_NE(std::find(withFields.begin(), withFields.end(), name), withFields.end()) << name;
            }
        });
    // Catches one of the six losing its extra arguments: it would count as plain and give 41.
    EXPECT_EQ(plain, 40);
}

TEST_F(AdsSignalsTest, SignalsWithExtraFieldsHaveThemAfterThePlacementWithTheirTypes) {
    const Member loadingMilis{"LoadingMilis", Engine::TypeOf<int64_t>()};
    struct Case {
        const char* name;
        std::vector<Member> actual;
        std::vector<Member> expected;
    };
    // LoadingTime is int64_t on the loaded signal and float on the failed one, so the shared name
    // does not mean a shared type.
    const Case cases[] = {
        {"BannerAdLoadFailedSignal", MembersOf<BannerAdLoadFailedSignal>(), {kPlacement, kMessage}},
        {"CollapsibleBannerAdLoadFailedSignal",
         MembersOf<CollapsibleBannerAdLoadFailedSignal>(),
         {kPlacement, kMessage}},
        {"InterstitialAdLoadedSignal", MembersOf<InterstitialAdLoadedSignal>(), {kPlacement, loadingMilis}},
        {"InterstitialAdLoadFailedSignal",
         MembersOf<InterstitialAdLoadFailedSignal>(),
         {kPlacement, kMessage, loadingMilis}},
        {"RewardedAdLoadedSignal",
         MembersOf<RewardedAdLoadedSignal>(),
         {kPlacement, {"LoadingTime", Engine::TypeOf<int64_t>()}}},
        {"RewardedAdLoadFailedSignal",
         MembersOf<RewardedAdLoadFailedSignal>(),
         {kPlacement, {"LoadingTime", Engine::TypeOf<float>()}, kMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(c.actual, ElementsAreArray(c.expected));
    }
}

TEST_F(AdsSignalsTest, SignalsWithExtraFieldsKeepWhatTheirConstructorWasGiven) {
    const BannerAdLoadFailedSignal banner("Banner", "no fill");
    EXPECT_EQ(banner.Placement, "Banner");
    EXPECT_EQ(banner.Message, "no fill");

    const CollapsibleBannerAdLoadFailedSignal collapsible("CollapsibleBanner", "timeout");
    EXPECT_EQ(collapsible.Placement, "CollapsibleBanner");
    EXPECT_EQ(collapsible.Message, "timeout");

    // Loading times past 32 bits (a stalled SDK) and below zero (a clock step) are kept as given.
    const InterstitialAdLoadedSignal interLoaded("unit-1", int64_t{5'000'000'000});
    EXPECT_EQ(interLoaded.Placement, "unit-1");
    EXPECT_EQ(interLoaded.LoadingMilis, 5'000'000'000);

    const InterstitialAdLoadFailedSignal interFailed("unit-2", "network", int64_t{-3});
    EXPECT_EQ(interFailed.Placement, "unit-2");
    EXPECT_EQ(interFailed.Message, "network");
    EXPECT_EQ(interFailed.LoadingMilis, -3);

    const RewardedAdLoadedSignal rewardLoaded("empty", int64_t{1234});
    EXPECT_EQ(rewardLoaded.Placement, "empty");
    EXPECT_EQ(rewardLoaded.LoadingTime, 1234);

    // The message comes before the loading time in the constructor, after it in the record.
    const RewardedAdLoadFailedSignal rewardFailed("skip_level", "no fill", 87.5f);
    EXPECT_EQ(rewardFailed.Placement, "skip_level");
    EXPECT_EQ(rewardFailed.Message, "no fill");
    // 87.5 has an exact float form, so plain equality holds.
    EXPECT_EQ(rewardFailed.LoadingTime, 87.5f);
}

TEST_F(AdsSignalsTest, AppStateChangeStandsApartFromTheAdSignals) {
    using ServiceImplementation::AdsServices::Signal::AppStateChangeSignal;
    // Deriving from the base would add this type to the registry's ad signals and upset the order
    // test.
    EXPECT_FALSE(Engine::TypeOf<AppStateChangeSignal>()->IsAssignableTo(Engine::TypeOf<BaseAdsSignal>()));
    EXPECT_THAT(MembersOf<AppStateChangeSignal>(),
                ElementsAreArray({Member{"IsBackground", Engine::TypeOf<bool>()}}));
    EXPECT_TRUE(AppStateChangeSignal(true).IsBackground);
    EXPECT_FALSE(AppStateChangeSignal(false).IsBackground);
}

}  // namespace
}  // namespace Core::AdsServices::Signals
