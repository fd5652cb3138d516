/*
 * Drives a sequence player from outside: most operations look something up in the player's asset
 * (a track, a binding, a clip), then set the player's time or change what was found. Span and
 * time-scaled plays hand their limit to a helper component on the player's object, which acts on
 * it as time passes. Marker operations turn a clip name into a start time and move the player
 * there. Completion listeners are kept in a map of the current runtime, filled when a listener is
 * added and emptied by the player's Stopped event, so a stop made by any operation here can run
 * them.
 */
#include "framework/Utilities/SequenceUtils/Extensions/SequencePlayerExtensions.h"

#include <cmath>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Format.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/Slider/SliderTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/UITextCounter/UITextCounterTrack.h"
#include "framework/Utilities/SequenceUtils/Extensions/SequencePlayerHelper.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::Extensions {

namespace {

using Engine::SequencePlayer;
using Engine::SequenceTrack;

// Sums of frame times within this count as having reached what they aim at.
constexpr double kTimeTolerance = 1e-6;

// Callers pass -1 for "not given".
bool IsGiven(double time) {
    // A distance instead of an equality: -1.0005 still counts as not given, while 0 and -0.5 count
    // as given. A start time of -0.5 therefore reaches SetTime, which refuses it.
    return std::fabs(time - -1.0) > 0.001;
}

std::string ObjectName(const SequencePlayer& player) {
    return player.GetGameObject().Name();
}

void WarnNoAsset(const SequencePlayer& player) {
    Engine::Debug::LogWarning("The sequence player on " + ObjectName(player) + " has no sequence asset.");
}

// A player without an asset gives an empty list, so loops over it do nothing and every index is
// out of range.
std::vector<Engine::SequenceBinding> BindingsOf(const SequencePlayer& player) {
    return player.Asset() ? player.Asset()->OutputBindings() : std::vector<Engine::SequenceBinding>{};
}

std::vector<SequenceTrack*> OutputTracksOf(const SequencePlayer& player) {
    return player.Asset() ? player.Asset()->OutputTracks() : std::vector<SequenceTrack*>{};
}

void LogNoOutputAt(int index, size_t count) {
    Engine::Debug::Log(
        Engine::Format("Can't get output track at {0} since there are only {1} tracks", index, count));
}

// The index as a position among `count`, or none when it is negative or past the end.
bool Within(int index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count;
}

// The unmuted output tracks of that name, in order.
std::vector<SequenceTrack*> UnmutedTracksNamed(const SequencePlayer& player, std::string_view name) {
    // Several tracks may share a name; the marker operations search the clips of all of them
    // together.
    std::vector<SequenceTrack*> found;
    for (SequenceTrack* track : OutputTracksOf(player))
        if (!track->Muted() && track->Name() == name) found.push_back(track);
    return found;
}

// `start` stays 0 when nothing matched, which is how a missing marker sends the player to the
// beginning.
struct ClipMatches {
    int count = 0;
    double start = 0.0;  // of the last match
};

// Later matches overwrite earlier ones, in the order of the tracks and then of their clips, not of
// time: matches met at 5 and then at 2 give a count of 2 and a start of 2.
ClipMatches MatchClips(const std::vector<SequenceTrack*>& tracks, std::string_view clipName) {
    ClipMatches matches;
    for (SequenceTrack* track : tracks)
        for (const auto& clip : track->Clips())
            if (clip->name == clipName) {
                ++matches.count;
                matches.start = clip->start;
            }
    return matches;
}

// One-shot completion listeners per player. Keyed by the player's handle, whose identity is never
// shared with a later object, and dropped when the player's object goes.
struct Listeners {
    // Emptied at each stop while the entry stays, so a later listener reuses the subscriptions
    // below.
    std::vector<std::function<void()>> callbacks;
    Engine::Subscription stopped;
    // Removes the entry when the player's object is destroyed; disposed early only if the player
    // goes first.
    Engine::Subscription destroyHook;
};

struct ListenerMap {
    std::unordered_map<Engine::Handle<SequencePlayer>, Listeners> byPlayer;
};

std::unordered_map<Engine::Handle<SequencePlayer>, Listeners>& CompletionListeners() {
    // Looked up at each call, since the map belongs to the current runtime and not to a static
    // variable.
    return Engine::Runtime::Current().Slot<ListenerMap>().byPlayer;
}

// A player component destroyed without its object leaves no hook behind it: forget it here.
void ForgetDestroyedPlayers() {
    auto& all = CompletionListeners();
    for (auto it = all.begin(); it != all.end();) {
        if (it->first.IsAlive()) {
            ++it;
            continue;
        }
        // Copied out because the erase destroys the entry that holds it. Disposing it takes the
        // hook off an object that may live on without this player.
        Engine::Subscription hook = it->second.destroyHook;
        it = all.erase(it);
        hook.Dispose();
    }
}

}  // namespace

