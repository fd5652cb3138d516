/*
 * Declares the concrete log sink behind ILogService, to be used through that interface except for
 * Init.
 */
#pragma once
#include "framework/Utilities/LogService/ILogService.h"

namespace Grundwerk::Scripts::Utilities::LogService {

// ILogService over the engine's log console. Holds no state.
class LogService final : public ILogService {
public:
    // Writes one start line to the plain channel. The other methods do not depend on it having
    // run.
    void Init();

    // Default arguments follow the static type of the caller's expression, so these must stay
    // equal to the ones in ILogService.
    void Log(std::string_view logContent, LogLevel logLevel = LogLevel::LOG) override;
    void LogWithColor(std::string_view logContent, std::optional<Engine::Color> c = std::nullopt) override;
    void Warning(std::string_view logContent) override;
    void Error(std::string_view logContent) override;
    void Exception(const std::exception& exception) override;
    void Exception(const std::exception& exception, std::string_view message) override;
};

}  // namespace Grundwerk::Scripts::Utilities::LogService
