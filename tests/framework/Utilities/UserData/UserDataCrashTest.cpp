// Saved records survive a process killed in the middle of a save: the store holds either the
// records of the save before or those of the one that was running, never a mix or a broken file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <random>

#include "engine/Kernel/KeyValueStore.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "tests/framework/Utilities/UserData/UserDataProbe.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Grundwerk::Scripts::Utilities::UserData {
namespace {

using namespace UserDataProbe;

struct Records {
    std::shared_ptr<SoundSetting> sound;
    std::shared_ptr<LevelData> level;
    std::shared_ptr<Garage> garage;
};

Records LoadAll(IHandleUserDataServices& service) {
    return {service.Load<SoundSetting>().Result(), service.Load<LevelData>().Result(),
            service.Load<Garage>().Result()};
}

// Every record of one generation; large enough that a save writes its file in several blocks.
void Fill(Records& records, int generation) {
    records.sound->volume = static_cast<float>(generation);
    records.level->level = generation;
    records.level->stars.assign(20000, generation);
    records.garage->name = std::string(50000, static_cast<char>('a' + generation));
}

// The generation all records hold; -1 when they disagree, or when loading reported a problem.
int GenerationOf(const std::filesystem::path& file) {
    Engine::LogCapture capture;
    auto service = HandleLocalUserDataServices::Create(std::make_shared<LogService::LogService>(),
                                                       std::make_shared<Engine::KeyValueStore>(file));
    Records records = LoadAll(*service);
    if (capture.Count(Engine::LogType::Error) != 0 || capture.Count(Engine::LogType::Warning) != 0) return -1;
    const int generation = records.level->level;
    Records expected{std::make_shared<SoundSetting>(), std::make_shared<LevelData>(),
                     std::make_shared<Garage>()};
    Fill(expected, generation);
    const bool same = records.sound->volume == expected.sound->volume &&
                      records.level->stars == expected.level->stars &&
                      records.garage->name == expected.garage->name;
    return same ? generation : -1;
}

using Step = Engine::KeyValueStore::SaveStep;

// Where a child stops by itself: at a step of its n-th save (0-based).
struct StopAt {
    int save;
    Step step;
};

// The child loads the records and saves generations 1, 0, 1 ... Without a stop it reports every
// step of the store's saves through the pipe; with one it reports only reaching it, then waits.
void SaveForever(const std::filesystem::path& file, int report, std::optional<StopAt> stop) {
    auto store = std::make_shared<Engine::KeyValueStore>(file);
    int saves = 0;
    bool reporting = true;
    store->SetSaveObserver([&](Step reached) {
        char c = static_cast<char>(reached);
        if (!stop) {
            // The parent stops reading once it has decided when to kill.
            if (reporting && ::write(report, &c, 1) != 1) reporting = false;
            return;
        }
        if (saves == stop->save && reached == stop->step) {
            if (::write(report, &c, 1) != 1) ::_exit(4);
            for (;;) ::pause();
        }
    });
    auto service = HandleLocalUserDataServices::Create(std::make_shared<LogService::LogService>(), store);
    Records records = LoadAll(*service);
    for (int generation = 1;; generation = 1 - generation, ++saves) {
        Fill(records, generation);
        service->SaveAll().Result();
    }
}

void SaveGeneration(const std::filesystem::path& file, int generation) {
    auto service = HandleLocalUserDataServices::Create(std::make_shared<LogService::LogService>(),
                                                       std::make_shared<Engine::KeyValueStore>(file));
    Records records = LoadAll(*service);
    Fill(records, generation);
    service->SaveAll().Result();
}

class UserDataCrashTest : public Engine::Testing::RuntimeFixture {
protected:
    UserDataCrashTest() {
        RegisterFrameworkTypes();
        RegisterProbeRecords();
    }
    Engine::Testing::TempFolder folder;
};

TEST_F(UserDataCrashTest, AKillDuringSaveAllLeavesTheRecordsOfOneCompleteSave) {
    const auto file = folder / "prefs.json";
    SaveGeneration(file, 0);
    ASSERT_EQ(GenerationOf(file), 0);

    // Stopped at each step of a save: before the store's rename the records of the save before
    // are there, from the rename on those of the save that was running.
    for (int save : {0, 1}) {
        for (Step step : {Step::TempOpened, Step::ChunkWritten, Step::TempSynced, Step::BackupKept,
                          Step::Renamed, Step::FolderSynced}) {
            SCOPED_TRACE("save " + std::to_string(save) + " step " + std::to_string(static_cast<int>(step)));
            SaveGeneration(file, 0);
            int readEnd = -1;
            pid_t pid = Engine::Testing::Spawn(readEnd, [&](int report) {
                SaveForever(file, report, StopAt{save, step});
            });
            char reached = 0;
            const ssize_t got = ::read(readEnd, &reached, 1);
            ::close(readEnd);
            Engine::Testing::KillAndReap(pid);
            ASSERT_EQ(got, 1) << "the child ended before the step";
            const int before =
                save == 0 ? 0 : 1;  // save 0 writes generation 1 over 0, save 1 writes 0 over 1
            const bool renamed = step == Step::Renamed || step == Step::FolderSynced;
            EXPECT_EQ(GenerationOf(file), renamed ? 1 - before : before);
        }
    }

    // Killed at seeded moments while it saves freely: always the records of one complete save.
    std::mt19937 random(20240612);
    for (int trial = 0; trial < 12; ++trial) {
        const int stepsBeforeKill = std::uniform_int_distribution<int>(0, 60)(random);
        SCOPED_TRACE("kill after " + std::to_string(stepsBeforeKill) + " steps");
        int readEnd = -1;
        pid_t pid =
            Engine::Testing::Spawn(readEnd, [&](int report) { SaveForever(file, report, std::nullopt); });
        int read = 0;
        for (char c = 0; read < stepsBeforeKill && ::read(readEnd, &c, 1) == 1;) ++read;
        Engine::Testing::KillAndReap(pid);
        ::close(readEnd);
        ASSERT_EQ(read, stepsBeforeKill) << "the child ended early";
        const int generation = GenerationOf(file);
        EXPECT_TRUE(generation == 0 || generation == 1) << "records of no single save: " << generation;
    }
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::UserData
