/*
 * Pins the order in which the root installer fills a container, and where it stops when the kit
 * configuration cannot be loaded. Each test installs into a container of its own and reads the
 * binding log back as text through RootSteps. The expected strings hold the lifetime and laziness
 * of a binding as well as its order, so changing any of these in the installer means changing the
 * list here.
 */
#include "framework/GrundwerkInstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "framework/FrameworkTypes.h"
#include "tests/engine/Assets/AssetTestSupport.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts {
namespace {

using ::testing::ElementsAre;

// What the root installer's own steps gave the container, in order.
std::vector<std::string> RootSteps(const Engine::DiContainer& container) {
    // The installer itself is logged at depth 0 and its direct steps at depth 1. What nested
    // installers bind lies deeper and is left out: "Install ScreenFlowInstaller" appears, but not
    // its contents.
    std::vector<std::string> steps;
    for (const auto& record : container.BindingLog())
        if (record.Depth == 1) steps.push_back(record.ToString());
    return steps;
}

class GrundwerkInstallerTest : public Engine::Testing::RuntimeFixture {
protected:
    // Registration comes before any test body, so the types are known when the installer runs.
    GrundwerkInstallerTest() { RegisterFrameworkTypes(); }
    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
};

TEST_F(GrundwerkInstallerTest, BindsTheFrameworkInItsFixedOrder) {
    container->Install<GrundwerkInstaller>();
    EXPECT_THAT(
        RootSteps(*container),
        ElementsAre("Install SignalBusInstaller",
                    "Bind VMXConfig to VMXConfig from resource \"GameConfigs/VMXConfig\" as single, non-lazy",
                    "Bind IGameAssets to GameAssets as cached",
                    "Bind ObjectPoolManager to ObjectPoolManager as cached, non-lazy",
                    "Bind IAudioService, IInitializable, IDisposable to AudioService as cached, non-lazy",
                    "Bind ILogService to LogService as single, non-lazy",
                    "Bind IHandleUserDataServices to HandleLocalUserDataServices as cached",
                    "Declare UserDataLoadedSignal", "Bind PlayerState to PlayerState as cached",
                    "Bind Fps to Fps from new component on a new game object as cached, non-lazy",
                    "Bind LoadImageHelper to LoadImageHelper as cached", "Install BlueprintServicesInstaller",
                    "Install ScreenFlowInstaller", "Install ApplicationServiceInstaller",
                    "Install GameQueueActionInstaller"));
    container->Dispose();
}

TEST_F(GrundwerkInstallerTest, AMissingKitConfigurationStopsTheInstallAtItsBinding) {
    // With these resources in place the VMXConfig binding, the second step, throws. The log then
    // ends with the step before it.
    Engine::Testing::ScratchResources empty;
    EXPECT_ANY_THROW(container->Install<GrundwerkInstaller>());
    EXPECT_THAT(RootSteps(*container), ElementsAre("Install SignalBusInstaller"));
}

}  // namespace
}  // namespace Grundwerk::Scripts
