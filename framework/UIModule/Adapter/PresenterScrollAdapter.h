#pragma once
// What the list and the grid adapters share: a recycling scroll view (TScroll) whose cells, all
// made from the view's item template, are driven by item presenters: one TPresenter per model
// index, made by the container the first time that index comes into view, handed the cell's TView
// and bound to its model. Cells move between presenters as the view recycles them; before each
// re-bind the presenter's Dispose drops what its last BindData subscribed. OnViewReady runs once
// per view object for the life of the adapter.
//
// The scroll parameters are set on the component in the scene. Nothing shows until
// InitItemAdapter. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Object.h"
#include "engine/UI/RecyclingView.h"
#include "framework/UIModule/Adapter/ItemAdapterCore.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

template <class TScroll, class THolder, class TModel, class TView, class TPresenter>
requires ItemPresenterFor<TPresenter, TView, TModel>
class PresenterScrollAdapter : public TScroll {
public:
    PresenterScrollAdapter() = default;
    // A copy takes the scroll parameters only: no models, no presenters.
    PresenterScrollAdapter(const PresenterScrollAdapter& other) : TScroll(other) {}

    // Shows `models` from the first one: the old presenters are disposed (each once) and dropped,
    // new ones are made as cells are bound. Waits, frame by frame, until the view has started.
    Engine::Task<> InitItemAdapter(std::vector<TModel> models,
                                   std::shared_ptr<Engine::DiContainer> container) {
        return core_.Init(*this, std::move(models), std::move(container), {});
    }
    // Re-binds the cells in view. Refused (InvalidOperationException) while the view is in a
    // visibility pass or making or binding a cell.
    void ForceUpdateFullVisibleItems() {
        if (core_.presenters.empty()) return;
        this->CheckNotBusy("ForceUpdateFullVisibleItems");
        core_.RefreshVisible(*this);
    }
    // The presenter at this place in the order of making (ArgumentOutOfRangeException beyond it).
    const std::shared_ptr<TPresenter>& GetPresenterAtIndex(int index) const {
        return core_.PresenterAt(index);
    }
    const std::vector<std::shared_ptr<TPresenter>>& GetPresenters() const { return core_.presenters; }
    const Engine::UI::ItemDataList<TModel>& Models() const { return core_.Models; }

protected:
    void Start() override {
        core_.Start(*this);
        TScroll::Start();
    }
    std::unique_ptr<Engine::UI::CellHolder> CreateItemView(int /*index*/) override {
        Engine::GameObject* layout = this->ItemTemplate();
        if (!layout)
            throw Engine::InvalidOperationException(std::string("The ") + THolder::Kind + " '" +
                                                    this->Name() + "' has no item template.");
        Engine::GameObject& cell = Engine::Object::Instantiate(*layout, &this->Content()->GetTransform());
        cell.SetActive(true);
        return std::make_unique<THolder>(cell);
    }
    void BindItemView(Engine::UI::CellHolder& cell) override {
        core_.Bind(cell, [](Engine::DiContainer& container, const TModel&) {
            return container.Instantiate<TPresenter>();
        });
    }

private:
    ItemAdapterCore<TModel, TView, TPresenter> core_;
};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
