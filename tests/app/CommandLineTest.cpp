// The built executable as a user runs it: its command line, and a run from another folder with
// nothing but what the build (or the install) put beside it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using ::testing::HasSubstr;

// What a finished program left behind. The status stays -1 when the program could not be started,
// which no real exit can give, since exit statuses run from 0 to 255.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` in `folder` with only the environment given (and the sanitizers' settings).
Outcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& folder, std::vector<std::string> env) {
    // The child inherits nothing from this process, so these settings have to be handed over by
    // name; unset ones are skipped. The list is a copy, so the caller's own is not changed.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    Engine::Testing::TempFolder output;
    // Files instead of pipes: the child can write any amount without blocking while this process
    // waits for it to end.
    const std::string outFile = (output / "out").string(), errFile = (output / "err").string();
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into the strings of argvText and env, so both lists must be complete by
    // now and stay untouched until the spawn. Each array ends with a null pointer, as the call
    // requires.
    std::vector<char*> argv, envp;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added, so a relative output path would be
    // resolved in the new folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome outcome;
    // No search through PATH takes place, so the program must be given as a path. The error comes
    // back as the return value and not in errno.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return outcome;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal is reported as a shell does it: signal 11 gives 139, which cannot be
    // mistaken for the 0 or 2 the tests expect.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = Engine::Testing::TempFolder::Read(outFile);
    outcome.err = Engine::Testing::TempFolder::Read(errFile);
    return outcome;
}

// Each test gets two fresh folders: one for the user's home and data, and an unrelated one to run
// in, so that nothing can be found through the working directory.
class CommandLineTest : public ::testing::Test {
protected:
    // A user's folders: none of them holds the repository's resources.
    std::vector<std::string> UserEnvironment() const {
        return {"HOME=" + home.Path().string(), "SNAPFOLK_DATA=" + (home / "data").string()};
    }
    Outcome RunApp(const std::vector<std::string>& args) const {
        return RunProgram(SNAPFOLK_APP, args, elsewhere.Path(), UserEnvironment());
    }

    Engine::Testing::TempFolder home;
    Engine::Testing::TempFolder elsewhere;
};

TEST_F(CommandLineTest, HelpPrintsTheUsageAndWhatTheAppReadsAndKeeps) {
    const Outcome help = RunApp({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_THAT(help.out, HasSubstr("Usage: snapfolk [--seconds S] [--realtime] [--help]"));
    EXPECT_THAT(help.out, HasSubstr("(default 3)"));
    EXPECT_THAT(help.out, HasSubstr("SNAPFOLK_DATA"));
    EXPECT_THAT(help.out, HasSubstr("SNAPFOLK_RESOURCES"));
    // The fixture only names this folder and does not create it, so its absence shows that the app
    // did not start its run.
    EXPECT_FALSE(std::filesystem::exists(home / "data")) << "nothing runs";
}

TEST_F(CommandLineTest, AUsageErrorNamesTheOptionAndExitsWithStatus2) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    // The values fail in different ways: "1e9x" begins as a valid number, "inf" and "nan" are
    // accepted by the standard number parsers, and 1e999 lies beyond the largest double, about
    // 1.8e308.
    const Case cases[] = {
        {"an unknown option", {"--fast"}, "Unknown option --fast"},
        {"a missing value", {"--seconds"}, "--seconds needs a value"},
        {"text after the number", {"--seconds", "1e9x"}, "not \"1e9x\""},
        {"an endless run", {"--seconds", "inf"}, "not \"inf\""},
        {"not a number", {"--seconds", "nan"}, "not \"nan\""},
        {"a negative run", {"--seconds", "-1"}, "positive, finite"},
        {"no run at all", {"--seconds", "0"}, "positive, finite"},
        {"an empty value", {"--seconds", ""}, "not \"\""},
        {"a number out of range", {"--seconds", "1e999"}, "not \"1e999\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunApp(c.args);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(c.says));
        EXPECT_THAT(outcome.err, HasSubstr("snapfolk --help"));
    }
}

TEST_F(CommandLineTest, TheBuiltAppRunsFromAnyFolder) {
    const Outcome run = RunApp({"--seconds", "0.05"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Stopped after"));
    EXPECT_TRUE(std::filesystem::is_directory(home / "data")) << "the data folder named by SNAPFOLK_DATA";
}

TEST_F(CommandLineTest, TheInstalledAppFindsItsResources) {
    Engine::Testing::TempFolder prefix;
    const Outcome install =
        RunProgram(SNAPFOLK_CMAKE, {"--install", SNAPFOLK_BINARY_DIR, "--prefix", prefix.Path().string()},
                   elsewhere.Path(), {});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    EXPECT_TRUE(std::filesystem::exists(prefix / "share/snapfolk/resources/GameConfigs/VMXConfig.json"));
    // SNAPFOLK_RESOURCES is not in the environment, so the installed program has to find its
    // resources by itself.
    const Outcome run =
        RunProgram(prefix / "bin/snapfolk", {"--seconds", "0.05"}, elsewhere.Path(), UserEnvironment());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Stopped after"));
}

}  // namespace
