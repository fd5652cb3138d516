#pragma once
// A recycling list whose cells use one of several layouts, chosen per model by its LayoutName,
// and whose presenters are of the model's PresenterType (made through the container by run-time
// type, then used as TPresenter). Otherwise it drives its cells as BasicListAdapter does.
//
// A recycled cell is reused for a model with the same presenter type as the model it was made
// for; layout names are not compared. Every model's LayoutName must name one of the parameters'
// layouts (KeyNotFoundException otherwise, when its cell is made or its size set).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Task.h"
#include "engine/Kernel/TypeRegistry.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Object.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RecyclingView.h"
#include "framework/UIModule/Adapter/ItemAdapterCore.h"
#include "framework/UIModule/Adapter/ItemHolders.h"
#include "framework/UIModule/Adapter/MultiLayoutItemModel.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

// The cell layouts of a multi-layout list.
struct MultiLayoutParams {
    // Set in the scene: the layout templates; a layout's name is its object's name.
    std::vector<Engine::Handle<Engine::UI::RectTransform>> itemLayouts;
    // Each layout's own height is its item size (else the list's default item size).
    bool layoutControlsDefaultItemSize = true;
    // Filled when the list starts; of two layouts with one name the later wins.
    std::map<std::string, Engine::Handle<Engine::UI::RectTransform>> ItemLayouts;
    std::map<std::string, float> ItemSizes;

    void Initialize(float defaultItemSize) {
        ItemLayouts.clear();
        ItemSizes.clear();
        for (const auto& layout : itemLayouts) {
            Engine::UI::RectTransform* rect = layout.Get();
            if (!rect) {
                Engine::Debug::LogError("A layout of the multi-layout list is missing; it is left out.");
                continue;
            }
            const std::string& name = rect->GetGameObject().Name();
            ItemLayouts[name] = layout;
            ItemSizes[name] = layoutControlsDefaultItemSize ? rect->GetRect().height : defaultItemSize;
        }
    }
    const Engine::Handle<Engine::UI::RectTransform>& LayoutNamed(const std::string& name) const {
        auto it = ItemLayouts.find(name);
        if (it == ItemLayouts.end() || !it->second.Get())
            throw Engine::KeyNotFoundException("The multi-layout list has no layout named '" + name + "'.");
        return it->second;
    }
    float SizeOf(const std::string& name) const {
        auto it = ItemSizes.find(name);
        if (it == ItemSizes.end())
            throw Engine::KeyNotFoundException("The multi-layout list has no layout named '" + name + "'.");
        return it->second;
    }
};

template <MultiLayoutModel TModel, class TView, class TPresenter>
requires ItemPresenterFor<TPresenter, TView, TModel>
class MultiLayoutListAdapter : public Engine::UI::RecyclingListView {
public:
    MultiLayoutListAdapter() = default;
    // A copy takes the scroll parameters and the layouts only.
    MultiLayoutListAdapter(const MultiLayoutListAdapter& other)
        : RecyclingListView(other), parameters_(other.parameters_) {}

    MultiLayoutParams& Parameters() { return parameters_; }
    const MultiLayoutParams& Parameters() const { return parameters_; }

    // As BasicListAdapter's, then each item takes the size of its model's layout.
    Engine::Task<> InitItemAdapter(std::vector<TModel> models,
                                   std::shared_ptr<Engine::DiContainer> container) {
        return core_.Init(*this, std::move(models), std::move(container), [this] { ApplyItemSizes(); });
    }
    const Engine::UI::ItemDataList<TModel>& Models() const { return core_.Models; }
    const std::vector<std::shared_ptr<TPresenter>>& GetPresenters() const { return core_.presenters; }

protected:
    void Start() override {
        core_.Start(*this);
        parameters_.Initialize(DefaultItemSize());
        RecyclingListView::Start();
    }
    std::unique_ptr<Engine::UI::CellHolder> CreateItemView(int index) override {
        const MultiLayoutItemModel& model = AsLayoutModel(core_.Models[index]);
        const auto& layout = parameters_.LayoutNamed(model.LayoutName());
        Engine::GameObject& cell =
            Engine::Object::Instantiate(layout->GetGameObject(), &Content()->GetTransform());
        cell.SetActive(true);
        return std::make_unique<MultiLayoutItemHolder>(cell, model.PresenterType());
    }
    void BindItemView(Engine::UI::CellHolder& cell) override {
        core_.Bind(cell, [](Engine::DiContainer& container, const TModel& model) {
            Engine::Type type = AsLayoutModel(model).PresenterType();
            if (!type)
                throw Engine::InvalidOperationException("A multi-layout model names no presenter type.");
            if (!type->IsAssignableTo(Engine::TypeOf<TPresenter>()))
                throw Engine::InvalidCastException("Type " + type->FullName() + " cannot be converted to " +
                                                   Engine::TypeOf<TPresenter>()->FullName() + ".");
            std::shared_ptr<void> made = container.Instantiate(type);
            return std::static_pointer_cast<TPresenter>(type->Upcast(made, Engine::TypeOf<TPresenter>()));
        });
    }
    bool CanReuseItemView(const Engine::UI::CellHolder& cell, int index) override {
        const auto* holder = dynamic_cast<const MultiLayoutItemHolder*>(&cell);
        if (!holder || index < 0 || index >= core_.Models.Count()) return false;
        return holder->PresenterType() == AsLayoutModel(core_.Models[index]).PresenterType();
    }

private:
    void ApplyItemSizes() {
        const int count = core_.Models.Count();
        for (int i = 0; i < count; ++i)
            SetItemSize(i, parameters_.SizeOf(AsLayoutModel(core_.Models[i]).LayoutName()));
    }

    MultiLayoutParams parameters_;
    ItemAdapterCore<TModel, TView, TPresenter> core_;
};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
