/*
 * Finds the saved record types and their controllers by reflection and binds them in the
 * container, so a new type needs no line here. Each record is created once, and that same object
 * goes into the container and, if it names a controller, into the shared list given to the
 * user-data manager.
 */
#include "template/Scripts/Installers/PanekitLocalDataInstaller.h"

#include <memory>

#include "engine/Kernel/Log.h"
#include "framework/Utilities/Extension/ReflectionUtils.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "framework/Utilities/UserData/ILocalData.h"
#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/LocalDatas/IPanekitLocalData.h"
#include "template/Scripts/UserData/LocalDataInstances.h"
#include "template/Scripts/UserData/UserDataManager.h"

namespace Lorvane::Panekit::Panekit::Installers {

namespace {
namespace Reflection = Grundwerk::Scripts::Utilities::Extension::ReflectionUtils;
using Grundwerk::Scripts::Interfaces::ILocalData;
using Models::LocalDatas::IPanekitLocalData;
}  // namespace

void PanekitLocalDataInstaller::InstallBindings() {
    Engine::DiContainer& container = Container();
    auto instances = std::make_shared<UserData::LocalDataInstances>();
    // May be null when no log service is bound; the error message below then goes to the engine's
    // log.
    auto log = container.TryResolve<Grundwerk::Scripts::Utilities::LogService::ILogService>();

    for (Engine::Type type : Reflection::GetAllDerivedTypes<ILocalData>()) {
        std::shared_ptr<void> instance = type->Create();
        Engine::Type controller = nullptr;
        const bool isTemplateRecord = type->IsAssignableTo(Engine::TypeOf<IPanekitLocalData>());
        if (isTemplateRecord) {
            // The instance is an untyped pointer, so Upcast must first adjust it to the interface;
            // a static cast from void alone would not correct the address.
            auto record = std::static_pointer_cast<IPanekitLocalData>(
                type->Upcast(instance, Engine::TypeOf<IPanekitLocalData>()));
            controller = record->ControllerType();
        }
        if (controller) {
            // The condition limits injection to the named controller, so other classes cannot
            // receive this record by its type.
            container.BindType(type).FromInstance(instance, type).AsSingle().WhenInjectedInto(controller);
            instances->Add(type, instance);
            continue;
        }
        // Other ILocalData records skip the message, since only template records can name a
        // controller. Both kinds are still bound below, without a condition.
        if (isTemplateRecord) {
            const std::string message = "Waring, the local data " + type->Name() +
                                        " has no controller, consider to create new controller";
            if (log)
                log->Error(message);
            else
                Engine::Debug::LogError(message);
        }
        container.BindType(type).FromInstance(instance, type).AsSingle();
    }
    // The list is bound by shared pointer and is visible to the manager alone.
    container.Bind<UserData::LocalDataInstances>()
        .FromInstance(instances)
        .WhenInjectedInto<UserData::UserDataManager>();
    container.Bind<UserData::UserDataManager>().AsSingle();

    for (Engine::Type type : Reflection::GetAllDerivedTypes<Models::Controllers::IPanekitControllerData>())
        container.BindInterfacesAndSelfTo(type).AsSingle();
}

}  // namespace Lorvane::Panekit::Panekit::Installers
