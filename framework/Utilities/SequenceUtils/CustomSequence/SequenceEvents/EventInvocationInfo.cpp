/*
 * Runs an event call whose argument is held as text. The text overload of Invoke looks at the
 * method's parameter type, converts the text through ConvertToType and the parsers in detail, and
 * passes the result on as a std::any. Every path that calls the method ends in Call, which checks
 * the method and its component, so a missing method or a destroyed component makes the call do
 * nothing. IsValidAsType uses the same parsers, so a number or boolean it accepts converts without
 * falling back to the default.
 */
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/EventInvocationInfo.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>

#include "engine/Kernel/Log.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents {

namespace detail {
namespace {

std::string_view Trim(std::string_view text) {
    // The cast is needed because std::isspace is undefined for negative char values other than
    // EOF.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    // "+5" loses its plus and gives 5. "+-5" keeps it and fails to parse; stripping it would let
    // the text pass as -5.
    text = Trim(text);
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(text.data(), end, value, std::chars_format::general);
    else
        result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so the pointer test is what
    // rejects "12abc", or "1.5" read as an int. A number out of range is reported through ec.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}
std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace detail

// The method entry is kept as a plain pointer, so it must outlive this object.
EventInvocationInfo::EventInvocationInfo(std::string key, Engine::Component* targetBehaviour,
                                         const SequenceEventMethod* methodInfo)
    : TargetBehaviour(targetBehaviour), MethodInfo(methodInfo), Key(std::move(key)) {}

const std::array<Engine::Type, 4>& EventInvocationInfo::SupportedTypes() {
    // The order matters: Invoke and IsValidAsType pick these types by index.
    static const std::array<Engine::Type, 4> types{Engine::TypeOf<std::string>(), Engine::TypeOf<float>(),
                                                   Engine::TypeOf<int>(), Engine::TypeOf<bool>()};
    return types;
}

void EventInvocationInfo::Call(const std::any& argument) {
    if (!MethodInfo) return;
    if (Engine::Component* target = TargetBehaviour.Get()) MethodInfo->Call(*target, argument);
}

void EventInvocationInfo::Invoke(const std::any& value) {
    Call(value);
}

void EventInvocationInfo::InvokEnum(int value) {
    Call(std::any(value));
}

void EventInvocationInfo::InvokeNoArgs() {
    Call(std::any());
}

void EventInvocationInfo::Invoke(bool isSingleArg, const std::string& value) {
    // Worked out before the try so that both handlers can use it; the key stands in when no method
    // was found.
    const std::string methodName = MethodInfo ? MethodInfo->Name : Key;
    try {
        // Here the text is ignored, and a missing method is passed over silently by Call; the
        // warning below covers only calls with an argument.
        if (!isSingleArg) return InvokeNoArgs();
        if (!MethodInfo || !MethodInfo->ParameterType) {
            Engine::Debug::LogWarning("No method with one parameter found for " + Key +
                                      "; nothing is called.");
            return;
        }
        const Engine::Type parameter = MethodInfo->ParameterType;
        const auto& supported = SupportedTypes();
        // Enumerations are recognised by kind, since they are not among the supported types. The
        // text "2" is passed as the int 2, while an enumerator's name does not parse as a number
        // and is passed as 0.
        if (parameter->Kind() == Engine::TypeKind::Enum)
            InvokEnum(ConvertToType<int>(value));
        else if (parameter == supported[0])
            Invoke(std::any(value));
        else if (parameter == supported[1])
            Invoke(std::any(ConvertToType<float>(value)));
        else if (parameter == supported[2])
            Invoke(std::any(ConvertToType<int>(value)));
        else if (parameter == supported[3])
            Invoke(std::any(ConvertToType<bool>(value)));
        else
            Engine::Debug::Log("Could not parse argument value " + value + " for method " + methodName +
                               ". Ignoring");
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Calling " + methodName + " for " + Key + " failed: " + e.what());
    } catch (...) {
        // Catches thrown objects that do not derive from std::exception, which have no what() to
        // log.
        Engine::Debug::LogError("Calling " + methodName + " for " + Key +
                                " failed: " + Engine::DescribeException(std::current_exception()));
    }
}

// Any text is valid for a string parameter. A type outside the four, enumerations included, gives
// false.
bool EventInvocationInfo::IsValidAsType(std::string_view input, Engine::Type type) {
    const auto& supported = SupportedTypes();
    if (type == supported[0]) return true;
    if (type == supported[1]) return detail::ParseFloat(input).has_value();
    if (type == supported[2]) return detail::ParseInt(input).has_value();
    if (type == supported[3]) return detail::ParseBool(input).has_value();
    return false;
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents
