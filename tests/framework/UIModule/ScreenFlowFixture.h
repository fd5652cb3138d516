/*
 * Wires a fresh container for each screen-flow test and disposes it afterwards. The constructor
 * registers, installs and binds first, then starts the container, and only after that resolves the
 * bus and lets the recorder subscribe, so signals fired during the start are not in its list. A
 * test then builds views with MakeView, moves time with Step, and reads the recorded signals, the
 * names of the sounds, or the alpha and raycast state of a view's root. The audio and asset
 * objects are bound as instances, so the test and the services work on the same ones.
 */
#pragma once
// A container with the screen-flow signals and the log, audio and asset services, a recorder of
// the signals, and views built in code: a root with a rect, an alpha group, a transition whose
// intro and outro players play sequences of the given lengths (none for 0), and the view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Scene/EventSystem.h"
#include "engine/Scene/GameObject.h"
#include "engine/Sequence/SequencePlayer.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/FrameworkTypes.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"
#include "framework/UIModule/ScreenFlow/ScreenFlowInstaller.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"
#include "framework/Utilities/ApplicationServices/ApplicationSignals.h"
#include "framework/Utilities/IAudioService.h"
#include "framework/Utilities/LogService/LogService.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::UIModule::Testing {

// Frames of 1/8 s keep every sum of frame times exact.
inline constexpr double kFrame = 0.125;

// Records the sounds it is asked to play.
class RecordingAudioService final : public Grundwerk::Scripts::Utilities::IAudioService {
public:
    std::vector<std::string> played;

    // Both overloads keep only the name, so a test can tell which sounds were asked for and in
    // what order, but not with which source or settings.
    void PlaySound(const std::string& name, Engine::AudioSource&) override { played.push_back(name); }
    void PlaySound(const std::string& name, bool, float, float) override { played.push_back(name); }
    void StopAllSound() override {}
    void StopAll() override {}
    void PlayPlayList(const std::string&, bool, float, float, bool) override {}
    void StopPlayList() override {}
    void SetPlayListTime(float) override {}
    void SetPlayListPitch(float) override {}
    void PausePlayList() override {}
    void ResumePlayList() override {}
    void StopAllPlayList() override {}
    void PauseEverything() override {}
    void ResumeEverything() override {}
};

// Every screen-flow signal in the order fired, with the presenter it carries.
class SignalRecorder {
public:
    struct Entry {
        std::string name;
        // Not owned: an entry does not keep its presenter alive, so compare the address and do not
        // follow it once the presenter may be gone. It is null for signals that carry no
        // presenter.
        const ScreenFlow::BaseScreen::Presenter::IScreenPresenter* presenter = nullptr;
    };

    // Call this once for each bus: a second call adds a second set of handlers, and every signal
    // would then be recorded twice.
    void Follow(Engine::SignalBus& bus) {
        using namespace ScreenFlow::Signals;
        Add<ScreenShowSignal>(bus, "Show");
        Add<ScreenCloseSignal>(bus, "Close");
        Add<ScreenHideSignal>(bus, "Hide");
        Add<ScreenSelfDestroyedSignal>(bus, "SelfDestroyed");
        Add<PopupShowedSignal>(bus, "PopupShowed");
        Add<PopupHiddenSignal>(bus, "PopupHidden");
        Add<StartLoadingNewSceneSignal>(bus, "StartLoading");
        Add<FinishLoadingNewSceneSignal>(bus, "FinishLoading");
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e.name);
        return names;
    }
    // Drops the entries but keeps the subscriptions, so a test can cut off the signals of its
    // set-up and go on recording.
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;

private:
    template <class S>
    void Add(Engine::SignalBus& bus, std::string name) {
        // The handler holds a plain pointer to this recorder, so the recorder must stay at its
        // address for as long as the subscriptions live.
        subscriptions.push_back(bus.Subscribe<S>(std::function<void(const S&)>([this, name](const S& signal) {
            Entry entry{name, nullptr};
            // Decided at compile time for each signal type: one without a ScreenPresenter member
            // skips the assignment instead of failing to compile.
            if constexpr (requires { signal.ScreenPresenter; })
                entry.presenter = signal.ScreenPresenter.get();
            entries.push_back(entry);
        })));
    }
    // Declared after the entries and therefore destroyed before them, so the handles go before the
    // list that the handlers write to.
    std::vector<Engine::Subscription> subscriptions;
};

