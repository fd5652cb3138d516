#include "engine/Kernel/Container/Installer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/RuntimeFixture.h"

namespace InstallProbe {

struct VMXConfig {
    std::string gameName;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of VMXConfig. A missing gameName key makes at() throw instead of leaving the name
// empty.
inline void from_json(const nlohmann::json& j, VMXConfig& c) {
    j.at("gameName").get_to(c.gameName);
}

struct IGameAssets {
    virtual ~IGameAssets() = default;
};
struct GameAssets : IGameAssets {};
struct ObjectPoolManager {};
struct UserDataLoadedSignal {};
struct IAudioService {
    virtual ~IAudioService() = default;
};
// Follows the saved volumes once the user data has loaded, as the audio service does.
struct AudioService : IAudioService, Engine::IInitializable, Engine::IDisposable {
    explicit AudioService(std::shared_ptr<Engine::SignalBus> b) : bus(std::move(b)) {}
    // Subscribing needs a declared signal, and RootInstaller declares UserDataLoadedSignal only
    // after it binds this service, so the subscription waits for this step instead of being made
    // in the constructor. The handler captures a bare this, so Dispose has to end the subscription
    // before the object goes.
    void Initialize() override {
        subscription = bus->Subscribe<UserDataLoadedSignal>([this] { ++loads; });
    }
    void Dispose() override { subscription.Dispose(); }
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Subscription subscription;
    int loads = 0;
};
struct Fps {};
struct Toast {
    std::string name;
};

// Stands in for the scene layer's "on a new object".
struct OnNewObject {
    // The context goes unused, so nothing is injected and T must be default-constructible.
    template <class T>
    std::shared_ptr<T> Create(Engine::InjectContext&) const {
        return std::make_shared<T>();
    }
    // The log puts this text after "from", as in "Bind Fps to Fps from a new object as cached,
    // non-lazy".
    std::string Describe() const { return "a new object"; }
};

struct TablesInstaller : Engine::Installer {
    void InstallBindings() override { Container().Bind<ObjectPoolManager>().AsCached(); }
};
struct ToastInstaller : Engine::Installer {
    explicit ToastInstaller(std::string t) : toast(std::move(t)) {}
    void InstallBindings() override {
        Container().Bind<Toast>().FromInstance(std::make_shared<Toast>(Toast{toast})).AsSingle();
    }
    std::string toast;
};

// The shape of the framework's root installer: every kind of step it takes, in a fixed order.
struct RootInstaller : Engine::Installer {
    void InstallBindings() override {
        // Must come before the DeclareSignal step below, which throws InvalidOperationException
        // when no bus is installed.
        Install<Engine::SignalBusInstaller>();
        // The file is looked up at this step, so if it is missing the install stops here and the
        // bindings below are never made. The path is relative to the resources folder and leaves
        // out the .json ending.
        Container().Bind<VMXConfig>().FromResource("GameConfigs/VMXConfig").AsSingle().NonLazy();
        Container().Bind<IGameAssets>().To<GameAssets>().AsCached();
        Container().BindInterfacesTo<AudioService>().AsCached().NonLazy();
        Container().DeclareSignal<UserDataLoadedSignal>();
        Container().Bind<Fps>().FromStrategy(OnNewObject{}).AsCached().NonLazy();
        Install<TablesInstaller>();
        Install<ToastInstaller>("ToastView");
    }
};

}  // namespace InstallProbe

namespace Engine {
namespace {
using namespace InstallProbe;
using ::testing::ElementsAre;
using ::testing::Pair;

class InstallerTest : public Testing::RuntimeFixture {
protected:
    InstallerTest() {
        // C++ keeps no run-time list of a class's bases, so they are registered by hand. The
        // expected log names the three interfaces in this same order.
        Register<AudioService>().Base<IAudioService>().Base<IInitializable>().Base<IDisposable>();
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the name, so the destructor must delete the folder or a
        // leftover configuration would spoil the missing-file test.
        root_ = std::filesystem::temp_directory_path() / ("snapfolk-installer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "GameConfigs");
        Paths::SetResourcesPath(root_);
    }
    ~InstallerTest() override {
        // One test has already disposed the container by now, so a second Dispose has to be
        // harmless.
        c->Dispose();
        Paths::Reset();
        std::filesystem::remove_all(root_);
    }
    void WriteConfig() {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // an install reads it.
        std::ofstream(root_ / "GameConfigs" / "VMXConfig.json") << R"({"gameName":"Clinic"})";
    }
    std::vector<std::pair<int, std::string>> Log() const {
        std::vector<std::pair<int, std::string>> out;
        // Depth is the nesting level: 0 for the root installer, 1 for its own steps, 2 for the
        // steps of an installer it runs.
        for (auto& record : c->BindingLog()) out.emplace_back(record.Depth, record.ToString());
        return out;
    }

    std::filesystem::path root_;
    std::shared_ptr<DiContainer> c = DiContainer::Create();
};

TEST_F(InstallerTest, TheContainerRecordsBindingsDeclarationsAndSubInstallersInOrder) {
    WriteConfig();
    c->Install<RootInstaller>();
    // The match is exact in order and length: one line for the root, eight for its steps and three
    // from the nested installers make twelve. A step added to RootInstaller needs its line here.
    EXPECT_THAT(
        Log(),
        ElementsAre(Pair(0, "Install RootInstaller"), Pair(1, "Install SignalBusInstaller"),
                    Pair(2, "Bind SignalBus to SignalBus as single"),
                    Pair(1,
                         "Bind VMXConfig to VMXConfig from resource \"GameConfigs/VMXConfig\" as single, "
                         "non-lazy"),
                    Pair(1, "Bind IGameAssets to GameAssets as cached"),
                    Pair(1,
                         "Bind IAudioService, IInitializable, IDisposable to AudioService as cached, "
                         "non-lazy"),
                    Pair(1, "Declare UserDataLoadedSignal"),
                    Pair(1, "Bind Fps to Fps from a new object as cached, non-lazy"),
                    Pair(1, "Install TablesInstaller"),
                    Pair(2, "Bind ObjectPoolManager to ObjectPoolManager as cached"),
                    Pair(1, "Install ToastInstaller"),
                    Pair(2, "Bind Toast to Toast from instance as single")));
    EXPECT_EQ(c->Resolve<Toast>()->name, "ToastView") << "an installer takes constructor arguments";
}

TEST_F(InstallerTest, ServicesStartAfterTheInstallAndMeetThroughDeclaredSignals) {
    WriteConfig();
    c->Install<RootInstaller>();
    c->Start();
    // The service is bound by its interfaces, so it is resolved through one and cast back. Holding
    // the pointer also keeps the object alive for the check after Dispose.
    auto audio = std::static_pointer_cast<AudioService>(c->Resolve<IAudioService>());
    c->Resolve<SignalBus>()->Fire(UserDataLoadedSignal{});
    EXPECT_EQ(audio->loads, 1) << "the audio service subscribed in its start-up step";
    EXPECT_EQ(c->Resolve<VMXConfig>()->gameName, "Clinic");
    c->Dispose();
    EXPECT_TRUE(audio->subscription.IsEmpty()) << "disposed at teardown";
}

TEST_F(InstallerTest, AMissingConfigurationStopsTheInstallAtItsStep) {
    EXPECT_THROW(c->Install<RootInstaller>(), InvalidOperationException);
    // The failed configuration binding leaves no line of its own, and IGameAssets, the next step,
    // is not reached.
    EXPECT_THAT(Log(), ElementsAre(Pair(0, "Install RootInstaller"), Pair(1, "Install SignalBusInstaller"),
                                   Pair(2, "Bind SignalBus to SignalBus as single")));
    EXPECT_FALSE(c->HasBinding<IGameAssets>());
}

TEST_F(InstallerTest, DeclaringASignalNeedsTheSignalBus) {
    try {
        c->DeclareSignal<UserDataLoadedSignal>();
        ADD_FAILURE() << "nothing thrown";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(
            e.what(),
            "Signal InstallProbe.UserDataLoadedSignal cannot be declared: the signal bus is not installed "
            "(install SignalBusInstaller first).");
    }
    c->Install<SignalBusInstaller>();
    auto scene = c->CreateSubContainer();
    scene->DeclareSignal<UserDataLoadedSignal>();  // declared on the bus the scene sees: the project's
    EXPECT_TRUE(c->Resolve<SignalBus>()->IsDeclared<UserDataLoadedSignal>());
    scene->Dispose();
}

}  // namespace
}  // namespace Engine
