#pragma once
// What presenters, the screen manager and the UI helpers know of the view of a screen or popup.
// Views are components: reach them through Engine::Handle<IScreenView>.
#include <boost/describe.hpp>

#include <functional>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/RectTransform.h"
#include "framework/UIModule/MVP/IUIView.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View {

class IScreenView : public MVP::IUIView {
public:
    // The view's own layout rectangle (empty when its object has none).
    virtual Engine::Handle<Engine::UI::RectTransform> ViewRect() const = 0;
    // True once the view has finished its creation set-up.
    virtual bool IsReadyToUse() const = 0;
    // Shows the view, then plays its open sequence.
    virtual Engine::Task<> Open() = 0;
    // Plays the close sequence, then hides the view.
    virtual Engine::Task<> Close() = 0;
    // Invisible and blind to input at once (the object stays active).
    virtual void Hide() = 0;
    // Visible and taking input at once.
    virtual void Show() = 0;
    // Destroys the view's object (at the end of the frame).
    virtual void DestroySelf() = 0;

    // Raised after the close sequence, after the open sequence and when the view is destroyed.
    // Disposing the subscription removes the handler.
    virtual Engine::Subscription AddViewDidClose(std::function<void()> handler) = 0;
    virtual Engine::Subscription AddViewDidOpen(std::function<void()> handler) = 0;
    virtual Engine::Subscription AddViewDidDestroy(std::function<void()> handler) = 0;

    BOOST_DESCRIBE_CLASS(IScreenView, (MVP::IUIView), (), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View
