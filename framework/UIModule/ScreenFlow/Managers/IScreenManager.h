#pragma once
// Opens, closes, hides and finds the screens and popups of the running scene, and knows the
// current (top) one.
//
//   auto home = co_await screenManager->OpenScreen<HomeScreenPresenter>();
//   co_await screenManager->OpenScreen<NotificationPopupPresenter, NotificationPopupModel>(model);
//
// The typed operations are templates over one core keyed by the presenter type: each presenter
// type is made once per scene, with its view, and reused; requests for a type whose creation is
// under way share that creation.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/ReactiveProperty.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Transform.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/UIModule/ScreenFlow/ScreenHelper.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers {

class RootUICanvas;

using BaseScreen::Presenter::IScreenPresenter;
using ScreenPresenterPtr = std::shared_ptr<IScreenPresenter>;

// What the core needs to know of a presenter type.
struct ScreenKey {
    std::type_index Type;
    // The simple name of the type, for messages.
    std::string Name;
    // Makes a new presenter through a container (with injection).
    std::function<ScreenPresenterPtr(Engine::DiContainer&)> Make;
};

class IScreenManager {
public:
    virtual ~IScreenManager() = default;

    // The presenter of type T in this scene, made with its view on first request.
    template <class T>
    Engine::Task<std::shared_ptr<T>> GetScreen() {
        return As<T>(GetScreen(KeyOf<T>()));
    }
    // Gets the presenter and opens it; none (and an error line) when there is no presenter.
    template <class T>
    Engine::Task<std::shared_ptr<T>> OpenScreen() {
        return As<T>(OpenScreen(KeyOf<T>()));
    }
    // Gets the presenter, places its view and opens it with `model`.
    template <class TPresenter, class TModel>
    Engine::Task<std::shared_ptr<TPresenter>> OpenScreen(std::shared_ptr<TModel> model) {
        using WithModel = BaseScreen::Presenter::IScreenPresenterWithModel<TModel>;
        std::function<Engine::Task<>(IScreenPresenter&)> open =
            [model](IScreenPresenter& p) -> Engine::Task<> {
            return dynamic_cast<WithModel&>(p).OpenView(model);
        };
        return As<TPresenter>(OpenScreen(KeyOf<TPresenter>(), std::move(open)));
    }

    // The cores of the typed forms.
    virtual Engine::Task<ScreenPresenterPtr> GetScreen(ScreenKey key) = 0;
    virtual Engine::Task<ScreenPresenterPtr> OpenScreen(ScreenKey key) = 0;
    virtual Engine::Task<ScreenPresenterPtr> OpenScreen(
        ScreenKey key, std::function<Engine::Task<>(IScreenPresenter&)> open) = 0;

    // Closes the top presenter.
    virtual Engine::Task<> CloseCurrentScreen() = 0;
    // Starts closing every open presenter; the async form completes when every close has.
    virtual void CloseAllScreen() = 0;
    virtual Engine::Task<> CloseAllScreenAsync() = 0;
    // Forgets every presenter of the scene.
    virtual void CleanUpAllScreen() = 0;

    // The canvas roots: shown screens and popups, closed views, overlay popups.
    virtual Engine::Handle<Engine::Transform> CurrentRootScreen() const = 0;
    virtual void SetCurrentRootScreen(Engine::Handle<Engine::Transform> root) = 0;
    virtual Engine::Handle<Engine::Transform> CurrentHiddenRoot() const = 0;
    virtual void SetCurrentHiddenRoot(Engine::Handle<Engine::Transform> root) = 0;
    virtual Engine::Handle<Engine::Transform> CurrentOverlayRoot() const = 0;
    virtual void SetCurrentOverlayRoot(Engine::Handle<Engine::Transform> root) = 0;
    virtual Engine::Handle<RootUICanvas> GetRootUICanvas() const = 0;
    virtual void SetRootUICanvas(Engine::Handle<RootUICanvas> canvas) = 0;

    // The current presenter; none when the stack is empty or between a close and the re-show
    // of the one below.
    virtual const Engine::ReactiveProperty<ScreenPresenterPtr>& CurrentActiveScreen() const = 0;

    // The core's result as a T.
    template <class T>
    static Engine::Task<std::shared_ptr<T>> As(Engine::Task<ScreenPresenterPtr> core) {
        ScreenPresenterPtr presenter = co_await core;
        co_return std::dynamic_pointer_cast<T>(presenter);
    }

    template <class T>
    static ScreenKey KeyOf() {
        static_assert(std::is_base_of_v<IScreenPresenter, T>, "T must be a screen presenter");
        return ScreenKey{
            std::type_index(typeid(T)), ScreenHelper::SimpleNameOf(typeid(T)),
            [](Engine::DiContainer& container) -> ScreenPresenterPtr { return container.Instantiate<T>(); }};
    }
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers
