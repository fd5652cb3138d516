#pragma once
// The component that plays a sequence asset (SequenceAsset.h) on its object: a time, a play
// state, a clock, what happens at the end, the scene objects bound to its tracks, and events.
//
// Playing: Play() starts from the current time (from 0 when a stopped player is at or past the
// end) and shows that time at once; then each frame, in the component's Update, the time moves
// by the frame's delta on the player's clock and the sequence is evaluated there (a player
// started during a frame first moves in the next). Reaching the end:
// - Hold (the default): the end is shown and the player stops; the time stays at the end;
// - None: the end is shown, the player stops and its time goes back to 0;
// - Loop: the time wraps round and it plays on (a sequence of no length stands at 0).
// Manual players do not move by themselves: SetTime and Evaluate, or Advance, drive them.
//
// Events: Played (Play from stopped or paused, Resume), Paused (Pause while playing) and
// Stopped, raised when a player that was playing or paused stops: at its end, by Stop(), or
// when it is destroyed. Stop() on a stopped player raises nothing. Markers reach their receivers
// (SequenceBehaviour.h) and MarkerReached when an evaluation moves the time forward past them
// (a loop delivers those it wraps over) and when Play starts on them; going back delivers none.
//
// Behaviours, mixers, receivers and event handlers may call back into the player (set its time,
// stop it, destroy its object): an evaluation notices and ends early, and nothing freed is
// touched. Their errors are logged (the log console), one entry per failing call.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Event.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequenceAsset.h"
#include "engine/Sequence/SequenceBehaviour.h"

namespace Engine {

// The clock of a player. The audio clock is not modelled: it runs as unscaled game time.
enum class SequenceUpdateMode { DSPClock = 0, GameTime = 1, UnscaledGameTime = 2, Manual = 3 };
enum class SequenceWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class SequencePlayState { Stopped, Paused, Playing };

class SequencePlayer final : public Component {
public:
    SequencePlayer() = default;
    explicit SequencePlayer(std::shared_ptr<SequenceAsset> asset) : asset_(std::move(asset)) {}
    // A copy (Instantiate) has the same asset, settings, time and bindings (those into the copied
    // objects redirected), and is stopped.
    SequencePlayer(const SequencePlayer& other);

    const std::shared_ptr<SequenceAsset>& Asset() const { return asset_; }
    // Stops the player first (with its event when it was playing or paused).
    void SetAsset(std::shared_ptr<SequenceAsset> asset);

    double Time() const { return time_; }
    // Zero or more seconds (ArgumentOutOfRangeException otherwise); shown at the next evaluation.
    void SetTime(double seconds);
    double Duration() const { return asset_ ? asset_->Duration() : 0.0; }
    SequencePlayState State() const { return state_; }
    bool IsPlaying() const { return state_ == SequencePlayState::Playing; }
    bool HasGraph() const { return graph_ != nullptr; }

    SequenceUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(SequenceUpdateMode mode) { updateMode_ = mode; }
    SequenceWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(SequenceWrapMode mode) { wrapMode_ = mode; }
    // Plays when the component starts (off by default).
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Nothing without an asset; a paused player resumes; a playing one goes on.
    void Play();
    void Pause();
    void Resume();
    void Stop();
    // Shows the current time without moving it (building the graph when there is none).
    void Evaluate();
    // Moves the time on by `seconds` (zero or more, else ArgumentOutOfRangeException) as the
    // player's own clock does in a frame, ending, wrapping or stopping by the wrap mode: for code
    // that drives a manual player at a pace of its own.
    void Advance(double seconds);

    // Binds a scene object (a game object or a component) to a track of the asset; null unbinds.
    // A track of another asset is an ArgumentException.
    void SetGenericBinding(const SequenceTrack& track, Object* value);
    // By the track's name (its stream name): the first output track of that name; false when
    // there is none.
    bool SetGenericBinding(std::string_view trackName, Object* value);
    // The bound object while it lives, or null.
    Object* GetGenericBinding(const SequenceTrack& track) const;
    void ClearGenericBindings() { bindings_.clear(); }

    Event<SequencePlayer&> Played;
    Event<SequencePlayer&> Paused;
    Event<SequencePlayer&> Stopped;
    Event<SequencePlayer&, const SequenceMarker&, const SequenceTrack*> MarkerReached;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Graph;
    void BuildGraph();
    // Stops and drops the graph (going back to 0 when `rewind`); raises Stopped when the player
    // was playing or paused.
    void StopNow(bool rewind = false);
    void TearDown(Graph& graph);
    void AdvanceBy(double delta);
    // Shows `time`; `delta` is how far the time moved. Markers passed since the last evaluation
    // are delivered (over the end and round to `time` when `wrapped`), or, when `startsPlay`,
    // those at `time`.
    void EvaluateAt(double time, double delta, bool wrapped, bool startsPlay = false);
    void PlayInsideClips(Graph& graph, bool play);
    void DeliverMarkers(Graph& graph, double from, double to, bool includeFrom);
    template <class F>
    void Guard(F&& call);

    std::shared_ptr<SequenceAsset> asset_;
    double time_ = 0.0;
    SequencePlayState state_ = SequencePlayState::Stopped;
    SequenceUpdateMode updateMode_ = SequenceUpdateMode::GameTime;
    SequenceWrapMode wrapMode_ = SequenceWrapMode::Hold;
    bool playOnAwake_ = false;
    // The frame in which the player started or resumed (-1 outside a frame): it moves from the next.
    int64_t playFrame_ = -1;
    std::unordered_map<const SequenceTrack*, Handle<Object>> bindings_;
    std::shared_ptr<Graph> graph_;
};

}  // namespace Engine
