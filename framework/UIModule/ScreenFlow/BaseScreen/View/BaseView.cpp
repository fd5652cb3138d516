/*
 * Carries a view from creation to destruction. Awake finds the parts the view needs and leaves it
 * invisible, Open and Close play the transition with a change of alpha, and handlers are told when
 * opening, closing or destruction is reached. Visibility here is the canvas group's alpha, not the
 * object's active state.
 */
#include "framework/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"

#include <utility>

#include "engine/Kernel/Log.h"
#include "engine/Scene/GameObject.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View {

// The ready flag, rect and handlers are not copied, so a copy needs its own Awake.
BaseView::BaseView(const BaseView& other)
    : Engine::Component(other), viewRoot(other.viewRoot), screenTransition(other.screenTransition) {}

void BaseView::Awake() {
    if (!viewRoot) viewRoot = GetComponent<Engine::UI::CanvasGroup>();
    // Without a group the view could never be hidden: it gets one of its own.
    if (!viewRoot) viewRoot = &GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
    if (!screenTransition) screenTransition = GetComponent<UIScreenTransition>();
    // Only logged: Open and Close then skip the animation and switch at once.
    if (!screenTransition)
        Engine::Debug::LogError("Can not find UIScreenTransition component in " + GetGameObject().Name() +
                                " screen");
    viewRect = GetComponent<Engine::UI::RectTransform>();
    UpdateAlpha(0.0f);
    OnViewCreated();
    // Set last, so a presenter waiting for readiness finds OnViewCreated already done.
    isReadyToUse = true;
}

void BaseView::Start() {
    OnViewStart();
}

void BaseView::OnDestroy() {
    OnViewDestroy();
    viewDidDestroy.Invoke();
}

void BaseView::UpdateAlpha(float value) {
    Engine::UI::CanvasGroup* group = viewRoot.Get();
    if (!group) return;
    group->SetAlpha(value);
    // Input is blocked only at full alpha: 1.0 blocks, 0.99 lets clicks through.
    group->SetBlocksRaycasts(value >= 1.0f);
}

Engine::Task<> BaseView::Open() {
    // The view may go while its sequence plays; nothing of it is touched after that.
    Engine::Handle<BaseView> self(this);
    // Raised before the intro, or the animation would play unseen.
    UpdateAlpha(1.0f);
    if (UIScreenTransition* transition = screenTransition.Get()) {
        co_await transition->PlayIntroAnim();
    }
    if (!self) co_return;
    Engine::Debug::Log("open screen view " + GetGameObject().Name());
    viewDidOpen.Invoke();
}

Engine::Task<> BaseView::Close() {
    Engine::Handle<BaseView> self(this);
    if (UIScreenTransition* transition = screenTransition.Get()) {
        co_await transition->PlayOutroAnim();
    }
    if (!self) co_return;
    Engine::Debug::Log("Close screen view " + GetGameObject().Name());
    // Lowered after the outro, so the view stays visible while it plays.
    UpdateAlpha(0.0f);
    viewDidClose.Invoke();
}

void BaseView::DestroySelf() {
    Engine::Object::Destroy(GetGameObject());
}

Engine::Subscription BaseView::AddViewDidClose(std::function<void()> handler) {
    return viewDidClose.Add(std::move(handler));
}

Engine::Subscription BaseView::AddViewDidOpen(std::function<void()> handler) {
    return viewDidOpen.Add(std::move(handler));
}

Engine::Subscription BaseView::AddViewDidDestroy(std::function<void()> handler) {
    return viewDidDestroy.Add(std::move(handler));
}

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View
