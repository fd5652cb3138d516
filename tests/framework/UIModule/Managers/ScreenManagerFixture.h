/*
 * Builds a complete screen flow around a small set of test presenters and views, so that tests can
 * work the real manager without the game's own assets. Construction registers the types, writes
 * prefabs and an index into scratch resources, loads the catalogue, binds the services, starts the
 * container and finally gives the manager a canvas. An open then runs from the presenter's
 * attribute to the asset key, the prefab and a view under one of the three roots. Helpers run the
 * loop until a task ends and expose the manager's stack as raw pointers for comparison, while the
 * presenters count their binds and overlaps.
 */
#pragma once
// A project container with the screen flow over a catalogue of its own: view prefabs written to a
// scratch resources folder (a home and a shop screen, a popup, an overlay popup and the notice
// popup), presenters for them, and a canvas whose three roots the manager uses.
#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Paths.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Scene/EventSystem.h"
#include "engine/Scene/GameObject.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/FrameworkTypes.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"
#include "framework/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/UIModule/ScreenFlow/ScreenFlowInstaller.h"
#include "framework/Utilities/ApplicationServices/ApplicationSignals.h"
#include "framework/Utilities/LogService/LogService.h"
#include "tests/engine/Assets/AssetTestSupport.h"
#include "tests/framework/UIModule/ScreenFlowFixture.h"

namespace Grundwerk::Scripts::UIModule::ManagerTesting {

using ScreenFlow::BaseScreen::Presenter::BasePopupPresenter;
using ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter;
using ScreenFlow::BaseScreen::Presenter::IScreenPresenter;
using ScreenFlow::BaseScreen::View::BaseView;

// Separate types, though empty, because each prefab names its view by type and each presenter
// takes exactly one view type.
class HomeView : public BaseView {};
class ShopView : public BaseView {};
class PopupView : public BaseView {};
class OverlayView : public BaseView {};

// Counts what the manager does to a presenter.
template <class Base>
class Probe : public Base {
public:
    using Base::Base;
    // Counts the calls to BindData without a model, which the tests use to tell a reopened screen
    // from one that merely became current again.
    int binds = 0;
    int overlaps = 0;

    using Base::BindData;
    // Completes at once, so no open waits for data. Declaring this override would hide the base's
    // other BindData overloads, hence the using declaration before it.
    Engine::Task<> BindData() override {
        ++binds;
        return Engine::CompletedTask();
    }
    void OnOverlap() override { ++overlaps; }
    // Gives the tests access to the inherited View; the explicit this is needed because the base
    // depends on a template argument. The result is null while no view is set.
    BaseView* ViewOf() const { return this->View.Get(); }
};

class HomePresenter final : public Probe<BaseScreenPresenter<HomeView>> {
public:
    using Probe::Probe;
};
class ShopPresenter final : public Probe<BaseScreenPresenter<ShopView>> {
public:
    using Probe::Probe;
};
// Closes whatever was current instead of hiding it.
class TakeoverPresenter final : public Probe<BaseScreenPresenter<ShopView>> {
public:
    using Probe::Probe;
    // Uses the same view type and asset as the shop screen, so the two differ only in what they do
    // to the previous presenter.
    bool IsClosePrevious() const override { return true; }
};
class RewardPopup final : public Probe<BasePopupPresenter<PopupView>> {
public:
    using Probe::Probe;
};
class TakeoverPopup final : public Probe<BasePopupPresenter<PopupView>> {
public:
    using Probe::Probe;
    // The popup counterpart of the takeover screen: popups normally leave the screen below
    // visible, and this one closes it.
    bool IsClosePrevious() const override { return true; }
};
class ToastOverlay final : public Probe<BasePopupPresenter<OverlayView>> {
public:
    using Probe::Probe;
};
// Registered without its bases: still a popup.
class UndescribedPopup final : public Probe<BasePopupPresenter<PopupView>> {
public:
    using Probe::Probe;
};
// Its view asset is listed but its file is not there (until a test writes it).
class BrokenPresenter final : public Probe<BaseScreenPresenter<HomeView>> {
public:
    using Probe::Probe;
};

inline void RegisterTestTypes() {
    using namespace ScreenFlow::BaseScreen::Presenter;
    // The base is recorded explicitly, since C++ keeps no list of base classes that could be
    // searched at run time.
    Engine::RegisterComponent<HomeView>().Base<BaseView>();
    Engine::RegisterComponent<ShopView>().Base<BaseView>();
    Engine::RegisterComponent<PopupView>().Base<BaseView>();
    Engine::RegisterComponent<OverlayView>().Base<BaseView>();
    // The attribute carries the asset key that links a presenter to its prefab. Keys may be
    // shared: both shop presenters use "UIShop" and three popups use "UIPopup".
    Engine::RegisterInjectable<HomePresenter>().Base<BaseScreenPresenter<HomeView>>().Attr(
        ScreenInfoAttribute("UIHome"));
    Engine::RegisterInjectable<ShopPresenter>().Base<BaseScreenPresenter<ShopView>>().Attr(
        ScreenInfoAttribute("UIShop"));
    Engine::RegisterInjectable<TakeoverPresenter>().Base<BaseScreenPresenter<ShopView>>().Attr(
        ScreenInfoAttribute("UIShop"));
    Engine::RegisterInjectable<RewardPopup>().Base<BasePopupPresenter<PopupView>>().Attr(
        PopupInfoAttribute("UIPopup"));
    Engine::RegisterInjectable<TakeoverPopup>().Base<BasePopupPresenter<PopupView>>().Attr(
        PopupInfoAttribute("UIPopup"));
    Engine::RegisterInjectable<UndescribedPopup>().Attr(PopupInfoAttribute("UIPopup"));
    // The last flag makes this popup an overlay, so its view goes under the overlay root instead
    // of the show root.
    Engine::RegisterInjectable<ToastOverlay>().Base<BasePopupPresenter<OverlayView>>().Attr(
        PopupInfoAttribute("UIOverlay", false, false, true));
    Engine::RegisterInjectable<BrokenPresenter>().Base<BaseScreenPresenter<HomeView>>().Attr(
        ScreenInfoAttribute("UIBroken"));
}

// A view prefab: a rect, an alpha group and the view (no transition: opens and closes at once).
template <class V>
std::string ViewPrefab(const std::string& name) {
    // For HomeView and "UIHome" this gives an object named UIHome with a rect, a canvas group and
    // a component whose type is HomeView's full registered name.
    return R"({"name": ")" + name +
           R"(", "layer": "UI", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.CanvasGroup"},
               {"type": ")" +
           Engine::TypeOf<V>()->FullName() + R"("}]})";
}

