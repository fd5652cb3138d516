// The shipped assets the engine itself knows. That every shipped asset loads is checked where every
// layer's component types are registered (tests/app/ShippedAssetsTest.cpp).
#include <gtest/gtest.h>
#include "engine/Audio/AudioSource.h"
#include "engine/EngineTypes.h"

#include "engine/Composition/ProjectContext.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Engine::Testing {
namespace {

class ShippedAssetsTest : public RuntimeFixture {
protected:
    ShippedAssetsTest() {
        RegisterEngineTypes();
        RegisterCompositionTypes();
    }
    ~ShippedAssetsTest() override { catalog.Reset(); }
    AssetCatalog catalog;
};

TEST_F(ShippedAssetsTest, TheFrameworkFindsTheAssetsItNamesByKey) {
    auto audio = catalog.LoadAssetAsync<GameObject>("AudioSource");
    auto none = catalog.LoadAssetAsync<Sprite>("None_Texture");
    Frames(1);
    ASSERT_NE(audio.Result(), nullptr);
    EXPECT_NE(audio.Result()->GetComponent<AudioSource>(), nullptr);
    ASSERT_NE(none.Result(), nullptr);
    EXPECT_GT(none.Result()->texture->width, 0);
}

}  // namespace
}  // namespace Engine::Testing