// --- reset and end ---------------------------------------------------------------------------

void SequencePlayerExtensions::Reset(SequencePlayer& player, double time) {
    // Stop comes last because it can run completion listeners: they find the scene already showing
    // `time`.
    player.SetTime(time);
    player.Evaluate();
    player.Stop();
}

void SequencePlayerExtensions::Reset2(SequencePlayer& player, double time) {
    // Here the listeners run before the evaluation, and the scene is evaluated on a player that
    // has already been stopped.
    player.SetTime(time);
    player.Stop();
    player.Evaluate();
}

void SequencePlayerExtensions::End(SequencePlayer& player) {
    // A single evaluation at the end: the moments skipped on the way there are not shown.
    player.SetTime(player.Duration());
    player.Evaluate();
    player.Stop();
}

// --- finding tracks --------------------------------------------------------------------------

SequenceTrack* SequencePlayerExtensions::GetOutputTrack(SequencePlayer& player, std::string_view trackName) {
    if (!player.Asset()) {
        WarnNoAsset(player);
        return nullptr;
    }
    // A name that is not found gives null without a log; callers such as MuteTrack report it
    // themselves. With no asset, their error therefore follows the warning above.
    return player.Asset()->FindOutputTrack(trackName);
}

SequenceTrack* SequencePlayerExtensions::OutputTrackOfKind(SequencePlayer& player, std::string_view trackName,
                                                           std::string_view kindName) {
    SequenceTrack* track = GetOutputTrack(player, trackName);
    // Only the first track of the name is judged: if it is of another kind this throws, even when
    // a later track of the same name would fit.
    if (track && track->TypeName() != kindName)
        throw Engine::InvalidCastException("The track " + track->Name() + " is a " + track->TypeName() +
                                           ", not a " + std::string(kindName) + ".");
    return track;
}

SequenceTrack* SequencePlayerExtensions::OutputTrackOfKind(SequencePlayer& player, int trackIndex,
                                                           std::string_view kindName) {
    if (!player.Asset()) {
        WarnNoAsset(player);
        return nullptr;
    }
    const std::vector<SequenceTrack*> tracks = player.Asset()->OutputTracks();
    // The index counts output tracks of every kind. With a slider track at 0 and a counter track
    // at 1, asking for a counter at 1 finds it, at 0 throws, and at 2 gives null without a log.
    if (!Within(trackIndex, tracks.size())) return nullptr;
    SequenceTrack* track = tracks[static_cast<size_t>(trackIndex)];
    if (track->TypeName() != kindName)
        throw Engine::InvalidCastException("The track at " + std::to_string(trackIndex) + " is a " +
                                           track->TypeName() + ", not a " + std::string(kindName) + ".");
    return track;
}

SequenceTrack* SequencePlayerExtensions::GetGroupTrack(SequencePlayer& player, std::string_view groupName) {
    if (!player.Asset()) {
        WarnNoAsset(player);
        return nullptr;
    }
    // Looks at the top level only, so a group nested in another is not found. A root track of the
    // same name that is no group is passed over. The asset keeps ownership of the result.
    for (const auto& root : player.Asset()->RootTracks())
        if (root->Name() == groupName && root->IsGroup()) return root.get();
    return nullptr;
}

// --- binding ---------------------------------------------------------------------------------

void SequencePlayerExtensions::Bind(SequencePlayer& player, int trackIndex, Engine::Object* objectToBind) {
    if (!player.Asset()) {
        Engine::Debug::LogError("Can't load the sequence of the player on " + ObjectName(player) + ".");
        return;
    }
    // The index counts the asset's output bindings, while the index of MuteTrack counts its output
    // tracks.
    const auto bindings = BindingsOf(player);
    if (!Within(trackIndex, bindings.size())) return LogNoOutputAt(trackIndex, bindings.size());
    player.SetGenericBinding(*bindings[static_cast<size_t>(trackIndex)].source, objectToBind);
}