class ManagerFixture : public Engine::Testing::RuntimeFixture {
protected:
    ManagerFixture() {
        RegisterFrameworkTypes();
        RegisterTestTypes();
        // The shipped notice popup, copied before the resources folder is switched.
        std::ifstream notice(Engine::Paths::ResourcesPath() / "Prefabs/UIPopupNotice.json");
        std::stringstream noticeText;
        // Reads the whole file into memory now, because the scratch folder made on the next line
        // takes the place of the resources path it came from.
        noticeText << notice.rdbuf();
        files = std::make_unique<Engine::Testing::ScratchResources>();
        files->Write("Prefabs/UIHome.json", ViewPrefab<HomeView>("UIHome"));
        files->Write("Prefabs/UIShop.json", ViewPrefab<ShopView>("UIShop"));
        files->Write("Prefabs/UIPopup.json", ViewPrefab<PopupView>("UIPopup"));
        files->Write("Prefabs/UIOverlay.json", ViewPrefab<OverlayView>("UIOverlay"));
        files->Write("Prefabs/UIPopupNotice.json", noticeText.str());
        std::string index = R"({"assets": [)";
        // "UIBroken" is listed here but gets no prefab file above, so the catalogue knows the key
        // and loading it fails.
        const char* keys[] = {"UIHome", "UIShop", "UIPopup", "UIOverlay", "UIPopupNotice", "UIBroken"};
        // Puts a comma before every entry but the first, so the six entries form a valid JSON
        // array once the closing brackets are added.
        for (size_t i = 0; i < std::size(keys); ++i)
            index += std::string(i ? "," : "") + R"({"key": ")" + keys[i] +
                     R"(", "type": "Prefab", "path": "Prefabs/)" + keys[i] + R"("})";
        files->Write("AssetCatalog.json", index + "]}");
        catalog = std::make_unique<Engine::AssetCatalog>();
        // Must come after the index file is written, since this is what reads it.
        catalog->Load();
        assets = std::make_shared<AssetLibrary::GameAssets>(*catalog);

        eventSystem = &Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
        container->Install<Engine::SignalBusInstaller>();
        container->Install<ScreenFlow::ScreenFlowInstaller>();
        container->Bind<::Grundwerk::Scripts::Utilities::LogService::ILogService>()
            .To<::Grundwerk::Scripts::Utilities::LogService::LogService>()
            .AsSingle();
        container->Bind<::Grundwerk::Scripts::Utilities::IAudioService>().FromInstance(audio);
        container->Bind<AssetLibrary::IGameAssets>().FromInstance(assets);
        container->DeclareSignal<
            ::Grundwerk::Scripts::Utilities::ApplicationServices::UpdateTimeAfterFocusSignal>();
        // All bindings and signal declarations are made before the start, and the bus and the
        // manager are resolved only after it.
        container->Start();
        bus = container->Resolve<Engine::SignalBus>();
        manager = container->Resolve<ScreenFlow::Managers::ScreenManager>();
        MakeCanvas();
    }
    // The container is disposed first, so that the objects it made end while the catalogue has not
    // yet been reset.
    ~ManagerFixture() override {
        container->Dispose();
        catalog->Reset();
    }

    // A canvas with the three roots, handed to the manager as a scene installer does.
    void MakeCanvas() {
        // The three roots are children of the canvas object, so destroying that object destroys
        // them too. A test that does so must call this again, which points the fields and the
        // manager at the new roots.
        auto& canvasObject = Engine::GameObject::Create("Canvas");
        show = &Engine::GameObject::Create("Show", &canvasObject.GetTransform()).GetTransform();
        closed = &Engine::GameObject::Create("Closed", &canvasObject.GetTransform()).GetTransform();
        overlay = &Engine::GameObject::Create("Overlay", &canvasObject.GetTransform()).GetTransform();
        auto& canvas = canvasObject.AddComponent<ScreenFlow::Managers::RootUICanvas>();
        canvas.rootUIShowTransform = show;
        canvas.rootUIClosedTransform = closed;
        canvas.rootUIOverlayTransform = overlay;
        manager->SetRootUICanvas(&canvas);
        // The roots are passed one by one as well, in addition to the canvas that holds them.
        manager->SetCurrentRootScreen(show);
        manager->SetCurrentHiddenRoot(closed);
        manager->SetCurrentOverlayRoot(overlay);
    }

    // Runs the given number of frames with the same fixed time step, so timing does not depend on
    // the machine.
    void Step(int frames = 1) { Frames(frames, Testing::kFrame); }
    template <class T>
    T Finish(const Engine::Task<T>& task, int maxFrames = 20) {
        // Stops as soon as the task completes, or after maxFrames, so a task that never ends fails
        // the test instead of hanging it.
        Loop().RunUntil([&] { return task.IsCompleted(); }, maxFrames, Testing::kFrame);
        EXPECT_TRUE(task.IsCompleted());
        // A faulted or unfinished task gives a default value, which is null for a presenter
        // pointer. Tests that need to see the fault itself must look at the task.
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }
    template <class T>
    std::shared_ptr<T> Open() {
        // Null when the open failed, so tests check the result before using it.
        return Finish(manager->OpenScreen<T>());
    }
    // The parent of a presenter's view.
    static Engine::Transform* ParentOf(const IScreenPresenter& presenter) {
        return presenter.GetViewParent().Get();
    }
    // A bare pointer for comparing identity, null when nothing is open. It does not keep the
    // presenter alive.
    const IScreenPresenter* Current() const { return manager->CurrentActiveScreen().Value().get(); }
    // Lists the presenters from the bottom to the top, with the latest one opened at the end.
    std::vector<const IScreenPresenter*> Stack() const {
        std::vector<const IScreenPresenter*> stack;
        for (const auto& p : manager->ActiveScreens()) stack.push_back(p.get());
        return stack;
    }

    std::unique_ptr<Engine::Testing::ScratchResources> files;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    std::shared_ptr<AssetLibrary::GameAssets> assets;
    // Created with the fixture and bound as an instance, so the tests and the container share one
    // recorder.
    std::shared_ptr<Testing::RecordingAudioService> audio =
        std::make_shared<Testing::RecordingAudioService>();
    // Made by the member initialiser, so it is ready when the constructor body installs and binds
    // into it; the bus and the manager stay null until the container has started.
    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<ScreenFlow::Managers::ScreenManager> manager;
    Engine::EventSystem* eventSystem = nullptr;
    // The three roots belong to the scene, so these pointers dangle once the canvas is destroyed,
    // until MakeCanvas sets them again.
    Engine::Transform* show = nullptr;
    Engine::Transform* closed = nullptr;
    Engine::Transform* overlay = nullptr;
};

}  // namespace Grundwerk::Scripts::UIModule::ManagerTesting
