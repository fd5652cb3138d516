/*
 * Drives painting through a running scene: tools on game objects touch or cast rays at a surface,
 * the surface turns world points into mask coordinates, and counters read the mask back as totals
 * and ratios. Tools paint while frames run, so a test places the tool first, then steps a frame,
 * then looks at the mask. Direct calls such as PaintAt and PaintRaycast need no frame. The paper
 * spans -1 to 1 in world x and z around its position, so one pixel of its 64 is 1/32 of a unit
 * wide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Kernel/Errors.h"
#include "engine/Painting/ChannelCounter.h"
#include "engine/Painting/PaintTools.h"
#include "engine/Painting/PaintableSurface.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

class PaintingTest : public Testing::RuntimeFixture {
protected:
    // A sheet of paper lying flat: 2 x 2 world units (a unit box scaled by 2), 64 x 64 pixels.
    PaintableSurface& Paper(const char* name = "paper", const Vector3& position = Vector3::Zero()) {
        auto& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetLocalScale({2, 1, 2});
        // The box is thinnest on y, which makes the sheet flat on that axis: x gives u and z gives
        // v.
        go.AddComponent<BoxCollider>().SetSize({1, 0.01f, 1});
        auto& surface = go.AddComponent<PaintableSurface>();
        surface.SetResolution(64, 64);
        return surface;
    }
    // With the last field at 1 a painted pixel reaches 255, which the pixel checks below rely on.
    static PaintBrush Brush(float radius, PaintChannel channel = PaintChannel::Red) {
        return PaintBrush{channel, radius, 1.0f};
    }
};

TEST_F(PaintingTest, APenDrawnDownTheLeftHalfOfASurfacePaintsHalfOfItsChannel) {
    auto& paper = Paper();
    auto& counter = paper.GetGameObject().AddComponent<ChannelCounter>();
    auto& pen = GameObject::Create("pen").AddComponent<PaintTouchTool>();
    pen.SetBrush(Brush(0.5f));
    // Down the middle of the left half (x = -0.5), from edge to edge, a 64th of the side a frame.
    for (int i = 0; i <= 64; ++i) {
        // The position is set before the frame because the tool paints from where it stands during
        // that frame. The 65 positions run from z = -1 to z = 1, both edges included.
        pen.GetTransform().SetPosition({-0.5f, 0.0f, -1.0f + i / 32.0f});
        Frames(1);
    }
    EXPECT_EQ(counter.Total(), 64 * 64);
    // A radius of 0.5 around x = -0.5 reaches exactly to x = 0, the line between columns 31 and
    // 32. The centre of column 31 is 0.484 from the pen's line and is painted, while that of
    // column 32 is 0.516 away and is not. That leaves 32 of 64 columns.
    EXPECT_EQ(counter.CountR(), 64 * 32);
    EXPECT_FLOAT_EQ(counter.Ratio(PaintChannel::Red), 0.5f);
    EXPECT_FLOAT_EQ(ChannelCounter::RatioToPercentage(counter.Ratio(PaintChannel::Red), 2), 50.0f);
    EXPECT_EQ(counter.CountG(), 0);
    EXPECT_EQ(paper.Mask().GetPixel(31, 10).r, 255);
    EXPECT_EQ(paper.Mask().GetPixel(32, 10).r, 0);
}

TEST_F(PaintingTest, ATouchToolPaintsOnlyWhatItTouchesAndStrokesBetweenFrames) {
    auto& paper = Paper();
    auto& pen = GameObject::Create("pen").AddComponent<PaintTouchTool>();
    pen.SetBrush(Brush(0.1f, PaintChannel::Green));
    pen.SetReach(0.05f);
    pen.GetTransform().SetPosition({0, 0.1f, 0});
    Frames(1);
    EXPECT_EQ(paper.Mask().Count(PaintChannel::Green), 0) << "out of reach above the paper";

    // At 0.04 above the sheet the pen is within its reach of 0.05; at 0.1 it was not.
    pen.GetTransform().SetPosition({-0.8f, 0.04f, 0});
    Frames(1);
    const int64_t dot = paper.Mask().Count(PaintChannel::Green);
    EXPECT_GT(dot, 0);
    pen.GetTransform().SetPosition({0.8f, 0.04f, 0});
    Frames(1);
    // Across the paper in one frame: the line between the two points is painted too.
    const auto middle = paper.WorldToUv({0, 0, 0});
    ASSERT_TRUE(middle.has_value());
    EXPECT_EQ(paper.Mask().GetPixel(32, 32).g, 255);
    // A radius of 0.1 is 3.2 pixels, so the dot covers about 32 pixels. The stroke is 1.6 units or
    // about 51 pixels long and 6.4 wide, which adds some 328 and brings it past ten dots. Two
    // separate dots would give only twice the first count.
    EXPECT_GT(paper.Mask().Count(PaintChannel::Green), 10 * dot);

    paper.Clear();
    // Lifting the pen for a frame ends the old stroke. It hovers over the middle, so a stroke
    // wrongly continued from this point would also mark the pixel checked below.
    pen.GetTransform().SetPosition({0, 0.2f, 0});
    Frames(1);
    pen.GetTransform().SetPosition({0.8f, 0.0f, 0.8f});
    Frames(1);
    pen.GetTransform().SetPosition({-0.8f, 0.0f, -0.8f});
    // The pen changes corners and is off for one frame. A line joining (0.8, 0.8) to (-0.8, -0.8)
    // would cross the middle, so an empty pixel (32, 32) shows that the last point was forgotten.
    pen.SetEnabled(false);
    Frames(1);
    pen.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(paper.Mask().GetPixel(32, 32).g, 0) << "a tool enabled again starts a fresh stroke";

    paper.Clear();
    paper.SetEnabled(false);
    pen.GetTransform().SetPosition({0.5f, 0.0f, 0.5f});
    Frames(2);
    EXPECT_EQ(paper.Mask().Count(PaintChannel::Green), 0) << "a disabled surface takes no paint";
    paper.SetEnabled(true);
    // The pen has not moved since the surface was off; resting on it is enough to paint once it is
    // enabled.
    Frames(1);
    EXPECT_GT(paper.Mask().Count(PaintChannel::Green), 0);
}

TEST_F(PaintingTest, ARayPaintsWhereItFirstHitsASurface) {
    auto& paper = Paper();
    auto& bottle = GameObject::Create("bottle").AddComponent<PaintRayTool>();
    bottle.SetBrush(Brush(0.2f, PaintChannel::Blue));
    bottle.SetDirection(Vector3::Down());
    bottle.GetTransform().SetPosition({0.5f, 1.0f, 0.5f});
    Frames(1);
    const auto uv = paper.WorldToUv({0.5f, 0, 0.5f});
    ASSERT_TRUE(uv.has_value());
    // The sheet runs from -1 to 1, so 0.5 maps to (0.5 + 1) / 2 = 0.75, and 0.75 * 64 is pixel 48.
    EXPECT_FLOAT_EQ(uv->x, 0.75f);
    EXPECT_FLOAT_EQ(uv->y, 0.75f);
    EXPECT_EQ(paper.Mask().GetPixel(48, 48).b, 255);
    EXPECT_EQ(paper.Mask().GetPixel(16, 16).b, 0);
    // The second hit is at u = v = 0.25. The segment from the first hit passes through the middle,
    // which neither spot reaches alone with a radius of 0.2.
    bottle.GetTransform().SetPosition({-0.5f, 1.0f, -0.5f});
    Frames(1);
    EXPECT_EQ(paper.Mask().GetPixel(32, 32).b, 255) << "the stroke joins the two hits";

    // The lid is a collider without a surface, hanging above the middle of the paper. A ray
    // through it must stop there and return null instead of painting what lies behind. The ray at
    // x = 0.5 passes beside the lid, whose half width is 0.05.
    auto& lid = GameObject::Create("lid");
    lid.GetTransform().SetPosition({0, 0.5f, 0});
    lid.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    paper.Clear();
    EXPECT_EQ(PaintableSurface::PaintRaycast(Ray({0, 2, 0}, Vector3::Down()), Brush(0.1f)), nullptr)
        << "another collider in front";
    EXPECT_EQ(PaintableSurface::PaintRaycast(Ray({0.5f, 2, 0}, Vector3::Down()), Brush(0.1f)), &paper);
    EXPECT_GT(paper.Mask().Count(PaintChannel::Red), 0);
}

TEST_F(PaintingTest, SurfaceCoordinatesComeFromTheFlatBoxInItsLocalSpace) {
    struct Case {
        const char* name;
        Vector3 size;
        Vector3 localPoint;
        Vector2 uv;
    };
    // A coordinate is the local position divided by the box size, plus 0.5. In the third case y =
    // 0.5 over a size of 2 gives 0.75, and z = 0.25 over 1 gives 0.75 too. In the cube case z is
    // the flat axis, so its 0.3 has no effect.
    const Case cases[] = {
        {"flat on y: u is x, v is z", {1, 0, 1}, {0.25f, 0, -0.25f}, {0.75f, 0.25f}},
        {"flat on z: u is x, v is y", {1, 1, 0}, {0.25f, -0.25f, 0}, {0.75f, 0.25f}},
        {"flat on x: u is y, v is z", {0, 2, 1}, {0, 0.5f, 0.25f}, {0.75f, 0.75f}},
        {"a cube counts as flat on z", {1, 1, 1}, {-0.5f, 0.5f, 0.3f}, {0.0f, 1.0f}},
    };
    // The wall is moved and turned by 90 degrees, so world axes no longer match local ones. Only a
    // mapping through the object's own transform gives the expected values.
    auto& go = GameObject::Create("wall");
    go.GetTransform().SetPosition({5, 1, 0});
    go.GetTransform().SetEulerAngles({0, 90, 0});
    auto& box = go.AddComponent<BoxCollider>();
    box.SetCenter({0, 0, 0});
    auto& surface = go.AddComponent<PaintableSurface>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.SetSize(c.size);
        const auto uv = surface.WorldToUv(go.GetTransform().TransformPoint(c.localPoint));
        ASSERT_TRUE(uv.has_value());
        EXPECT_NEAR(uv->x, c.uv.x, 1e-5f);
        EXPECT_NEAR(uv->y, c.uv.y, 1e-5f);
    }

    auto& bare = GameObject::Create("bare").AddComponent<PaintableSurface>();
    EXPECT_FALSE(bare.WorldToUv({0, 0, 0}).has_value());
    EXPECT_EQ(bare.PaintAt({0, 0, 0}, Brush(1.0f)), 0) << "no box, no paint";
    // A negative radius and a last field above 1 throw; they are not clamped.
    EXPECT_THROW(surface.PaintAt({}, PaintBrush{PaintChannel::Red, -1.0f, 1.0f}),
                 ArgumentOutOfRangeException);
    EXPECT_THROW(surface.PaintAt({}, PaintBrush{PaintChannel::Red, 1.0f, 1.5f}), ArgumentOutOfRangeException);
    EXPECT_THROW(surface.SetResolution(0, 8), ArgumentOutOfRangeException);
}

TEST_F(PaintingTest, CountersAddUpTheirSurfaces) {
    auto& left = Paper("left", {-5, 0, 0});
    auto& right = Paper("right", {5, 0, 0});
    // The different resolution makes the sum 4096 + 1024, so counting one surface twice would
    // show.
    right.SetResolution(32, 32);
    auto& leftCounter = left.GetGameObject().AddComponent<ChannelCounter>();
    auto& remote = GameObject::Create("remote").AddComponent<ChannelCounter>();
    // A counter without an assigned surface reads the one on its own object, as the left one does.
    // This one sits on an object with no surface and needs the handle.
    remote.SetSurface(HandleOf(right));
    auto& idle = GameObject::Create("idle").AddComponent<ChannelCounter>();
    idle.SetEnabled(false);
    left.PaintAt({-5, 0, 0}, Brush(0.25f));
    right.PaintAt({5, 0, 0}, Brush(0.25f));

    const auto all = ChannelCounter::All();
    ASSERT_EQ(all.size(), 2u) << "enabled counters only";
    EXPECT_EQ(ChannelCounter::GetTotal(all), 64 * 64 + 32 * 32);
    EXPECT_EQ(ChannelCounter::GetCount(all, PaintChannel::Red), leftCounter.CountR() + remote.CountR());
    EXPECT_GT(remote.CountR(), 0);
    EXPECT_EQ(idle.Total(), 0) << "no surface";

    // The list holds handles, not pointers, so it may outlive a counter. After the destruction
    // that entry adds nothing and the total falls from 5120 to 4096.
    std::vector<Handle<ChannelCounter>> list{HandleOf(leftCounter), HandleOf(remote)};
    Object::DestroyImmediate(remote.GetGameObject());
    EXPECT_EQ(ChannelCounter::GetTotal(list), 64 * 64) << "a destroyed counter counts nothing";
}

TEST_F(PaintingTest, ACopiedSurfaceStartsClearAtTheSameResolution) {
    auto& paper = Paper();
    paper.PaintAt({0, 0, 0}, Brush(0.5f));
    // The counter is added before the copy is made, so the copy gets one as well. It must find the
    // surface beside it: reading the original would give a count above 0.
    auto& counter = paper.GetGameObject().AddComponent<ChannelCounter>();
    auto& copy = Object::Instantiate(paper.GetGameObject());
    auto* copiedSurface = copy.GetComponent<PaintableSurface>();
    ASSERT_NE(copiedSurface, nullptr);
    EXPECT_EQ(copiedSurface->Mask().Width(), 64);
    EXPECT_EQ(copiedSurface->Mask().Count(PaintChannel::Red), 0);
    EXPECT_GT(counter.CountR(), 0);
    EXPECT_EQ(copy.GetComponent<ChannelCounter>()->CountR(), 0) << "the copied counter reads the copy";
}

TEST_F(PaintingTest, APercentageIsRoundedToItsDecimalPlacesTiesToEven) {
    struct Case {
        float ratio;
        int places;
        float percent;
    };
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties. They go to the even
    // neighbours 12 and 38, where rounding half up would give 13 for the first.
    const Case cases[] = {
        {0.5f, 0, 50.0f},       {0.125f, 0, 12.0f}, {0.375f, 0, 38.0f},      {1.0f / 3.0f, 2, 33.33f},
        {0.12345f, 3, 12.345f}, {0.0f, 5, 0.0f},    {2.0f / 3.0f, 1, 66.7f}, {1.0f, 15, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " to " << c.places << " places");
        EXPECT_FLOAT_EQ(ChannelCounter::RatioToPercentage(c.ratio, c.places), c.percent);
    }
    // Places from 0 to 15 are accepted, both ends included; the table above covers 0 and 15.
    EXPECT_THROW(ChannelCounter::RatioToPercentage(0.5f, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(ChannelCounter::RatioToPercentage(0.5f, 16), ArgumentOutOfRangeException);
    EXPECT_THROW(ChannelCounter::RatioToPercentage(std::nanf(""), 2), ArgumentException);
}

}  // namespace
}  // namespace Engine
