/*
 * Polls the device orientation in a routine and publishes changes through the reactive `state`.
 * Start brings `state` up to date and starts the routine; OnDestroy ends it.
 */
#include "framework/Utilities/ApplicationServices/DetectRotateOrientation.h"

#include <string>

#include "engine/Kernel/Log.h"
#include "engine/Scene/Screen.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

namespace {

std::string NameOf(Engine::DeviceOrientation orientation) {
    using Engine::DeviceOrientation;
    switch (orientation) {
        case DeviceOrientation::Unknown:
            return "Unknown";
        case DeviceOrientation::Portrait:
            return "Portrait";
        case DeviceOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case DeviceOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case DeviceOrientation::LandscapeRight:
            return "LandscapeRight";
        case DeviceOrientation::FaceUp:
            return "FaceUp";
        case DeviceOrientation::FaceDown:
            return "FaceDown";
    }
    // Reached only by a value outside the named ones, which is then logged as its number.
    return std::to_string(static_cast<int>(orientation));
}

std::string NameOf(Engine::ScreenOrientation orientation) {
    using Engine::ScreenOrientation;
    switch (orientation) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case ScreenOrientation::AutoRotation:
            return "AutoRotation";
    }
    return std::to_string(static_cast<int>(orientation));
}

}  // namespace

void DetectRotateOrientation::Start() {
    // Must be set before the routine starts, or its loop would end without a single check.
    isAlive = true;
    // Set before the routine starts, so its first check normally finds no difference and logs no
    // change.
    state.SetValue(Engine::Input::GetDeviceOrientation());
    routine = StartRoutine(Detect());
}

void DetectRotateOrientation::OnDestroy() {
    isAlive = false;
    StopRoutine(routine);
}

Engine::Routine DetectRotateOrientation::Detect() {
    Engine::Debug::Log("Start Detect Orientation");
    while (isAlive) {
        const Engine::DeviceOrientation device = Engine::Input::GetDeviceOrientation();
        // Compared with the shared value, not with the last reading: if a follower has written
        // another orientation into `state`, the next check puts the device's own back and logs it
        // as a change.
        if (device != state.Value()) {
            state.SetValue(device);
            Engine::Debug::Log("Change Device Orientation = " + NameOf(device) +
                               " Screen Orientation = " + NameOf(Engine::Screen::Orientation()));
        }
        // The wait runs on scaled time, so the checks slow down with the game's clock.
        co_await Engine::Wait::Seconds(kCheckInterval, Engine::TimeKind::Scaled);
    }
}

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
