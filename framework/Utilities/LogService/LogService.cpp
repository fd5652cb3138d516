/*
 * Passes log calls on to the engine's debug console. Warning and Error go through Log, which
 * chooses the channel by level, while LogWithColor and both Exception forms call the console
 * directly. Colours are written into the text as rich-text tags, so a coloured line is an ordinary
 * line on the plain channel.
 */
#include "framework/Utilities/LogService/LogService.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Format.h"
#include "engine/Kernel/Log.h"

namespace Grundwerk::Scripts::Utilities::LogService {

namespace {

// component × 255 truncated toward zero to a 32-bit integer, low 8 bits kept. A value that has
// no 32-bit integer (NaN, infinities, out of range) becomes the integer minimum, whose low byte
// is 0, as the original runtime's conversion gives.
uint8_t ColorByte(float component) {
    // A component of 0.5 gives 127.5, cut to 127 (7F). There is no clamping to 0..1.
    const double scaled = std::trunc(static_cast<double>(component) * 255.0);
    // The negated test also catches NaN, for which both comparisons are false.
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return 0;
    const auto whole = static_cast<int64_t>(scaled);
    // The value wraps instead of saturating: 1.5 gives 382, hex 17E, kept as 7E, and -1 gives
    // -255, kept as 01.
    return static_cast<uint8_t>(static_cast<uint64_t>(whole) & 0xFFu);
}

std::string ColoredText(std::string_view logContent, std::optional<Engine::Color> c) {
    const Engine::Color color = c.value_or(Engine::Color::White());
    // Two hex digits per channel: pure green becomes <color=#00FF00>. Alpha is not written.
    return Engine::Format("<color=#{0:X2}{1:X2}{2:X2}>{3}</color>", ColorByte(color.r), ColorByte(color.g),
                          ColorByte(color.b), logContent);
}

}  // namespace

void LogService::Init() {
    Log("--Init Log service!--", LogLevel::LOG);
}

void LogService::Log(std::string_view logContent, LogLevel logLevel) {
    switch (logLevel) {
        case LogLevel::LOG:
            Engine::Debug::Log(logContent);
            return;
        case LogLevel::WARNING:
            Engine::Debug::LogWarning(logContent);
            return;
        case LogLevel::ERROR:
            Engine::Debug::LogError(logContent);
            return;
        case LogLevel::EXCEPTION:
            return;
    }
    // Reached by a number cast to LogLevel that names no enumerator, such as 0.
    throw Engine::ArgumentOutOfRangeException("logLevel", std::to_string(static_cast<int>(logLevel)));
}

void LogService::LogWithColor(std::string_view logContent, std::optional<Engine::Color> c) {
    Engine::Debug::Log(ColoredText(logContent, c));
}

void LogService::Warning(std::string_view logContent) {
    Log(logContent, LogLevel::WARNING);
}

void LogService::Error(std::string_view logContent) {
    Log(logContent, LogLevel::ERROR);
}

void LogService::Exception(const std::exception& exception) {
    Engine::Debug::LogException(exception);
}

void LogService::Exception(const std::exception& exception, std::string_view message) {
    Engine::Debug::LogError(message);
    Engine::Debug::LogException(exception);
}

}  // namespace Grundwerk::Scripts::Utilities::LogService
