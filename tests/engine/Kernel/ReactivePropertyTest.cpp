/*
 * Pins down when a reactive property calls its subscribers and in what order. Subscribing hands
 * over the current value at once, and later sets go out only when the value changes or the
 * notification is forced. Sets made from inside a callback are queued, so subscribers finish one
 * value before the next begins. Copying, assignment, JSON reading and the type registry's field
 * copy are then held to the same rule: values move, subscribers stay where they are. Many tests
 * clear their record after subscribing, to drop the first calls.
 */
#include "engine/Kernel/ReactiveProperty.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ReactivePropertyTest = Testing::RuntimeFixture;

TEST_F(ReactivePropertyTest, ASubscriberGetsTheCurrentValueAtOnceThenEveryChange) {
    ReactiveProperty<int> level(1);
    std::vector<int> seen;
    auto s = level.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_THAT(seen, ElementsAre(1));
    level.SetValue(2);
    level.SetValue(2);  // unchanged: nobody is told
    level.SetValueAndForceNotify(2);
    level.SetValue(3);
    s.Dispose();
    level.SetValue(4);
    // The 1 comes from subscribing, the first 2 from the change, the second 2 from the forced call
    // and the 3 from the last change before the handle was disposed.
    EXPECT_THAT(seen, ElementsAre(1, 2, 2, 3));
    EXPECT_EQ(level.Value(), 4);
    EXPECT_EQ(level.ObserverCount(), 0u);
}

TEST_F(ReactivePropertyTest, AComparerDecidesWhatCountsAsAChange) {
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    ReactiveProperty<float, decltype(near)> volume(0.5f, near);
    std::vector<float> seen;
    volume.Subscribe([&](float v) { seen.push_back(v); });
    // The difference from 0.5 is 0.005, below the comparer's 0.01, so this counts as unchanged;
    // 0.75 differs by 0.25 and is delivered.
    volume.SetValue(0.505f);
    volume.SetValue(0.75f);
    EXPECT_THAT(seen, ElementsAre(0.5f, 0.75f));
    EXPECT_EQ(volume.Value(), 0.75f);
}

TEST_F(ReactivePropertyTest, DisposeEndsItForEveryoneAndLaterSetsDoNothing) {
    ReactiveProperty<int> count(5);
    std::vector<std::string> seen;
    count.Subscribe([&](int v) { seen.push_back(std::to_string(v)); }, [&] { seen.push_back("done"); });
    count.Subscribe([&](int v) { seen.push_back("plain " + std::to_string(v)); });
    // Disposing tells subscribers that the property has ended; the second one gave no end handler
    // and is simply dropped. Later sets leave the value at 5, and the repeated Dispose sends no
    // second "done".
    count.Dispose();
    count.SetValue(6);
    count.SetValueAndForceNotify(7);
    count.Dispose();
    EXPECT_THAT(seen, ElementsAre("5", "plain 5", "done"));
    EXPECT_TRUE(count.IsDisposed());
    EXPECT_EQ(count.Value(), 5);
    EXPECT_EQ(count.ObserverCount(), 0u);

    seen.clear();
    // Subscribing after the end delivers only the end, without the last value, and the returned
    // handle is empty because there is nothing to unsubscribe from.
    auto late =
        count.Subscribe([&](int v) { seen.push_back(std::to_string(v)); }, [&] { seen.push_back("done"); });
    EXPECT_TRUE(late.IsEmpty());
    EXPECT_THAT(seen, ElementsAre("done"));
}

TEST_F(ReactivePropertyTest, DestroyingItDropsSubscribersWithoutCallingThem) {
    auto property = std::make_unique<ReactiveProperty<int>>(1);
    int completed = 0;
    auto s = property->Subscribe([](int) {}, [&] { ++completed; });
    // Unlike Dispose, destruction does not call the end handler. The handle must still cope with
    // being disposed afterwards.
    property.reset();
    EXPECT_EQ(completed, 0);
    s.Dispose();  // the property is gone: nothing happens
}

