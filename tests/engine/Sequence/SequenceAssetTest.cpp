/*
 * Checks that a sequence asset can be read from JSON or built by calls, and that both ways refuse
 * malformed content. Reading gives a tree of tracks in which groups hold other tracks, while the
 * remaining tracks hold clips and are listed as outputs to bind objects to. Broken text must raise
 * a FormatException that says where the problem is; the building calls report misuse with argument
 * or operation exceptions instead. No frames are run and nothing is played here.
 */
#include "engine/Sequence/SequenceAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Sequence/BuiltinTracks.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Covers the optional parts in one text: a nested and an empty group, a muted group, an unnamed
// track, markers on the asset and on a track, and curve keys written both as a pair and as an
// object.
constexpr const char* kIntro = R"({
  "name": "Intro",
  "markers": [ { "name": "Shake", "time": 2.5 } ],
  "tracks": [
    { "type": "Activation", "name": "Door", "fields": { "postPlayback": "Revert" },
      "clips": [ { "name": "Open", "start": 0.5, "duration": 1.0 } ] },
    { "type": "Group", "name": "UI", "muted": true, "tracks": [
        { "type": "Transform", "name": "Logo",
          "clips": [ { "name": "Grow", "start": 1.0, "duration": 2.0, "clipIn": 0.25,
                       "fields": { "toScale": [2, 2, 2], "ease": "OutBack" },
                       "curves": { "glow": [[0, 0], { "time": 1, "value": 4 }] } } ],
          "markers": [ { "name": "Pop", "time": 3.5, "fields": { "size": 2 } } ] },
        { "type": "Group", "name": "Empty" } ] },
    { "type": "Activation", "muted": false } ]
})";

TEST(SequenceAsset, ReadsTracksGroupsClipsAndMarkers) {
    auto asset = SequenceAsset::FromJson(kIntro);
    EXPECT_EQ(asset->Name(), "Intro");
    // With no duration given, the latest end counts, also inside groups: the clips end at 1.5 and
    // 3.0 and the markers lie at 2.5 and 3.5.
    EXPECT_DOUBLE_EQ(asset->Duration(), 3.5);  // the latest marker
    ASSERT_EQ(asset->RootTracks().size(), 3u);
    const SequenceTrack& ui = *asset->RootTracks()[1];
    EXPECT_TRUE(ui.IsGroup());
    EXPECT_TRUE(ui.Muted());
    const SequenceTrack& logo = *ui.Children()[0];
    // Muting is inherited without being copied: Logo counts as muted because its group is, while
    // its own flag stays false.
    EXPECT_TRUE(logo.MutedInHierarchy());
    EXPECT_FALSE(logo.Muted());
    EXPECT_EQ(logo.Parent(), &ui);

    std::vector<std::string> names;
    // Outputs are listed in the order of the tree, with groups left out and their children in
    // their place. Logo is included although its group is muted.
    for (auto* t : asset->OutputTracks()) names.push_back(t->Name());
    EXPECT_THAT(names, ElementsAre("Door", "Logo", "Activation"));  // an unnamed track takes its type
    auto bindings = asset->OutputBindings();
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[1].streamName, "Logo");
    EXPECT_EQ(bindings[1].source, &logo);
    EXPECT_EQ(asset->FindOutputTrack("Logo"), &logo);
    EXPECT_EQ(asset->FindOutputTrack("UI"), nullptr);  // groups are no outputs

    const SequenceClip& grow = *logo.Clips()[0];
    EXPECT_EQ(grow.name, "Grow");
    EXPECT_DOUBLE_EQ(grow.End(), 3.0);
    EXPECT_DOUBLE_EQ(grow.clipIn, 0.25);
    // The clip's fields have been turned into a typed behaviour, and asking for it by type gives a
    // pointer that is checked before use.
    auto* transform = grow.Template<TransformClipBehaviour>();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->ease, Ease::OutBack);
    EXPECT_EQ(transform->scale.to, Vector3(2, 2, 2));
    // A target the text does not mention stays unset rather than zero, so a clip that only scales
    // leaves the position out.
    EXPECT_FALSE(transform->position.to.has_value());
    ASSERT_NE(grow.Curve("glow"), nullptr);
    // Halfway between the keys (0, 0) and (1, 4) the curve gives 2, which also shows that both
    // ways of writing a key were read.
    EXPECT_FLOAT_EQ(grow.Curve("glow")->Evaluate(0.5f), 2.0f);
    EXPECT_EQ(grow.Curve("other"), nullptr);
    EXPECT_EQ(logo.Markers()[0].fields["size"], 2);
    EXPECT_EQ(asset->Markers()[0].name, "Shake");

    // A set duration replaces the computed one, even when it is shorter than the content that
    // reaches 3.5.
    asset->SetDuration(1.0);
    EXPECT_DOUBLE_EQ(asset->Duration(), 1.0);
    EXPECT_EQ(SequenceAsset::FromJson("{}")->Duration(), 0.0);
}

struct BadAsset {
    const char* name;
    const char* text;
    const char* where;  // part of the message
};

