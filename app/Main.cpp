// The game's executable: composes the project container and drives the frame loop, headless.
//   snapfolk [--seconds S] [--realtime] [--help]
// Without --realtime the frames are stepped on the virtual clock at 60 per second, as fast as
// the machine allows; with it they follow the wall clock.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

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

// Turns the command line into an Options value, composes the game's project container inside a
// runtime and steps the frame loop until the requested game time has passed. ParseOptions throws
// UsageError on bad input, which main turns into exit status 2; a standard exception that escapes
// Run is logged and gives status 1. Run holds the runtime and takes things down in a fixed order:
// the heartbeat, the loop, its own reference to the container, then the project.
constexpr const char* kUsage =
    "Usage: snapfolk [--seconds S] [--realtime] [--help]\n"
    "Runs the game headless for S seconds of game time, then exits.\n"
    "\n"
    "  --seconds S  how long to run: a positive, finite number of seconds (default 3)\n"
    "  --realtime   follow the wall clock; otherwise frames are stepped at 60 per second\n"
    "               of game time as fast as the machine allows\n"
    "  --help       print this text and exit\n"
    "\n"
    "Environment:\n"
    "  SNAPFOLK_DATA       the folder of the saved data (default ~/.local/share/snapfolk)\n"
    "  SNAPFOLK_RESOURCES  the folder of the shipped resources (default: \"resources\" beside\n"
    "                      the executable, then ../share/snapfolk/resources from it, then\n"
    "                      \"resources\" in the working folder)\n";

// A command line that cannot be run: the app says why and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    // The usage text states this default too, so the two change together.
    double seconds = 3.0;
    bool realtime = false;
    bool help = false;
};

// The whole text must be the number, read without the locale; a run must end.
double ParseSeconds(std::string_view text) {
    double value = 0.0;
    // from_chars stops at the first character that does not fit: "3s" yields 3 with end at the
    // "s", which the end test below rejects. "1e3" is read whole and gives 1000.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "inf" and "nan" parse without an error, hence the isfinite test. The last test refuses zero
    // and negative numbers.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !(value > 0.0))
        throw UsageError("--seconds needs a positive, finite number of seconds, not \"" + std::string(text) +
                         "\"");
    return value;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--seconds") {
            // Checked before the increment below, so argv is not read past its last argument.
            if (i + 1 >= argc) throw UsageError("--seconds needs a value");
            // The increment consumes the value, so the loop does not take it for an option. If
            // --seconds is repeated, the last one wins.
            options.seconds = ParseSeconds(argv[++i]);
        } else if (option == "--realtime") {
            options.realtime = true;
        } else if (option == "--help") {
            // Parsing goes on after --help, so a bad option later in the line still ends in a
            // usage error.
            options.help = true;
        } else {
            throw UsageError("Unknown option " + std::string(option));
        }
    }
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
        // The cast drops the fraction, so the log line comes in the first frame at or past a whole
        // second. A frame that goes from 1.9 to 4.1 logs 4 once and passes over 2 and 3.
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
    // The handler refers to lastReported, a local of this function, so it is detached before that
    // goes away.
    heartbeat.Dispose();
    const int64_t frames = loop.FrameCount();
    loop.Quit();
    // Lets go of this function's share of the container before the project is disposed.
    project.reset();
    runtime.Project().Dispose();
    Engine::Debug::Log(Engine::Format("Stopped after {0} frames", frames));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "snapfolk: %s\nTry 'snapfolk --help'.\n", e.what());
        return 2;
    }
    if (options.help) {
        // Answered before Run, so asking for help composes nothing.
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        return 1;
    }
}
