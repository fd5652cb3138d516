/*
 * Plays short sequences built from JSON and checks what the built-in Activation and Transform
 * tracks do to a bound object. A SequencePlayer on the director object gets the asset, a track is
 * tied to the door object by its name, and after Play the test steps the main loop itself. Steps
 * of 0.1 s make each frame a known time in the sequence. The binding must be set before Play,
 * since the first state is already read before any frame has run.
 */
#include "engine/Sequence/BuiltinTracks.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Sequence/SequencePlayer.h"
#include "tests/engine/Math/MathTestSupport.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Near;

class BuiltinTracksTest : public Testing::RuntimeFixture {
protected:
    SequencePlayer& PlayerFor(const std::string& json) {
        return director.AddComponent<SequencePlayer>(SequenceAsset::FromJson(json));
    }
    // These helpers step the loop by 0.1 s unless told otherwise, so frame counts read directly as
    // tenths of a second.
    void Frame(double dt = 0.1) { Loop().Step(dt); }
    void Frames(int n, double dt = 0.1) { Loop().StepFrames(n, dt); }

    // Created after the base fixture has been constructed, so the runtime is set up before any
    // object is made.
    GameObject& director = GameObject::Create("director");
    GameObject& door = GameObject::Create("door");
};

struct ActivationCase {
    const char* name;
    const char* postPlayback;
    bool startsActive;
    bool activeAfter;  // once the sequence has ended
};

class ActivationEnds : public BuiltinTracksTest, public ::testing::WithParamInterface<ActivationCase> {};

// A clip covers its start but not its end. With clips from 0.1 to 0.3 and from 0.4 to 0.5, the
// object is on at 0.1, 0.2 and 0.4 and off at 0, 0.3 and 0.5, whatever its state was before.
TEST_P(ActivationEnds, TheObjectIsActiveWhileAClipCoversTheTime) {
    const ActivationCase& c = GetParam();
    auto& player =
        PlayerFor(std::string(R"({"duration": 0.6, "tracks": [{"type": "Activation", "name": "Door",
        "fields": {"postPlayback": ")") +
                  c.postPlayback + R"("},
        "clips": [{"start": 0.1, "duration": 0.2}, {"start": 0.4, "duration": 0.1}]}]})");
    door.SetActive(c.startsActive);
    player.SetGenericBinding("Door", &door);
    player.Play();
    std::string shape;
    for (int i = 0; i < 6; ++i) {
        // Read before stepping, so the first digit is the state that Play itself has set at time 0
        // and the sixth is the state at 0.5. The last step then reaches 0.6 and ends the sequence.
        shape += door.ActiveSelf() ? "1" : "0";
        Frame();
    }
    EXPECT_EQ(shape, "011010");
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
    EXPECT_EQ(door.ActiveSelf(), c.activeAfter);
}

// No clip covers the end, so LeaveAsIs leaves the object off. Revert needs two cases because it
// returns to the state from before Play.
INSTANTIATE_TEST_SUITE_P(PostPlayback, ActivationEnds,
                         ::testing::Values(ActivationCase{"LeaveAsIs", "LeaveAsIs", true, false},
                                           ActivationCase{"Active", "Active", false, true},
                                           ActivationCase{"Inactive", "Inactive", true, false},
                                           ActivationCase{"RevertToActive", "Revert", true, true},
                                           ActivationCase{"RevertToInactive", "Revert", false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BuiltinTracksTest, AClipThatEndsWithTheSequenceHoldsItsObjectActive) {
    // No duration is given, so the sequence ends with its clip at 0.2 + 0.3 = 0.5 s, which is five
    // frames.
    auto& player = PlayerFor(R"({"tracks": [{"type": "Activation", "name": "Door",
        "clips": [{"start": 0.2, "duration": 0.3}]}]})");
    door.SetActive(false);
    // Bound through one of its components.
    player.SetGenericBinding("Door", &door.GetTransform());
    player.Play();
    Frames(5);
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
    EXPECT_TRUE(door.ActiveSelf());
}

TEST_F(BuiltinTracksTest, TransformClipsMoveFromWhereTheyFindTheObject) {
    auto& player = PlayerFor(R"({"tracks": [{"type": "Transform", "name": "Door", "clips": [
        {"start": 0, "duration": 0.2, "fields": {"toPosition": [2, 1, 1]}},
        {"start": 0.2, "duration": 0.2, "fields": {"fromScale": [0, 0, 0], "toScale": [2, 2, 2],
                                                   "toRotation": [0, 0, 90], "ease": "InQuad"}}]}]})");
    door.GetTransform().SetLocalPosition({1, 1, 1});
    player.SetGenericBinding("Door", &door);
    player.Play();
    // The first clip names no starting position, so it starts from the x of 1 it finds; halfway to
    // 2 that is 1.5.
    Frame();
    EXPECT_TRUE(Near(door.GetTransform().LocalPosition(), {1.5f, 1, 1}));
    Frame();  // the second clip starts at its own start values
    EXPECT_TRUE(Near(door.GetTransform().LocalScale(), {0, 0, 0}));
    EXPECT_TRUE(Near(door.GetTransform().LocalPosition(), {1.5f, 1, 1}));  // the first never reached its end
    // Halfway through the second clip InQuad gives 0.5 * 0.5 = 0.25, so the scale is a quarter of
    // 2 and the angle a quarter of 90.
    Frame();
    EXPECT_TRUE(Near(door.GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Near(door.GetTransform().LocalEulerAngles(), {0, 0, 22.5f}, 1e-3f));
    // Runs past the end at 0.4. Unlike the first clip, which was cut off by its successor, the
    // clip that ends with the sequence does reach its final values.
    Frames(2);
    EXPECT_TRUE(Near(door.GetTransform().LocalScale(), {2, 2, 2}));
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
}

}  // namespace
}  // namespace Engine
