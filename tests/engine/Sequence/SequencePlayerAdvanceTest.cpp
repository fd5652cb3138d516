// Moving a manual player from outside, as its own clock would.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "engine/Sequence/SequencePlayer.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

class SequencePlayerAdvanceTest : public Testing::RuntimeFixture {
protected:
    // Builds a player over a sequence of 1.0 s that moves only when told to. The handler adds to
    // stops, which all players made in one test share.
    SequencePlayer& MakePlayer(SequenceWrapMode wrap) {
        auto asset = std::make_shared<SequenceAsset>();
        asset->SetDuration(1.0);
        auto& player = GameObject::Create("director").AddComponent<SequencePlayer>(asset);
        player.SetUpdateMode(SequenceUpdateMode::Manual);
        player.SetWrapMode(wrap);
        player.Stopped.Add([this](SequencePlayer&) { ++stops; });
        return player;
    }
    int stops = 0;
};

TEST_F(SequencePlayerAdvanceTest, AdvanceEndsByTheWrapMode) {
    SequencePlayer& hold = MakePlayer(SequenceWrapMode::Hold);
    hold.Play();
    hold.Advance(0.75);
    EXPECT_DOUBLE_EQ(hold.Time(), 0.75);
    Frames(5);  // a manual player does not move by itself
    EXPECT_DOUBLE_EQ(hold.Time(), 0.75);
    // 0.75 + 0.5 would be 1.25, past the end at 1.0. Hold keeps the time at the end and stops the
    // player, with one event.
    hold.Advance(0.5);
    EXPECT_DOUBLE_EQ(hold.Time(), 1.0);
    EXPECT_EQ(hold.State(), SequencePlayState::Stopped);
    EXPECT_EQ(stops, 1);

    SequencePlayer& loop = MakePlayer(SequenceWrapMode::Loop);
    loop.Play();
    // The same overshoot under Loop wraps round, 1.25 - 1.0 = 0.25, and play goes on.
    loop.Advance(1.25);
    EXPECT_DOUBLE_EQ(loop.Time(), 0.25);
    EXPECT_TRUE(loop.IsPlaying());

    // A negative step is refused, not played backwards.
    EXPECT_THROW(loop.Advance(-0.1), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Engine
