#pragma once
// The models of a recycling view, kept in display order. Every change of the list resets the
// view's items to the new count, keeping the scroll velocity (a list that grows while the user
// flings keeps moving).
#include <string>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/RecyclingView.h"

namespace Engine::UI {

template <class T>
class ItemDataList {
public:
    ItemDataList() = default;
    explicit ItemDataList(RecyclingView& view) : view_(&view) {}

    RecyclingView* View() const { return view_.Get(); }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<T>& List() const { return items_; }
    // The item at `index` (ArgumentOutOfRangeException outside the list).
    const T& operator[](int index) const {
        if (index < 0 || index >= Count())
            throw ArgumentOutOfRangeException("index", std::to_string(index), "The index must be an item.");
        return items_[static_cast<size_t>(index)];
    }

    void ResetItems(std::vector<T> items) {
        items_ = std::move(items);
        Notify();
    }
    void Add(T item) {
        items_.push_back(std::move(item));
        Notify();
    }
    void Clear() {
        items_.clear();
        Notify();
    }

private:
    void Notify() {
        if (RecyclingView* view = view_.Get()) view->ResetItems(Count(), true);
    }

    std::vector<T> items_;
    Handle<RecyclingView> view_;
};

}  // namespace Engine::UI
