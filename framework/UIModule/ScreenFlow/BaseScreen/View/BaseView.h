#pragma once
// The base of every screen and popup view: a component on the root object of the view asset.
//
// At creation the view finds its alpha group and its transition (when the asset did not set
// them), turns invisible and blind to input, runs OnViewCreated and reports ready. It shows and
// hides through the group's alpha (input is taken only at full alpha), plays the transition's
// open and close sequences, and reports open, close and destruction through its events.
// Subclasses use the three hooks; the engine's own callbacks are the base's.
#include <boost/describe.hpp>

#include <functional>

#include "engine/Kernel/Event.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/IScreenView.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/UIScreenTransition.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View {

class BaseView : public Engine::Component, public IScreenView {
public:
    BaseView() = default;
    // A copy (Instantiate) has the authored references and none of the listeners.
    BaseView(const BaseView& other);
    BaseView& operator=(const BaseView&) = delete;

    const Engine::Handle<UIScreenTransition>& ScreenTransition() const { return screenTransition; }
    virtual Engine::Handle<Engine::UI::CanvasGroup> ViewRoot() const { return viewRoot; }
    virtual void SetViewRoot(Engine::Handle<Engine::UI::CanvasGroup> root) { viewRoot = root; }

    Engine::Handle<Engine::UI::RectTransform> ViewRect() const final { return viewRect; }
    bool IsReadyToUse() const final { return isReadyToUse; }
    // Visible first, then the open sequence, then "open screen view <name>" and ViewDidOpen.
    Engine::Task<> Open() override;
    // The close sequence first, then "Close screen view <name>", invisible, and ViewDidClose.
    Engine::Task<> Close() override;
    void Hide() final { UpdateAlpha(0.0f); }
    void Show() final { UpdateAlpha(1.0f); }
    void DestroySelf() final;
    Engine::Subscription AddViewDidClose(std::function<void()> handler) final;
    Engine::Subscription AddViewDidOpen(std::function<void()> handler) final;
    Engine::Subscription AddViewDidDestroy(std::function<void()> handler) final;

    // The root group's alpha; the view takes pointer hits exactly at 1 and above.
    void UpdateAlpha(float value);

protected:
    // At creation, after the base set-up and before the view reports ready.
    virtual void OnViewCreated() {}
    // When the component starts.
    virtual void OnViewStart() {}
    // At destruction, before ViewDidDestroy.
    virtual void OnViewDestroy() {}

    void Awake() final;
    void Start() final;
    void OnDestroy() final;

private:
    // Set in the asset, or found on the view's own object at creation.
    Engine::Handle<Engine::UI::CanvasGroup> viewRoot;
    Engine::Handle<UIScreenTransition> screenTransition;

    Engine::Event<> viewDidClose;
    Engine::Event<> viewDidOpen;
    Engine::Event<> viewDidDestroy;
    Engine::Handle<Engine::UI::RectTransform> viewRect;
    bool isReadyToUse = false;

    BOOST_DESCRIBE_CLASS(BaseView, (Engine::Component, IScreenView), (), (), (viewRoot, screenTransition))
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View
