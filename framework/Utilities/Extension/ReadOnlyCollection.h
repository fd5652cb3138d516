#pragma once
// A read-only view over its own list of items: copies share the items and nothing can change
// them. Reading a position outside the list fails with an out-of-range error.
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/Utilities/Extension/CollectionAccess.h"

namespace Grundwerk::Scripts::Utilities::Extension {

template <class T>
class ReadOnlyCollection {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    ReadOnlyCollection() : items_(std::make_shared<const std::vector<T>>()) {}
    explicit ReadOnlyCollection(std::vector<T> items)
        : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

    int Count() const { return detail::CountOf(*items_); }
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const T& operator[](int index) const { return detail::ItemAt(*items_, index); }
    bool Contains(const T& item) const { return detail::ContainsItem(*items_, item); }

    const_iterator begin() const { return items_->begin(); }
    const_iterator end() const { return items_->end(); }

private:
    std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace Grundwerk::Scripts::Utilities::Extension
