// Every asset the app ships under resources/ loads: prefabs without unknown component types,
// unknown fields or broken references, descriptors without mistakes.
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

TEST_F(ShippedAssetsTest, EveryAssetOfTheCatalogueLoads) {
    catalog.Load();
    ASSERT_FALSE(catalog.Entries().empty());
    std::vector<AsyncOperationHandle<>> handles;
    for (const AssetEntry& entry : catalog.Entries()) {
        if (entry.type == AssetType::Scene) {
            // Documents load as templates; builder scenes need only their builder.
            if (!entry.path.empty())
                handles.push_back(AsyncOperationHandle<>(
                    catalog.LoadSceneAsync(entry.key, LoadSceneMode::Additive, false)));
            continue;
        }
        handles.push_back(catalog.LoadAssetAsync(entry.key));
    }
    Frames(2);
    for (auto& h : handles) {
        EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded)
            << h.DebugName() << ": " << MessageOf(h.OperationException());
        h.Release();
    }
    EXPECT_FALSE(log.Contains(LogType::Exception, ""));
}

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
