/*
 * Checks how a Transform combines its own local values with those of its parents, and what
 * hierarchy edits do to the local and world values. Objects come from GameObject::Create, and the
 * tests then move, turn, reparent or search their transforms. Several tests share one parent that
 * shifts, turns and scales at once, so a step left out or applied in the wrong order changes the
 * expected numbers. Most results that pass through a rotation are compared with Near, while values
 * stored as given are compared exactly.
 */
#include "engine/Scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/Scene/GameObject.h"
#include "tests/engine/Math/MathTestSupport.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Near;
using Testing::SameRotation;

class TransformTest : public Testing::RuntimeFixture {
protected:
    // parent at (10, 0, 0), turned 90 degrees about y, scaled 2.
    Transform& MakeParent() {
        Transform& t = GameObject::Create("parent").GetTransform();
        t.SetPosition({10, 0, 0});
        // This turn takes +z onto +x and +x onto -z; the expected numbers in the tests that use
        // this parent follow from it.
        t.SetRotation(Quaternion::Euler(0, 90, 0));
        t.SetLocalScale({2, 2, 2});
        return t;
    }
};

TEST_F(TransformTest, WorldValuesComeFromTheParentChain) {
    Transform& parent = MakeParent();
    Transform& child = GameObject::Create("child", &parent).GetTransform();
    EXPECT_EQ(child.LocalPosition(), Vector3::Zero()) << "created at local zero";
    // Going to world space scales first, then turns, then moves: (0, 0, 1) becomes (0, 0, 2), then
    // (2, 0, 0), then (12, 0, 0).
    child.SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(child.Position(), Vector3(12, 0, 0)));
    EXPECT_TRUE(Near(child.Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(child.LossyScale(), Vector3(2, 2, 2)));
    // The world setter runs the same steps backwards: the offset from the parent is (0, 0, -4),
    // turning it back gives (4, 0, 0), and dividing by the scale of 2 gives (2, 0, 0).
    child.SetPosition({10, 0, -4});
    EXPECT_TRUE(Near(child.LocalPosition(), Vector3(2, 0, 0)));
    // A world rotation is stored relative to the parent, so facing the world axes under a parent
    // turned by 90 needs -90 locally.
    child.SetRotation(Quaternion::Identity());
    EXPECT_TRUE(SameRotation(child.LocalRotation(), Quaternion::Euler(0, -90, 0)));
}

TEST_F(TransformTest, PointsDirectionsAndVectorsConvertBothWays) {
    Transform& parent = MakeParent();
    const Vector3 p(1, 2, 3);
    EXPECT_TRUE(Near(parent.InverseTransformPoint(parent.TransformPoint(p)), p));
    EXPECT_TRUE(Near(parent.TransformDirection({0, 0, 1}), Vector3::Right())) << "no scale on directions";
    // Vectors take the rotation and the scale but not the position, so the length doubles and the
    // parent's x of 10 does not appear.
    EXPECT_TRUE(Near(parent.TransformVector({0, 0, 1}), Vector3(2, 0, 0)));
    EXPECT_TRUE(Near(parent.InverseTransformVector({2, 0, 0}), Vector3(0, 0, 1)));
    // The matrices must agree with the point methods in both directions, so callers can use either
    // form.
    EXPECT_TRUE(Near(parent.LocalToWorldMatrix().MultiplyPoint3x4(p), parent.TransformPoint(p)));
    EXPECT_TRUE(Near(parent.WorldToLocalMatrix().MultiplyPoint3x4(parent.TransformPoint(p)), p));
}

