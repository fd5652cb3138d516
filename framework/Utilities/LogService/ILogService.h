#pragma once
#include <exception>
#include <optional>
#include <string_view>

#include "engine/Math/Color.h"
#include "framework/Utilities/LogService/LogLevel.h"

namespace Grundwerk::Scripts::Utilities::LogService {

// The log sink every service receives through its constructor.
class ILogService {
public:
    virtual ~ILogService() = default;

    // LOG, WARNING and ERROR go to the console's channel of that name; EXCEPTION writes nothing
    // (pass the exception object to Exception). Any other level is an
    // ArgumentOutOfRangeException for "logLevel".
    virtual void Log(std::string_view logContent, LogLevel logLevel = LogLevel::LOG) = 0;
    // The text on the plain channel inside a colour tag; white without a colour.
    virtual void LogWithColor(std::string_view logContent, std::optional<Engine::Color> c = std::nullopt) = 0;
    virtual void Warning(std::string_view logContent) = 0;
    virtual void Error(std::string_view logContent) = 0;
    virtual void Exception(const std::exception& exception) = 0;
    // The message on the error channel first, then the exception.
    virtual void Exception(const std::exception& exception, std::string_view message) = 0;
};

}  // namespace Grundwerk::Scripts::Utilities::LogService
