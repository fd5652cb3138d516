// Links like the app (every layer) and checks that the types each layer registers reach the
// registry: registration is explicit, so nothing may depend on an object file being kept.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Kernel/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

TEST(RegistrationTest, EveryLayerRegistersItsTypes) {
    Lorvane::Snapfolk::RegisterGameTypes();
    std::set<std::string> registered;
    for (Engine::Type t : Engine::TypeRegistry::Instance().Registered()) registered.insert(t->FullName());
    // One or more types of each layer that has any; the list grows with the layers.
    const char* const expected[] = {
        "Models.VMXConfig",
        "Grundwerk.Scripts.Utilities.LogService.LogService",
        "Grundwerk.Scripts.Utilities.UserData.HandleLocalUserDataServices",
        "Grundwerk.Scripts.Utilities.ApplicationServices.MinimizeAppService",
        "Core.AdsServices.Signals.InterstitialAdClosedSignal",
        "Lorvane.Panekit.Panekit.Services.InternetService",
        "Lorvane.Panekit.Panekit.Models.PanekitInventoryData",
        "Lorvane.Panekit.Panekit.Blueprints.PanekitLevelBlueprint",
    };
    for (const char* name : expected) EXPECT_TRUE(registered.count(name)) << name << " is not registered";
}

TEST(RegistrationTest, RegisteringTwiceAddsNothing) {
    Lorvane::Snapfolk::RegisterGameTypes();
    const auto before = Engine::TypeRegistry::Instance().Registered().size();
    Lorvane::Snapfolk::RegisterGameTypes();
    EXPECT_EQ(Engine::TypeRegistry::Instance().Registered().size(), before);
}

}  // namespace
