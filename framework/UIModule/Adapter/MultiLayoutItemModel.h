#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/TypeRegistry.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

// A model of the multi-layout list: which cell layout it uses and which presenter drives it.
class MultiLayoutItemModel {
public:
    virtual ~MultiLayoutItemModel() = default;
    // The name of a layout of the list's parameters.
    virtual std::string LayoutName() const = 0;
    // The concrete presenter class, registered with RegisterInjectable and known to derive from
    // the list's presenter type (Register<T>().Base<...>() or described bases).
    virtual Engine::Type PresenterType() const = 0;
};

namespace detail {
template <class T>
struct SharedElement {
    using type = void;
};
template <class U>
struct SharedElement<std::shared_ptr<U>> {
    using type = U;
};
}  // namespace detail

// The multi-layout list takes models that are MultiLayoutItemModels, or shared pointers to them.
template <class TModel>
concept MultiLayoutModel = std::derived_from<TModel, MultiLayoutItemModel> ||
    std::derived_from<typename detail::SharedElement<TModel>::type, MultiLayoutItemModel>;

template <MultiLayoutModel TModel>
const MultiLayoutItemModel& AsLayoutModel(const TModel& model) {
    if constexpr (std::derived_from<TModel, MultiLayoutItemModel>) {
        return model;
    } else {
        if (!model) throw Engine::ArgumentNullException("model", "A multi-layout model is missing.");
        return *model;
    }
}

}  // namespace Grundwerk::Scripts::UIModule::Adapter
