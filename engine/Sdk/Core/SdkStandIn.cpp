#include "engine/Sdk/Core/SdkStandIn.h"

#include "engine/Kernel/Tasks.h"

namespace Engine::Sdk {

SdkStandIn::SdkStandIn(std::string sdkName, std::shared_ptr<SdkCallLog> log)
    : sdkName_(std::move(sdkName)), log_(log ? std::move(log) : std::make_shared<SdkCallLog>()) {}

SdkStandIn::~SdkStandIn() = default;

std::vector<std::thread::id> SdkStandIn::DeliveryThreads() const {
    std::lock_guard lock(threads_->mutex);
    return threads_->ids;
}

int SdkStandIn::PendingDeliveries() const {
    return state_->pending;
}

void SdkStandIn::Record(std::string method, Json::Value args, std::vector<size_t> secretArgs) {
    SdkCall call;
    call.Sdk = sdkName_;
    call.Method = std::move(method);
    // A single value is wrapped, so "x" becomes ["x"] and secret indexes always refer to an array.
    call.Args = args.is_array() ? std::move(args) : Json::Value::array({std::move(args)});
    call.SecretArgs = std::move(secretArgs);
    call.Frame = Time::FrameCount();
    log_->Add(std::move(call));
}

void SdkStandIn::Dispatch(DeliveryScript script, std::function<void()> deliver) {
    if (!deliver) throw ArgumentNullException("deliver");
    // Runs before Dispatch returns: it never counts as pending, and an exception reaches the
    // caller directly.
    if (script.Mode == Delivery::Inline && script.LatencySeconds <= 0) {
        deliver();
        return;
    }
    ++state_->pending;
    auto job = std::make_shared<Job>();
    job->state = state_;
    job->threads = threads_;
    job->script = script;
    job->deliver = std::move(deliver);
    Deliver(std::move(job)).Forget();
}

Task<> SdkStandIn::Deliver(std::shared_ptr<Job> job) {
    // Each awaited task is made in its own statement: g++ 12 may destroy the temporaries of a
    // co_await operand twice (a shared_ptr argument released twice).
    if (job->script.LatencySeconds > 0) {
        Task<> latency = Delay(job->script.LatencySeconds, TimeKind::Realtime);
        co_await latency;
    }
    // A latency replaces the frame wait; the two are not added together.
    if (job->script.LatencySeconds <= 0 && job->script.Mode == Delivery::NextFrame) {
        Task<> frame = NextFrame();
        co_await frame;
    }
    if (job->script.Mode == Delivery::WorkerThread) {
        Task<> turn = TakeWorkerTurn(*job);
        co_await turn;
        Task<> carried = CarryOnWorker(*job);
        co_await carried;
    }
    Finish(*job);
}

Task<> SdkStandIn::CarryOnWorker(Job& job) {
    // The worker only notes its thread id; the callback itself runs later, in Finish.
    return RunOnWorker([threads = job.threads] {
        std::lock_guard lock(threads->mutex);
        threads->ids.push_back(std::this_thread::get_id());
    });
}

Task<> SdkStandIn::TakeWorkerTurn(Job& job) {
    auto state = job.state.lock();
    if (!state) return CompletedTask();
    // Forms a queue: each job waits for the previous tail and leaves its own completion as the new
    // one. With jobs A, B and C, B waits for A and C for B, in the order they got here after any
    // latency.
    Task<> previous = state->workerTail;
    state->workerTail = job.done.GetTask();
    return previous;
}

void SdkStandIn::Finish(Job& job) {
    auto state = job.state.lock();
    if (!state) return;
    --state->pending;
    state.reset();
    try {
        job.deliver();
    } catch (...) {
        // Completed on failure too, or the next worker job in the queue would wait forever.
        job.done.TrySetResult();
        throw;
    }
    job.done.TrySetResult();
}

}  // namespace Engine::Sdk
