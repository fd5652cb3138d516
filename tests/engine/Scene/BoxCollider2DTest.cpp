/*
 * Checks that a flat box collider turns its size and offset into world bounds through its
 * transform, and that a prefab document can set the same two values.
 */
#include "engine/Scene/BoxCollider2D.h"

#include <gtest/gtest.h>

#include "engine/Assets/PrefabDocument.h"
#include "engine/EngineTypes.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine::Testing {
namespace {

class BoxCollider2DTest : public RuntimeFixture {};

TEST_F(BoxCollider2DTest, ItsWorldBoundsFollowTheObjectsPlaceAndScale) {
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalScale({2, 3, 1});
    auto& area = GameObject::Create("Area", &parent.GetTransform());
    area.GetTransform().SetPosition({10, 20, 5});
    auto& box = area.AddComponent<BoxCollider2D>();
    EXPECT_EQ(box.Size(), Vector2::One());
    box.SetSize({4, 2});
    box.SetOffset({1, -1});
    const Bounds bounds = box.GetBounds();
    // The parent scales by (2, 3), so the offset (1, -1) becomes (2, -3) and moves the centre from
    // (10, 20) to (12, 17). The size (4, 2) becomes (8, 6). Depth stays 0 at the object's own z.
    EXPECT_EQ(bounds.center, Vector3(12, 17, 5));
    EXPECT_EQ(bounds.Size(), Vector3(8, 6, 0));
}

TEST_F(BoxCollider2DTest, DocumentsSetItsSizeAndOffset) {
    // Needed before the document is used, so that the type name in it can be matched to the
    // component.
    RegisterEngineTypes();
    auto& root = PrefabDocument::Parse("Area", R"({"name": "Area", "components": [
        {"type": "Engine.BoxCollider2D", "fields": {"size": [3, 4], "offset": {"x": 0.5, "y": 0}}}]})")
                     .MakeTemplate();
    auto* box = root.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    // The document writes the size as an array and the offset as an object with x and y; both
    // forms must load.
    EXPECT_EQ(box->Size(), Vector2(3, 4));
    EXPECT_EQ(box->Offset(), Vector2(0.5f, 0));
}

}  // namespace
}  // namespace Engine::Testing