TEST_F(ReactivePropertyTest, AValueSetInsideASubscriberIsDeliveredAfterTheCurrentOne) {
    ReactiveProperty<int> stage(0);
    std::vector<std::string> order;
    stage.Subscribe([&](int v) {
        order.push_back("a" + std::to_string(v));
        // The set stores 2 at once but queues its delivery, so the second subscriber still
        // receives 1 while Value() already returns 2.
        if (v == 1) stage.SetValue(2);
        if (v == 2) stage.SetValue(3);
    });
    stage.Subscribe([&](int v) {
        // The property already holds the newest value while older ones are still delivered.
        order.push_back("b" + std::to_string(v) + " holds " + std::to_string(stage.Value()));
    });
    order.clear();
    stage.SetValue(1);
    EXPECT_THAT(order, ElementsAre("a1", "b1 holds 2", "a2", "b2 holds 3", "a3", "b3 holds 3"));
}

TEST_F(ReactivePropertyTest, ASetInsideTheFirstCallOfANewSubscriberComesAfterIt) {
    ReactiveProperty<int> hp(10);
    std::vector<std::string> order;
    hp.Subscribe([&](int v) { order.push_back("old" + std::to_string(v)); });
    hp.Subscribe([&](int v) {
        order.push_back("new" + std::to_string(v));
        // The first call of a new subscriber counts as a delivery of its own. The 0 therefore
        // waits until that call returns and then goes to both subscribers, in the order they
        // subscribed.
        if (v > 0) hp.SetValue(0);
    });
    EXPECT_THAT(order, ElementsAre("old10", "new10", "old0", "new0"));
}

TEST_F(ReactivePropertyTest, ANewSubscriberDuringADeliveryGetsOnlyTheNewestValue) {
    ReactiveProperty<int> screen(0);
    std::vector<std::string> order;
    Subscription newcomer;
    screen.Subscribe([&](int v) {
        // The call made while subscribing carries 0 and must do nothing, so the nested set and
        // subscription happen only during the delivery of 1.
        if (v != 1) return;
        screen.SetValue(2);  // queued behind 1
        newcomer = screen.Subscribe([&](int w) { order.push_back("new" + std::to_string(w)); });
    });
    screen.Subscribe([&](int v) { order.push_back("b" + std::to_string(v)); });
    order.clear();
    screen.SetValue(1);
    // The newcomer is handed 2 at once and is not called again when the queued 2 goes out.
    EXPECT_THAT(order, ElementsAre("new2", "b1", "b2"));
}

TEST_F(ReactivePropertyTest, DisposedDuringADeliveryTheOthersStillGetTheCurrentValueThenTheEnd) {
    ReactiveProperty<int> progress(0);
    std::vector<std::string> order;
    progress.Subscribe(
        [&](int v) {
            order.push_back("a" + std::to_string(v));
            // Disposing here ends the property only after the running delivery: the second
            // subscriber still gets 1, and then both end handlers run in order.
            if (v == 1) progress.Dispose();
        },
        [&] { order.push_back("a done"); });
    progress.Subscribe([&](int v) { order.push_back("b" + std::to_string(v)); },
                       [&] { order.push_back("b done"); });
    order.clear();
    progress.SetValue(1);
    EXPECT_THAT(order, ElementsAre("a1", "b1", "a done", "b done"));
}

TEST_F(ReactivePropertyTest, DestroyedByItsOwnSubscriberTheDeliveryStops) {
    auto property = std::make_unique<ReactiveProperty<int>>(0);
    std::vector<std::string> order;
    property->Subscribe([&](int v) {
        // Without this check the call made by Subscribe itself would already destroy the property.
        if (v == 0) return;
        order.push_back("a");
        // SetValue is still running on the object destroyed here. Its delivery loop must notice
        // that and return without touching the property again, so the second subscriber is not
        // called.
        property.reset();
    });
    property->Subscribe([&](int v) { order.push_back("b" + std::to_string(v)); });
    order.clear();
    property->SetValue(1);
    EXPECT_THAT(order, ElementsAre("a"));
}

