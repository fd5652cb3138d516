/*
 * Defines an exception hierarchy rooted in std::runtime_error, so handlers for std::exception
 * receive these errors too. Each class overrides KindName with its own name, which lets code
 * holding a base reference report the real kind. Argument errors also carry a parameter name, and
 * range errors can carry the rejected value.
 */
#pragma once
// The standard error kinds of the system, with the meanings callers rely on.
#include <optional>
#include <stdexcept>
#include <string>

namespace Engine {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // Returns a copy, so the text outlives the exception, unlike the pointer from what().
    const std::string Message() const { return what(); }
    virtual const char* KindName() const noexcept { return "Exception"; }
};

// Inherits the base's constructors and turns the class name into the KindName text with #Name, so
// renaming a class also changes what logs show.
#define ENGINE_EXCEPTION_KIND(Name, Base)                                \
    class Name : public Base {                                           \
    public:                                                              \
        using Base::Base;                                                \
        const char* KindName() const noexcept override { return #Name; } \
    };

class ArgumentException : public Exception {
public:
    // An empty paramName means no parameter is named, and the message is kept unchanged.
    explicit ArgumentException(const std::string& message, std::string paramName = {});
    const std::string& ParamName() const noexcept { return paramName_; }
    const char* KindName() const noexcept override { return "ArgumentException"; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    // The single string here is the parameter name, not the message as in ArgumentException.
    explicit ArgumentNullException(const std::string& paramName);
    // The name comes first and the message second, the reverse of ArgumentException; both are
    // strings, so a swap still compiles.
    ArgumentNullException(const std::string& paramName, const std::string& message);
    const char* KindName() const noexcept override { return "ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(const std::string& paramName);
    ArgumentOutOfRangeException(const std::string& paramName, const std::string& actualValue,
                                const std::string& message = {});
    // Empty when only a parameter name was given; an empty string passed as the value still counts
    // as present.
    const std::optional<std::string>& ActualValue() const noexcept { return actualValue_; }
    const char* KindName() const noexcept override { return "ArgumentOutOfRangeException"; }

private:
    std::optional<std::string> actualValue_;
};

// Adding a key that is already present.
class DuplicateKeyException : public ArgumentException {
public:
    explicit DuplicateKeyException(const std::string& key);
    const char* KindName() const noexcept override { return "DuplicateKeyException"; }
};

// A base must be defined before its derived kinds, so ArithmeticException has to stay above
// OverflowException.
ENGINE_EXCEPTION_KIND(InvalidOperationException, Exception)
ENGINE_EXCEPTION_KIND(KeyNotFoundException, Exception)
ENGINE_EXCEPTION_KIND(IndexOutOfRangeException, Exception)
ENGINE_EXCEPTION_KIND(NotSupportedException, Exception)
ENGINE_EXCEPTION_KIND(NotImplementedException, Exception)
ENGINE_EXCEPTION_KIND(InvalidCastException, Exception)
ENGINE_EXCEPTION_KIND(ArithmeticException, Exception)
ENGINE_EXCEPTION_KIND(OverflowException, ArithmeticException)
ENGINE_EXCEPTION_KIND(FormatException, Exception)
ENGINE_EXCEPTION_KIND(NullReferenceException, Exception)
ENGINE_EXCEPTION_KIND(TimeoutException, Exception)
ENGINE_EXCEPTION_KIND(IOException, Exception)

// A wait or task that was cancelled through its token.
class OperationCanceledException : public Exception {
public:
    // Needed because the inherited constructor requires a message.
    OperationCanceledException() : Exception("The operation was canceled.") {}
    using Exception::Exception;
    const char* KindName() const noexcept override { return "OperationCanceledException"; }
};

#undef ENGINE_EXCEPTION_KIND

// The kind name of any exception (ours or a standard one), for log lines.
std::string ExceptionKindName(const std::exception& e);

}  // namespace Engine
