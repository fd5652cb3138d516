/*
 * Holds a typed read back until the provider's values are live. Each waiting getter checks its
 * setter, packs key, setter and default into a closure and gives it to WhenLive, which starts a
 * coroutine that polls the provider and then runs the closure. The closure calls the matching
 * synchronous getter, so the value is the one held at that moment, not at the time of the request.
 * The waits share the token of lifetime_, which the destructor cancels.
 */
#include "services/ServiceImplementation/RemoteConfig/IRemoteConfig.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Tasks.h"

namespace ServiceImplementation::RemoteConfiguration {

namespace {

// The parameters are taken by value because the coroutine frame has to keep them across its
// suspensions, long after the caller's arguments are gone.
Engine::Task<> RunWhenLive(IRemoteConfig* provider, Engine::CancellationToken ct, std::function<void()> read) {
    // The first test is in the next update phase, even when the provider is live already. The
    // awaited tasks are made in statements of their own: g++ 12 may destroy the temporaries of a
    // co_await operand twice.
    Engine::Task<> nextUpdate = Engine::Yield(Engine::FramePhase::Update, ct);
    co_await nextUpdate;
    Engine::Task<> live = Engine::WaitUntil([provider] { return provider->IsConfigFetchedSucceed(); },
                                            Engine::FramePhase::Update, ct);
    co_await live;
    read();
}

}  // namespace

IRemoteConfig::~IRemoteConfig() {
    // The waits hold a plain pointer to this provider, so they have to be told to stop while
    // lifetime_ still exists; members are destroyed after this body.
    lifetime_.Cancel();
}

void IRemoteConfig::WhenLive(std::function<void()> read) {
    auto task = RunWhenLive(this, lifetime_.Token(), std::move(read));
    // Nobody awaits this task, so its failure has to be picked up here. The handler keeps its own
    // copy of the task to read the exception from.
    task.OnCompleted([task] {
        auto error = task.Exception();
        if (!error) return;
        try {
            // An exception_ptr shows its type only when rethrown; this sorts cancellation, which
            // is a normal end, from errors worth logging.
            std::rethrow_exception(error);
        } catch (const Engine::OperationCanceledException&) {
            // The provider went first.
        } catch (...) {
            Engine::LogTaskFailure(error);
        }
    });
}

void IRemoteConfig::GetRemoteConfigStringValueAsync(const std::string& key, std::function<void(std::string)> setter,
                                                    const std::string& defaultValue) {
    // Tested at the call, so the caller gets the exception. An empty setter invoked later would
    // throw inside the wait and only reach the log.
    if (!setter) throw Engine::ArgumentNullException("setter");
    // Key and default are copied since the caller's references may be dead by the time the closure
    // runs.
    WhenLive([this, key, setter = std::move(setter), defaultValue] {
        setter(GetRemoteConfigStringValue(key, defaultValue));
    });
}

void IRemoteConfig::GetRemoteConfigBoolValueAsync(const std::string& key, std::function<void(bool)> setter,
                                                  bool defaultValue) {
    if (!setter) throw Engine::ArgumentNullException("setter");
    WhenLive([this, key, setter = std::move(setter), defaultValue] {
        setter(GetRemoteConfigBoolValue(key, defaultValue));
    });
}

void IRemoteConfig::GetRemoteConfigLongValueAsync(const std::string& key, std::function<void(int64_t)> setter,
                                                  int64_t defaultValue) {
    if (!setter) throw Engine::ArgumentNullException("setter");
    WhenLive([this, key, setter = std::move(setter), defaultValue] {
        setter(GetRemoteConfigLongValue(key, defaultValue));
    });
}

void IRemoteConfig::GetRemoteConfigDoubleValueAsync(const std::string& key, std::function<void(double)> setter,
                                                    double defaultValue) {
    if (!setter) throw Engine::ArgumentNullException("setter");
    WhenLive([this, key, setter = std::move(setter), defaultValue] {
        setter(GetRemoteConfigDoubleValue(key, defaultValue));
    });
}

void IRemoteConfig::GetRemoteConfigIntValueAsync(const std::string& key, std::function<void(int32_t)> setter,
                                                 int32_t defaultValue) {
    if (!setter) throw Engine::ArgumentNullException("setter");
    WhenLive([this, key, setter = std::move(setter), defaultValue] {
        setter(GetRemoteConfigIntValue(key, defaultValue));
    });
}

void IRemoteConfig::GetRemoteConfigFloatValueAsync(const std::string& key, std::function<void(float)> setter,
                                                   float defaultValue) {
    if (!setter) throw Engine::ArgumentNullException("setter");
    WhenLive([this, key, setter = std::move(setter), defaultValue] {
        setter(GetRemoteConfigFloatValue(key, defaultValue));
    });
}

}  // namespace ServiceImplementation::RemoteConfiguration