TEST_F(ReactivePropertyTest, ASubscriberThatThrowsIsLoggedAndKeepsItsSubscription) {
    ReactiveProperty<int> coins(0);
    std::vector<int> thrower, other;
    coins.Subscribe([&](int v) {
        thrower.push_back(v);
        // The exception is logged and goes no further than this subscriber: the other one still
        // gets 1, and the thrower is called again for 2.
        if (v == 1) throw std::runtime_error("display broke");
    });
    coins.Subscribe([&](int v) { other.push_back(v); });
    coins.SetValue(1);
    coins.SetValue(2);
    EXPECT_THAT(thrower, ElementsAre(0, 1, 2));
    EXPECT_THAT(other, ElementsAre(0, 1, 2));
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "display broke"));
}

TEST_F(ReactivePropertyTest, CopiesTakeTheValueAndNeverTheSubscribers) {
    ReactiveProperty<int> live(1);
    std::vector<int> seen;
    live.Subscribe([&](int v) { seen.push_back(v); });

    ReactiveProperty<int> copy(live);
    // The copy has a value of its own and no subscribers, so the one following the original hears
    // nothing of the 7.
    copy.SetValue(7);
    EXPECT_EQ(copy.ObserverCount(), 0u);
    EXPECT_THAT(seen, ElementsAre(1));

    ReactiveProperty<int> loaded(1);
    live = loaded;  // same value: nobody is told
    loaded.SetValue(9);
    // Assignment behaves like SetValue on the target. Its subscriber stays attached and is told 9,
    // while the source gains none.
    live = loaded;
    EXPECT_EQ(live.Value(), 9);
    EXPECT_EQ(live.ObserverCount(), 1u);
    EXPECT_EQ(loaded.ObserverCount(), 0u);
    EXPECT_THAT(seen, ElementsAre(1, 9));
}

TEST_F(ReactivePropertyTest, IsWrittenAndReadAsItsPlainValue) {
    ReactiveProperty<float> volume(0.25f);
    EXPECT_EQ(nlohmann::json(volume).dump(), "0.25");

    std::vector<float> seen;
    volume.Subscribe([&](float v) { seen.push_back(v); });
    nlohmann::json("0.25"_json).get_to(volume);  // same value: nobody is told
    // Reading into an existing property goes through the same change check as a set, so the
    // subscriber is told 0.5.
    nlohmann::json(0.5).get_to(volume);
    EXPECT_EQ(volume.Value(), 0.5f);
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f));

    // The wrong JSON type throws before anything is stored, so the property keeps 0.5.
    EXPECT_THROW(nlohmann::json("loud").get_to(volume), nlohmann::json::type_error);
    EXPECT_EQ(volume.Value(), 0.5f);

    auto fresh = nlohmann::json(true).get<ReactiveProperty<bool>>();
    EXPECT_TRUE(fresh.Value());
}

// A saved record in the shape the saved-data service handles.
struct SavedSoundSetting {
    // These initial values double as the defaults for keys that a saved document lacks.
    ReactiveProperty<bool> MasterVolume{true};
    ReactiveProperty<bool> MuteMusic{false};
    ReactiveProperty<float> MusicValue{1.0f};
};
// Only members listed here are visited by the read and write loops below; a field left out would
// be neither saved nor loaded, and the compiler would not complain.
BOOST_DESCRIBE_STRUCT(SavedSoundSetting, (), (MasterVolume, MuteMusic, MusicValue))

nlohmann::json WriteRecord(const SavedSoundSetting& record) {
    nlohmann::json j = nlohmann::json::object();
    // The loop visits the described members at compile time. Each descriptor gives the JSON key
    // and the member pointer, and the property converts to its plain value.
    boost::mp11::mp_for_each<
        boost::describe::describe_members<SavedSoundSetting, boost::describe::mod_public>>(
        [&](auto D) { j[D.name] = record.*D.pointer; });
    return j;
}

