#pragma once
#include "engine/Scene/Component.h"
#include "framework/UIModule/Adapter/IUIItemPresenter.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

// An item view that needs nothing beyond the references set on it in the scene.
class ItemViewComponent : public Engine::Component, public IUIView {
protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
