/*
 * Checks what the framework's registration leaves behind for code that looks types up at run time.
 * Both tests call RegisterFrameworkTypes first and then query the shared type information: one
 * asks whether services are registered and assignable to their contracts, the other finds
 * components by full name, as a scene document would. The first test also takes one service
 * through a container, bound by its interfaces alone, so the recorded bases are used as well as
 * reported.
 */
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "framework/Models/VMXConfig.h"
#include "framework/Utilities/ApplicationServices/MinimizeAppService.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts {
namespace {

using Engine::TypeOf;

// What run-time binding (every subtype of a base, bases as interfaces) needs to know of the
// framework's services once the layer is registered.
TEST(FrameworkTypesTest, ServicesAreKnownWithTheirContracts) {
    RegisterFrameworkTypes();
    RegisterFrameworkTypes();  // a second call changes nothing
    // Pairs a concrete type with the base or interface it must be assignable to. VMXConfig is
    // paired with itself, so for that row the registration check is the one that matters.
    struct Case {
        Engine::Type type;
        Engine::Type contract;
    };
    const Case cases[] = {
        {TypeOf<Utilities::LogService::LogService>(), TypeOf<Utilities::LogService::ILogService>()},
        {TypeOf<Utilities::UserData::HandleLocalUserDataServices>(),
         TypeOf<Utilities::UserData::IHandleUserDataServices>()},
        {TypeOf<Utilities::ApplicationServices::MinimizeAppService>(), TypeOf<Engine::IDisposable>()},
        {TypeOf<Models::VMXConfig>(), TypeOf<Models::VMXConfig>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type->FullName());
        EXPECT_TRUE(c.type->IsRegistered());
        EXPECT_TRUE(c.type->IsAssignableTo(c.contract));
    }
    EXPECT_EQ(TypeOf<Utilities::LogService::LogService>()->FullName(),
              "Grundwerk.Scripts.Utilities.LogService.LogService");

    auto container = Engine::DiContainer::Create();
    // The binding names only the concrete type. Resolving ILogService below therefore succeeds
    // only if the registered type information lists that interface.
    container->BindInterfacesTo(TypeOf<Utilities::LogService::LogService>()).AsSingle();
    container->Start();
    EXPECT_NE(container->Resolve<Utilities::LogService::ILogService>(), nullptr);
    container->Dispose();
}

// The framework's components can be named by scene documents and are injected like the others.
TEST(FrameworkTypesTest, ComponentsAreKnownToSceneDocuments) {
    RegisterFrameworkTypes();
    const char* const names[] = {
        "Grundwerk.Scripts.Utilities.ApplicationServices.MinimizeAppService",
        "Grundwerk.Scripts.Utilities.ApplicationServices.DetectRotateOrientation",
        "Grundwerk.Scripts.Utilities.Extension.Fps",
        "Grundwerk.Scripts.Utilities.GameInfoLabel",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Engine::Type type = Engine::FindComponentType(name);
        // A fatal check, because the two lines after it use the type that was found.
        ASSERT_NE(type, nullptr);
        EXPECT_NE(Engine::ComponentFactoryOf(type), nullptr);
        EXPECT_TRUE(type->IsAssignableTo(TypeOf<Engine::Component>()));
    }
}

}  // namespace
}  // namespace Grundwerk::Scripts
