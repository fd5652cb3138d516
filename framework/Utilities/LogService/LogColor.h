#pragma once

namespace Grundwerk::Scripts::Utilities::LogService {

// The colour of a coloured log line: red, green, blue and alpha from 0 to 1.
struct LogColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr LogColor Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
};

}  // namespace Grundwerk::Scripts::Utilities::LogService