void SequencePlayerExtensions::Bind(SequencePlayer& player, std::string_view trackName,
                                    Engine::Object* objectToBind) {
    // Stops at the first output of that name. A player without an asset has no bindings, so it
    // ends in the same "not found" error.
    for (const auto& binding : BindingsOf(player))
        if (binding.streamName == trackName) return player.SetGenericBinding(*binding.source, objectToBind);
    Engine::Debug::LogError("Track " + std::string(trackName) + " not found..");
}

void SequencePlayerExtensions::Bind(
    SequencePlayer& player,
    const std::map<std::string, Engine::Object*, std::less<>>& trackNameToBindingObject) {
    // Walks the outputs, not the map: two outputs of one name both get the object, and a map name
    // that no output has is passed over without a log.
    for (const auto& binding : BindingsOf(player))
        if (auto it = trackNameToBindingObject.find(binding.streamName); it != trackNameToBindingObject.end())
            player.SetGenericBinding(*binding.source, it->second);
}

void SequencePlayerExtensions::Bind(SequencePlayer& player, const std::vector<int>& trackIndices,
                                    const std::vector<Engine::Object*>& objectsToBind) {
    // The lists are paired by position, so with different lengths nothing is bound at all.
    if (trackIndices.size() != objectsToBind.size()) {
        Engine::Debug::LogError("Input data error, can't bind..");
        return;
    }
    const auto bindings = BindingsOf(player);
    for (size_t i = 0; i < trackIndices.size(); ++i) {
        // A bad index costs only its own pair: indices 0, 9 and 1 on two outputs bind the first
        // and third objects and log the second.
        if (!Within(trackIndices[i], bindings.size())) {
            LogNoOutputAt(trackIndices[i], bindings.size());
            continue;
        }
        player.SetGenericBinding(*bindings[static_cast<size_t>(trackIndices[i])].source, objectsToBind[i]);
    }
}

// --- playing ---------------------------------------------------------------------------------

SequencePlayerHelper& SequencePlayerExtensions::GetOrAddHelper(SequencePlayer& player) {
    Engine::GameObject& object = player.GetGameObject();
    // Found on the object again by later calls, so the helper's callbacks and settings carry over
    // from one play to the next unless they are replaced.
    if (auto* helper = object.GetComponent<SequencePlayerHelper>()) return *helper;
    return object.AddComponent<SequencePlayerHelper>();
}

void SequencePlayerExtensions::Play(SequencePlayer& player, double startTime, bool force) {
    player.SetTime(startTime);
    // Shows the scene at startTime before playing begins.
    if (force) player.Evaluate();
    player.Play();
}

void SequencePlayerExtensions::Play(SequencePlayer& player, double startTime, double endTime, bool force,
                                    bool pauseOrStop) {
    player.SetTime(startTime);
    if (force) player.Evaluate();
    SequencePlayerHelper& helper = GetOrAddHelper(player);
    // A copy, since each removal changes the helper's own list. An earlier limit left in place
    // would act on this play too: one of 3 would cut short a play meant to run to 8.
    const auto earlier = helper.RegisteredActions();
    for (const auto& action : earlier) helper.RemoveOnUpdate(action.id);

    // The callback must know its own id to remove itself, but the id exists only once AddOnUpdate
    // has returned. The shared cell is captured first and filled afterwards.
    auto id = std::make_shared<uint64_t>(0);
    *id =
        helper.AddOnUpdate([playerHandle = Engine::HandleOf(player), helperHandle = Engine::HandleOf(helper),
                            id, endTime, pauseOrStop](double time) {
            // For an endTime of 2, a time of 1.9999995 counts as reached and 1.9999 does not.
            // Without the tolerance, rounding in the summed frame times could delay the end by a
            // frame.
            if (time < endTime - kTimeTolerance) return;
            // Handles, not references, are captured: the player may be destroyed while the
            // callback is still registered.
            if (SequencePlayer* target = playerHandle.Get()) {
                if (pauseOrStop)
                    target->Pause();
                else
                    target->Stop();
            }
            // Removed once it has acted, so it does not pause or stop a later play that is past
            // endTime. The helper is looked up after the stop, as a completion listener run by it
            // may have destroyed the helper.
            if (SequencePlayerHelper* owner = helperHandle.Get()) owner->RemoveOnUpdate(*id);
        });
    // Only a warning: the play is still started below.
    if (!player.GetGameObject().ActiveInHierarchy())
        Engine::Debug::LogWarning("The object " + ObjectName(player) + " is not active in the scene.");
    player.Play();
}

