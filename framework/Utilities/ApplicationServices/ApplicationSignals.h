#pragma once

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

// The application went to the background (true) or came back (false).
struct ApplicationPauseSignal {
    bool PauseStatus = false;

    ApplicationPauseSignal() = default;
    explicit ApplicationPauseSignal(bool pauseStatus) : PauseStatus(pauseStatus) {}
};

struct ApplicationQuitSignal {};

// Back from the background: seconds since the last pause (never negative).
struct UpdateTimeAfterFocusSignal {
    double MinimizeTime = 0.0;
};

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
