#pragma once
// Operations on a sequence player for the game, the template and the screen views: reset or end
// a sequence, find tracks by name, bind scene objects to tracks, play from a time, over a span or
// at a time scale of its own, jump to or play from a named marker clip, mute tracks and groups,
// set counter and slider clips before playing, and one-shot completion listeners.
//
// Evaluating means showing the player's current time without moving it. Missing assets, tracks,
// groups, clips and bindings are written to the log (plain, warning or error as each operation
// says) and the operation does nothing further, unless it says otherwise. A track found by name
// that is not of the kind asked for is an InvalidCastException; negative times an
// ArgumentOutOfRangeException (SequencePlayer::SetTime).
//
//     SequencePlayerExtensions::Bind(player, "Score", &scoreLabel);
//     SequencePlayerExtensions::SetUITextCounter(player, "Score", 0, 250, "{0} pts");
//     SequencePlayerExtensions::AddOnceCompleteListener(player, [&] { ShowNext(); });
//     SequencePlayerExtensions::Play(player, "Markers", "Intro");
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Object.h"
#include "engine/Sequence/SequenceAsset.h"
#include "engine/Sequence/SequencePlayer.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::Extensions {

class SequencePlayerHelper;

// A track kind type: one with the kind name the sequence assets use (UITextCounterTrack ...).
template <class T>
concept SequenceTrackKindType = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

class SequencePlayerExtensions {
public:
    static constexpr std::string_view SELF_VALUE = "{0}";

    // Set the time, evaluate, stop. Reset2: set the time, stop, evaluate. End: the same as Reset
    // at the sequence's end.
    static void Reset(Engine::SequencePlayer& player, double time = 0.0);
    static void Reset2(Engine::SequencePlayer& player, double time = 0.0);
    static void End(Engine::SequencePlayer& player);

    // The first output track of that name; none (with a warning when the player has no asset).
    static Engine::SequenceTrack* GetOutputTrack(Engine::SequencePlayer& player, std::string_view trackName);
    // The same for a kind: a track of that name of another kind is an InvalidCastException.
    template <SequenceTrackKindType T>
    static Engine::SequenceTrack* GetOutputTrack(Engine::SequencePlayer& player, std::string_view trackName);
    // The output track at an index of that kind (another kind: InvalidCastException); none past
    // the end.
    template <SequenceTrackKindType T>
    static Engine::SequenceTrack* GetOutputTrack(Engine::SequencePlayer& player, int trackIndex);
    // The first root track of that name that is a group.
    static Engine::SequenceTrack* GetGroupTrack(Engine::SequencePlayer& player, std::string_view groupName);

    // Binds a scene object (a game object or a component) to the output at an index, to the
    // first output of a name, to every output named in a map, or to the outputs at a list of
    // indices (one object per index).
    static void Bind(Engine::SequencePlayer& player, int trackIndex, Engine::Object* objectToBind);
    static void Bind(Engine::SequencePlayer& player, std::string_view trackName,
                     Engine::Object* objectToBind);
    static void Bind(Engine::SequencePlayer& player,
                     const std::map<std::string, Engine::Object*, std::less<>>& trackNameToBindingObject);
    static void Bind(Engine::SequencePlayer& player, const std::vector<int>& trackIndices,
                     const std::vector<Engine::Object*>& objectsToBind);

    // Set the time, evaluate when forced, play.
    static void Play(Engine::SequencePlayer& player, double startTime, bool force = false);
    // Plays from startTime and pauses (or stops) once the time is at or past endTime; replaces
    // the limit of an earlier span play (and any other OnUpdate callback of the helper).
    static void Play(Engine::SequencePlayer& player, double startTime, double endTime, bool force = false,
                     bool pauseOrStop = true);
    // Plays in manual mode at its own time scale, driven by the helper from the next frame: from
    // startTime (-1: from where it stands) to endTime (-1: to the sequence's end), where it stops
    // and completes.
    static void PlayTimeScale(Engine::SequencePlayer& player, float timeScale, double startTime = -1.0,
                              double endTime = -1.0);
    // Plays from the start of the last clip of that display name on the unmuted output tracks of
    // that name (0 when there is none); with no such track, an error and a play from where it is.
    static void Play(Engine::SequencePlayer& player, std::string_view markerTrackName,
                     std::string_view markerClipName);
    // Sets the time to such a clip's start and evaluates, without playing; warns when several or
    // none match (none: the time goes to 0). With no such track, an error and nothing else.
    static void JumpTo(Engine::SequencePlayer& player, std::string_view markerTrackName,
                       std::string_view markerClipName);
    // The same over every unmuted output track.
    static void JumpTo(Engine::SequencePlayer& player, std::string_view markerClipName);

    static void MuteTrack(Engine::SequencePlayer& player, std::string_view trackName, bool muteOrUnmute);
    static void MuteTrack(Engine::SequencePlayer& player, int trackIndex, bool muteOrUnmute);
    // The group's child tracks, then the group.
    static void MuteGroup(Engine::SequencePlayer& player, std::string_view groupName, bool muteOrUnmute);

    // The first clip of the UI counter track of that name counts from start to end with the
    // format; later clips are left as they are. Reaches the plays whose graph is built after it.
    static void SetUITextCounter(Engine::SequencePlayer& player, std::string_view trackName, int start,
                                 int end, std::string_view format = SELF_VALUE);
    // The same for the first clip of a slider track.
    static void SetSlider(Engine::SequencePlayer& player, std::string_view trackName, float start, float end);

    // Runs `callback` once, at the player's next stop (its end, Stop(), or its destruction). A
    // listener added by a completion callback runs at the stop after. Listeners are forgotten
    // with their player.
    static void AddOnceCompleteListener(Engine::SequencePlayer& player, std::function<void()> callback);
    // Runs and forgets the player's completion listeners (the handler of its Stopped event).
    static void OnSequenceStopped(Engine::SequencePlayer& player);
    // How many players have completion listeners on record.
    static size_t ListenedPlayerCount();

    // The player's helper, added to its object when it has none.
    static SequencePlayerHelper& GetOrAddHelper(Engine::SequencePlayer& player);

private:
    static Engine::SequenceTrack* OutputTrackOfKind(Engine::SequencePlayer& player,
                                                    std::string_view trackName, std::string_view kindName);
    static Engine::SequenceTrack* OutputTrackOfKind(Engine::SequencePlayer& player, int trackIndex,
                                                    std::string_view kindName);
};

template <SequenceTrackKindType T>
Engine::SequenceTrack* SequencePlayerExtensions::GetOutputTrack(Engine::SequencePlayer& player,
                                                                std::string_view trackName) {
    return OutputTrackOfKind(player, trackName, T::kTypeName);
}

template <SequenceTrackKindType T>
Engine::SequenceTrack* SequencePlayerExtensions::GetOutputTrack(Engine::SequencePlayer& player,
                                                                int trackIndex) {
    return OutputTrackOfKind(player, trackIndex, T::kTypeName);
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::Extensions
