#pragma once
// A recycling grid (equal cells made from the view's item template, filled line by line) whose
// cells are driven by item presenters, exactly as BasicListAdapter drives a list's cells.
//
// The scroll parameters (viewport, content, cell size, spacing, cells per line, item template)
// are set on the component in the scene. Nothing shows until InitItemAdapter. Main thread only.
#include <memory>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Object.h"
#include "engine/UI/RecyclingView.h"
#include "framework/UIModule/Adapter/ItemAdapterCore.h"
#include "framework/UIModule/Adapter/ItemHolders.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

template <class TModel, class TView, class TPresenter>
requires ItemPresenterFor<TPresenter, TView, TModel>
class BasicGridAdapter : public Engine::UI::RecyclingGridView {
public:
    BasicGridAdapter() = default;
    // A copy takes the scroll parameters only: no models, no presenters.
    BasicGridAdapter(const BasicGridAdapter& other) : RecyclingGridView(other) {}

    // Shows `models` from the first one (see BasicListAdapter).
    Engine::Task<> InitItemAdapter(std::vector<TModel> models,
                                   std::shared_ptr<Engine::DiContainer> container) {
        return core_.Init(*this, std::move(models), std::move(container), {});
    }
    // Re-binds the cells in view; refused while the grid is in a visibility pass or binding a cell.
    void ForceUpdateFullVisibleItems() {
        if (core_.presenters.empty()) return;
        CheckNotBusy("ForceUpdateFullVisibleItems");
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
        RecyclingGridView::Start();
    }
    std::unique_ptr<Engine::UI::CellHolder> CreateItemView(int /*index*/) override {
        Engine::GameObject* layout = ItemTemplate();
        if (!layout)
            throw Engine::InvalidOperationException("The grid '" + Name() + "' has no item template.");
        Engine::GameObject& cell = Engine::Object::Instantiate(*layout, &Content()->GetTransform());
        cell.SetActive(true);
        return std::make_unique<GridItemHolder>(cell);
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