class ScreenFlowFixture : public Engine::Testing::RuntimeFixture {
protected:
    ScreenFlowFixture() {
        RegisterFrameworkTypes();
        // The scene object owns the component; the fixture keeps only a plain pointer to it.
        eventSystem = &Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
        container->Install<Engine::SignalBusInstaller>();
        container->Install<ScreenFlow::ScreenFlowInstaller>();
        container->Bind<Grundwerk::Scripts::Utilities::LogService::ILogService>()
            .To<Grundwerk::Scripts::Utilities::LogService::LogService>()
            .AsSingle();
        container->Bind<Grundwerk::Scripts::Utilities::IAudioService>().FromInstance(audio);
        container->Bind<AssetLibrary::IGameAssets>().FromInstance(assets);
        container
            ->DeclareSignal<Grundwerk::Scripts::Utilities::ApplicationServices::UpdateTimeAfterFocusSignal>();
        container->Start();
        bus = container->Resolve<Engine::SignalBus>();
        signals.Follow(*bus);
    }
    // Disposing in the body, before any member is destroyed, means that the bus, the audio and
    // asset objects and the recorder still exist while the container shuts down.
    ~ScreenFlowFixture() override { container->Dispose(); }

    // Step(4) runs 0.5 s, the default length of an intro or outro from MakeView.
    void Step(int frames = 1) { Frames(frames, kFrame); }

    static std::shared_ptr<Engine::SequenceAsset> Sequence(double seconds) {
        auto asset = std::make_shared<Engine::SequenceAsset>();
        asset->SetDuration(seconds);
        return asset;
    }

    // A view of type V on a new root (under `parent` when given); it wakes before this returns
    // unless `awake` is false (its object is left inactive).
    template <class V>
    V& MakeView(const std::string& name, double introSeconds = 0.5, double outroSeconds = 0.5,
                Engine::Transform* parent = nullptr, bool awake = true) {
        auto& go = Engine::GameObject::Create(name, parent);
        // The root is inactive while it is put together, so nothing on it wakes until the
        // transition has its two players and the view is in place. Activating it is the last step
        // for the same reason.
        go.SetActive(false);
        go.AddComponent<Engine::UI::RectTransform>();
        go.AddComponent<Engine::UI::CanvasGroup>();
        auto& transition = go.AddComponent<ScreenFlow::BaseScreen::View::UIScreenTransition>();
        // Makes a child named after the view, such as ShopIntro for Shop. For a length of 0 the
        // player still exists but gets no asset, so the transition's handle is set even when there
        // is nothing to play.
        auto player = [&](const char* part, double seconds) {
            auto& child = Engine::GameObject::Create(name + part, &go.GetTransform());
            auto& p = child.AddComponent<Engine::SequencePlayer>();
            if (seconds > 0) p.SetAsset(Sequence(seconds));
            return Engine::Handle<Engine::SequencePlayer>(&p);
        };
        transition.introAnimation = player("Intro", introSeconds);
        transition.outroAnimation = player("Outro", outroSeconds);
        V& view = go.AddComponent<V>();
        if (awake) go.SetActive(true);
        return view;
    }

    // The view must have its ViewRoot by the time of the call, which matters for views made with
    // awake set to false.
    static float AlphaOf(const ScreenFlow::BaseScreen::View::BaseView& view) {
        return view.ViewRoot()->Alpha();
    }
    static bool TakesInput(const ScreenFlow::BaseScreen::View::BaseView& view) {
        return view.ViewRoot()->BlocksRaycasts();
    }

    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
    std::shared_ptr<RecordingAudioService> audio = std::make_shared<RecordingAudioService>();
    std::shared_ptr<AssetLibrary::GameAssets> assets = std::make_shared<AssetLibrary::GameAssets>();
    // Null until the constructor has started the container and resolved it.
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::EventSystem* eventSystem = nullptr;
    // The last member and so the first to be destroyed: its subscriptions go before the fixture
    // lets go of the bus and the container.
    SignalRecorder signals;
};

}  // namespace Grundwerk::Scripts::UIModule::Testing
