/*
 * Moves a time along a sequence and brings the bound objects to the state of that time. A fresh
 * Play, Evaluate and each time step go through EvaluateAt, which builds the graph when there is
 * none, updates clips and mixers track by track and then delivers the markers that were passed.
 * The graph holds one slot per clip and lasts until StopNow takes it down. Callbacks may stop,
 * restart or re-seat the player in the middle of this, so methods keep their own reference to the
 * graph and compare it with graph_ before they go on.
 */
#include "engine/Sequence/SequencePlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine {

namespace {

// Times within a microsecond count as equal, so that sums of frame times reach what they aim at.
constexpr double kEpsilon = 1e-6;

// Gives null for a null binding and for an object that is neither a game object nor a component.
GameObject* ObjectOf(Object* binding) {
    if (auto* go = dynamic_cast<GameObject*>(binding)) return go;
    if (auto* c = dynamic_cast<Component*>(binding)) return &c->GetGameObject();
    return nullptr;
}

// A clip covers its start but not its end: with clips 0 to 1 and 1 to 2, time 1 is in the second
// alone. A clip of zero length is covered only when it lies at the end of the sequence.
bool Covers(const SequenceClip& clip, double time, double duration) {
    if (time < clip.start - kEpsilon) return false;
    if (time < clip.End() - kEpsilon) return true;
    // At the end of the sequence, the clips that end there hold their last frame.
    return clip.End() >= duration - kEpsilon && time >= duration - kEpsilon;
}

// The frame a clip's behaviour hears at sequence time `time`, and its track mixer's. The slot types
// are the player's own graph slots.
template <class TTrackSlot, class TClipSlot>
ClipFrame FrameOfClip(SequencePlayer* player, const TTrackSlot& ts, const TClipSlot& cs, Object* binding,
                      double time) {
    ClipFrame f;
    f.player = player;
    f.track = ts.track;
    f.clip = cs.clip;
    f.binding = binding;
    f.time = time;
    // A clip starting at 2 with a clip-in of 0.5 is at local time 1.25 when the sequence is at
    // 2.75. The delta and the flags keep their defaults until the caller sets them.
    f.localTime = cs.clip->clipIn + (time - cs.clip->start);
    f.duration = cs.clip->duration;
    f.weight = cs.inside ? 1.0f : 0.0f;
    return f;
}

template <class TTrackSlot>
MixerFrame FrameOfMixer(SequencePlayer* player, const TTrackSlot& ts, Object* binding, double time) {
    MixerFrame f;
    f.player = player;
    f.track = ts.track;
    f.binding = binding;
    f.time = time;
    // Points at the slot's own vectors, so the frame is good only as long as the slot.
    f.weights = &ts.weights;
    f.inputs = &ts.inputs;
    return f;
}

}  // namespace

// Held by shared pointer, so that a method in the middle of a loop keeps its slots when a callback
// drops graph_.
struct SequencePlayer::Graph {
    struct ClipSlot {
        SequenceClip* clip = nullptr;
        std::shared_ptr<SequenceBehaviour> behaviour;
        // inside follows the time; playing means OnBehaviourPlay was due and no pause has
        // followed. A clip evaluated while the player is paused or stopped is inside but not
        // playing.
        bool inside = false;
        bool playing = false;
        bool justEntered = false;
    };
    struct TrackSlot {
        SequenceTrack* track = nullptr;
        std::vector<ClipSlot> clips;
        std::unique_ptr<SequenceMixer> mixer;
        std::vector<float> weights;
        // Borrowed from the clip slots, in clip order, with null where a clip has no behaviour.
        std::vector<SequenceBehaviour*> inputs;
    };
    // Keeps the asset alive as long as the graph, since the slots hold plain pointers to its
    // tracks and clips.
    std::shared_ptr<SequenceAsset> asset;
    std::vector<TrackSlot> tracks;
    bool evaluated = false;
    bool alive = true;
    // The time of the last evaluation, or the build time before the first; deltas and passed
    // markers are measured from it.
    double lastTime = 0.0;
};

