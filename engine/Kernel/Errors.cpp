/*
 * Builds the texts of argument errors and gives an exception a kind name for logging. The argument
 * constructors all end in ArgumentException, which appends the parameter name, so derived classes
 * pass the plain message.
 */
#include "engine/Kernel/Errors.h"

#include <typeinfo>

namespace Engine {

namespace {
std::string WithParam(const std::string& message, const std::string& paramName) {
    // For example, "Value cannot be null." with "item" becomes "Value cannot be null. (Parameter
    // 'item')".
    if (paramName.empty()) return message;
    return message + " (Parameter '" + paramName + "')";
}
}  // namespace

// The base is initialised first, so WithParam reads paramName before it is moved into the member.
ArgumentException::ArgumentException(const std::string& message, std::string paramName)
    : Exception(WithParam(message, paramName)), paramName_(std::move(paramName)) {}

ArgumentNullException::ArgumentNullException(const std::string& paramName)
    : ArgumentException("Value cannot be null.", paramName) {}

ArgumentNullException::ArgumentNullException(const std::string& paramName, const std::string& message)
    : ArgumentException(message, paramName) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& paramName)
    : ArgumentException("Specified argument was out of the range of valid values.", paramName) {}

// An empty message selects the default text. The actual value is stored for ActualValue() and does
// not appear in the message.
ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& paramName,
                                                         const std::string& actualValue,
                                                         const std::string& message)
    : ArgumentException(
          (message.empty() ? std::string("Specified argument was out of the range of valid values.")
                           : message),
          paramName),
      actualValue_(actualValue) {}

DuplicateKeyException::DuplicateKeyException(const std::string& key)
    : ArgumentException("An item with the same key has already been added. Key: " + key) {}

std::string ExceptionKindName(const std::exception& e) {
    // The virtual call reports the most derived kind, which a chain of casts would have to order
    // carefully.
    if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->KindName();
    if (dynamic_cast<const std::out_of_range*>(&e)) return "ArgumentOutOfRangeException";
    if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentException";
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "OutOfMemoryException";
    return "Exception";
}

}  // namespace Engine
