/*
 * Makes presenters with their views, keeps one per type for the scene, and holds the shown ones in
 * a stack whose back is the top. A request runs GetScreen, then Create if needed, then the
 * presenter's own open; the stack follows the show, close and destroy signals, while closing all
 * or cleaning up empties it directly. Init must come first, as it supplies the assets and the
 * subscriptions. Create goes back to the manager through a handle after its load, and
 * sceneGeneration tells it whether its scene was cleaned up meanwhile.
 */
#include "framework/UIModule/ScreenFlow/Managers/ScreenManager.h"

#include <algorithm>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Object.h"
#include "framework/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/IScreenView.h"
#include "framework/Utilities/Extension/ContainerUtils.h"
#include "framework/Utilities/Extension/TypeExtension.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers {

using BaseScreen::Presenter::PopupInfoAttribute;
using BaseScreen::Presenter::ScreenInfoAttribute;
using BaseScreen::Presenter::ScreenStatus;
namespace TypeExtension = Grundwerk::Scripts::Utilities::Extension::TypeExtension;

void ScreenManager::Construct(std::shared_ptr<Engine::SignalBus> signalBus,
                              std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> log,
                              std::shared_ptr<AssetLibrary::IGameAssets> assets,
                              std::weak_ptr<Engine::DiContainer> container) {
    // Held weakly, so the manager does not keep the container alive; PresenterContainer locks it
    // at each use.
    ownContainer = std::move(container);
    Init(std::move(signalBus), std::move(log), std::move(assets));
}

void ScreenManager::Init(std::shared_ptr<Engine::SignalBus> signalBus,
                         std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> log,
                         std::shared_ptr<AssetLibrary::IGameAssets> assets) {
    // All three checks come before any change here, so a null argument throws with the earlier
    // subscriptions and screens still in place.
    if (!signalBus) throw Engine::ArgumentNullException("signalBus");
    if (!log) throw Engine::ArgumentNullException("logService");
    if (!assets) throw Engine::ArgumentNullException("gameAssets");
    // Drops the handlers of an earlier Init; otherwise a second call would make each signal run
    // its handler twice.
    subscriptions.Clear();
    signalHub = std::move(signalBus);
    logService = std::move(log);
    gameAssets = std::move(assets);
    activeScreens.clear();
    typeToLoadedScreenPresenter.clear();
    typeToPendingScreen.clear();

    using namespace Signals;
    // The handlers reach the manager through a handle: a signal fired after its object went
    // finds nothing.
    Engine::Handle<ScreenManager> self(this);
    // S is deduced from the handler's parameter, so naming the member function is enough to pick
    // the signal to subscribe to.
    auto on = [&]<class S>(void (ScreenManager::*handler)(const S&)) {
        subscriptions.Add(signalHub->Subscribe<S>(std::function<void(const S&)>([self, handler](const S& s) {
            if (ScreenManager* m = self.Get()) (m->*handler)(s);
        })));
    };
    subscriptions.Add(signalHub->Subscribe<StartLoadingNewSceneSignal>(std::function<void()>([self] {
        if (ScreenManager* m = self.Get()) m->CleanUpAllScreen();
    })));
    on(&ScreenManager::OnShowScreen);
    on(&ScreenManager::OnCloseScreen);
    on(&ScreenManager::OnManualInitScreen);
    on(&ScreenManager::OnSelfDestroyedScreen);
    subscriptions.Add(signalHub->Subscribe<PopupBlurBgShowedSignal>(std::function<void()>([self] {
        if (ScreenManager* m = self.Get()) m->OnPopupBlurBgShowed();
    })));
}

void ScreenManager::Dispose() {
    subscriptions.Clear();
}

void ScreenManager::OnDestroy() {
    subscriptions.Clear();
}

bool ScreenManager::IsPopup(const IScreenPresenter& presenter) {
    // Asked of the object: a popup's registration may omit its bases, its class cannot.
    return dynamic_cast<const BaseScreen::Presenter::PopupPresenterKind*>(&presenter) != nullptr;
}

