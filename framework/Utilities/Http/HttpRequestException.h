#pragma once
#include <string>

#include "engine/Kernel/Errors.h"

namespace Grundwerk::Scripts::Utilities::Http {

// A request that did not end with a complete 2xx reply.
class HttpRequestException : public Engine::Exception {
public:
    explicit HttpRequestException(const std::string& message, long statusCode = 0, bool timedOut = false)
        : Engine::Exception(message), statusCode_(statusCode), timedOut_(timedOut) {}
    const char* KindName() const noexcept override { return "HttpRequestException"; }

    // The HTTP status of the reply; 0 when none arrived.
    long StatusCode() const noexcept { return statusCode_; }
    bool TimedOut() const noexcept { return timedOut_; }

private:
    long statusCode_;
    bool timedOut_;
};

}  // namespace Grundwerk::Scripts::Utilities::Http
