/*
 * Follows one press at a time and reports it as a swipe once it is long enough. GetTouchInput and
 * GetMouseInput record where and when the press began and where it is now; DetectSwipe turns these
 * into a length, a velocity and a direction, then calls the subscribers. Everything is kept in one
 * SwipeState, reached through State(), and the settings come from the component that Awake
 * registered there. Detection runs from Update once somebody has subscribed, or from each
 * IsSwipingDirection call.
 */
#include "framework/Utilities/Extension/SwipeManager.h"

#include <utility>
#include <vector>

#include "engine/Kernel/Event.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Screen.h"

namespace Grundwerk::Scripts::Utilities::Extension {

using Engine::Vector2;

namespace {

struct SwipeState {
    // The order decides ties.
    std::vector<std::pair<Swipe, Vector2>> cardinalDirections{
        {Swipe::Up, CardinalDirection::Up},
        {Swipe::Down, CardinalDirection::Down},
        {Swipe::Right, CardinalDirection::Right},
        {Swipe::Left, CardinalDirection::Left},
        {Swipe::UpRight, CardinalDirection::UpRight},
        {Swipe::UpLeft, CardinalDirection::UpLeft},
        {Swipe::DownRight, CardinalDirection::DownRight},
        {Swipe::DownLeft, CardinalDirection::DownLeft},
    };
    Engine::Handle<SwipeManager> instance;
    float dpcm = SwipeManager::defaultDPI / SwipeManager::dpcmFactor;
    Vector2 firstPressPos;
    Vector2 secondPressPos;
    float swipeStartTime = 0.0f;
    float swipeEndTime = 0.0f;
    Vector2 swipeVelocity;
    Swipe swipeDirection = Swipe::None;
    // Set once a swipe has been reported and cleared by the next press, so one press reports at
    // most one swipe.
    bool swipeEnded = false;
    bool autoDetectSwipes = false;
    Engine::Event<Swipe, Vector2> onSwipeDetected;
};

SwipeState& State() {
    return Engine::Runtime::Current().Slot<SwipeState>();
}

float Now() {
    return Engine::Runtime::Current().Loop().Time();
}

bool TriggerAtMinLength() {
    const SwipeManager* live = State().instance.Get();
    return live && live->triggerSwipeAtMinLength;
}

}  // namespace

void SwipeManager::Awake() {
    SwipeState& s = State();
    s.instance = Engine::Handle<SwipeManager>(this);
    const float dpi = Engine::Screen::Dpi();
    // The fallback keeps dpcm from becoming zero, which DetectSwipe divides by. At 254 DPI this
    // gives 100 pixels per centimetre, so the default minSwipeLength of 0.5 needs a drag of 50
    // pixels.
    s.dpcm = (dpi == 0.0f ? defaultDPI : dpi) / dpcmFactor;
}

void SwipeManager::Update() {
    if (State().autoDetectSwipes) DetectSwipe();
}

Engine::Subscription SwipeManager::OnSwipeDetected(Handler handler) {
    SwipeState& s = State();
    Engine::Subscription subscription = s.onSwipeDetected.Add(std::move(handler));
    s.autoDetectSwipes = true;
    return subscription;
}

bool SwipeManager::GetTouchInput() {
    if (Engine::Input::TouchCount() == 0) return false;
    SwipeState& s = State();
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    switch (touch.phase) {
        case Engine::TouchPhase::Began:
            s.firstPressPos = touch.position;
            s.swipeStartTime = Now();
            s.swipeEnded = false;
            return false;
        case Engine::TouchPhase::Ended:
            s.secondPressPos = touch.position;
            return true;
        // Any phase other than Began and Ended counts as a finger still held, which matters only
        // when swipes are reported before release.
        default:
            if (!TriggerAtMinLength()) return false;
            s.secondPressPos = touch.position;
            return true;
    }
}

bool SwipeManager::GetMouseInput() {
    SwipeState& s = State();
    const Engine::Vector3 mouse = Engine::Input::MousePosition();
    const Vector2 position{mouse.x, mouse.y};
    if (Engine::Input::GetMouseButtonDown(0)) {
        s.firstPressPos = position;
        s.swipeStartTime = Now();
        s.swipeEnded = false;
        return false;
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        s.secondPressPos = position;
        return true;
    }
    // A swipe is a held press: a mouse moving with its button up is only hovering.
    if (!TriggerAtMinLength() || !Engine::Input::GetMouseButton(0)) return false;
    s.secondPressPos = position;
    return true;
}

void SwipeManager::DetectSwipe() {
    SwipeState& s = State();
    const SwipeManager* live = s.instance.Get();
    if (!live) {
        s.swipeDirection = Swipe::None;
        return;
    }
    // The mouse is read only when touch gives false, which includes the frame a touch begins. With
    // neither giving a gesture the direction falls back to None, so a detected swipe lasts only
    // until the next step without one.
    if (!GetTouchInput() && !GetMouseInput()) {
        s.swipeDirection = Swipe::None;
        return;
    }
    // Leaves swipeDirection as it is. Several IsSwipingDirection calls in the release frame
    // therefore see the same result, and the subscribers are called only for the first.
    if (s.swipeEnded) return;
    const Vector2 currentSwipe = s.secondPressPos - s.firstPressPos;
    const float lengthCm = currentSwipe.Magnitude() / s.dpcm;
    if (lengthCm < live->minSwipeLength) {
        if (!live->triggerSwipeAtMinLength) s.swipeDirection = Swipe::None;
        return;
    }
    s.swipeEndTime = Now();
    // Distance over time; a press and release without time between them has no velocity.
    const float duration = s.swipeEndTime - s.swipeStartTime;
    s.swipeVelocity = duration > 0.0f ? currentSwipe * (1.0f / duration) : Vector2::Zero();
    s.swipeDirection = GetSwipeDirByTouch(currentSwipe);
    // Set before the handlers run, so a handler that itself polls IsSwipingDirection does not
    // report the swipe again.
    s.swipeEnded = true;
    s.onSwipeDetected.Invoke(s.swipeDirection, s.swipeVelocity);
}

bool SwipeManager::IsSwiping() {
    return State().swipeDirection != Swipe::None;
}

bool SwipeManager::IsSwipingDirection(Swipe swipeDir) {
    DetectSwipe();
    return State().swipeDirection == swipeDir;
}

Swipe SwipeManager::GetSwipeDirByTouch(Vector2 currentSwipe) {
    const Vector2 direction =
        currentSwipe.Magnitude() < 0.00001f ? Vector2::Zero() : currentSwipe.Normalized();
    // Cardinals must be tried before diagonals. With eight directions, a swipe 20 degrees right of
    // up, about (0.34, 0.94), scores 0.94 against Up but 1.28 against UpRight, since the diagonals
    // are longer than 1; Up wins only by coming first.
    for (const auto& [swipe, cardinal] : State().cardinalDirections)
        if (IsDirection(direction, cardinal)) return swipe;
    return Swipe::None;
}

// Compares the cosine of the angle for a unit `direction`: 0.5 accepts up to 60 degrees either
// side of a cardinal, 0.906 about 25. At 0.5 every swipe matches some cardinal, so diagonals are
// never returned. A zero direction scores 0 and matches nothing.
bool SwipeManager::IsDirection(Vector2 direction, Vector2 cardinalDirection) {
    const SwipeManager* live = State().instance.Get();
    const float threshold = live && live->useEightDirections ? eightDirAngle : fourDirAngle;
    return Vector2::Dot(direction, cardinalDirection) > threshold;
}

float SwipeManager::Dpcm() {
    return State().dpcm;
}

bool SwipeManager::AutoDetectSwipes() {
    return State().autoDetectSwipes;
}

void SwipeManager::ResetState() {
    SwipeState& s = State();
    s.onSwipeDetected.Clear();
    s.instance.Reset();
    s.dpcm = defaultDPI / dpcmFactor;
    s.firstPressPos = s.secondPressPos = s.swipeVelocity = Vector2::Zero();
    s.swipeStartTime = s.swipeEndTime = 0.0f;
    s.swipeDirection = Swipe::None;
    s.swipeEnded = false;
    s.autoDetectSwipes = false;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension
