// Every asset the app ships under resources/ loads once every layer has registered its types:
// prefabs without unknown component types, unknown fields or broken references, descriptors
// without mistakes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Composition/ProjectContext.h"
#include "game/GameTypes.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Engine::Testing {
namespace {

class ShippedAssetsTest : public RuntimeFixture {
protected:
    ShippedAssetsTest() {
        Lorvane::Snapfolk::RegisterGameTypes();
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

}  // namespace
}  // namespace Engine::Testing
