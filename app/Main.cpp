// The game's executable: composes the project container and drives the frame loop, headless.
//   snapfolk [--seconds S] [--realtime]
// Without --realtime the frames are stepped on the virtual clock at 60 per second, as fast as
// the machine allows; with it they follow the wall clock.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/ProjectComposition.h"
#include "engine/Composition/ProjectContext.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Container/Installer.h"
#include "engine/Kernel/Format.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "game/GameTypes.h"

namespace {

struct Options {
    double seconds = 3.0;
    bool realtime = false;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            options.seconds = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--realtime") == 0) {
            options.realtime = true;
        } else {
            throw Engine::ArgumentException(std::string("Unknown option ") + argv[i], "argv");
        }
    }
    if (!(options.seconds > 0)) throw Engine::ArgumentException("--seconds must be positive", "seconds");
    return options;
}

int Run(const Options& options) {
    Engine::Runtime runtime;
    auto& loop = runtime.Loop();
    Lorvane::Snapfolk::RegisterGameTypes();
    auto& context = runtime.Project().Install(Lorvane::Snapfolk::App::InstallProject);
    auto project = context.Container();
    Engine::Debug::Log(
        Engine::Format("Composed the project container ({0} bindings)", project->BindingLog().size()));
    for (const auto& line : project->BindingLog()) Engine::Debug::Log("  " + line.ToString());

    int64_t lastReported = 0;
    auto heartbeat = loop.Add(Engine::FramePhase::Update, [&] {
        const auto second = static_cast<int64_t>(loop.UnscaledTimeAsDouble());
        if (second > lastReported) {
            lastReported = second;
            Engine::Debug::Log(Engine::Format("t={0}s frame {1}", second, loop.FrameCount()));
        }
    });
    if (options.realtime) {
        const double end = options.seconds;
        loop.RunRealTime([&] { return loop.UnscaledTimeAsDouble() >= end; });
    } else {
        loop.RunFor(options.seconds);
    }
    heartbeat.Dispose();
    const int64_t frames = loop.FrameCount();
    loop.Quit();
    project.reset();
    runtime.Project().Dispose();
    Engine::Debug::Log(Engine::Format("Stopped after {0} frames", frames));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(ParseOptions(argc, argv));
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        return 1;
    }
}
