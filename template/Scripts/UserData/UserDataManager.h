#pragma once
// Loads every saved record once at start-up into the instances bound in the container, points
// the user-data service's cache at those instances (so that saves write what the controllers
// change) and fires UserDataLoadedSignal.
#include <memory>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Task.h"
#include "framework/Utilities/UserData/IHandleUserDataServices.h"
#include "template/Scripts/UserData/LocalDataInstances.h"

namespace Lorvane::Panekit::Panekit::UserData {

class UserDataManager {
public:
    UserDataManager(std::weak_ptr<Engine::DiContainer> container,
                    std::shared_ptr<Engine::SignalBus> signalBus,
                    std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices>
                        handleUserDataServices,
                    std::shared_ptr<LocalDataInstances> localDataInstances);

    // A record the service could not give keeps the bound instance's first-run values. The copy,
    // the cache update and the signal happen in one continuation on the main loop.
    Engine::Task<> LoadUserData();

private:
    std::weak_ptr<Engine::DiContainer> container_;
    std::shared_ptr<Engine::SignalBus> signalBus_;
    std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> handleUserDataServices_;
    std::shared_ptr<LocalDataInstances> localDataInstances_;
};

}  // namespace Lorvane::Panekit::Panekit::UserData