// The graph and the play state are not copied, so a copy does not share a running graph. The
// bindings are keyed by track address and stay right because both players use the same asset.
SequencePlayer::SequencePlayer(const SequencePlayer& other)
    : Component(other),
      asset_(other.asset_),
      time_(other.time_),
      updateMode_(other.updateMode_),
      wrapMode_(other.wrapMode_),
      playOnAwake_(other.playOnAwake_),
      bindings_(other.bindings_) {}

// Logs whatever the call throws, so that one failing callback does not keep the others from
// running.
template <class F>
void SequencePlayer::Guard(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

// --- settings -----------------------------------------------------------------------------------

void SequencePlayer::SetAsset(std::shared_ptr<SequenceAsset> asset) {
    if (asset == asset_) return;
    SceneSystem::CallScope scope(Runtime::Current().Scenes());
    // Stops while the old bindings are still there, because the closing callbacks look them up.
    // They are cleared afterwards, as their keys are tracks of the old asset.
    StopNow();
    asset_ = std::move(asset);
    bindings_.clear();
    time_ = 0.0;
}

void SequencePlayer::SetTime(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("time", std::to_string(seconds),
                                          "A sequence time is zero or more seconds.");
    // Shows nothing by itself. If a graph has been evaluated, the next evaluation runs from its
    // last time, so a jump forward delivers the markers in between and a jump back delivers none.
    time_ = seconds;
}

void SequencePlayer::SetGenericBinding(const SequenceTrack& track, Object* value) {
    // Refuses tracks of other sequences, whose addresses would match nothing in this graph.
    if (!asset_ || !asset_->Contains(track))
        throw ArgumentException("The track '" + track.Name() + "' is not part of the player's sequence.",
                                "track");
    if (!value) {
        bindings_.erase(&track);
        return;
    }
    bindings_[&track] = Handle<Object>(value);
}

bool SequencePlayer::SetGenericBinding(std::string_view trackName, Object* value) {
    // Binds just the first output track of that name; false means no sequence or no such track.
    SequenceTrack* track = asset_ ? asset_->FindOutputTrack(trackName) : nullptr;
    if (!track) return false;
    SetGenericBinding(*track, value);
    return true;
}

Object* SequencePlayer::GetGenericBinding(const SequenceTrack& track) const {
    auto it = bindings_.find(&track);
    return it == bindings_.end() ? nullptr : it->second.Get();
}

// --- play state ---------------------------------------------------------------------------------

void SequencePlayer::Play() {
    if (!asset_ || state_ == SequencePlayState::Playing) return;
    if (state_ == SequencePlayState::Paused) return Resume();
    SceneSystem::CallScope scope(Runtime::Current().Scenes());
    const double duration = Duration();
    // After a Hold ending the time rests at the end, so playing again starts over.
    if (duration > 0.0 && time_ >= duration - kEpsilon) time_ = 0.0;
    // A graph left by Evaluate on a stopped player is reused. A callback during the build may stop
    // the player, hence the second test.
    if (!graph_) BuildGraph();
    if (!graph_) return;
    auto graph = graph_;
    state_ = SequencePlayState::Playing;
    const FrameLoop& loop = Runtime::Current().Loop();
    // Update skips the frame in which play began, so the time spent before this call is not added.
    // Outside a frame there is none to skip.
    playFrame_ = loop.InFrame() ? loop.FrameCount() : -1;
    // Reaches clips that an earlier Evaluate had already entered; in a new graph none is inside
    // yet.
    PlayInsideClips(*graph, true);
    if (graph_ != graph || state_ != SequencePlayState::Playing) return;
    Guard([&] { Played.Invoke(*this); });
    if (graph_ != graph || state_ != SequencePlayState::Playing) return;
    // Shows the starting time with a delta of zero, and startsPlay lets markers lying exactly on
    // it through.
    EvaluateAt(time_, 0.0, false, true);
}

void SequencePlayer::Pause() {
    if (state_ != SequencePlayState::Playing) return;
    SceneSystem::CallScope scope(Runtime::Current().Scenes());
    // The state changes before the callbacks run, so they already see the player as paused.
    state_ = SequencePlayState::Paused;
    if (auto graph = graph_) PlayInsideClips(*graph, false);
    Guard([&] { Paused.Invoke(*this); });
}

void SequencePlayer::Resume() {
    if (state_ != SequencePlayState::Paused) return;
    SceneSystem::CallScope scope(Runtime::Current().Scenes());
    state_ = SequencePlayState::Playing;
    const FrameLoop& loop = Runtime::Current().Loop();
    playFrame_ = loop.InFrame() ? loop.FrameCount() : -1;
    // Also starts clips that were entered by evaluations during the pause. Nothing is evaluated
    // here; the time goes on with the next step.
    if (auto graph = graph_) PlayInsideClips(*graph, true);
    Guard([&] { Played.Invoke(*this); });
}

void SequencePlayer::Stop() {
    SceneSystem::CallScope scope(Runtime::Current().Scenes());
    StopNow();
}

void SequencePlayer::Evaluate() {
    if (!asset_) return;
    SceneSystem::CallScope scope(Runtime::Current().Scenes());
    // Moving the time from 1.0 back to 0.4 gives -0.6; a graph not yet evaluated gives zero.
    const double delta = graph_ && graph_->evaluated ? time_ - graph_->lastTime : 0.0;
    EvaluateAt(time_, delta, false);
}

void SequencePlayer::StopNow(bool rewind) {
    const bool wasInPlay = state_ != SequencePlayState::Stopped;
    state_ = SequencePlayState::Stopped;
    // graph_ is emptied before the teardown, so a callback that calls Stop again finds nothing
    // left to tear down.
    if (auto graph = std::move(graph_)) {
        graph_.reset();
        TearDown(*graph);
    }
    if (rewind) time_ = 0.0;
    // Comes last, so a handler may call Play and get a new graph. It stays silent when only
    // Evaluate had built the graph.
    if (wasInPlay) Guard([&] { Stopped.Invoke(*this); });
}

// --- component ----------------------------------------------------------------------------------

void SequencePlayer::Start() {
    if (playOnAwake_) Play();
}

void SequencePlayer::Update() {
    if (state_ != SequencePlayState::Playing || updateMode_ == SequenceUpdateMode::Manual || !asset_) return;
    const FrameLoop& loop = Runtime::Current().Loop();
    if (playFrame_ == loop.FrameCount()) return;
    const TimeKind clock =
        updateMode_ == SequenceUpdateMode::GameTime ? TimeKind::Scaled : TimeKind::Unscaled;
    AdvanceBy(loop.Delta(clock));
}

void SequencePlayer::OnDestroy() {
    StopNow();
}

void SequencePlayer::Advance(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("seconds", std::to_string(seconds),
                                          "A sequence moves on by zero or more seconds.");
    if (!asset_) return;
    // The play state is not consulted, so this also moves a paused or stopped player, and it is
    // how time passes in Manual mode.
    SceneSystem::CallScope scope(Runtime::Current().Scenes());
    AdvanceBy(seconds);
}

void SequencePlayer::AdvanceBy(double delta) {
    const double duration = Duration();
    const double before = time_;
    const double next = time_ + delta;
    // With a length of 3, a sum of frame times such as 2.9999995 already counts as the end.
    if (next + kEpsilon < duration) {
        time_ = next;
        EvaluateAt(next, delta, false);
        return;
    }
    if (wrapMode_ == SequenceWrapMode::Loop) {
        // fmod by zero would give NaN, so a sequence without length stays at zero.
        if (duration <= kEpsilon) {
            time_ = 0.0;
            EvaluateAt(0.0, 0.0, false);
            return;
        }
        // With a length of 3, going from 2.9 by 0.3 lands on 0.2. A remainder within a microsecond
        // of the length counts as the start.
        double wrapped = std::fmod(next, duration);
        if (wrapped + kEpsilon >= duration) wrapped = 0.0;
        time_ = wrapped;
        EvaluateAt(wrapped, delta, true);
        return;
    }
    // Hold and None: show the end, then stop (unless something moved the time or stopped us).
    time_ = duration;
    auto graph = graph_;
    // The delta is the distance to the end, not the full step: from 2.9 to a length of 3 it is 0.1
    // however long the frame was.
    EvaluateAt(duration, duration - before, false);
    // A callback that paused, restarted or moved the player takes precedence over the ending.
    if (graph_ != graph || state_ != SequencePlayState::Playing || time_ != duration) return;
    // None rewinds to zero, while Hold leaves the time at the end.
    StopNow(wrapMode_ == SequenceWrapMode::None);
}

// --- the graph ----------------------------------------------------------------------------------

void SequencePlayer::BuildGraph() {
    auto graph = std::make_shared<Graph>();
    graph->asset = asset_;
    graph->lastTime = time_;
    // The clips are listed now, so one added to the asset later joins with the next graph.
    for (SequenceTrack* track : asset_->OutputTracks()) {
        Graph::TrackSlot slot;
        slot.track = track;
        const SequenceTrackKind& kind = track->Kind();
        if (kind.makeMixer) Guard([&] { slot.mixer = kind.makeMixer(*track, *this); });
        for (auto& clip : track->Clips()) {
            Graph::ClipSlot cs;
            cs.clip = clip.get();
            Guard([&] {
                // makePlayable goes before cloning the template. A clip with neither, or whose
                // maker throws, has no behaviour but still counts for the weights.
                if (kind.makePlayable)
                    cs.behaviour = kind.makePlayable(*clip, *this);
                else if (clip->templateBehaviour && kind.clone)
                    cs.behaviour = kind.clone(*clip->templateBehaviour);
            });
            slot.clips.push_back(std::move(cs));
        }
        slot.weights.assign(slot.clips.size(), 0.0f);
        // These point at the behaviours, not at the slots, so moving the slots into the graph does
        // not break them.
        for (auto& cs : slot.clips) slot.inputs.push_back(cs.behaviour.get());
        graph->tracks.push_back(std::move(slot));
    }
    // Set before the first callback, so that a Stop from inside one tears this graph down and the
    // comparisons below notice it.
    graph_ = graph;

    auto clipFrame = [&](Graph::TrackSlot& ts, Graph::ClipSlot& cs) {
        ClipFrame f = FrameOfClip(this, ts, cs, GetGenericBinding(*ts.track), time_);
        f.localTime = cs.clip->clipIn;  // nothing has played yet
        return f;
    };
    auto mixerFrame = [&](Graph::TrackSlot& ts) {
        return FrameOfMixer(this, ts, GetGenericBinding(*ts.track), time_);
    };
    // Every behaviour and mixer is created before any starts.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& ts : graph->tracks) {
            for (auto& cs : ts.clips) {
                if (!cs.behaviour) continue;
                const ClipFrame f = clipFrame(ts, cs);
                Guard([&] { pass == 0 ? cs.behaviour->OnCreate(f) : cs.behaviour->OnGraphStart(f); });
                if (graph_ != graph) return;
            }
            if (ts.mixer) {
                const MixerFrame f = mixerFrame(ts);
                Guard([&] { pass == 0 ? ts.mixer->OnCreate(f) : ts.mixer->OnGraphStart(f); });
                if (graph_ != graph) return;
            }
        }
    }
}

