/*
 * Turns queued touch, mouse and key events into input state for one frame at a time. The queue
 * methods only record; Sample replays the events in order and stops at the first one that would
 * hide a press or release already taken in the same call, leaving it and everything behind it for
 * the next call. The queries read the state Sample left, and the Input functions forward to the
 * runtime's InputSystem. Touches and the mouse are stored apart; the primary finger is laid over
 * button 0 and the mouse position only when a query asks.
 */
#include "engine/Scene/Input.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine {

namespace {
// Checked when an event is queued as well as when a button is queried, because Sample uses the
// number as an index into three-element state without testing it again.
void CheckButton(int button) {
    if (button < 0 || button > 2) throw ArgumentException("Invalid mouse button index.", "button");
}
}  // namespace

// --- queue ------------------------------------------------------------------------------------

void InputQueue::TouchDown(int fingerId, Vector2 position) {
    events_.push_back({Event::Kind::TouchDown, fingerId, position});
}
void InputQueue::TouchMove(int fingerId, Vector2 position) {
    events_.push_back({Event::Kind::TouchMove, fingerId, position});
}
void InputQueue::TouchUp(int fingerId, Vector2 position) {
    events_.push_back({Event::Kind::TouchUp, fingerId, position});
}
void InputQueue::TouchCancel(int fingerId) {
    events_.push_back({Event::Kind::TouchCancel, fingerId, {}});
}
void InputQueue::MouseDown(int button, Vector2 position) {
    CheckButton(button);
    events_.push_back({Event::Kind::MouseDown, button, position});
}
void InputQueue::MouseUp(int button, Vector2 position) {
    CheckButton(button);
    events_.push_back({Event::Kind::MouseUp, button, position});
}
void InputQueue::MouseMove(Vector2 position) {
    events_.push_back({Event::Kind::MouseMove, 0, position});
}
void InputQueue::KeyDown(KeyCode key) {
    events_.push_back({Event::Kind::KeyDown, static_cast<int>(key), {}});
}
void InputQueue::KeyUp(KeyCode key) {
    events_.push_back({Event::Kind::KeyUp, static_cast<int>(key), {}});
}
void InputQueue::Tap(Vector2 position, int fingerId) {
    // Both events are queued at once, yet Sample lets a finger begin and end only in separate
    // calls, so the tap shows as Began in one frame and Ended in the next.
    TouchDown(fingerId, position);
    TouchUp(fingerId, position);
}
void InputQueue::KeyPress(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

// --- sampling ---------------------------------------------------------------------------------

void InputSystem::Sample() {
    // Last frame's ended touches go; the others rest until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // The primary finger is given up only after its ended touch has left the list, so MouseUp can
    // still report the release during the frame in which it ended.
    if (primaryFinger_ >= 0 && std::none_of(touches_.begin(), touches_.end(),
                                            [&](const Touch& t) { return t.fingerId == primaryFinger_; }))
        primaryFinger_ = -1;
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
    }
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    keysDown_.clear();
    keysUp_.clear();

    // Fingers, keys and buttons that went down or up in this call. Touch moves are not entered, so
    // several moves and a following release can share a frame.
    std::set<int> changedTouches, changedKeys;
    bool changedButton[3] = {false, false, false};
    auto findTouch = [&](int id) -> Touch* {
        for (auto& t : touches_)
            if (t.fingerId == id) return &t;
        return nullptr;
    };

    auto& events = queue_.Events();
    size_t used = 0;
    for (; used < events.size(); ++used) {
        const auto& e = events[used];
        bool wait = false;
        switch (e.kind) {
            case InputQueue::Event::Kind::TouchDown: {
                // Must come before the search below: a finger lifted in this call is still listed,
                // and its new press would be dropped as already down instead of waiting.
                if (changedTouches.count(e.id)) {
                    wait = true;
                    break;
                }
                if (findTouch(e.id)) break;  // already down
                // Only a finger that lands while no other touch is listed becomes primary. When
                // the primary lifts and others stay down, none of them takes its place.
                if (touches_.empty() && primaryFinger_ < 0) primaryFinger_ = e.id;
                touches_.push_back({e.id, e.position, Vector2::Zero(), TouchPhase::Began});
                changedTouches.insert(e.id);
                break;
            }
            case InputQueue::Event::Kind::TouchMove: {
                Touch* t = findTouch(e.id);
                if (!t) break;
                // A move right after the press waits, so the touch is seen once as Began at the
                // point where it landed.
                if (changedTouches.count(e.id)) {
                    wait = true;
                    break;
                }
                // Moves in one frame add up: from x 10 to 15 and then to 22 gives a delta of 5 + 7
                // = 12.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Moved;
                break;
            }
            case InputQueue::Event::Kind::TouchUp:
            case InputQueue::Event::Kind::TouchCancel: {
                Touch* t = findTouch(e.id);
                if (!t) break;
                if (changedTouches.count(e.id)) {
                    wait = true;
                    break;
                }
                if (e.kind == InputQueue::Event::Kind::TouchUp) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                } else {
                    // A cancel carries no position, so the touch keeps its last one.
                    t->phase = TouchPhase::Canceled;
                }
                changedTouches.insert(e.id);
                break;
            }
            case InputQueue::Event::Kind::MouseDown:
            case InputQueue::Event::Kind::MouseUp: {
                const bool down = e.kind == InputQueue::Event::Kind::MouseDown;
                // A repeated press or release is consumed without effect, and its position is
                // ignored too.
                if (mouseHeld_[e.id] == down) break;  // no change
                if (changedButton[e.id]) {
                    wait = true;
                    break;
                }
                mouseHeld_[e.id] = down;
                (down ? mouseDown_ : mouseUp_)[e.id] = true;
                changedButton[e.id] = true;
                mousePosition_ = e.position;
                break;
            }
            case InputQueue::Event::Kind::MouseMove: {
                // A move after a press in the same frame would shift where the press landed.
                if (changedButton[0] || changedButton[1] || changedButton[2]) {
                    wait = true;
                    break;
                }
                mousePosition_ = e.position;
                break;
            }
            case InputQueue::Event::Kind::KeyDown:
            case InputQueue::Event::Kind::KeyUp: {
                const bool down = e.kind == InputQueue::Event::Kind::KeyDown;
                // A repeated KeyDown for a held key is dropped here, so it neither sets keysDown_
                // again nor holds up the queue.
                if ((keysHeld_.count(e.id) != 0) == down) break;
                if (changedKeys.count(e.id)) {
                    wait = true;
                    break;
                }
                if (down) {
                    keysHeld_.insert(e.id);
                    keysDown_.insert(e.id);
                } else {
                    keysHeld_.erase(e.id);
                    keysUp_.insert(e.id);
                }
                changedKeys.insert(e.id);
                break;
            }
        }
        // Leaves the loop before `used` is raised, so the waiting event stays first in the queue.
        // Later events wait behind it even when they concern other fingers or keys, which keeps
        // their order.
        if (wait) break;
    }
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(used));
}

