#pragma once
// Visits or filters enum values without those that the enum type's
// EnumEnumerableExcludeAttribute excludes (nothing is excluded for a type without one). The
// annotation is read at the call.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/Extension/EnumEnumerableExcludeAttribute.h"
#include "framework/Utilities/Extension/QueryOperations.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::EnumEnumerableExtensions {

namespace detail {
template <class TEnum>
std::shared_ptr<const Utils::EnumEnumerableExcludeAttribute> ExclusionsOf() {
    if (auto* attribute =
            Engine::TypeOf<TEnum>()->template GetAttribute<Utils::EnumEnumerableExcludeAttribute>())
        return std::make_shared<const Utils::EnumEnumerableExcludeAttribute>(*attribute);
    return std::make_shared<const Utils::EnumEnumerableExcludeAttribute>();
}
}  // namespace detail

// Runs `executionPerItem` for every value of `enums` that is not excluded, in order.
template <SequenceSource R, class F>
requires std::is_enum_v<ElementOf<R>>
void ForEachWithoutExclusions(R&& enums, F&& executionPerItem) {
    auto exclusions = detail::ExclusionsOf<ElementOf<R>>();
    Extension::detail::Walk(AsSequence(std::forward<R>(enums)), [&](ElementOf<R> value) {
        if (!exclusions->IsExcluded(value)) executionPerItem(value);
    });
}

// Lazy: the values of `enums` that are not excluded, in order.
template <SequenceSource R>
requires std::is_enum_v<ElementOf<R>> Sequence<ElementOf<R>> WithoutExclusions(R&& enums) {
    auto exclusions = detail::ExclusionsOf<ElementOf<R>>();
    return Extension::detail::Where(AsSequence(std::forward<R>(enums)), [exclusions](ElementOf<R> value) {
        return !exclusions->IsExcluded(value);
    });
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::EnumEnumerableExtensions
