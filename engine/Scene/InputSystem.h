#pragma once
// The per-frame input state behind the Input functions. Owned by the scene system, sampled at
// the start of each frame.
#include <set>
#include <vector>

#include "engine/Scene/Input.h"

namespace Engine {

class InputSystem {
public:
    InputQueue& Queue() { return queue_; }
    // Applies the queued events for this frame (see Input.h for the one-change-per-frame rule).
    void Sample();
    void Reset();

    bool MouseHeld(int button) const;
    bool MouseDown(int button) const;
    bool MouseUp(int button) const;
    Vector3 MousePosition() const;
    const std::vector<Touch>& Touches() const { return touches_; }
    bool KeyHeld(int key) const { return keysHeld_.count(key) != 0; }
    bool KeyDown(int key) const { return keysDown_.count(key) != 0; }
    bool KeyUp(int key) const { return keysUp_.count(key) != 0; }
    bool simulateMouseWithTouches = true;
    DeviceOrientation deviceOrientation = DeviceOrientation::Portrait;

private:
    const Touch* Primary() const;

    InputQueue queue_;
    std::vector<Touch> touches_;
    int primaryFinger_ = -1;
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    Vector2 mousePosition_;
    std::set<int> keysHeld_, keysDown_, keysUp_;
};

}  // namespace Engine