// Runs the same check over many broken texts, each with the part of the message that must point to
// its fault.
class SequenceAssetErrors : public ::testing::TestWithParam<BadAsset> {};

TEST_P(SequenceAssetErrors, AreFormatErrorsThatSayWhere) {
    try {
        SequenceAsset::FromJson(GetParam().text);
        // Reached only if the text was accepted. An exception of another type is not caught below,
        // so it fails the test as well.
        FAIL() << "no error";
    } catch (const FormatException& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().where));
    }
}

// Places are written as a path with indexes counted from zero: in BadCurveKey the second key [2]
// lacks its value, so the message names /tracks/0/clips/0/curves/c/1. Some cases break the general
// structure, such as a negative start or clips on a group. Others are well formed but refused by
// the track kind, such as a scale with two numbers, and the message must still lead to the place
// or name what was expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceAssetErrors,
    ::testing::Values(
        BadAsset{"NotJson", "{ tracks: ", ""}, BadAsset{"NotAnObject", "[1]", "at /: expected an object"},
        BadAsset{"TracksNotAnArray", R"({"tracks": {}})", "/tracks: expected an array"},
        BadAsset{"MissingType", R"({"tracks": [{"name": "x"}]})",
                 "/tracks/0: the member \"type\" is missing"},
        BadAsset{"UnknownType", R"({"tracks": [{"type": "Wobble"}]})", "\"Wobble\" is not registered"},
        BadAsset{"NegativeStart",
                 R"({"tracks": [{"type": "Activation", "clips": [{"start": -1, "duration": 1}]}]})",
                 "/tracks/0/clips/0/start: expected zero or more seconds"},
        BadAsset{"MissingDuration", R"({"tracks": [{"type": "Activation", "clips": [{"start": 0}]}]})",
                 "\"duration\" is missing"},
        BadAsset{"ClipsOnAGroup",
                 R"({"tracks": [{"type": "Group", "clips": [{"start": 0, "duration": 1}]}]})",
                 "a group track holds tracks"},
        BadAsset{"TracksUnderAClipTrack",
                 R"({"tracks": [{"type": "Activation", "tracks": [{"type": "Group"}]}]})",
                 "only a group track holds tracks"},
        BadAsset{"FieldsTheKindRefuses",
                 R"({"tracks": [{"type": "Transform", "clips": [{"start": 0, "duration": 1,
                     "fields": {"toScale": [1, 2]}}]}]})",
                 "/tracks/0/clips/0/fields: the fields do not fit the track kind \"Transform\""},
        BadAsset{"UnknownEase",
                 R"({"tracks": [{"type": "Transform", "clips": [{"start": 0, "duration": 1,
                     "fields": {"ease": "Wobbly"}}]}]})",
                 "ease names an easing curve"},
        BadAsset{"BadPostPlayback",
                 R"({"tracks": [{"type": "Activation", "fields": {"postPlayback": "Later"}}]})",
                 "/tracks/0/fields: the track kind refuses them"},
        BadAsset{"BadCurveKey",
                 R"({"tracks": [{"type": "Activation", "clips": [{"start": 0, "duration": 1,
                     "curves": {"c": [[0, 1], [2]]}}]}]})",
                 "/tracks/0/clips/0/curves/c/1: expected a key [time, value]"},
        BadAsset{"NegativeMarkerTime", R"({"markers": [{"time": -2}]})", "/markers/0/time"},
        BadAsset{"MutedNotABool", R"({"tracks": [{"type": "Group", "muted": 1}]})", "/tracks/0/muted"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SequenceAsset, BuiltInCodeWithTheSameChecks) {
    SequenceAsset asset;
    auto& group = asset.AddTrack("Group", "G");
    auto& door = group.AddTrack("Activation", "Door");
    door.AddClip("Open", 1.0, 2.0);
    door.AddMarker("Knock", 4.0);
    // Computed from the content as it is added: the clip ends at 1.0 + 2.0 = 3.0, so the marker at
    // 4.0 in the nested track decides.
    EXPECT_DOUBLE_EQ(asset.Duration(), 4.0);
    EXPECT_TRUE(asset.Contains(door));
    // The exception tells the kind of misuse: an unknown type is a bad argument, clips on a group
    // or tracks under a clip track are invalid operations, and negative times are out of range.
    EXPECT_THROW(asset.AddTrack("Wobble", "x"), ArgumentException);
    EXPECT_THROW(group.AddClip("x", 0, 1), InvalidOperationException);
    EXPECT_THROW(door.AddTrack("Group", "x"), InvalidOperationException);
    EXPECT_THROW(door.AddClip("x", -1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(asset.SetDuration(-1.0), ArgumentOutOfRangeException);
    // Only the name is filled in, and that is enough for the refusal: Group is already registered
    // and a second kind cannot take over its name.
    SequenceTrackKind again;
    again.name = "Group";
    EXPECT_THROW(Runtime::Current().TrackTypes().Register(std::move(again)), DuplicateKeyException);
}

}  // namespace
}  // namespace Engine