void SequencePlayer::TearDown(Graph& graph) {
    graph.alive = false;
    // Closing frames carry the time last shown, not a time set since.
    const double time = graph.lastTime;
    auto clipFrame = [&](Graph::TrackSlot& ts, Graph::ClipSlot& cs) {
        return FrameOfClip(this, ts, cs, GetGenericBinding(*ts.track), time);
    };
    auto mixerFrame = [&](Graph::TrackSlot& ts) {
        return FrameOfMixer(this, ts, GetGenericBinding(*ts.track), time);
    };
    for (auto& ts : graph.tracks)
        for (auto& cs : ts.clips) {
            if (!cs.playing) continue;
            cs.playing = false;
            if (cs.behaviour) Guard([&] { cs.behaviour->OnBehaviourPause(clipFrame(ts, cs)); });
        }
    // Unlike the other loops this one does not stop when a callback starts the player again:
    // behaviours and mixers of the old graph still get their closing calls, with all OnGraphStop
    // calls before the first OnDestroy.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& ts : graph.tracks) {
            for (auto& cs : ts.clips) {
                if (!cs.behaviour) continue;
                const ClipFrame f = clipFrame(ts, cs);
                Guard([&] { pass == 0 ? cs.behaviour->OnGraphStop(f) : cs.behaviour->OnDestroy(f); });
            }
            if (ts.mixer) {
                const MixerFrame f = mixerFrame(ts);
                Guard([&] { pass == 0 ? ts.mixer->OnGraphStop(f) : ts.mixer->OnDestroy(f); });
            }
        }
    }
}

