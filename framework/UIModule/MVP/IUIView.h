#pragma once
// The mark of every view, screen views and item views alike: what presenters are handed. Views
// are scene components, so presenters keep them through Engine::Handle<IUIView>, which knows
// whether the view still exists.
namespace Grundwerk::Scripts::UIModule::MVP {

class IUIView {
public:
    virtual ~IUIView() = default;
};

}  // namespace Grundwerk::Scripts::UIModule::MVP
