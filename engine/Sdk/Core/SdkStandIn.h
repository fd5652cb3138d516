#pragma once
// The shared core of every SDK stand-in: it records each call in an ordered log and delivers
// each answer or callback the way a script says: inline (inside the call), on a later frame, or
// from a worker thread, after an optional latency on the main loop's real-time clock.
//
// Whatever the delivery, the code that receives an answer runs on the main thread: a result
// carried by a worker thread is handed to the main loop, which runs it at the start of its next
// frame, before any frame phase. Worker-thread deliveries of one stand-in reach the main loop in
// the order they were made, as from an SDK's one callback thread.
//
// A delivery still pending when its stand-in is destroyed is dropped: its callback never runs
// and the task it would have completed is abandoned.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Kernel/Json.h"
#include "engine/Kernel/Task.h"
#include "engine/Sdk/Core/SdkCall.h"

namespace Engine::Sdk {

enum class Delivery { Inline, NextFrame, WorkerThread };

struct DeliveryScript {
    Delivery Mode = Delivery::Inline;
    // Seconds on the main loop's real-time clock before the answer is delivered.
    double LatencySeconds = 0.0;

    static DeliveryScript Inline() { return {Delivery::Inline, 0.0}; }
    static DeliveryScript NextFrame() { return {Delivery::NextFrame, 0.0}; }
    static DeliveryScript Worker(double latency = 0.0) { return {Delivery::WorkerThread, latency}; }
    static DeliveryScript After(double latency) { return {Delivery::NextFrame, latency}; }
};

class SdkStandIn {
public:
    virtual ~SdkStandIn();
    SdkStandIn(const SdkStandIn&) = delete;
    SdkStandIn& operator=(const SdkStandIn&) = delete;

    const std::string& SdkName() const { return sdkName_; }
    const std::shared_ptr<SdkCallLog>& CallLog() const { return log_; }

    // How answers are delivered unless a script of the stand-in says otherwise.
    void SetDefaultDelivery(DeliveryScript script) { defaultDelivery_ = script; }
    DeliveryScript DefaultDelivery() const { return defaultDelivery_; }

    // The worker threads that carried a result so far, in delivery order.
    std::vector<std::thread::id> DeliveryThreads() const;
    // Deliveries made and not yet run (or dropped).
    int PendingDeliveries() const;

protected:
    // A log shared with other stand-ins keeps one order across SDKs.
    SdkStandIn(std::string sdkName, std::shared_ptr<SdkCallLog> log);

    // Adds the call to the log, on the main loop's current frame.
    void Record(std::string method, Json::Value args, std::vector<size_t> secretArgs = {});

    // Runs `deliver` on the main thread as the script says (inline: now, inside this call).
    void Dispatch(DeliveryScript script, std::function<void()> deliver);

    // A task completed by `complete` (set a result or an error) when the answer is delivered.
    template <class T>
    Task<T> Answer(DeliveryScript script, std::function<void(const TaskCompletionSource<T>&)> complete) {
        TaskCompletionSource<T> tcs;
        Dispatch(script, [tcs, complete = std::move(complete)] { complete(tcs); });
        return tcs.GetTask();
    }

private:
    // Written by worker threads: kept apart from the main-thread state so that a worker never
    // holds the last reference to anything a coroutine owns.
    struct Threads {
        mutable std::mutex mutex;
        std::vector<std::thread::id> ids;
    };
    // Main thread only.
    struct State {
        int pending = 0;
        // The last worker-thread delivery: the next one waits for it.
        Task<> workerTail;
    };
    // One delivery in flight; the coroutine that runs it takes only this.
    struct Job {
        std::weak_ptr<State> state;
        std::shared_ptr<Threads> threads;
        DeliveryScript script;
        std::function<void()> deliver;
        TaskCompletionSource<> done;
    };
    static Task<> Deliver(std::shared_ptr<Job> job);
    static Task<> TakeWorkerTurn(Job& job);
    static Task<> CarryOnWorker(Job& job);
    static void Finish(Job& job);

    std::string sdkName_;
    std::shared_ptr<SdkCallLog> log_;
    DeliveryScript defaultDelivery_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::shared_ptr<Threads> threads_ = std::make_shared<Threads>();
};

}  // namespace Engine::Sdk
