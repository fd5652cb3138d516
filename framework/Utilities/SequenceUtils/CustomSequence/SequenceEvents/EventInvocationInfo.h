#pragma once
// A resolved event call: the component found, the method found on it (or none) and the key it
// was resolved from. Arguments come as text and are converted to the method's parameter type:
// text, float, int, bool, or an enumeration (by its number).
#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Kernel/TypeRegistry.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/SequenceEventMethods.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents {

namespace detail {
// The standard parses of a whole text (surrounding white space allowed); nullopt when it does not
// parse. Booleans ignore letter case.
std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);
}  // namespace detail

class EventInvocationInfo {
public:
    EventInvocationInfo(std::string key, Engine::Component* targetBehaviour,
                        const SequenceEventMethod* methodInfo);

    // Gone once the component is destroyed.
    Engine::Handle<Engine::Component> TargetBehaviour;
    const SequenceEventMethod* MethodInfo = nullptr;
    std::string Key;

    // The argument types a method may take besides enumerations: text, float, int, bool.
    static const std::array<Engine::Type, 4>& SupportedTypes();

    // Call the method, when there is one and its component lives, with one argument (an int for
    // an enumeration parameter) or none; errors reach the caller.
    void Invoke(const std::any& value);
    void InvokEnum(int value);
    void InvokeNoArgs();
    // Converts the text to the parameter's type and calls. Nothing raised here escapes: an error
    // is logged naming the method; a parameter type that cannot be written as text is logged
    // (plain) and the call skipped.
    void Invoke(bool isSingleArg, const std::string& value);

    // Text as is; float, int and bool by their standard parse, 0 or false when it does not parse;
    // any other type its default.
    template <class T>
    static T ConvertToType(std::string_view input);
    static bool IsValidAsType(std::string_view input, Engine::Type type);

private:
    void Call(const std::any& argument);
};

template <class T>
T EventInvocationInfo::ConvertToType(std::string_view input) {
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(input);
    else if constexpr (std::is_same_v<T, float>)
        return detail::ParseFloat(input).value_or(0.0f);
    else if constexpr (std::is_same_v<T, int>)
        return detail::ParseInt(input).value_or(0);
    else if constexpr (std::is_same_v<T, bool>)
        return detail::ParseBool(input).value_or(false);
    else
        return T{};
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents
