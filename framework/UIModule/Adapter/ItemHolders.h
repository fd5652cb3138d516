#pragma once
// The cell holders of the adapters: a cell's root object and the item it shows.
#include "engine/Kernel/TypeRegistry.h"
#include "engine/UI/RecyclingView.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

class ListItemHolder : public Engine::UI::CellHolder {
public:
    static constexpr const char* Kind = "list";
    using CellHolder::CellHolder;
};

class GridItemHolder : public Engine::UI::CellHolder {
public:
    static constexpr const char* Kind = "grid";
    using CellHolder::CellHolder;
};

// A cell of the multi-layout list, made from the layout of a model whose presenter type it
// remembers: the cell is reused only for models with that presenter type.
class MultiLayoutItemHolder : public Engine::UI::CellHolder {
public:
    MultiLayoutItemHolder(Engine::GameObject& root, Engine::Type presenterType)
        : CellHolder(root), presenterType_(presenterType) {}
    Engine::Type PresenterType() const { return presenterType_; }

private:
    Engine::Type presenterType_;
};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
