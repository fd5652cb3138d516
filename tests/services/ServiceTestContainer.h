#pragma once
// A project container for the service layer's tests: the signal bus, the log service and the SDK
// stand-ins (inline answers unless a test scripts them), with the runtime of RuntimeFixture.
#include <memory>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Container/Installer.h"
#include "engine/Sdk/SdkStandIns.h"
#include "framework/Utilities/LogService/LogService.h"
#include "services/ServicesTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace Core::Testing {

class ServiceTestContainer : public Engine::Testing::RuntimeFixture {
protected:
    ServiceTestContainer() {
        RegisterServicesTypes();
        container->Install<Engine::SignalBusInstaller>();
        container->Bind<Grundwerk::Scripts::Utilities::LogService::ILogService>()
            .To<Grundwerk::Scripts::Utilities::LogService::LogService>()
            .AsSingle();
        sdk.BindTo(*container);
    }
    ~ServiceTestContainer() override { container->Dispose(); }

    std::shared_ptr<Engine::SignalBus> Bus() { return container->Resolve<Engine::SignalBus>(); }

    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
    Engine::Sdk::SdkStandIns sdk = Engine::Sdk::SdkStandIns::Create();
};

}  // namespace Core::Testing