bool ScreenManager::IsOverlay(const IScreenPresenter& presenter) {
    if (!IsPopup(presenter)) return false;
    // The lookup may give a plain ScreenInfoAttribute or null; the cast turns both into null, and
    // such a popup goes under the ordinary screen root.
    const auto* info = TypeExtension::GetCustomAttribute<ScreenInfoAttribute>(presenter);
    const auto* popup = dynamic_cast<const PopupInfoAttribute*>(info);
    return popup && popup->IsOverlay();
}

Engine::Handle<Engine::Transform> ScreenManager::RootFor(const IScreenPresenter& presenter) const {
    return IsOverlay(presenter) ? currentOverlayRoot : currentRootScreen;
}

std::shared_ptr<Engine::DiContainer> ScreenManager::PresenterContainer() const {
    // The current scene's container wins, so presenters can be injected with that scene's
    // bindings. The manager's own container is the fallback, and the result is null once that has
    // expired too.
    if (auto scene = ::Grundwerk::Scripts::Utilities::Extension::ContainerUtils::GetCurrentContainer())
        return scene;
    return ownContainer.lock();
}

void ScreenManager::LogError(const std::string& message) const {
    if (logService)
        logService->Error(message);
    else
        Engine::Debug::LogError(message);
}

// --- getting and opening ---------------------------------------------------------------------

Engine::Task<ScreenPresenterPtr> ScreenManager::GetScreen(ScreenKey key) {
    // Three cases: a loaded presenter is returned at once, a pending creation is joined, and
    // otherwise a new one starts. Two requests for the same type during one load therefore await
    // the same task and get the same presenter.
    if (auto found = typeToLoadedScreenPresenter.find(key.Type); found != typeToLoadedScreenPresenter.end())
        co_return found->second;
    Engine::Task<ScreenPresenterPtr> creation;
    if (auto pending = typeToPendingScreen.find(key.Type); pending != typeToPendingScreen.end()) {
        creation = pending->second.creation;
    } else {
        // Copied before key is moved into Create, because the pending entry and the completion
        // callback still need the type.
        const std::type_index type = key.Type;
        const uint64_t id = ++nextCreation;
        creation = Create(std::move(key), id);
        // A creation that has already ended needs no pending entry: on success Create has
        // registered the presenter, and on failure the next request should start afresh.
        if (!creation.IsCompleted()) {
            typeToPendingScreen.insert_or_assign(type, Pending{id, creation});
            // Forgotten when it ends, also when it fails: a failed creation must not answer
            // every later request for the type with the same failure.
            Engine::Handle<ScreenManager> self(this);
            creation.OnCompleted([self, type, id] {
                if (ScreenManager* m = self.Get()) m->ForgetPending(type, id);
            });
        }
    }
    ScreenPresenterPtr presenter = co_await creation;
    co_return presenter;
}

void ScreenManager::ForgetPending(const std::type_index& type, uint64_t id) {
    auto found = typeToPendingScreen.find(type);
    // The id guards against a late ending. If creation 1 is pending when the scene is cleaned up
    // and the next scene starts creation 2 for the same type, the end of 1 finds id 2 here and
    // leaves that entry alone.
    if (found != typeToPendingScreen.end() && found->second.id == id) typeToPendingScreen.erase(found);
}

Engine::Task<ScreenPresenterPtr> ScreenManager::Create(ScreenKey key, uint64_t) {
    Engine::Handle<ScreenManager> self(this);
    // Taken before the load and compared after it. If it is 4 here and CleanUpAllScreen runs
    // during the load, the manager holds 5 afterwards and the result is dropped.
    const uint64_t generation = sceneGeneration;
    std::shared_ptr<AssetLibrary::IGameAssets> assets = gameAssets;
    if (!assets) throw Engine::InvalidOperationException("The screen manager was not initialised.");
    std::shared_ptr<Engine::DiContainer> container = PresenterContainer();
    if (!container)
        throw Engine::InvalidOperationException("There is no container to make the " + key.Name + " screen.");
    ScreenPresenterPtr presenter = key.Make(*container);
    presenter->Initialize();
    const auto* info = TypeExtension::GetCustomAttribute<ScreenInfoAttribute>(*presenter);
    if (!info)
        throw Engine::InvalidOperationException(key.Name +
                                                " carries no ScreenInfoAttribute or PopupInfoAttribute.");
    const std::string path = info->ScreenAssetPath();
    const bool overlay = IsOverlay(*presenter);

    Engine::GameObject* asset = co_await assets->LoadAssetAsync<Engine::GameObject>(path);

    // The manager may have been destroyed during the load, so from here on its members are reached
    // only through this pointer, not through this.
    ScreenManager* manager = self.Get();
    if (!manager) co_return nullptr;
    if (manager->sceneGeneration != generation) {
        // The scene it was asked for has gone, and its roots with it.
        Engine::Debug::LogWarning("The " + key.Name +
                                  " screen was made for a scene that has gone; it is dropped");
        co_return nullptr;
    }
    if (!asset) throw Engine::InvalidOperationException("The view asset " + path + " is not a prefab.");
    Engine::Handle<Engine::Transform> root =
        overlay ? manager->currentOverlayRoot : manager->currentRootScreen;
    // A handle with id 0 passes, and the view is then instantiated with a null parent. A nonzero
    // id that is no longer alive means the root was destroyed, so the screen is dropped.
    if (root.Id() != 0 && !root.IsAlive()) {
        Engine::Debug::LogWarning("The root for the " + key.Name + " screen has gone; the screen is dropped");
        co_return nullptr;
    }
    Engine::GameObject& copy = Engine::Object::Instantiate(*asset, root.Get());
    auto* view = copy.GetComponent<BaseScreen::View::IScreenView>();
    if (!view) {
        // The copy is already in the scene, so it must be destroyed before the throw or it would
        // stay there without a presenter.
        Engine::Object::Destroy(copy);
        throw Engine::InvalidOperationException("The view asset " + path + " has no screen view component.");
    }
    presenter->SetView(Engine::Handle<MVP::IUIView>(view));
    // Registered last, once the view is set: a creation that fails or is dropped earlier leaves no
    // entry, and a later request can try again.
    manager->typeToLoadedScreenPresenter.insert_or_assign(key.Type, presenter);
    co_return presenter;
}

Engine::Task<ScreenPresenterPtr> ScreenManager::OpenScreen(ScreenKey key) {
    // Kept for the error line, since key is moved away in the next statement.
    const std::string name = key.Name;
    ScreenPresenterPtr presenter = co_await GetScreen(std::move(key));
    if (!presenter) {
        Engine::Debug::LogError("The " + name + " screen does not exist");
        co_return nullptr;
    }
    co_await presenter->OpenViewAsync();
    co_return presenter;
}

Engine::Task<ScreenPresenterPtr> ScreenManager::OpenScreen(
    ScreenKey key, std::function<Engine::Task<>(IScreenPresenter&)> open) {
    Engine::Handle<ScreenManager> self(this);
    const std::string name = key.Name;
    ScreenPresenterPtr presenter = co_await GetScreen(std::move(key));
    if (!presenter) {
        Engine::Debug::LogError("The " + name + " screen does not exist");
        co_return nullptr;
    }
    // The view goes under its root before open runs. If the manager went during the wait, only
    // this placement is skipped; the presenter is still opened.
    if (ScreenManager* manager = self.Get()) presenter->SetViewParent(manager->RootFor(*presenter));
    co_await open(*presenter);
    co_return presenter;
}

// --- the stack -------------------------------------------------------------------------------

void ScreenManager::OnShowScreen(const Signals::ScreenShowSignal& signal) {
    ScreenPresenterPtr presenter = signal.ScreenPresenter;
    if (presenter) ShowOnTop(presenter);
}

