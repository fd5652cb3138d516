/*
 * Checks how the signal bus delivers: subscribers run in the order they joined, a signal type must
 * be declared before it is used, and delivery takes place on the main thread. The fixture declares
 * Ping and Quit on a bare bus without a container and leaves NeverDeclared out for the error
 * cases. Most handlers append to calls, so that list shows both who ran and in what order. Fire on
 * the main thread delivers before it returns, while a signal fired on a worker waits for the next
 * frame.
 */
#include "engine/Kernel/Container/SignalBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/RuntimeFixture.h"

namespace SignalProbe {
struct Ping {
    int value = 0;
};
struct Quit {};
struct NeverDeclared {};
}  // namespace SignalProbe

namespace Engine {
namespace {
using namespace SignalProbe;
using ::testing::ElementsAre;

class SignalBusTest : public Testing::RuntimeFixture {
protected:
    SignalBusTest() {
        bus->DeclareSignal<Ping>();
        bus->DeclareSignal<Quit>();
    }
    std::shared_ptr<SignalBus> bus = std::make_shared<SignalBus>();
    std::vector<std::string> calls;
};

TEST_F(SignalBusTest, DeliversACopyToEverySubscriberInSubscriptionOrder) {
    // The returned Subscription is dropped, yet the handler keeps receiving signals: only Dispose
    // ends a subscription, not losing the handle.
    bus->Subscribe<Ping>([&](const Ping& p) { calls.push_back("a" + std::to_string(p.value)); });
    // A handler may leave out the signal parameter when it needs only the event.
    bus->Subscribe<Ping>([&] { calls.push_back("b"); });
    bus->Subscribe<Quit>([&] { calls.push_back("quit"); });
    Ping ping{1};
    bus->Fire(ping);
    ping.value = 2;
    bus->Fire(ping);
    bus->Fire<Quit>();
    EXPECT_THAT(calls, ElementsAre("a1", "b", "a2", "b", "quit"));
}

TEST_F(SignalBusTest, AnUndeclaredSignalIsAnErrorThatNamesIt) {
    struct Case {
        const char* name;
        std::function<void()> action;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"fire", [&] { bus->Fire(NeverDeclared{}); },
         "Cannot fire signal SignalProbe.NeverDeclared: it was never declared (installers declare signals "
         "with "
         "DeclareSignal)."},
        {"subscribe", [&] { bus->Subscribe<NeverDeclared>([] {}); },
         "Cannot subscribe to signal SignalProbe.NeverDeclared: it was never declared (installers declare "
         "signals "
         "with DeclareSignal)."},
        {"declare twice", [&] { bus->DeclareSignal<Ping>(); },
         "Signal SignalProbe.Ping is already declared."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            ADD_FAILURE() << "nothing thrown";
        } catch (const InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // TryFire reports an undeclared signal by returning false, where Fire throws.
    EXPECT_FALSE(bus->TryFire(NeverDeclared{}));
    int got = 0;
    bus->Subscribe<Ping>([&](const Ping& p) { got = p.value; });
    EXPECT_TRUE(bus->TryFire(Ping{5}));
    EXPECT_EQ(got, 5);
}

TEST_F(SignalBusTest, ASubscriptionDisposedDuringDeliveryIsNotCalledAfterItsRemoval) {
    // Both handles exist before the first handler is made because it captures them by reference;
    // later is filled in before anything fires.
    Subscription self, later;
    self = bus->Subscribe<Ping>([&] {
        calls.push_back("self");
        self.Dispose();
        later.Dispose();
    });
    later = bus->Subscribe<Ping>([&] { calls.push_back("later"); });
    // The first Fire runs "self", which removes both subscriptions, so "later" is skipped although
    // it was subscribed when delivery began. The second Fire finds nobody, which leaves a single
    // entry in calls.
    bus->Fire(Ping{});
    bus->Fire(Ping{});
    EXPECT_THAT(calls, ElementsAre("self"));
    EXPECT_EQ(bus->SubscriberCount<Ping>(), 0u);
}

TEST_F(SignalBusTest, ASubscriberAddedDuringDeliveryWaitsForTheNextSignal) {
    bool added = false;
    bus->Subscribe<Ping>([&](const Ping& p) {
        calls.push_back("first " + std::to_string(p.value));
        // Without this flag the second Ping would add yet another subscriber. Ping 1 gives "first
        // 1" and adds the new handler; Ping 2 gives "first 2" and then "new 2".
        if (added) return;
        added = true;
        bus->Subscribe<Ping>([&](const Ping& q) { calls.push_back("new " + std::to_string(q.value)); });
    });
    bus->Fire(Ping{1});
    bus->Fire(Ping{2});
    EXPECT_THAT(calls, ElementsAre("first 1", "first 2", "new 2"));
}

TEST_F(SignalBusTest, ASignalFiredOnAWorkerIsDeliveredOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> deliveredOn;
    bus->Subscribe<Ping>([&](const Ping& p) {
        deliveredOn.push_back(std::this_thread::get_id());
        calls.push_back(std::to_string(p.value));
    });
    // The capture copies the shared pointer, so the worker has its own reference to the bus.
    Loop().StartWorker([bus = bus] { bus->Fire(Ping{9}); });
    // Joining first means the signal has certainly been fired, so an empty list shows that it is
    // waiting for a frame and is not merely late.
    Loop().JoinWorkers();
    EXPECT_TRUE(calls.empty()) << "not delivered on the worker";
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("9"));
    EXPECT_THAT(deliveredOn, ElementsAre(mainThread));

    // An undeclared signal is refused on the worker itself, where the mistake is.
    bool refused = false;
    // The exception is caught inside the worker, which shows that the check is made in Fire and
    // not at delivery. The plain bool may be read only after JoinWorkers.
    Loop().StartWorker([&, bus = bus] {
        try {
            bus->Fire(NeverDeclared{});
        } catch (const InvalidOperationException&) {
            refused = true;
        }
    });
    Loop().JoinWorkers();
    EXPECT_TRUE(refused);
}

TEST_F(SignalBusTest, SubscriptionsCanBeDisposedAfterTheBusIsGone) {
    auto subscription = bus->Subscribe<Ping>([] {});
    Loop().StartWorker([bus = bus] { bus->Fire(Ping{1}); });
    Loop().JoinWorkers();
    // Drops the fixture's reference while the worker's signal is still queued, so the queue must
    // not be what keeps the bus alive.
    bus.reset();
    Frames(1);  // the posted delivery finds no bus and does nothing
    subscription.Dispose();
    // There is nothing to compare: the test passes if the frame and the late Dispose neither throw
    // nor crash.
    SUCCEED();
}

}  // namespace
}  // namespace Engine
