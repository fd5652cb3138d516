// Fuzz entry of saved data: arbitrary bytes are the store file; the user data service loads every
// record type from it (the framework's records and probes with every kind of member), saves them
// all, and a second start loads and saves again. Whatever the bytes, loading never fails (what
// cannot be read is kept aside), saving succeeds, and the second save writes exactly the text of
// the first. An error escaping, a crash, a hang, a sanitizer report or two different texts is a
// fault.
//
// The same entry runs every file of fuzz/userdata-corpus in the framework tests.
#include <stdlib.h>

#include <boost/describe.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Json.h"
#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "engine/Runtime/Runtime.h"

namespace UserDataFuzzProbe {

using Grundwerk::Scripts::Interfaces::ILocalData;

enum class Tier : uint8_t { Bronze, Silver, Gold = 7 };
BOOST_DESCRIBE_ENUM(Tier, Bronze, Silver, Gold)

struct IReward {
    virtual ~IReward() = default;
};
BOOST_DESCRIBE_STRUCT(IReward, (), ())
struct Coins : IReward {
    int64_t amount = 0;
};
BOOST_DESCRIBE_STRUCT(Coins, (IReward), (amount))
struct Badge : IReward {
    std::string name;
    Tier tier = Tier::Bronze;
};
BOOST_DESCRIBE_STRUCT(Badge, (IReward), (name, tier))

struct Progress;
// A record held inside another, with a link back to its owner (left out when written).
struct Stage {
    int number = 0;
    std::optional<double> best;
    std::shared_ptr<Progress> owner;
};
BOOST_DESCRIBE_STRUCT(Stage, (), (number, best, owner))

struct Progress : ILocalData {
    int level = 0;
    uint32_t coins = 0;
    float volume = 0.0f;
    bool tutorialDone = false;
    Tier tier = Tier::Bronze;
    std::string name;
    std::vector<int> stars;
    std::map<std::string, int> counters;
    std::unordered_map<int, Tier> tiers;
    std::optional<std::string> nickname;
    std::shared_ptr<IReward> reward;
    std::vector<std::shared_ptr<IReward>> rewards;
    std::vector<Stage> stages;
    void Init() override { level = 1; }
};
BOOST_DESCRIBE_STRUCT(Progress, (ILocalData),
                      (level, coins, volume, tutorialDone, tier, name, stars, counters, tiers, nickname,
                       reward, rewards, stages))

struct Settings : ILocalData {
    bool music = true;
    double sensitivity = 1.0;
    void Init() override {}
};
BOOST_DESCRIBE_STRUCT(Settings, (ILocalData), (music, sensitivity))

}  // namespace UserDataFuzzProbe

namespace {

using Grundwerk::Scripts::Utilities::UserData::HandleLocalUserDataServices;

struct Harness {
    std::filesystem::path folder;
    std::filesystem::path file;
    std::vector<Engine::Type> types;
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::LogService> log;

    Harness() {
        Engine::Runtime::Current().Console().SetEcho(false);  // every unreadable record is logged
        Grundwerk::Scripts::RegisterFrameworkTypes();
        using namespace UserDataFuzzProbe;
        Engine::Register<IReward>();
        Engine::Json::RegisterRecord<Coins>();
        Engine::Json::RegisterRecord<Badge>();
        Engine::Json::RegisterRecord<Stage>();
        Engine::Json::RegisterRecord<Progress>();
        Engine::Json::RegisterRecord<Settings>();
        // Every record type of the framework, and the probes; not those other tests may register.
        for (Engine::Type type : Engine::TypeRegistry::Instance().ConcreteSubtypesOf(
                 Engine::TypeOf<Grundwerk::Scripts::Interfaces::ILocalData>())) {
            const std::string name = type->FullName();
            const bool ours = name.rfind("Grundwerk.", 0) == 0 || name.rfind("Rowcraft.", 0) == 0 ||
                              name.rfind("UserDataFuzzProbe.", 0) == 0;
            if (ours && type->CanCreate() && type->ToJson && type->FromJson) types.push_back(type);
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "snapfolk-userdata-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Fault("no temporary folder");
        folder = pattern;
        file = folder / Engine::KeyValueStore::kFileName;
        log = std::make_shared<Grundwerk::Scripts::Utilities::LogService::LogService>();
    }
    ~Harness() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    [[noreturn]] static void Fault(const std::string& what) {
        std::fprintf(stderr, "user data fuzz: %s\n", what.c_str());
        std::abort();
    }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // One start of the app: every record loaded, then all saved; the store file's text after it.
    std::string LoadAndSaveAll() const {
        auto store = std::make_shared<Engine::KeyValueStore>(file);
        auto service = HandleLocalUserDataServices::Create(log, store);
        auto loading = service->Load(types);
        if (!loading.IsCompleted()) Fault("a load over the local store did not complete at once");
        const std::vector<std::shared_ptr<Grundwerk::Scripts::Interfaces::ILocalData>> records =
            loading.Result();
        if (records.size() != types.size()) Fault("a load gave another number of records");
        for (const auto& record : records)
            if (!record) Fault("a load gave no record");
        auto saving = service->SaveAll();
        if (!saving.IsCompleted()) Fault("a save over the local store did not complete at once");
        saving.Result();
        return Read(file);
    }

    void Run(const uint8_t* data, size_t size) const {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        const std::string first = LoadAndSaveAll();
        const std::string second = LoadAndSaveAll();
        if (first != second) Fault("the second save wrote another text:\n" + first + "\n" + second);
    }
};

}  // namespace

extern "C" int SnapfolkUserDataFuzz(const uint8_t* data, size_t size) {
    static const Harness harness;
    harness.Run(data, size);
    return 0;
}

#ifdef SNAPFOLK_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return SnapfolkUserDataFuzz(data, size);
}
#endif
