#pragma once
// Turns a press, drag and release of a finger or of the mouse into one of eight swipe
// directions, measured in centimetres on the screen. Poll it (IsSwipingUp ...) or subscribe to
// OnSwipeDetected, called once per swipe with the direction and the velocity (pixels per second
// of game time).
//
// The detection state is static: one live component (the one created last) serves the process,
// with its settings. Without a live component nothing is detected.
#include <boost/describe.hpp>

#include <functional>

#include "engine/Kernel/Disposable.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"

namespace Grundwerk::Scripts::Utilities::Extension {

enum class Swipe {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    UpLeft = 5,
    UpRight = 6,
    DownLeft = 7,
    DownRight = 8
};

// Directions in screen axes (x to the right, y up); the diagonals are not normalised.
struct CardinalDirection {
    static constexpr Engine::Vector2 Up{0.0f, 1.0f};
    static constexpr Engine::Vector2 Down{0.0f, -1.0f};
    static constexpr Engine::Vector2 Right{1.0f, 0.0f};
    static constexpr Engine::Vector2 Left{-1.0f, 0.0f};
    static constexpr Engine::Vector2 UpRight{1.0f, 1.0f};
    static constexpr Engine::Vector2 UpLeft{-1.0f, 1.0f};
    static constexpr Engine::Vector2 DownRight{1.0f, -1.0f};
    static constexpr Engine::Vector2 DownLeft{-1.0f, -1.0f};
};

class SwipeManager final : public Engine::Component {
public:
    using Handler = std::function<void(Swipe, Engine::Vector2)>;

    static constexpr float eightDirAngle = 0.906f;
    static constexpr float fourDirAngle = 0.5f;
    static constexpr float defaultDPI = 72.0f;
    static constexpr float dpcmFactor = 2.54f;

    // Shortest swipe in centimetres.
    float minSwipeLength = 0.5f;
    // Report a swipe while the press is held, as soon as it is long enough.
    bool triggerSwipeAtMinLength = false;
    bool useEightDirections = false;

    // Subscribing turns on detection every frame (also after the subscription ends); disposing
    // the subscription unsubscribes.
    static Engine::Subscription OnSwipeDetected(Handler handler);

    static void DetectSwipe();
    // The last detected direction is not None (no detection step).
    static bool IsSwiping();
    // A detection step, then whether it found `swipeDir`.
    static bool IsSwipingDirection(Swipe swipeDir);
    static bool IsSwipingUp() { return IsSwipingDirection(Swipe::Up); }
    static bool IsSwipingDown() { return IsSwipingDirection(Swipe::Down); }
    static bool IsSwipingLeft() { return IsSwipingDirection(Swipe::Left); }
    static bool IsSwipingRight() { return IsSwipingDirection(Swipe::Right); }
    static bool IsSwipingUpLeft() { return IsSwipingDirection(Swipe::UpLeft); }
    static bool IsSwipingUpRight() { return IsSwipingDirection(Swipe::UpRight); }
    static bool IsSwipingDownLeft() { return IsSwipingDirection(Swipe::DownLeft); }
    static bool IsSwipingDownRight() { return IsSwipingDirection(Swipe::DownRight); }

    // Whether this frame's input ends (or, with triggerSwipeAtMinLength, extends while the finger
    // or the button is held) a gesture.
    static bool GetTouchInput();
    static bool GetMouseInput();
    // The first direction, in the order Up, Down, Right, Left, UpRight, UpLeft, DownRight,
    // DownLeft, that the normalised swipe points along.
    static Swipe GetSwipeDirByTouch(Engine::Vector2 currentSwipe);
    static bool IsDirection(Engine::Vector2 direction, Engine::Vector2 cardinalDirection);

    // Screen pixels per centimetre, as computed by the live component.
    static float Dpcm();
    static bool AutoDetectSwipes();
    // Forgets the static state: no live component, no subscribers, no gesture (tests).
    static void ResetState();

protected:
    void Awake() override;
    void Update() override;

private:
    BOOST_DESCRIBE_CLASS(SwipeManager, (Engine::Component),
                         (minSwipeLength, triggerSwipeAtMinLength, useEightDirections), (), ())
};

}  // namespace Grundwerk::Scripts::Utilities::Extension