// Makes the presenter current and moves it to the back of the stack, then deals with the one that
// was current. With the stack A, B, showing A again gives B, A, so a presenter is never listed
// twice.
void ScreenManager::ShowOnTop(const ScreenPresenterPtr& presenter) {
    previousActiveScreen = currentActiveScreen.Value();
    currentActiveScreen.SetValue(presenter);
    presenter->SetViewParent(RootFor(*presenter));
    if (Engine::Transform* placed = presenter->CurrentTransform().Get()) placed->SetAsLastSibling();
    std::erase(activeScreens, presenter);
    activeScreens.push_back(presenter);
    // Nothing to cover when no presenter was current, or when the current one is shown again;
    // without the second test it would overlap and hide itself.
    if (!previousActiveScreen || previousActiveScreen == presenter) return;
    ScreenPresenterPtr previous = previousActiveScreen;
    // The new presenter is already at the back of the stack, so the close signal of the previous
    // one takes the plain erase branch in OnCloseScreen and does not reopen anything.
    if (presenter->IsClosePrevious()) {
        previousActiveScreen = nullptr;
        previous->CloseViewAsync().Forget();
        return;
    }
    previous->OnOverlap();
    // Under a popup the previous view stays visible for now; OnPopupBlurBgShowed may hide it
    // later. A full screen hides it at once.
    if (!IsPopup(*presenter)) previous->HideView();
}

void ScreenManager::OnCloseScreen(const Signals::ScreenCloseSignal& signal) {
    ScreenPresenterPtr closed = signal.ScreenPresenter;
    if (!closed) return;
    if (!activeScreens.empty() && activeScreens.back() == closed) {
        // Cleared before the next one is shown, so that ShowOnTop finds no previous presenter and
        // does not overlap or hide the one just closed.
        currentActiveScreen.SetValue(nullptr);
        activeScreens.pop_back();
        if (!activeScreens.empty()) {
            ScreenPresenterPtr next = activeScreens.back();
            // With the stack A, B, closing B leaves A. If A was hidden by a full screen it is
            // opened again; if it stayed open under a popup it only needs to be made current and
            // placed in front.
            if (next->GetScreenStatus() != ScreenStatus::Opened)
                next->OpenViewAsync().Forget();
            else
                ShowOnTop(next);
        }
    } else {
        // A presenter that was not on top just leaves the stack; the current one is unaffected.
        std::erase(activeScreens, closed);
    }
    closed->SetViewParent(currentHiddenRoot);
}

void ScreenManager::OnManualInitScreen(const Signals::ManualInitScreenSignal& signal) {
    ScreenPresenterPtr presenter = signal.ScreenPresenter;
    if (!presenter) return;
    // The runtime type of the object, the same key that KeyOf builds from T, so a later GetScreen
    // for that type finds this presenter instead of loading another view.
    const std::type_index type(typeid(*presenter));
    if (typeToLoadedScreenPresenter.contains(type)) return;
    typeToLoadedScreenPresenter.insert_or_assign(type, presenter);
    const auto* info = TypeExtension::GetCustomAttribute<ScreenInfoAttribute>(*presenter);
    const std::string path = info ? info->ScreenAssetPath() : std::string();
    Engine::Transform* root = currentRootScreen.Get();
    // The view is expected to be in the scene already: the asset path is used as a path below the
    // show root, and nothing is loaded.
    Engine::Transform* child = root && !path.empty() ? root->Find(path) : nullptr;
    auto* view = child ? child->GetGameObject().GetComponent<BaseScreen::View::IScreenView>() : nullptr;
    if (!view) {
        LogError("The " + path + " object may be not instantiated in the RootUICanvas!!!");
        return;
    }
    presenter->SetView(Engine::Handle<MVP::IUIView>(view));
    if (signal.IncludingBindData) presenter->BindData().Forget();
}

void ScreenManager::OnSelfDestroyedScreen(const Signals::ScreenSelfDestroyedSignal& signal) {
    ScreenPresenterPtr presenter = signal.ScreenPresenter;
    if (!presenter) return;
    if (previousActiveScreen == presenter) previousActiveScreen = nullptr;
    auto found = typeToLoadedScreenPresenter.find(std::type_index(typeid(*presenter)));
    // Compares the object as well as the type, so a late signal from an old presenter cannot
    // remove a newer one of the same type.
    if (found != typeToLoadedScreenPresenter.end() && found->second == presenter)
        typeToLoadedScreenPresenter.erase(found);
    std::erase(activeScreens, presenter);
}