// Also puts the two public settings back to their defaults, besides dropping queued events and
// held state.
void InputSystem::Reset() {
    queue_.Clear();
    touches_.clear();
    primaryFinger_ = -1;
    std::fill(std::begin(mouseHeld_), std::end(mouseHeld_), false);
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    mousePosition_ = Vector2::Zero();
    keysHeld_.clear();
    keysDown_.clear();
    keysUp_.clear();
    simulateMouseWithTouches = true;
    deviceOrientation = DeviceOrientation::Portrait;
}

const Touch* InputSystem::Primary() const {
    // The flag is read here and not in Sample, so changing it affects the very next query. The
    // returned pointer refers into touches_ and is good only until that list changes.
    if (!simulateMouseWithTouches || primaryFinger_ < 0) return nullptr;
    for (auto& t : touches_)
        if (t.fingerId == primaryFinger_) return &t;
    return nullptr;
}

bool InputSystem::MouseHeld(int button) const {
    CheckButton(button);
    // The touch can only add a yes: without one, the real mouse button still decides.
    if (button == 0)
        if (const Touch* t = Primary();
            t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled)
            return true;
    return mouseHeld_[button];
}

bool InputSystem::MouseDown(int button) const {
    CheckButton(button);
    if (button == 0)
        if (const Touch* t = Primary(); t && t->phase == TouchPhase::Began) return true;
    return mouseDown_[button];
}

bool InputSystem::MouseUp(int button) const {
    CheckButton(button);
    if (button == 0)
        if (const Touch* t = Primary();
            t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled))
            return true;
    return mouseUp_[button];
}

Vector3 InputSystem::MousePosition() const {
    // The primary touch wins over the mouse, also in the frame it ends. Once it is gone the last
    // real mouse position returns, since touches never write mousePosition_.
    if (const Touch* t = Primary()) return t->position;
    return mousePosition_;
}

// --- the Input functions ----------------------------------------------------------------------

namespace Input {

namespace {
InputSystem& State() {
    return Runtime::Current().Input();
}
}  // namespace

InputQueue& Queue() {
    return State().Queue();
}
bool GetMouseButton(int button) {
    return State().MouseHeld(button);
}
bool GetMouseButtonDown(int button) {
    return State().MouseDown(button);
}
bool GetMouseButtonUp(int button) {
    return State().MouseUp(button);
}
Vector3 MousePosition() {
    return State().MousePosition();
}
int TouchCount() {
    return static_cast<int>(State().Touches().size());
}

// An index is good for the current frame only: when an ended touch is removed, those behind it
// move up. Follow a finger by its fingerId.
Touch GetTouch(int index) {
    const auto& touches = State().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw ArgumentOutOfRangeException("index", std::to_string(index), "Index out of bounds.");
    return touches[static_cast<size_t>(index)];
}

std::vector<Touch> Touches() {
    return State().Touches();
}
bool GetKey(KeyCode key) {
    return State().KeyHeld(static_cast<int>(key));
}
bool GetKeyDown(KeyCode key) {
    return State().KeyDown(static_cast<int>(key));
}
bool GetKeyUp(KeyCode key) {
    return State().KeyUp(static_cast<int>(key));
}
bool SimulateMouseWithTouches() {
    return State().simulateMouseWithTouches;
}
void SetSimulateMouseWithTouches(bool simulate) {
    State().simulateMouseWithTouches = simulate;
}
DeviceOrientation GetDeviceOrientation() {
    return State().deviceOrientation;
}
void SetDeviceOrientation(DeviceOrientation orientation) {
    State().deviceOrientation = orientation;
}

}  // namespace Input

}  // namespace Engine