TEST_F(TransformTest, AZeroScaleMapsBackToZeroNotNaN) {
    Transform& t = GameObject::Create("flat").GetTransform();
    t.SetLocalScale({0, 1, 1});
    // The x axis is flattened, so 5 / 0 has no answer; the inverse gives 0 for that axis and still
    // maps y and z normally.
    const Vector3 back = t.InverseTransformPoint({5, 1, 1});
    EXPECT_EQ(back, Vector3(0, 1, 1));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& parent = MakeParent();
    Transform& a = GameObject::Create("a").GetTransform();
    a.SetPosition({1, 2, 3});
    a.SetRotation(Quaternion::Euler(0, 30, 0));
    // By default the world pose is kept and the local values are recomputed: a world scale of 1
    // under a parent scaled by 2 becomes a local scale of 0.5.
    a.SetParent(&parent);
    EXPECT_TRUE(Near(a.Position(), Vector3(1, 2, 3)));
    EXPECT_TRUE(SameRotation(a.Rotation(), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(Near(a.LossyScale(), Vector3::One()));
    EXPECT_TRUE(Near(a.LocalScale(), Vector3(0.5f, 0.5f, 0.5f)));

    Transform& b = GameObject::Create("b").GetTransform();
    b.SetPosition({1, 0, 0});
    // With false the local values stay and the world pose changes: (1, 0, 0) is scaled to (2, 0,
    // 0), turned to (0, 0, -2) and moved to (10, 0, -2).
    b.SetParent(&parent, false);
    EXPECT_EQ(b.LocalPosition(), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(b.Position(), Vector3(10, 0, -2)));

    b.SetParent(nullptr);
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_TRUE(Near(b.Position(), Vector3(10, 0, -2)));
}

TEST_F(TransformTest, AParentCannotBeInsideItsOwnSubtree) {
    Transform& a = GameObject::Create("a").GetTransform();
    Transform& b = GameObject::Create("b", &a).GetTransform();
    // Both a descendant and the transform itself are refused as a parent, since either would close
    // a loop in the chain. The failed calls leave the existing links as they were.
    EXPECT_THROW(a.SetParent(&b), ArgumentException);
    EXPECT_THROW(a.SetParent(&a), ArgumentException);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardThePoint) {
    Transform& t = GameObject::Create("eye").GetTransform();
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3(5, 0, 5));
    EXPECT_TRUE(Near(t.Forward(), Vector3(1, 0, 1).Normalized()));
    EXPECT_TRUE(Near(t.Up(), Vector3::Up()));
    const Quaternion before = t.Rotation();
    t.LookAt(Vector3(0, 0, 0));
    EXPECT_EQ(t.Rotation(), before) << "looking at its own position changes nothing";
    // The second argument picks the roll: forward is +z again, but the up side now points along
    // +x.
    t.LookAt(Vector3(0, 0, 5), Vector3::Right());
    EXPECT_TRUE(Near(t.Up(), Vector3::Right()));
}

TEST_F(TransformTest, TranslateRotateAndRotateAround) {
    Transform& t = GameObject::Create("t").GetTransform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Translate({0, 0, 1});
    EXPECT_TRUE(Near(t.Position(), Vector3(1, 0, 0))) << "self space by default";
    t.Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(t.Position(), Vector3(1, 0, 1)));
    // The turn adds to the existing 90 degrees, so forward ends at 180 degrees, which is -z.
    t.Rotate({0, 90, 0});
    EXPECT_TRUE(Near(t.Forward(), Vector3::Back()));
    t.SetPosition({1, 0, 0});
    // The position orbits the given point: 90 degrees about y carries (1, 0, 0) to (0, 0, -1).
    t.RotateAround(Vector3::Zero(), Vector3::Up(), 90);
    EXPECT_TRUE(Near(t.Position(), Vector3(0, 0, -1)));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndexClamps) {
    Transform& root = GameObject::Create("root").GetTransform();
    for (const char* name : {"a", "b", "c"}) GameObject::Create(name, &root);
    EXPECT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.GetChild(1).Name(), "b");
    // Moving c to the front shifts the others back by one, giving c, a, b.
    root.GetChild(2).SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0).Name(), "c");
    EXPECT_EQ(root.GetChild(1).Name(), "a");
    // An index past the end is clamped to the last place, giving a, b, c. GetChild does not clamp:
    // it throws for 3 and for -1.
    root.GetChild(0).SetSiblingIndex(99);
    EXPECT_EQ(root.GetChild(2).Name(), "c");
    EXPECT_EQ(root.GetChild(2).GetSiblingIndex(), 2);
    root.GetChild(2).SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0).Name(), "c");
    EXPECT_THROW(root.GetChild(3), ArgumentOutOfRangeException);
    EXPECT_THROW(root.GetChild(-1), ArgumentOutOfRangeException);
}

TEST_F(TransformTest, FindWalksAPathOfChildNames) {
    Transform& root = GameObject::Create("root").GetTransform();
    Transform& a = GameObject::Create("a", &root).GetTransform();
    Transform& b = GameObject::Create("b", &a).GetTransform();
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(root.Find("a/b"), &b) << "inactive children count";
    EXPECT_EQ(root.Find("a"), &a);
    EXPECT_EQ(root.Find("b"), nullptr) << "only direct children at each step";
    EXPECT_EQ(root.Find("a//b"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
    EXPECT_TRUE(b.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(b));
    EXPECT_EQ(&b.Root(), &root);
    EXPECT_EQ(b.GetGameObject().HierarchyPath(), "root/a/b");
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    auto& off = GameObject::Create("off");
    off.SetActive(false);
    auto& child = GameObject::Create("child");
    // Only the state in the hierarchy follows the parent. The child's own flag stays true, so it
    // is active again as soon as it leaves the inactive parent.
    child.GetTransform().SetParent(&off.GetTransform());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

}  // namespace
}  // namespace Engine
