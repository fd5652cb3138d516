#pragma once
#include <string>

#include "framework/Utilities/Extension/StringExtension.h"

namespace Grundwerk::Scripts::Utilities::Extension::ExtensionMethod {

// The plain JSON text of a value: no type names.
template <class T>
std::string ToJson(const T& obj) {
    return ::Utilities::Extension::StringExtension::ToJson(obj);
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ExtensionMethod
