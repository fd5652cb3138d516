/*
 * Moves a manually clocked sequence player by scaled game time each frame, then hands the player's
 * time to registered callbacks. OnAttached looks up the player on the same object, and later calls
 * go through that handle, which may turn null at any point where sequence content or callbacks
 * run. Update steps the player first and raises second, so callbacks see the time after the step.
 * endTime_ bounds a single play: Advance clears it on arrival, and the next bounded play has to
 * set it again.
 */
#include "framework/Utilities/SequenceUtils/Extensions/SequencePlayerHelper.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::Extensions {

namespace {
// Slack for rounding in summed frame steps: with an end of 2.0, a next time of 1.9999995 already
// counts as reached.
constexpr double kTolerance = 1e-6;
}

// nextId_ and the callback list keep their defaults, so a copy numbers from 1 again and an id
// given out by the original must not be used on it.
SequencePlayerHelper::SequencePlayerHelper(const SequencePlayerHelper& other)
    : Component(other),
      player_(other.player_),
      timeScale_(other.timeScale_),
      startTime_(other.startTime_),
      endTime_(other.endTime_) {}

uint64_t SequencePlayerHelper::AddOnUpdate(std::function<void(double)> callback) {
    if (!callback) throw Engine::ArgumentNullException("callback");
    const uint64_t id = nextId_++;
    // Shared ownership lets RaiseUpdate's snapshot keep a callable alive while it runs, even when
    // it removes itself.
    registeredActions_.push_back(
        UpdateAction{id, std::make_shared<const std::function<void(double)>>(std::move(callback))});
    return id;
}

void SequencePlayerHelper::RemoveOnUpdate(uint64_t id) {
    std::erase_if(registeredActions_, [id](const UpdateAction& action) { return action.id == id; });
}

void SequencePlayerHelper::SetTimeScale(float value) {
    timeScale_ = value;
    // Scales within 0.001 of 1, such as 1.0005, count as 1. Going back to 1 does not undo an
    // earlier switch to manual mode.
    if (std::fabs(value - 1.0f) > 0.001f)
        if (Engine::SequencePlayer* player = player_.Get())
            player->SetUpdateMode(Engine::SequenceUpdateMode::Manual);
}

void SequencePlayerHelper::OnAttached() {
    player_ = Engine::Handle<Engine::SequencePlayer>(GetGameObject().GetComponent<Engine::SequencePlayer>());
}

void SequencePlayerHelper::Update() {
    Engine::SequencePlayer* player = player_.Get();
    if (!player) return;
    if (player->UpdateMode() == Engine::SequenceUpdateMode::Manual && player->IsPlaying()) Advance(*player);
    // The player may have been destroyed by what it played.
    if (Engine::SequencePlayer* still = player_.Get()) RaiseUpdate(still->Time());
}

void SequencePlayerHelper::Advance(Engine::SequencePlayer& player) {
    const double step =
        Engine::Runtime::Current().Loop().Delta(Engine::TimeKind::Scaled) * static_cast<double>(timeScale_);
    // An infinite or NaN step would end up in the player's time, so that frame is skipped.
    if (!std::isfinite(step)) return;
    const double next = player.Time() + step;
    if (endTime_ != kNoTime && step >= 0.0 && next >= endTime_ - kTolerance) {
        // The end of a time-scaled play: show it and stop, which completes the play (unless what
        // it showed moved the time or stopped the player itself).
        const double end = std::max(0.0, endTime_);
        // Cleared before evaluating, so that an end time set by what the sequence shows is not
        // wiped afterwards.
        endTime_ = kNoTime;
        player.SetTime(end);
        player.Evaluate();
        // The handle is tested first, because evaluating may have destroyed the player and the
        // later tests read from it.
        if (player_.Get() == &player && player.IsPlaying() && player.Time() == end) player.Stop();
        return;
    }
    if (step >= 0.0) {
        player.Advance(step);
    } else {
        // Running backwards ends at the start.
        player.SetTime(std::max(0.0, next));
        player.Evaluate();
    }
}

void SequencePlayerHelper::RaiseUpdate(double time) {
    const auto snapshot = registeredActions_;
    for (const UpdateAction& action : snapshot) {
        const bool stillAdded = std::any_of(registeredActions_.begin(), registeredActions_.end(),
                                            [&](const UpdateAction& a) { return a.id == action.id; });
        if (!stillAdded) continue;
        try {
            (*action.callback)(time);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
        // A callback may have destroyed the helper's object: stop touching it.
        if (!IsAlive()) return;
    }
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::Extensions
