#pragma once
// An annotation on an enum type naming values to leave out when its values are visited
// (EnumEnumerableExtensions). Names are compared exactly, letter case included. Attach it with
// the type registry: Engine::Register<Colour>().Attr(EnumEnumerableExcludeAttribute{"Green"}).
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/Extension/ValueText.h"

namespace Grundwerk::Scripts::Utilities::Utils {

class EnumEnumerableExcludeAttribute : public Engine::Attribute {
public:
    std::set<std::string> exclusions;

    EnumEnumerableExcludeAttribute() = default;
    EnumEnumerableExcludeAttribute(std::initializer_list<std::string> names) : exclusions(names) {}
    explicit EnumEnumerableExcludeAttribute(const std::vector<std::string>& names)
        : exclusions(names.begin(), names.end()) {}

    // True when the value's name (its number when it has no declared name) is excluded.
    template <class TEnum>
    bool IsExcluded(TEnum enumValue) const {
        return exclusions.contains(Extension::detail::TextOrEmpty(enumValue));
    }
};

}  // namespace Grundwerk::Scripts::Utilities::Utils