void ScreenManager::OnPopupBlurBgShowed() {
    // Hides what ShowOnTop left visible beneath the popup; the status test avoids hiding it a
    // second time.
    if (previousActiveScreen && previousActiveScreen->GetScreenStatus() != ScreenStatus::Hide)
        previousActiveScreen->HideView();
}

Engine::Task<> ScreenManager::CloseCurrentScreen() {
    if (activeScreens.empty()) co_return;
    // A copy of the pointer, because the close signal pops the stack while the close is still
    // awaited.
    ScreenPresenterPtr top = activeScreens.back();
    co_await top->CloseViewAsync();
}

void ScreenManager::CloseAllScreen() {
    // The stack is emptied before the first close starts. Otherwise the close signal of the top
    // presenter would reopen the one beneath it, which is about to be closed as well.
    std::vector<ScreenPresenterPtr> copy = std::move(activeScreens);
    activeScreens.clear();
    for (const auto& presenter : copy) presenter->CloseViewAsync().Forget();
    currentActiveScreen.SetValue(nullptr);
    previousActiveScreen = nullptr;
}

Engine::Task<> ScreenManager::CloseAllScreenAsync() {
    std::vector<ScreenPresenterPtr> copy = std::move(activeScreens);
    activeScreens.clear();
    std::vector<Engine::Task<>> closes;
    closes.reserve(copy.size());
    // Every close is started before the wait, so they overlap in time instead of running one after
    // another.
    for (const auto& presenter : copy) closes.push_back(presenter->CloseViewAsync());
    currentActiveScreen.SetValue(nullptr);
    previousActiveScreen = nullptr;
    co_await Engine::WhenAll(std::move(closes));
}

void ScreenManager::CleanUpAllScreen() {
    ++sceneGeneration;
    activeScreens.clear();
    currentActiveScreen.SetValue(nullptr);
    previousActiveScreen = nullptr;
    // Moved out before the loop: a signal raised during Dispose then erases from the member map,
    // not from the one being walked.
    auto presenters = std::move(typeToLoadedScreenPresenter);
    typeToLoadedScreenPresenter.clear();
    for (auto& [type, presenter] : presenters)
        if (presenter->GetScreenStatus() == ScreenStatus::Opened) presenter->Dispose();
    // Creations under way finish for a scene that has gone and are dropped then; the next
    // scene's requests start their own.
    typeToPendingScreen.clear();
}

// --- the back key ----------------------------------------------------------------------------

void ScreenManager::Update() {
    if (!enableBackToClose || !Engine::Input::BackKeyDown()) return;
    // With Home and Settings on the stack, back closes Settings; with only Home left, or nothing,
    // it asks about quitting. Once that popup is on the stack above Home, back closes the popup.
    if (activeScreens.size() > 1) {
        Engine::Debug::Log("Close last screen");
        activeScreens.back()->CloseViewAsync().Forget();
        return;
    }
    Engine::Debug::Log("Show popup confirm quit app");
    auto model = std::make_shared<CommonScreen::NotificationPopupModel>();
    model->Type = CommonScreen::NotificationType::Option;
    model->Title = "Are you sure?";
    model->Content = "Do you really want to quit?";
    Engine::Handle<ScreenManager> self(this);
    // The popup can outlive the manager, so its action holds a handle and does nothing once the
    // manager has gone.
    model->OkNoticeAction = [self] {
        if (ScreenManager* m = self.Get()) m->QuitApplication();
    };
    OpenScreen<CommonScreen::NotificationPopupPresenter, CommonScreen::NotificationPopupModel>(
        std::move(model))
        .Forget();
}

void ScreenManager::QuitApplication() {
    Engine::Runtime::Current().Loop().Quit();
}

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers
