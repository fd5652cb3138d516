/*
 * Exercises the subject, which passes values, an end or an error to its subscribers in the order
 * they subscribed. The harder cases act from inside a callback: subscribers come and go, raise
 * further values, end the subject or destroy it while a delivery is running. Signals raised there
 * wait their turn, so the subscribers finish one value before they see the next. An end or error
 * is final, and whoever subscribes later receives only that.
 */
#include "engine/Kernel/Subject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SubjectTest = Testing::RuntimeFixture;

// Records what one subscriber receives as text: "1", "2", "done", "error: <message>".
struct Recorder {
    std::vector<std::string> seen;
    // The three callbacks receive values, errors and the end. They point back to this recorder,
    // which must outlive the subscription.
    Observer<int> Observe() {
        return Observer<int>{[this](const int& v) { seen.push_back(std::to_string(v)); },
                             [this](std::exception_ptr e) {
                                 try {
                                     // An exception_ptr cannot be inspected directly; rethrowing
                                     // it is the way to reach the message.
                                     std::rethrow_exception(e);
                                 } catch (const std::exception& ex) {
                                     seen.push_back(std::string("error: ") + ex.what());
                                 }
                             },
                             [this] { seen.push_back("done"); }};
    }
};

TEST_F(SubjectTest, DeliversInSubscriptionOrderUntilTheEnd) {
    Subject<int> subject;
    std::vector<std::string> order;
    subject.Subscribe([&](int v) { order.push_back("a" + std::to_string(v)); });
    subject.Subscribe([&](int v) { order.push_back("b" + std::to_string(v)); },
                      [&] { order.push_back("b done"); });
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnCompleted();
    // The subject has ended, so neither this value nor the second end is delivered. The first
    // subscriber gave no end handler and was dropped silently.
    subject.OnNext(3);
    subject.OnCompleted();
    EXPECT_THAT(order, ElementsAre("a1", "b1", "a2", "b2", "b done"));
    EXPECT_TRUE(subject.IsCompleted());
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

TEST_F(SubjectTest, ALateSubscriberGetsTheEndAtOnce) {
    Subject<int> completed, failed;
    completed.OnCompleted();
    failed.OnError(std::make_exception_ptr(InvalidOperationException("broken")));
    Recorder a, b;
    // The end is delivered during the call, which leaves nothing to unsubscribe from, hence the
    // empty handle.
    EXPECT_TRUE(completed.SubscribeObserver(a.Observe()).IsEmpty());
    failed.SubscribeObserver(b.Observe());
    EXPECT_THAT(a.seen, ElementsAre("done"));
    EXPECT_THAT(b.seen, ElementsAre("error: broken"));
}

TEST_F(SubjectTest, AnErrorWithoutAHandlerIsLogged) {
    Subject<int> subject;
    // With only a value handler the error has nowhere to go, so it is written to the log. The
    // second error arrives after the subject has ended and leaves no trace.
    subject.Subscribe([](int) {});
    subject.OnError(std::make_exception_ptr(InvalidOperationException("lost connection")));
    EXPECT_TRUE(log.Contains(LogType::Exception, "InvalidOperationException: lost connection"));
    subject.OnError(std::make_exception_ptr(InvalidOperationException("second")));
    EXPECT_FALSE(log.Contains(LogType::Exception, "second"));
}

TEST_F(SubjectTest, AnErrorMustCarryAnException) {
    Subject<int> subject;
    // The null pointer is refused before the subject changes state, so the subject can still be
    // used afterwards.
    EXPECT_THROW(subject.OnError(nullptr), ArgumentNullException);
    EXPECT_FALSE(subject.IsCompleted());
}

TEST_F(SubjectTest, ASubscriberThatThrowsIsLoggedAndTheOthersStillRun) {
    Subject<int> subject;
    int calls = 0;
    std::vector<int> second;
    subject.Subscribe([&](int v) {
        ++calls;
        if (v == 1) throw InvalidOperationException("bad value");
    });
    subject.Subscribe([&](int v) { second.push_back(v); });
    // The first subscriber throws on this value, yet the second still receives it, and the thrower
    // stays subscribed for the next one.
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(second, ElementsAre(1, 2));
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "bad value"));
}

// Subscribers that change the list while a value is being delivered.
struct Juggler {
    Subject<int> subject;
    std::vector<std::string> order;
    // The handles sit beside the subject so that a callback can dispose any of them, its own
    // included.
    Subscription a, b, c, late;
};

TEST_F(SubjectTest, ChangesToTheListDuringADeliveryFollowTheSnapshotRules) {
    struct Case {
        const char* name;
        std::function<void(Juggler&)> firstSubscriberDoes;  // run by "a" when it sees 1
        std::vector<std::string> expected;                  // after OnNext(1), OnNext(2)
    };
    // A subscriber disposed during a delivery is skipped from that moment, even if its turn was
    // still to come, while one added during the delivery waits for the next value. When a disposes
    // b at value 1, for example, c is called straight after a.
    const std::vector<Case> cases = {
        {"a disposes itself", [](Juggler& j) { j.a.Dispose(); }, {"a1", "b1", "c1", "b2", "c2"}},
        {"a disposes b, which is still to come", [](Juggler& j) { j.b.Dispose(); }, {"a1", "c1", "a2", "c2"}},
        {"a disposes everybody",
         [](Juggler& j) {
             j.a.Dispose();
             j.b.Dispose();
             j.c.Dispose();
         },
         {"a1"}},
        {"a subscribes a newcomer, called from the next value on",
         [](Juggler& j) {
             j.late = j.subject.Subscribe([&j](int v) { j.order.push_back("new" + std::to_string(v)); });
         },
         {"a1", "b1", "c1", "a2", "b2", "c2", "new2"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Juggler j;
        bool once = true;
        j.a = j.subject.Subscribe([&](int v) {
            j.order.push_back("a" + std::to_string(v));
            // The exchange returns true only once, so the change to the list happens during value
            // 1 and value 2 shows its lasting effect.
            if (std::exchange(once, false)) tc.firstSubscriberDoes(j);
        });
        j.b = j.subject.Subscribe([&](int v) { j.order.push_back("b" + std::to_string(v)); });
        j.c = j.subject.Subscribe([&](int v) { j.order.push_back("c" + std::to_string(v)); });
        j.subject.OnNext(1);
        j.subject.OnNext(2);
        EXPECT_EQ(j.order, tc.expected);
    }
}

TEST_F(SubjectTest, AValueRaisedDuringADeliveryWaitsUntilEverySubscriberHadTheCurrentOne) {
    Subject<int> subject;
    std::vector<std::string> order;
    Subscription newcomer;
    subject.Subscribe([&](int v) {
        order.push_back("a" + std::to_string(v));
        if (v == 1) {
            // Both nested values are queued behind 1. A queued value goes only to those subscribed
            // when it was raised: 2 reaches a and b, while 3 also reaches the newcomer.
            subject.OnNext(2);
            // Subscribed after 2 was raised: 2 is not its business, 3 is.
            newcomer = subject.Subscribe([&](int w) { order.push_back("new" + std::to_string(w)); });
            subject.OnNext(3);
        }
    });
    subject.Subscribe([&](int v) { order.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    EXPECT_THAT(order, ElementsAre("a1", "b1", "a2", "b2", "a3", "b3", "new3"));
}

TEST_F(SubjectTest, AnEndRaisedDuringADeliveryComesAfterTheCurrentValue) {
    Subject<int> subject;
    Recorder a, b;
    subject.Subscribe(
        [&](int v) {
            a.seen.push_back(std::to_string(v));
            // The end is queued so that the second subscriber still gets 1 before it. New values
            // are refused from this call on, even though the end has not been delivered yet.
            subject.OnCompleted();
            subject.OnNext(99);  // after the end: ignored
        },
        [&] { a.seen.push_back("done"); });
    subject.SubscribeObserver(b.Observe());
    subject.OnNext(1);
    EXPECT_THAT(a.seen, ElementsAre("1", "done"));
    EXPECT_THAT(b.seen, ElementsAre("1", "done"));
}

TEST_F(SubjectTest, DestroyedByItsOwnSubscriberItStopsDeliveringSafely) {
    auto subject = std::make_unique<Subject<int>>();
    std::vector<std::string> order;
    subject->Subscribe([&](int) {
        order.push_back("a");
        // The subject disappears while its own OnNext is still running. The delivery must stop
        // without touching it again, so the second subscriber gets neither the value nor an end.
        subject.reset();
    });
    auto b = subject->Subscribe([&](int) { order.push_back("b"); }, [&] { order.push_back("b done"); });
    subject->OnNext(1);
    EXPECT_THAT(order, ElementsAre("a"));
    b.Dispose();  // after the subject is gone: nothing happens
}

TEST_F(SubjectTest, AnObservableHandleOutlivesItsSubjectAndSeesItEnded) {
    // The optional lets the handle be filled inside the block and outlive the subject made there.
    std::optional<AnyObservable<int>> handle;
    std::vector<std::string> seen;
    {
        Subject<int> subject;
        handle = subject.AsObservable();
        handle->Subscribe([&](int v) { seen.push_back(std::to_string(v)); }, [&] { seen.push_back("done"); });
        subject.OnNext(1);
    }
    // The subscriber of the destroyed subject was dropped silently; a later one is told it ended.
    handle->Subscribe([&](int) { seen.push_back("late value"); }, [&] { seen.push_back("late done"); });
    EXPECT_THAT(seen, ElementsAre("1", "late done"));
}

TEST_F(SubjectTest, UnitSignalsCarryNoValue) {
    Subject<Unit> signal;
    int fired = 0;
    auto s = signal.Subscribe([&](Unit) { ++fired; });
    // Unit has no content to compare or print, so the test counts calls: two before the handle is
    // disposed and none after.
    signal.OnNext(Unit{});
    signal.OnNext(Unit{});
    s.Dispose();
    signal.OnNext(Unit{});
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(signal.ObserverCount(), 0u);
    EXPECT_THAT(log.Messages(), IsEmpty());
}

}  // namespace
}  // namespace Engine