void SequencePlayerExtensions::PlayTimeScale(SequencePlayer& player, float timeScale, double startTime,
                                             double endTime) {
    // Manual, so that the player's own clock does not move the time as well as the helper.
    player.SetUpdateMode(Engine::SequenceUpdateMode::Manual);
    SequencePlayerHelper& helper = GetOrAddHelper(player);
    // Without a start time the player is neither moved nor evaluated here and goes on from where
    // it stands.
    if (IsGiven(startTime)) {
        player.SetTime(startTime);
        player.Evaluate();
        helper.SetStartTime(startTime);
    }
    // Each time-scaled play has its own end; none left from an earlier one.
    helper.SetEndTime(IsGiven(endTime) ? endTime : SequencePlayerHelper::kNoTime);
    helper.SetTimeScale(timeScale);
    // Playing, so that the end can stop it and complete it; the helper moves it.
    player.Play();
}

// --- markers ---------------------------------------------------------------------------------

void SequencePlayerExtensions::Play(SequencePlayer& player, std::string_view markerTrackName,
                                    std::string_view markerClipName) {
    const auto tracks = UnmutedTracksNamed(player, markerTrackName);
    if (tracks.empty()) {
        Engine::Debug::LogError("No track name " + std::string(markerTrackName) + " found !");
        player.Play();
        return;
    }
    // A clip that is not found gives a start of 0, so the play begins at the beginning; unlike
    // JumpTo, this logs nothing about it.
    player.SetTime(MatchClips(tracks, markerClipName).start);
    player.Evaluate();
    player.Play();
}

void SequencePlayerExtensions::JumpTo(SequencePlayer& player, std::string_view markerTrackName,
                                      std::string_view markerClipName) {
    const auto tracks = UnmutedTracksNamed(player, markerTrackName);
    if (tracks.empty()) {
        Engine::Debug::LogError("No track name " + std::string(markerTrackName) + " found !");
        return;
    }
    // Several matches or none only warn, and the jump goes on. Clips met at 3 and then at 7 warn
    // with a count of 2 and jump to 7.
    const ClipMatches matches = MatchClips(tracks, markerClipName);
    if (matches.count > 1)
        Engine::Debug::LogWarning(
            Engine::Format("There are multiple {0} tracks & clips to jump to ??", matches.count));
    else if (matches.count == 0)
        Engine::Debug::LogWarning("Clip " + std::string(markerClipName) + " of track " +
                                  std::string(markerTrackName) + " not found ???");
    player.SetTime(matches.start);
    player.Evaluate();
}

void SequencePlayerExtensions::JumpTo(SequencePlayer& player, std::string_view markerClipName) {
    // The track names play no part here. With no asset or only muted tracks the list stays empty,
    // which ends in the "not found" warning and a jump to 0.
    std::vector<SequenceTrack*> tracks;
    for (SequenceTrack* track : OutputTracksOf(player))
        if (!track->Muted()) tracks.push_back(track);
    const ClipMatches matches = MatchClips(tracks, markerClipName);
    if (matches.count > 1)
        Engine::Debug::LogWarning(Engine::Format("There are multiple {0} tracks & clips {1} to jump to ???",
                                                 matches.count, markerClipName));
    else if (matches.count == 0)
        Engine::Debug::LogWarning("Clip " + std::string(markerClipName) + " not found ???");
    player.SetTime(matches.start);
    player.Evaluate();
}

// --- muting ----------------------------------------------------------------------------------

void SequencePlayerExtensions::MuteTrack(SequencePlayer& player, std::string_view trackName,
                                         bool muteOrUnmute) {
    SequenceTrack* track = GetOutputTrack(player, trackName);
    if (!track) {
        Engine::Debug::LogError("Can't find track " + std::string(trackName));
        return;
    }
    // The mute is set on the asset's track, not on the player. The marker operations above then
    // skip the track until it is unmuted.
    track->SetMuted(muteOrUnmute);
}

void SequencePlayerExtensions::MuteTrack(SequencePlayer& player, int trackIndex, bool muteOrUnmute) {
    // A player without an asset has no tracks, so any index is reported as one that can't be had.
    const auto tracks = OutputTracksOf(player);
    if (!Within(trackIndex, tracks.size())) {
        Engine::Debug::LogError(Engine::Format("Can't get track index {0}", trackIndex));
        return;
    }
    tracks[static_cast<size_t>(trackIndex)]->SetMuted(muteOrUnmute);
}

