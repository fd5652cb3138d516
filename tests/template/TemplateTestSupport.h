#pragma once
// A container composed the way the template's installers will compose it, over a key-value
// store in a temporary folder: the signal bus, the log service, the user-data service and the
// local-data installer, then whatever a test adds.
#include <functional>
#include <memory>
#include <string>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/KeyValueStore.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Utilities/UserData/UserDataLoadedSignal.h"
#include "template/Scripts/Installers/PanekitLocalDataInstaller.h"
#include "template/Scripts/UserData/UserDataManager.h"
#include "template/TemplateTypes.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Lorvane::Panekit::Testing {

namespace UserDataNs = Grundwerk::Scripts::Utilities::UserData;

class TemplateFixture : public Engine::Testing::RuntimeFixture {
protected:
    TemplateFixture() { RegisterTemplateTypes(); }
    ~TemplateFixture() override {
        if (container) container->Dispose();
    }

    // Binds the data half's base and runs `more` before the local-data installer; starts the
    // container when `start` holds.
    void Compose(const std::function<void(Engine::DiContainer&)>& more = {}, bool start = true) {
        container = Engine::DiContainer::Create();
        container->Install<Engine::SignalBusInstaller>();
        container->Bind<Grundwerk::Scripts::Utilities::LogService::ILogService>()
            .To<Grundwerk::Scripts::Utilities::LogService::LogService>()
            .AsSingle();
        userData = UserDataNs::HandleLocalUserDataServices::Create(logService, store);
        container->Bind<UserDataNs::IHandleUserDataServices>().FromInstance(userData);
        container->DeclareSignal<UserDataNs::UserDataLoadedSignal>();
        if (more) more(*container);
        container->Install<Panekit::Installers::PanekitLocalDataInstaller>();
        if (start) container->Start();
    }

    // Loads the saved data through the manager; the local store completes at once.
    void LoadUserData() {
        auto task = container->Resolve<Panekit::UserData::UserDataManager>()->LoadUserData();
        Frames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    void SaveAll() {
        auto task = userData->SaveAll();
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    // The store as it is on disk, as after a restart.
    std::string Stored(const std::string& key) const { return Engine::KeyValueStore(file).GetString(key); }

    Engine::Testing::TempFolder folder;
    std::filesystem::path file = folder / "prefs.json";
    std::shared_ptr<Engine::KeyValueStore> store = std::make_shared<Engine::KeyValueStore>(file);
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::LogService> logService =
        std::make_shared<Grundwerk::Scripts::Utilities::LogService::LogService>();
    std::shared_ptr<UserDataNs::HandleLocalUserDataServices> userData;
    std::shared_ptr<Engine::DiContainer> container;
};

}  // namespace Lorvane::Panekit::Testing