SavedSoundSetting ReadRecord(const nlohmann::json& j) {
    SavedSoundSetting record;
    boost::mp11::mp_for_each<
        boost::describe::describe_members<SavedSoundSetting, boost::describe::mod_public>>([&](auto D) {
        // A missing key is skipped, so that field keeps its initial value instead of making at()
        // throw.
        if (j.contains(D.name)) j.at(D.name).get_to(record.*D.pointer);
    });
    return record;
}

TEST_F(ReactivePropertyTest, ADescribedRecordRoundTripsThroughJson) {
    SavedSoundSetting setting;
    setting.MuteMusic.SetValue(true);
    setting.MusicValue.SetValue(0.5f);
    const auto j = WriteRecord(setting);
    // The JSON library sorts object keys by name, which puts MusicValue before MuteMusic although
    // they are declared the other way round.
    EXPECT_EQ(j.dump(), R"({"MasterVolume":true,"MusicValue":0.5,"MuteMusic":true})");

    // An older document without MusicValue keeps the constructor's value.
    auto back = ReadRecord(R"({"MasterVolume":false,"MuteMusic":true})"_json);
    EXPECT_FALSE(back.MasterVolume.Value());
    EXPECT_TRUE(back.MuteMusic.Value());
    EXPECT_EQ(back.MusicValue.Value(), 1.0f);
}

TEST_F(ReactivePropertyTest, FieldCopyIntoTheLiveRecordNotifiesItsFollowers) {
    Type type = Register<SavedSoundSetting>();
    SavedSoundSetting live;
    std::vector<std::string> seen;
    live.MusicValue.Subscribe([&](float v) { seen.push_back("music " + std::to_string(v)); });
    live.MuteMusic.Subscribe([&](bool v) { seen.push_back(v ? "muted" : "unmuted"); });
    seen.clear();

    SavedSoundSetting loaded = ReadRecord(R"({"MusicValue":0.25})"_json);
    // All three fields must be registered, or the loop below would pass without having copied
    // everything.
    ASSERT_EQ(type->Members().size(), 3u);
    for (const auto& m : type->Members()) {
        ASSERT_TRUE(m.MemberType->CopyValue);
        // The copy works on untyped addresses but behaves like assigning the property.
        // MasterVolume and MuteMusic are equal in both records and stay silent; only MusicValue,
        // going from 1 to 0.25, reaches its follower.
        m.MemberType->CopyValue(m.Address(&loaded), m.Address(&live));
    }
    EXPECT_EQ(live.MusicValue.Value(), 0.25f);
    EXPECT_THAT(seen, ElementsAre("music 0.250000"));
    EXPECT_EQ(live.MusicValue.ObserverCount(), 1u);
    EXPECT_EQ(loaded.MusicValue.ObserverCount(), 0u);

    // Whole-record assignment follows the same rule.
    seen.clear();
    SavedSoundSetting other;
    other.MuteMusic.SetValue(true);
    // The generated assignment goes through the members in declaration order, so MuteMusic reports
    // before MusicValue, which returns from 0.25 to its initial 1.
    live = other;
    EXPECT_THAT(seen, ElementsAre("muted", "music 1.000000"));
}

TEST_F(ReactivePropertyTest, ReadOnlyViewsSubscribeToTheSameValue) {
    ReactiveProperty<std::shared_ptr<int>> current;
    const IReadOnlyReactiveProperty<std::shared_ptr<int>>& view = current;
    std::vector<int> seen;
    view.Subscribe([&](const std::shared_ptr<int>& p) { seen.push_back(p ? *p : -1); });
    auto screen = std::make_shared<int>(4);
    current.SetValue(screen);
    // Shared pointers compare by address, so setting the same one again is no change. The null
    // pointers before and after are recorded as -1.
    current.SetValue(screen);
    current.SetValue(nullptr);
    EXPECT_EQ(view.Value(), nullptr);
    EXPECT_THAT(seen, ElementsAre(-1, 4, -1));
    EXPECT_THAT(log.Messages(), IsEmpty());
}

}  // namespace
}  // namespace Engine
