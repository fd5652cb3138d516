#pragma once
#include "engine/Scene/Handle.h"
#include "framework/UIModule/MVP/IUIView.h"

namespace Grundwerk::Scripts::UIModule::MVP {

// A presenter drives one view; it is handed the view and never owns its lifetime.
class IUIPresenter {
public:
    virtual ~IUIPresenter() = default;
    virtual void SetView(Engine::Handle<IUIView> view) = 0;
};

}  // namespace Grundwerk::Scripts::UIModule::MVP
