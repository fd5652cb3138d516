// The app's start-up: the project container composed through the framework's root installer,
// as app/Main.cpp does it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Composition/ProjectContext.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "framework/GrundwerkInstaller.h"
#include "framework/Models/SoundSetting.h"
#include "framework/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Utilities/IAudioService.h"
#include "game/GameTypes.h"

namespace {

// Composes the project container and reads its binding log back as text. The position of a line in
// the log gives the order in which installs and bindings were made.
TEST(ProjectCompositionTest, TheFrameworkComposesItselfFirstAndInOrder) {
    Lorvane::Snapfolk::RegisterGameTypes();
    auto& context = Engine::Runtime::Current().Project().Install([](Engine::DiContainer& c) {
        c.Install<Grundwerk::Scripts::GrundwerkInstaller>();
        c.Bind<Grundwerk::Scripts::Models::SoundSetting>().AsSingle();
    });
    auto project = context.Container();
    std::vector<std::string> lines;
    for (const auto& record : project->BindingLog()) lines.push_back(record.ToString());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Install GrundwerkInstaller");
    // A line that is absent gets lines.size(), which is past every real position. Each line of the
    // chain below except the last stands once on the left of a comparison, where being absent
    // makes it fail.
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    // The four sub-installers come after the framework's own services and in their order.
    EXPECT_LT(at("Bind Fps to Fps from new component on a new game object as cached, non-lazy"),
              at("Bind LoadImageHelper to LoadImageHelper as cached"));
    EXPECT_LT(at("Bind LoadImageHelper to LoadImageHelper as cached"),
              at("Install BlueprintServicesInstaller"));
    EXPECT_LT(at("Install BlueprintServicesInstaller"), at("Install ScreenFlowInstaller"));
    EXPECT_LT(at("Install ScreenFlowInstaller"), at("Install ApplicationServiceInstaller"));
    EXPECT_LT(at("Install ApplicationServiceInstaller"), at("Install GameQueueActionInstaller"));
    // SoundSetting is bound by the lambda after the installer returns, so it must follow
    // everything the framework installed.
    EXPECT_LT(at("Install GameQueueActionInstaller"), at("Bind SoundSetting to SoundSetting as single"));
    // Started: the services are there and a few frames run.
    EXPECT_TRUE(project->IsStarted());
    EXPECT_TRUE(project->Resolve<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::IScreenManager>());
    EXPECT_TRUE(project->Resolve<Grundwerk::Scripts::Utilities::IAudioService>());
    // Steps a fixed time per frame, so the result does not depend on the speed of the machine.
    Engine::Runtime::Current().Loop().StepFrames(5, Engine::FrameLoop::kDefaultFrame);
    // Gives up this test's hold on the container before the project is disposed.
    project.reset();
    Engine::Runtime::Current().Project().Dispose();
}

}  // namespace
