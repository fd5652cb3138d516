#pragma once
// Per-frame work beside a sequence player, on the player's own object: advances a manual player
// at a time scale of its own and raises OnUpdate with the player's time every frame.
//
// Each frame (while its object is active): when the player is in manual mode and playing, its
// time moves by the frame's scaled game time times TimeScale and the sequence is evaluated there
// (at the sequence's end the player holds, wraps or stops by its wrap mode, as its own clock
// would); when an EndTime is set, the time stops there and the player stops, which completes the
// play. Then, in any mode, OnUpdate is raised with the player's time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequencePlayer.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::Extensions {

class SequencePlayerHelper final : public Engine::Component {
public:
    // StartTime and EndTime when not set.
    static constexpr double kNoTime = -1.0;

    SequencePlayerHelper() = default;
    // A copy (Instantiate) keeps the settings, not the callbacks: they act on the original.
    SequencePlayerHelper(const SequencePlayerHelper& other);

    struct UpdateAction {
        uint64_t id = 0;
        std::shared_ptr<const std::function<void(double)>> callback;
    };

    // OnUpdate: the returned id removes the callback. Delivery is over a snapshot: a callback may
    // remove itself or others (removed ones are not called) and add others (called from the next
    // frame). A callback's error is logged and the others still run. An empty callback throws
    // ArgumentNullException.
    uint64_t AddOnUpdate(std::function<void(double)> callback);
    void RemoveOnUpdate(uint64_t id);
    // Every callback added to OnUpdate and not removed, in the order added.
    const std::vector<UpdateAction>& RegisteredActions() const { return registeredActions_; }

    float TimeScale() const { return timeScale_; }
    // A scale that differs from 1 puts the player in manual mode (1 leaves the mode as it is).
    void SetTimeScale(float value);
    double StartTime() const { return startTime_; }
    void SetStartTime(double value) { startTime_ = value; }
    // Where a time-scaled play ends (kNoTime: at the sequence's end); cleared once reached.
    double EndTime() const { return endTime_; }
    void SetEndTime(double value) { endTime_ = value; }

    // The player on the same object, or null.
    Engine::SequencePlayer* Player() const { return player_.Get(); }

protected:
    void OnAttached() override;
    void Update() override;

private:
    void Advance(Engine::SequencePlayer& player);
    void RaiseUpdate(double time);

    Engine::Handle<Engine::SequencePlayer> player_;
    std::vector<UpdateAction> registeredActions_;
    uint64_t nextId_ = 1;
    float timeScale_ = 1.0f;
    double startTime_ = kNoTime;
    double endTime_ = kNoTime;
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::Extensions
