#pragma once
// Item pictures by item id.
#include <memory>
#include <string>

#include "engine/Graphics/Sprite.h"
#include "engine/Kernel/Task.h"
#include "framework/AssetLibrary/IGameAssets.h"

namespace Lorvane::Panekit::Panekit::Utils {

class GameAssetUtil {
public:
    explicit GameAssetUtil(std::shared_ptr<Grundwerk::Scripts::AssetLibrary::IGameAssets> gameAssets);

    static std::string GetItemIconName(const std::string& itemId) { return itemId + "Icon"; }
    // The picture asset named by GetItemIconName; a failed load fails the task.
    Engine::Task<std::shared_ptr<Engine::Sprite>> GetItemIconSprite(const std::string& itemId);

private:
    std::shared_ptr<Grundwerk::Scripts::AssetLibrary::IGameAssets> gameAssets_;
};

}  // namespace Lorvane::Panekit::Panekit::Utils
