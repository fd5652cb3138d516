#pragma once
// Pictures for screens: sprites from the asset catalogue by key (with the "None_Texture"
// fallback), and sprites or textures downloaded from http(s) URLs into memory caches that last
// for the life of the process; an image widget can show a pooled spinner while its picture
// downloads and fade the picture in when it arrives.
//
// One web request per URL at a time: requests for a URL that is downloading wait for the same
// request. A download that fails (an unsuccessful reply, a body that is not a PNG or JPEG
// picture) is logged and yields nothing; the next request for that URL tries again. Nothing is
// written to disk.
//
// Main thread only; every await resumes on the main loop. Work under way keeps what it needs
// alive, so dropping the helper meanwhile is safe.
#include <functional>
#include <memory>
#include <string>

#include "engine/Graphics/Sprite.h"
#include "engine/Kernel/Task.h"
#include "framework/AssetLibrary/IGameAssets.h"
#include "framework/Utilities/Http/HttpOptions.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"

namespace Engine::UI {
class Image;
}

namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage {

namespace detail {
struct LoadImageState;
}

class LoadImageHelper {
public:
    // Asset key of the fallback sprite.
    static constexpr const char* kNoneTextureKey = "None_Texture";
    // Asset key of the spinner (an object with an image) shown while a widget's picture loads.
    static constexpr const char* kLoadingIconKey = "LoadingIcon";
    // Seconds of the fade-in of a downloaded picture.
    static constexpr double kFadeSeconds = 0.5;

    LoadImageHelper(std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
                    std::shared_ptr<Scripts::Utilities::LogService::ILogService> logger,
                    std::shared_ptr<Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager);
    // The same with other limits for the web requests.
    LoadImageHelper(std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
                    std::shared_ptr<Scripts::Utilities::LogService::ILogService> logger,
                    std::shared_ptr<Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager,
                    Scripts::Utilities::Http::HttpOptions httpOptions);
    ~LoadImageHelper();
    LoadImageHelper(const LoadImageHelper&) = delete;
    LoadImageHelper& operator=(const LoadImageHelper&) = delete;

    // The catalogue's sprite `key` (released with the scene); when it is missing or fails, the
    // "None_Texture" sprite (null when that fails too).
    Engine::Task<Engine::SpritePtr> LoadLocalSprite(std::string key);

    // Shows the picture at `url` in `image`. Cached: set at once. Otherwise the image turns
    // transparent (preserve-aspect on), a spinner from the pools is placed under it and handed to
    // `onLoadingIconLoaded` (its image), and when the picture arrives (through the one request
    // for the URL, also when another widget started it) the spinner goes back to its pool,
    // preserve-aspect is restored and the picture fades in to the image's former alpha. When no
    // picture arrives, the spinner stays and the image stays transparent until a later call for
    // the image succeeds. The latest call for an image decides what it shows: a picture asked
    // for earlier that arrives later leaves it alone (a recycled cell shows its new item).
    Engine::Task<> LoadSpriteFromUrl(
        Engine::UI::Image& image, std::string url,
        std::function<void(Engine::UI::Image* loadingIcon)> onLoadingIconLoaded = {});
    // The sprite of the picture at `url` (null when the download fails).
    Engine::Task<Engine::SpritePtr> LoadSpriteFromUrl(std::string url);
    // The texture of the picture at `url` (null when the download fails).
    Engine::Task<Engine::TexturePtr> LoadTextureFromUrl(std::string url);

    // A sprite over the whole texture, pivot at the bottom-left corner.
    static Engine::SpritePtr CreateSpriteFromTexture(const Engine::TexturePtr& texture);

    // What is cached or downloading now (for diagnostics and tests).
    bool IsSpriteCached(const std::string& url) const;
    bool IsTextureCached(const std::string& url) const;
    bool IsDownloading(const std::string& url) const;

private:
    std::shared_ptr<detail::LoadImageState> state_;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage
