/*
 * Builds tick sources that run on the frame loop. The public functions check their times and pass
 * a due time, an optional period and a clock to MakeTimer, which registers a Ticker for the Update
 * phase on subscription. The loop then calls OnFrame, which compares the clock with nextDue,
 * reschedules or stops, and then calls the observer.
 */
#include "engine/Kernel/ObservableTimers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"

namespace Engine::Observable {

namespace {

// Tolerance for clocks that add up frame times: 3 x (1/60) may fall just short of 0.05.
constexpr double kEpsilon = 1e-9;

struct Ticker {
    Observer<int64_t> observer;
    TimeKind kind = TimeKind::Scaled;
    double first = 0;              // when the first tick is due
    std::optional<double> period;  // none: a single tick, then the end
    double nextDue = 0;
    // Numbers the delivered ticks, so ticks dropped in a long frame leave no gap.
    int64_t count = 0;
    bool done = false;
    Subscription handler;

    // Setting done first makes OnFrame return at once if it is called again. The handler moves to
    // a local so that a nested Stop finds an empty one.
    void Stop() {
        done = true;
        auto h = std::move(handler);
        handler = Subscription();
        h.Dispose();
    }

    void OnFrame(const FrameLoop& loop) {
        if (done) return;
        const double now = loop.Now(kind);
        if (now + kEpsilon < nextDue) return;
        const int64_t tick = count++;
        if (!period) {
            Stop();
            detail::DeliverNext(observer, tick);
            detail::DeliverCompleted(observer);
            return;
        }
        // Avoids dividing by zero below; the next frame is due even if the clock has not moved.
        if (*period <= 0) {
            nextDue = now;
        } else {
            // The first grid point after now; counted in doubles, so no integer overflow.
            const double k = std::floor((now - first + kEpsilon) / *period) + 1.0;
            // With first 1, period 0.5 and now 2.2, k is 3 and the next tick is due at 2.5. The
            // epsilon in k matches the due test: a tick accepted just short of its grid point
            // would otherwise be scheduled for that same point again.
            nextDue = first + k * *period;
        }
        detail::DeliverNext(observer, tick);
    }
};

void CheckSeconds(double seconds, const char* name, bool allowNegative) {
    if (!std::isfinite(seconds) || (!allowNegative && seconds < 0))
        throw ArgumentOutOfRangeException(name, std::to_string(seconds),
                                          "The time must be a finite number of seconds, zero or more.");
}

AnyObservable<int64_t> MakeTimer(double due, std::optional<double> period, TimeKind kind) {
    return AnyObservable<int64_t>([due, period, kind](Observer<int64_t> observer) {
        FrameLoop& loop = Runtime::Current().Loop();
        if (!loop.IsMainThread())
            throw InvalidOperationException("Timers can only be started on the main thread.");
        auto ticker = std::make_shared<Ticker>();
        ticker->observer = std::move(observer);
        ticker->kind = kind;
        ticker->first = loop.Now(kind) + due;
        ticker->period = period;
        ticker->nextDue = ticker->first;
        // The loop owns the ticker through its handler; the subscription only points at it.
        ticker->handler = loop.Add(FramePhase::Update, [ticker, &loop] { ticker->OnFrame(loop); });
        std::weak_ptr<Ticker> weak = ticker;
        return Subscription::Create([weak] {
            // The locked pointer keeps the ticker alive while Stop gives up the loop's hold on it.
            if (auto t = weak.lock()) t->Stop();
        });
    });
}

}  // namespace

AnyObservable<int64_t> Interval(double seconds, TimeKind kind) {
    CheckSeconds(seconds, "seconds", false);
    return MakeTimer(seconds, seconds, kind);
}

AnyObservable<int64_t> Timer(double dueSeconds, TimeKind kind) {
    CheckSeconds(dueSeconds, "dueSeconds", true);
    return MakeTimer(std::max(dueSeconds, 0.0), std::nullopt, kind);
}

AnyObservable<int64_t> Timer(double dueSeconds, double periodSeconds, TimeKind kind) {
    CheckSeconds(dueSeconds, "dueSeconds", true);
    CheckSeconds(periodSeconds, "periodSeconds", false);
    return MakeTimer(std::max(dueSeconds, 0.0), periodSeconds, kind);
}

AnyObservable<int64_t> EveryUpdate() {
    return MakeTimer(0.0, 0.0, TimeKind::Unscaled);
}

}  // namespace Engine::Observable
