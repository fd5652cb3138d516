#pragma once
#include <cstdint>

namespace Grundwerk::Scripts::Utilities::Http {

// Limits of one request. Every request ends: at the latest when TimeoutSeconds have passed.
struct HttpOptions {
    // The whole request, from connecting to the last byte.
    double TimeoutSeconds = 30.0;
    // Connecting alone (never longer than TimeoutSeconds).
    double ConnectTimeoutSeconds = 10.0;
    // When above zero, the request also fails once no byte has arrived for this long (whole
    // seconds, at least one): a large download may then run long while it keeps moving.
    double StallTimeoutSeconds = 0.0;
    // Redirects followed, to http and https addresses only.
    int MaxRedirects = 5;
    // The largest body taken (above zero). A reply announcing more is refused before its body,
    // one without a length stops being read once it passes this. Generous for images and tables;
    // callers that expect small replies set less.
    int64_t MaxBodyBytes = int64_t{64} << 20;
};

}  // namespace Grundwerk::Scripts::Utilities::Http
