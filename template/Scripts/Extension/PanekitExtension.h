#pragma once
// Stateless helpers of the template: the timed random highlight (gacha) cycle, weighted picks,
// random points in boxes and rectangles, and UI and rotation conversions.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/ObservableTimers.h"
#include "engine/Kernel/Random.h"
#include "engine/Math/Bounds.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/Extension/ListExtension.h"

namespace Engine {
class Camera;
class Transform;
namespace UI {
class RectTransform;
}
}  // namespace Engine

namespace Lorvane::Panekit::Panekit::Extension {

class PanekitExtension {
public:
    // A timer on the main loop (scaled time) ticking at once and then every `currentCycle`
    // seconds. Each tick highlights a random item through `everyCycle`; while cooldown is left it
    // shrinks by a cycle, and at the first tick with none left `onComplete` gets the item at
    // `finalItemIndex` (a random one for -1) and the timer stops. `timer` receives the running
    // timer so that the caller can stop the cycle early. An empty list fails at the first tick;
    // a final index outside the list is an ArgumentOutOfRangeException then.
    template <class T>
    static void GachaItemWithTimer(std::vector<T> items, Engine::Subscription& timer,
                                   std::function<void(const T&)> onComplete,
                                   std::function<void(const T&)> everyCycle, float currentCooldownTime = 1.0f,
                                   float currentCycle = 0.5f, int finalItemIndex = -1);

    // A weighted random pick: the first element whose normalised weight exceeds r (uniform in
    // [0, 1)), r shrinking by each weight passed; the element at `defaultElementIndex` when
    // rounding leaves none. Missing, empty or unequal lists: ArgumentException "Invalid input".
    template <class T>
    static T RandomGachaWithWeight(const std::vector<T>& elements, const std::vector<float>& weights,
                                   int defaultElementIndex = 0);
    template <class T>
    static T RandomGachaWithWeight(
        const Grundwerk::Scripts::Utilities::Extension::Dictionary<T, int>& weights,
        int defaultElementIndex = 0);
    template <class T>
    static T RandomGachaWithWeight(
        const Grundwerk::Scripts::Utilities::Extension::Dictionary<T, float>& weights,
        int defaultElementIndex = 0);

    static bool IsNullOrEmpty(const char* text) { return !text || !*text; }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    static bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

    // Each coordinate uniform between the box's minimum and maximum (engine's shared source).
    static Engine::Vector3 RandomPointInBounds(const Engine::Bounds& bounds);
    static Engine::Vector2 Random2DPointInBounds(const Engine::Bounds& bounds);

    // A uniform random screen point between the rectangle's bottom-left and top-right corners,
    // in the rectangle's local coordinates.
    static Engine::Vector2 GetRandomPointInRectTransform(const Engine::UI::RectTransform& rect,
                                                         const Engine::Camera* uiCamera);

    // Where a world position of the main camera's view sits under the UI root. Copies the main
    // camera's orthographic size to the UI camera; the canvas scaler's reference resolution above
    // the root is remembered on first use. No main camera: InvalidOperationException.
    static Engine::Vector3 GetUIPositionFromWorldPosition(const Engine::UI::RectTransform& rootRect,
                                                          Engine::Camera& uiCamera,
                                                          const Engine::Vector3& worldPosition);

    // The local Euler angles in the editor's signed form.
    static Engine::Vector3 GetRealRotationFromInSpector(const Engine::Transform& transform);

private:
    [[noreturn]] static void ThrowInvalidInput() { throw Engine::ArgumentException("Invalid input"); }
    // r for a weighted pick: uniform in [0, 1).
    static double NextUnit();
};

template <class T>
void PanekitExtension::GachaItemWithTimer(std::vector<T> items, Engine::Subscription& timer,
                                          std::function<void(const T&)> onComplete,
                                          std::function<void(const T&)> everyCycle, float currentCooldownTime,
                                          float currentCycle, int finalItemIndex) {
    struct State {
        std::vector<T> items;
        float cooldown;
        int finalIndex;
        std::function<void(const T&)> onComplete, everyCycle;
        // Weak: the timer holds this state, which must not hold the timer back.
        std::weak_ptr<Engine::IDisposable> self;
        bool done = false;
    };
    auto state = std::make_shared<State>(State{std::move(items),
                                               currentCooldownTime,
                                               finalItemIndex,
                                               std::move(onComplete),
                                               std::move(everyCycle),
                                               {}});
    const float cycle = currentCycle;
    timer = Engine::Observable::Timer(0.0, cycle).Subscribe([state, cycle](const int64_t&) {
        if (state->done) return;
        if (state->everyCycle)
            state->everyCycle(
                Grundwerk::Scripts::Utilities::Extension::ListExtension::PickRandom(state->items));
        if (state->cooldown > 0.0f) {
            state->cooldown -= cycle;
            return;
        }
        state->done = true;
        // Stopped first: a failing or re-entrant completion must not tick again.
        if (auto running = state->self.lock()) running->Dispose();
        if (!state->onComplete) return;
        if (state->finalIndex == -1) {
            state->onComplete(
                Grundwerk::Scripts::Utilities::Extension::ListExtension::PickRandom(state->items));
        } else {
            if (state->finalIndex < 0 || static_cast<size_t>(state->finalIndex) >= state->items.size())
                throw Engine::ArgumentOutOfRangeException("finalItemIndex");
            state->onComplete(state->items[static_cast<size_t>(state->finalIndex)]);
        }
    });
    state->self = timer.Get();
}

template <class T>
T PanekitExtension::RandomGachaWithWeight(const std::vector<T>& elements, const std::vector<float>& weights,
                                          int defaultElementIndex) {
    if (elements.empty() || weights.empty() || elements.size() != weights.size()) ThrowInvalidInput();
    float total = 0.0f;
    for (float w : weights) total += w;
    double r = NextUnit();
    for (size_t i = 0; i < elements.size(); ++i) {
        const double normalised = static_cast<double>(weights[i] / total);
        if (normalised > r) return elements[i];
        r -= normalised;
    }
    if (defaultElementIndex < 0 || static_cast<size_t>(defaultElementIndex) >= elements.size())
        throw Engine::ArgumentOutOfRangeException("defaultElementIndex");
    return elements[static_cast<size_t>(defaultElementIndex)];
}

template <class T>
T PanekitExtension::RandomGachaWithWeight(
    const Grundwerk::Scripts::Utilities::Extension::Dictionary<T, int>& weights, int defaultElementIndex) {
    std::vector<T> elements;
    std::vector<float> values;
    for (const auto& [element, weight] : weights) {
        elements.push_back(element);
        values.push_back(static_cast<float>(weight));
    }
    return RandomGachaWithWeight(elements, values, defaultElementIndex);
}

template <class T>
T PanekitExtension::RandomGachaWithWeight(
    const Grundwerk::Scripts::Utilities::Extension::Dictionary<T, float>& weights, int defaultElementIndex) {
    std::vector<T> elements;
    std::vector<float> values;
    for (const auto& [element, weight] : weights) {
        elements.push_back(element);
        values.push_back(weight);
    }
    return RandomGachaWithWeight(elements, values, defaultElementIndex);
}

}  // namespace Lorvane::Panekit::Panekit::Extension