void SequencePlayerExtensions::MuteGroup(SequencePlayer& player, std::string_view groupName,
                                         bool muteOrUnmute) {
    SequenceTrack* group = GetGroupTrack(player, groupName);
    if (!group) {
        Engine::Debug::LogError("Can't find group track " + std::string(groupName));
        return;
    }
    // Direct children only: the tracks inside a nested group are not set one by one.
    for (const auto& child : group->Children()) child->SetMuted(muteOrUnmute);
    group->SetMuted(muteOrUnmute);
}

// --- clip values -----------------------------------------------------------------------------

namespace {

// Gives null after logging when there is no track or no clip, so callers need only test the
// result. `Behaviour` must be the one the track's kind is registered with; callers see to that by
// finding the track by its kind.
template <class Behaviour>
Behaviour* FirstClipTemplate(SequenceTrack* track, std::string_view trackName) {
    if (!track) {
        Engine::Debug::LogError("Can not get output track " + std::string(trackName));
        return nullptr;
    }
    if (track->Clips().empty()) {
        Engine::Debug::LogWarning("The track " + std::string(trackName) + " has no clip to set.");
        return nullptr;
    }
    // First in the track's clip list, whatever the start times are.
    return track->Clips().front()->Template<Behaviour>();
}

}  // namespace

void SequencePlayerExtensions::SetUITextCounter(SequencePlayer& player, std::string_view trackName, int start,
                                                int end, std::string_view format) {
    using namespace CustomSequence::UITextCounter;
    // A track of another kind throws here, before any value is changed.
    auto* counter = FirstClipTemplate<UITextCounterBehaviour>(
        GetOutputTrack<UITextCounterTrack>(player, trackName), trackName);
    if (!counter) return;
    // Copied into a string of its own, as the view need not outlive this call.
    counter->format = std::string(format);
    counter->startValue = static_cast<float>(start);
    counter->endValue = static_cast<float>(end);
}

void SequencePlayerExtensions::SetSlider(SequencePlayer& player, std::string_view trackName, float start,
                                         float end) {
    using namespace CustomSequence::Slider;
    auto* slider =
        FirstClipTemplate<SliderBehaviour>(GetOutputTrack<SliderTrack>(player, trackName), trackName);
    if (!slider) return;
    slider->SetStartValue(start);
    slider->SetEndValue(end);
}

// --- completion listeners --------------------------------------------------------------------

void SequencePlayerExtensions::AddOnceCompleteListener(SequencePlayer& player,
                                                       std::function<void()> callback) {
    // Entries are added only here, so clearing out dead players first keeps them from piling up.
    ForgetDestroyedPlayers();
    auto& all = CompletionListeners();
    const auto key = Engine::HandleOf(player);
    if (auto it = all.find(key); it != all.end()) {
        // The player is already subscribed: a second subscription would run the handler twice at
        // each stop.
        it->second.callbacks.push_back(std::move(callback));
        return;
    }
    Listeners& entry = all[key];
    entry.callbacks.push_back(std::move(callback));
    entry.stopped = player.Stopped.Add([](SequencePlayer& stopped) { OnSequenceStopped(stopped); });
    // The hook captures the key by value, not the player, which may be gone before its object is.
    entry.destroyHook = player.GetGameObject().AddDestroyHook([key] { CompletionListeners().erase(key); });
}

void SequencePlayerExtensions::OnSequenceStopped(SequencePlayer& player) {
    auto& all = CompletionListeners();
    auto it = all.find(Engine::HandleOf(player));
    if (it == all.end()) return;
    // Taken out first: listeners added by these callbacks wait for the next stop.
    auto callbacks = std::exchange(it->second.callbacks, {});
    // From here on only the local list is used: a callback may add listeners or destroy the
    // player, and either can change the map and leave `it` invalid.
    for (const auto& callback : callbacks) {
        // An empty callback is accepted when added; calling it here would throw
        // std::bad_function_call.
        if (!callback) continue;
        // A callback that throws is logged and the rest still run; the exception does not reach
        // whoever stopped the player.
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}

// Also counts players whose listeners have already run, since their entries stay, and destroyed
// ones not yet cleared out by the next AddOnceCompleteListener.
size_t SequencePlayerExtensions::ListenedPlayerCount() {
    return CompletionListeners().size();
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::Extensions
