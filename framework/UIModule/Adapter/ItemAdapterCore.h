#pragma once
// What the list, grid and multi-layout adapters share: the models, one item presenter per model
// index (made by the container the first time that index is bound), the views already reported
// ready, and the binding of a recycled cell to its item's presenter.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Task.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/ItemDataList.h"
#include "engine/UI/RecyclingView.h"
#include "framework/UIModule/Adapter/BaseUIItemPresenter.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

template <class TPresenter, class TView, class TModel>
concept ItemPresenterFor = std::derived_from<TPresenter, BaseUIItemPresenter<TView, TModel>>;

template <class TModel, class TView, class TPresenter>
class ItemAdapterCore {
public:
    using PresenterPtr = std::shared_ptr<TPresenter>;
    using Maker = std::function<PresenterPtr(Engine::DiContainer& container, const TModel& model)>;

    // The models in display order, bound to the adapter's scroll view.
    Engine::UI::ItemDataList<TModel> Models;
    // The presenters in the order they were made.
    std::vector<PresenterPtr> presenters;
    std::unordered_set<Engine::Handle<TView>> readiedViewSet;
    std::weak_ptr<Engine::DiContainer> container;

    void Start(Engine::UI::RecyclingView& view) { Models = Engine::UI::ItemDataList<TModel>(view); }

    // Disposes the old presenters, waits (frame by frame) until the view has started, then shows
    // the new models from the first one. `afterShow` runs once they are shown. When the view is
    // destroyed first, the task is cancelled.
    Engine::Task<> Init(Engine::UI::RecyclingView& view, std::vector<TModel> models,
                        std::shared_ptr<Engine::DiContainer> newContainer, std::function<void()> afterShow) {
        container = newContainer;
        Models = Engine::UI::ItemDataList<TModel>(view);
        std::vector<PresenterPtr> old = std::exchange(presenters, {});
        presenterOfIndex_.clear();
        for (auto& presenter : old) presenter->Dispose();
        const Engine::Handle<Engine::UI::RecyclingView> handle(&view);
        if (!view.IsInitialized()) {
            co_await Engine::WaitUntil([handle] {
                Engine::UI::RecyclingView* v = handle.Get();
                return !v || v->IsInitialized();
            });
            // The core lives inside the view: nothing of it may be touched once the view is gone.
            if (!handle.Get())
                throw Engine::OperationCanceledException("The adapter was destroyed before it started.");
        }
        Models.Clear();
        Models.ResetItems(std::move(models));
        if (afterShow) afterShow();
    }

    bool HasPresenterFor(int index) const { return presenterOfIndex_.count(index) != 0; }

    // The cell's item gets its presenter (made at the first bind of that index), the cell's view,
    // a Dispose of what it bound before, and its model. A view is reported ready once.
    void Bind(Engine::UI::CellHolder& cell, const Maker& make) {
        const int index = cell.ItemIndex();
        if (index < 0 || index >= Models.Count()) return;
        // A copy: a bind that changes the list must not pull the model from under BindData.
        const TModel model = Models[index];
        Engine::GameObject* root = cell.Root();
        TView* view = root ? root->template GetComponentInChildren<TView>(true) : nullptr;
        PresenterPtr presenter;
        if (auto it = presenterOfIndex_.find(index); it != presenterOfIndex_.end()) {
            presenter = it->second;
            presenter->SetView(view);
            presenter->Dispose();
            presenter->BindData(model);
        } else {
            std::shared_ptr<Engine::DiContainer> c = container.lock();
            if (!c)
                throw Engine::InvalidOperationException(
                    "The adapter has no container to make presenters with: call InitItemAdapter first.");
            presenter = make(*c, model);
            if (!presenter) throw Engine::InvalidOperationException("The presenter could not be made.");
            presenter->SetView(view);
            presenter->BindData(model);
            presenters.push_back(presenter);
            presenterOfIndex_.emplace(index, presenter);
        }
        if (view && readiedViewSet.insert(Engine::Handle<TView>(view)).second) presenter->OnViewReady();
    }

    // Re-binds the cells in view that have a presenter.
    void RefreshVisible(Engine::UI::RecyclingView& view) {
        if (presenters.empty()) return;
        std::vector<int> indexes;
        for (Engine::UI::CellHolder* cell : view.VisibleItems()) indexes.push_back(cell->ItemIndex());
        for (int index : indexes)
            if (HasPresenterFor(index)) view.RefreshItemIfVisible(index);
    }

    const PresenterPtr& PresenterAt(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= presenters.size())
            throw Engine::ArgumentOutOfRangeException("index", std::to_string(index),
                                                      "The index must be below the number of presenters.");
        return presenters[static_cast<size_t>(index)];
    }

private:
    // The presenter of each model index bound so far. Reuse goes by the item, not by the place
    // in `presenters`: after a jump (items bound out of order) a place can belong to another
    // item that is still in view, and taking it over would leave that cell without its
    // presenter.
    std::unordered_map<int, PresenterPtr> presenterOfIndex_;
};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
