#pragma once
// Pointer and key input, sampled once per frame at the start of EarlyUpdate from a queue of raw
// events. A window front end, a bot or a test pushes events into Input::Queue(); the state read
// through the Input functions then holds for the whole frame.
//
// Each touch, mouse button and key changes state (down or up) at most once per frame: an event
// that would change it a second time, and every event queued after it, waits for the next frame.
// So a press and a release queued together are seen in two successive frames, in order.
//
// The first touch is the pointer: while it lasts, mouse button 0 and the mouse position follow
// it (unless SetSimulateMouseWithTouches(false)). Screen points are in pixels from the bottom left.
#include <cstddef>
#include <vector>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    // The back key of phones.
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
};

enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

// Raw input events waiting for the next sample. Main thread only.
class InputQueue {
public:
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // Buttons 0 (primary), 1 (secondary), 2 (middle); others throw ArgumentException.
    void MouseDown(int button, Vector2 position);
    void MouseUp(int button, Vector2 position);
    void MouseMove(Vector2 position);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // A press and its release (seen in two successive frames).
    void Tap(Vector2 position, int fingerId = 0);
    void KeyPress(KeyCode key);

    size_t Pending() const { return events_.size(); }
    void Clear() { events_.clear(); }

    struct Event {
        enum class Kind {
            TouchDown,
            TouchMove,
            TouchUp,
            TouchCancel,
            MouseDown,
            MouseUp,
            MouseMove,
            KeyDown,
            KeyUp
        };
        Kind kind;
        int id = 0;  // finger id, mouse button or key code
        Vector2 position;
    };
    std::vector<Event>& Events() { return events_; }

private:
    std::vector<Event> events_;
};

namespace Input {
InputQueue& Queue();

bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 MousePosition();

int TouchCount();
// The touch at `index` (0 .. TouchCount() - 1, in the order they began); others throw
// ArgumentOutOfRangeException.
Touch GetTouch(int index);
std::vector<Touch> Touches();

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
// The back key went down this frame.
inline bool BackKeyDown() {
    return GetKeyDown(KeyCode::Escape);
}

bool SimulateMouseWithTouches();
void SetSimulateMouseWithTouches(bool simulate);

DeviceOrientation GetDeviceOrientation();
void SetDeviceOrientation(DeviceOrientation orientation);
}  // namespace Input

}  // namespace Engine