void SequencePlayer::PlayInsideClips(Graph& graph, bool play) {
    for (auto& ts : graph.tracks) {
        for (auto& cs : ts.clips) {
            // Clips already in the wanted state are skipped, so play and pause calls don't double.
            if (!cs.inside || cs.playing == play) continue;
            cs.playing = play;
            if (!cs.behaviour) continue;
            ClipFrame f = FrameOfClip(this, ts, cs, GetGenericBinding(*ts.track), graph.lastTime);
            f.firstFrame = !graph.evaluated;
            f.playing = play;
            Guard([&] { play ? cs.behaviour->OnBehaviourPlay(f) : cs.behaviour->OnBehaviourPause(f); });
            // The callback may have replaced the graph; the caller's own reference keeps this one
            // alive until the return.
            if (graph_.get() != &graph) return;
        }
    }
}

void SequencePlayer::EvaluateAt(double time, double delta, bool wrapped, bool startsPlay) {
    if (!asset_) return;
    SceneSystem::CallScope scope(Runtime::Current().Scenes());
    if (!graph_) BuildGraph();
    if (!graph_) return;
    auto graph = graph_;
    const bool first = !graph->evaluated;
    const bool playing = state_ == SequencePlayState::Playing;
    const double duration = Duration();
    const double from = graph->lastTime;
    // Updated before the callbacks, so an Evaluate from inside one measures its delta from this
    // time.
    graph->evaluated = true;
    graph->lastTime = time;
    auto live = [&] { return graph_ == graph; };

    for (auto& ts : graph->tracks) {
        const bool muted = ts.track->MutedInHierarchy();
        Object* binding = GetGenericBinding(*ts.track);
        auto frameOf = [&](Graph::ClipSlot& cs) {
            ClipFrame f = FrameOfClip(this, ts, cs, binding, time);
            f.deltaTime = first ? 0.0 : delta;
            f.firstFrame = first;
            f.justEntered = cs.justEntered;
            f.playing = playing;
            return f;
        };
        // Leaving first, so that a clip ends before the next one begins.
        for (auto& cs : ts.clips) {
            // Muting takes a track out of all its clips, so muting during play pauses them at the
            // next evaluation.
            if (!cs.inside || (!muted && Covers(*cs.clip, time, duration))) continue;
            cs.inside = false;
            cs.justEntered = false;
            if (!cs.playing) continue;
            cs.playing = false;
            if (cs.behaviour) Guard([&] { cs.behaviour->OnBehaviourPause(frameOf(cs)); });
            if (!live()) return;
        }
        for (auto& cs : ts.clips) {
            if (cs.inside || muted || !Covers(*cs.clip, time, duration)) continue;
            cs.inside = true;
            cs.justEntered = true;
            // Without play the clip is only marked inside; PlayInsideClips sends OnBehaviourPlay
            // when the player plays.
            if (!playing) continue;
            cs.playing = true;
            if (cs.behaviour) Guard([&] { cs.behaviour->OnBehaviourPlay(frameOf(cs)); });
            if (!live()) return;
        }
        // Set after both loops, so the mixer sees the clips that were left and entered in this
        // evaluation.
        for (size_t i = 0; i < ts.clips.size(); ++i) ts.weights[i] = ts.clips[i].inside ? 1.0f : 0.0f;
        for (auto& cs : ts.clips) {
            if (!cs.inside) continue;
            const ClipFrame f = frameOf(cs);
            // Cleared once the frame has its copy, so just the first ProcessFrame after entering
            // reports it.
            cs.justEntered = false;
            if (cs.behaviour) Guard([&] { cs.behaviour->ProcessFrame(f); });
            if (!live()) return;
        }
        if (ts.mixer && !muted) {
            MixerFrame f = FrameOfMixer(this, ts, binding, time);
            f.deltaTime = first ? 0.0 : delta;
            f.firstFrame = first;
            f.playing = playing;
            Guard([&] { ts.mixer->ProcessFrame(f); });
            if (!live()) return;
        }
    }

    // Markers come after the tracks, so receivers find the scene at the new time. startsPlay is
    // tested first because the evaluation made by Play is often also the graph's first.
    if (startsPlay)
        DeliverMarkers(*graph, time, time, true);
    else if (first)
        return;  // a first look at a time (a seek) passes nothing
    else if (wrapped) {
        // With a length of 3, a step from 2.9 to 0.2 delivers what lies after 2.9 up to the end,
        // then from 0 to 0.2 with markers at 0 included.
        DeliverMarkers(*graph, from, duration + kEpsilon, false);
        if (live()) DeliverMarkers(*graph, 0.0, time, true);
    } else if (time > from) {
        DeliverMarkers(*graph, from, time, false);
    }
}

void SequencePlayer::DeliverMarkers(Graph& graph, double from, double to, bool includeFrom) {
    struct Hit {
        // A copy, so a receiver may change the marker lists while the hits are being delivered.
        SequenceMarker marker;
        SequenceTrack* track;
    };
    std::vector<Hit> hits;
    auto take = [&](const std::vector<SequenceMarker>& markers, SequenceTrack* track) {
        for (const SequenceMarker& m : markers) {
            // Leaving out the start keeps a marker from coming twice: one at 1.5 is delivered by
            // the step from 1.0 to 1.5 and not by the one from 1.5 to 2.0.
            const bool after = includeFrom ? m.time >= from - kEpsilon : m.time > from + kEpsilon;
            if (after && m.time <= to + kEpsilon) hits.push_back(Hit{m, track});
        }
    };
    take(graph.asset->Markers(), nullptr);
    for (auto& ts : graph.tracks)
        if (!ts.track->MutedInHierarchy()) take(ts.track->Markers(), ts.track);
    if (hits.empty()) return;
    // The stable sort keeps the order of collection at equal times: the sequence's own markers,
    // then those of the tracks in track order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.marker.time < b.marker.time; });

    for (const Hit& hit : hits) {
        // The binding is looked up per hit, so a binding changed by an earlier marker already
        // applies.
        GameObject* receiverObject = hit.track ? ObjectOf(GetGenericBinding(*hit.track)) : &GetGameObject();
        // Handles are collected first and tested before each call, because one receiver may
        // destroy another.
        std::vector<Handle<ISequenceMarkerReceiver>> receivers;
        if (receiverObject)
            for (ISequenceMarkerReceiver* r : receiverObject->GetComponents<ISequenceMarkerReceiver>())
                receivers.emplace_back(r);
        for (auto& h : receivers) {
            if (ISequenceMarkerReceiver* r = h.Get())
                Guard([&] { r->OnMarker(*this, hit.marker, hit.track); });
            if (graph_.get() != &graph) return;
        }
        // Raised after the receivers, and also when there are none.
        Guard([&] { MarkerReached.Invoke(*this, hit.marker, hit.track); });
        if (graph_.get() != &graph) return;
    }
}

}  // namespace Engine
