#pragma once

namespace Grundwerk::Scripts::Utilities::LogService {

// There is no level 0.
enum class LogLevel { LOG = 1, WARNING = 2, ERROR = 3, EXCEPTION = 4 };

}  // namespace Grundwerk::Scripts::Utilities::LogService
