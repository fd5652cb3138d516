/*
 * Serves remote values from the ByteBrew SDK. Initialize polls until the SDK is initialised and
 * then registers an update callback, which sets the live flag and fires the signal. The typed
 * getters hand their default to the SDK as text and parse whatever text comes back. Callbacks may
 * outlive the provider, so they hold a weak reference to life_ and test it before touching any
 * member.
 */
#include "services/ServiceImplementation/RemoteConfig/ByteBrewRemoteConfig.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Tasks.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteValueText.h"

namespace ServiceImplementation::RemoteConfiguration {

namespace Text = RemoteValueText;

ByteBrewRemoteConfig::ByteBrewRemoteConfig(
    std::shared_ptr<Engine::SignalBus> bus,
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> log,
    std::shared_ptr<Engine::Sdk::ByteBrew::IByteBrew> sdk)
    : signalBus(std::move(bus)), logService(std::move(log)), byteBrew(std::move(sdk)) {
    if (!byteBrew) throw Engine::ArgumentNullException("byteBrew");
}

ByteBrewRemoteConfig::~ByteBrewRemoteConfig() {
    // Ends a wait still in progress. Members are destroyed after this body, so life_ is still held
    // during the call; a completion run from here is stopped by the success test in Initialize,
    // not by the life test.
    lifetime_.Cancel();
}

void ByteBrewRemoteConfig::Initialize() {
    // The polling condition holds its own reference to the SDK and does not use the provider.
    auto sdk = byteBrew;
    std::weak_ptr<int> life = life_;
    auto wait = Engine::WaitUntil([sdk] { return sdk->IsByteBrewInitialized(); }, Engine::FramePhase::Update,
                                  lifetime_.Token());
    wait.OnCompleted([this, life, wait] {
        // A canceled wait must not register for updates.
        if (life.expired() || !wait.IsCompletedSuccessfully()) return;
        // The SDK may call back from its own thread: the stand-in hands every call to the main
        // loop first; the guard keeps a late one from reaching a provider that is gone.
        byteBrew->RemoteConfigsUpdated([this, life] {
            if (!life.expired()) OnRemoteConfigsUpdated();
        });
    });
}

void ByteBrewRemoteConfig::OnRemoteConfigsUpdated() {
    logService->Log("ByteBrew remote config updated");
    // Set before the signal, so a subscriber that asks IsConfigFetchedSucceed already gets true.
    isConfigFetchedSucceed_ = true;
    // A subscriber's error stays here: it must not reach the SDK's callback thread.
    try {
        signalBus->Fire(RemoteConfigFetchedSucceededSignal{this});
    } catch (const std::exception& e) {
        logService->Exception(e);
    }
}

std::string ByteBrewRemoteConfig::GetRemoteConfigStringValue(const std::string& key, const std::string& defaultValue) {
    return byteBrew->GetRemoteConfigForKey(key, defaultValue);
}

// The default makes a round trip as text: if the SDK answers with the default it was given,
// parsing that text yields the default again.
bool ByteBrewRemoteConfig::GetRemoteConfigBoolValue(const std::string& key, bool defaultValue) {
    return Text::ParseBool(byteBrew->GetRemoteConfigForKey(key, Text::ToText(defaultValue)));
}

int64_t ByteBrewRemoteConfig::GetRemoteConfigLongValue(const std::string& key, int64_t defaultValue) {
    return Text::ParseLong(byteBrew->GetRemoteConfigForKey(key, Text::ToText(defaultValue)));
}

double ByteBrewRemoteConfig::GetRemoteConfigDoubleValue(const std::string& key, double defaultValue) {
    return Text::ParseDouble(byteBrew->GetRemoteConfigForKey(key, Text::ToText(defaultValue)));
}

// With a default of 5 the SDK is given the text of 5; a remote text that is not an integer throws
// instead of falling back to 5.
int32_t ByteBrewRemoteConfig::GetRemoteConfigIntValue(const std::string& key, int32_t defaultValue) {
    return Text::ParseInt(byteBrew->GetRemoteConfigForKey(key, Text::ToText(defaultValue)));
}

float ByteBrewRemoteConfig::GetRemoteConfigFloatValue(const std::string& key, float defaultValue) {
    return Text::ParseFloat(byteBrew->GetRemoteConfigForKey(key, Text::ToText(defaultValue)));
}

}  // namespace ServiceImplementation::RemoteConfiguration
