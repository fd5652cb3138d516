#include "framework/UIModule/Utilities/LoadImage/LoadImageHelper.h"

#include <cstdint>
#include <exception>
#include <unordered_map>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTweens.h"
#include "framework/UIModule/Utilities/LoadImage/PictureHeader.h"
#include "framework/Utilities/Extension/SceneObjectExtension.h"
#include "framework/Utilities/Http/HttpClient.h"

namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage {

using Engine::Handle;
using Engine::SpritePtr;
using Engine::Task;
using Engine::TexturePtr;
using Engine::UI::Image;

namespace detail {

// How one web request ended: a texture, or the reason it did not make one.
struct DownloadResult {
    TexturePtr texture;
    std::string error;
};

struct LoadImageState {
    LoadImageState(std::shared_ptr<AssetLibrary::IGameAssets> assets,
                   std::shared_ptr<Scripts::Utilities::LogService::ILogService> log,
                   std::shared_ptr<Scripts::Utilities::ObjectPool::ObjectPoolManager> pools,
                   const Scripts::Utilities::Http::HttpOptions& options)
        : gameAssets(std::move(assets)),
          logger(std::move(log)),
          objectPoolManager(std::move(pools)),
          http(options) {}

    // One web request in progress, shared by everyone who asks for its URL meanwhile.
    struct Download {
        Task<DownloadResult> task;
    };
    // A widget whose picture is on its way (or failed): what it looked like before, its spinner,
    // and its latest request, the one that decides what it shows. A later load of the same widget
    // reuses the look and the spinner instead of stacking spinners.
    struct WidgetLoad {
        bool preserveAspect = false;
        float alpha = 1.0f;
        Task<Handle<Engine::GameObject>> spinner;
        bool spinnerRecycled = false;
        bool ended = false;
        uint64_t request = 0;
    };

    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets;
    std::shared_ptr<Scripts::Utilities::LogService::ILogService> logger;
    std::shared_ptr<Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager;
    Scripts::Utilities::Http::HttpClient http;
    std::string iconLoadingAssetPath = LoadImageHelper::kLoadingIconKey;

    std::unordered_map<std::string, SpritePtr> spriteCache;
    std::unordered_map<std::string, TexturePtr> textureCache;
    std::unordered_map<std::string, std::shared_ptr<const Download>> DownloadingOperation;
    std::unordered_map<Handle<Image>, std::shared_ptr<WidgetLoad>> widgetLoads;
    // The fade-in of each widget's last picture.
    std::unordered_map<Handle<Image>, Engine::Tween> fades;
    uint64_t requests = 0;

    void Forget(const std::string& url, const std::shared_ptr<const Download>& download) {
        auto it = DownloadingOperation.find(url);
        if (it != DownloadingOperation.end() && it->second == download) DownloadingOperation.erase(it);
    }
    void PruneWidgets() {
        std::erase_if(widgetLoads, [](const auto& entry) { return !entry.first.Get(); });
        std::erase_if(fades,
                      [](const auto& entry) { return !entry.first.Get() || !entry.second.IsActive(); });
    }
    // A fade still running ends at its alpha now: what a new request records is the widget's own look.
    void SettleFade(const Handle<Image>& image) {
        auto it = fades.find(image);
        if (it == fades.end()) return;
        Engine::Tween fade = it->second;
        fades.erase(it);
        fade.Kill(true);
    }
    // Takes the spinner back, once, when it has arrived.
    void RecycleSpinner(WidgetLoad& load) {
        if (load.spinnerRecycled || !load.spinner.IsCompletedSuccessfully()) return;
        load.spinnerRecycled = true;
        if (Engine::GameObject* spinner = load.spinner.Result().Get()) objectPoolManager->Recycle(*spinner);
    }
    // The widget's load is over: its spinner goes back (now, or when it arrives) and the widget
    // is forgotten when this is still its load.
    void EndWidgetLoad(const Handle<Image>& image, const std::shared_ptr<WidgetLoad>& load) {
        load->ended = true;
        RecycleSpinner(*load);
        auto it = widgetLoads.find(image);
        if (it != widgetLoads.end() && it->second == load) widgetLoads.erase(it);
    }
};

}  // namespace detail

namespace {

using detail::DownloadResult;
using State = detail::LoadImageState;
using StatePtr = std::shared_ptr<State>;

// The GET itself. Unsuccessful replies and bodies that are not pictures end with an error text;
// anything else (an address that is not http or https ...) fails the task.
Task<DownloadResult> Fetch(StatePtr state, std::string url) {
    DownloadResult result;
    try {
        std::string body = co_await state->http.GetText(url);
        if (const auto size = ReadPictureSize(body))
            result.texture =
                std::make_shared<const Engine::Texture2D>(Engine::Texture2D{url, size->width, size->height});
        else
            result.error = "The reply from " + url + " is not a PNG or JPEG picture.";
    } catch (const Scripts::Utilities::Http::HttpRequestException& e) {
        result.error = e.what();
    }
    co_return result;
}

Task<TexturePtr> DownloadTextureFromUrlInternal(StatePtr state, std::string url) {
    std::shared_ptr<const State::Download> download;
    try {
        if (auto it = state->DownloadingOperation.find(url); it != state->DownloadingOperation.end()) {
            download = it->second;
        } else {
            auto made = std::make_shared<State::Download>();
            made->task = Fetch(state, url);
            download = made;
            state->DownloadingOperation.emplace(url, download);
        }
        DownloadResult result = co_await download->task;
        // Success or failure, the request is over: a failed URL is asked for again next time.
        state->Forget(url, download);
        if (result.texture) co_return result.texture;
        state->logger->Error(result.error);
    } catch (const std::exception& e) {
        if (download) state->Forget(url, download);
        state->logger->Exception(e);
    }
    co_return nullptr;
}

void CacheSpriteWhenDownloadTextextComplete(State& state, const std::string& url, const TexturePtr& texture) {
    if (url.empty()) return;
    state.spriteCache.try_emplace(url, LoadImageHelper::CreateSpriteFromTexture(texture));
}

Task<TexturePtr> LoadTexture(StatePtr state, std::string url) {
    if (auto it = state->textureCache.find(url); it != state->textureCache.end()) co_return it->second;
    TexturePtr texture = co_await DownloadTextureFromUrlInternal(state, url);
    if (!texture) {
        state->logger->Error("LoadTextureFromUrl " + url + " - Null texture");
        co_return nullptr;
    }
    state->textureCache.try_emplace(url, texture);
    CacheSpriteWhenDownloadTextextComplete(*state, url, texture);
    co_return texture;
}

Task<SpritePtr> DownloadSpriteInternal(StatePtr state, std::string url) {
    TexturePtr texture = co_await LoadTexture(state, url);
    if (!texture) co_return nullptr;
    SpritePtr sprite = LoadImageHelper::CreateSpriteFromTexture(texture);
    state->spriteCache.try_emplace(url, sprite);
    co_return sprite;
}

Task<SpritePtr> LoadSprite(StatePtr state, std::string url) {
    if (auto it = state->spriteCache.find(url); it != state->spriteCache.end())
        return Engine::FromResult(it->second);
    return DownloadSpriteInternal(std::move(state), std::move(url));
}

// The widget's latest request wins: an earlier one whose picture arrives later leaves the widget
// alone. Widgets asking for a URL that is downloading share its one request.
Task<> LoadIntoWidget(StatePtr state, Handle<Image> target, std::string url,
                      std::function<void(Image*)> onLoadingIconLoaded) {
    using WidgetLoad = State::WidgetLoad;
    state->PruneWidgets();
    Image* image = target.Get();
    if (!image) co_return;
    state->SettleFade(target);
    const auto pending = state->widgetLoads.find(target);
    std::shared_ptr<WidgetLoad> load = pending == state->widgetLoads.end() ? nullptr : pending->second;
    const uint64_t request = ++state->requests;

    if (auto cached = state->spriteCache.find(url); cached != state->spriteCache.end()) {
        // An earlier load of this widget (under way or failed) gives way: its look comes back.
        if (load) {
            state->EndWidgetLoad(target, load);
            image->SetPreserveAspect(load->preserveAspect);
            image->SetAlpha(load->alpha);
        }
        image->SetSprite(cached->second);
        co_return;
    }

    Task<SpritePtr> sprite = DownloadSpriteInternal(state, url);
    if (!load) {
        load = std::make_shared<WidgetLoad>();
        load->preserveAspect = image->PreserveAspect();
        load->alpha = image->Alpha();
        image->SetPreserveAspect(true);
        image->SetColor(
            Scripts::Utilities::Extension::SceneObjectExtension::CloneAndSetAlpha(image->GetColor(), 0.0f));
        load->spinner = state->objectPoolManager->Spawn(state->iconLoadingAssetPath, &image->GetTransform());
        state->widgetLoads[target] = load;
    }
    load->request = request;
    auto superseded = [&] { return load->ended || load->request != request; };

    Handle<Engine::GameObject> spinner;
    try {
        spinner = co_await load->spinner;
    } catch (const std::exception& e) {
        // The spinner is decoration: the picture still comes without it.
        state->logger->Exception(e);
    }
    if (load->ended) state->RecycleSpinner(*load);
    if (superseded()) co_return;
    if (onLoadingIconLoaded && spinner.Get())
        onLoadingIconLoaded(spinner->GetComponentInChildren<Image>(true));

    SpritePtr arrived = co_await sprite;
    if (!arrived || superseded()) co_return;
    image = target.Get();
    if (!image) co_return;
    state->EndWidgetLoad(target, load);
    image->SetPreserveAspect(load->preserveAspect);
    image->SetSprite(arrived);
    state->fades[target] = Engine::Tweens::Fade(*image, load->alpha, LoadImageHelper::kFadeSeconds);
}

}  // namespace

LoadImageHelper::LoadImageHelper(
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
    std::shared_ptr<Scripts::Utilities::LogService::ILogService> logger,
    std::shared_ptr<Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager)
    : LoadImageHelper(std::move(gameAssets), std::move(logger), std::move(objectPoolManager), {}) {}

LoadImageHelper::LoadImageHelper(
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
    std::shared_ptr<Scripts::Utilities::LogService::ILogService> logger,
    std::shared_ptr<Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager,
    Scripts::Utilities::Http::HttpOptions httpOptions)
    : state_(std::make_shared<detail::LoadImageState>(std::move(gameAssets), std::move(logger),
                                                      std::move(objectPoolManager), httpOptions)) {
    if (!state_->gameAssets) throw Engine::ArgumentNullException("gameAssets");
    if (!state_->logger) throw Engine::ArgumentNullException("logger");
    if (!state_->objectPoolManager) throw Engine::ArgumentNullException("objectPoolManager");
}

LoadImageHelper::~LoadImageHelper() = default;

Task<SpritePtr> LoadImageHelper::LoadLocalSprite(std::string key) {
    StatePtr state = state_;
    try {
        std::shared_ptr<Engine::Sprite> sprite =
            co_await state->gameAssets->LoadAssetAsync<Engine::Sprite>(key, true);
        if (sprite) co_return sprite;
    } catch (const std::exception&) {
        // A missing or broken sprite shows the fallback.
    }
    try {
        std::shared_ptr<Engine::Sprite> fallback =
            co_await state->gameAssets->LoadAssetAsync<Engine::Sprite>(kNoneTextureKey, true);
        co_return fallback;
    } catch (const std::exception&) {
        co_return nullptr;
    }
}

Task<> LoadImageHelper::LoadSpriteFromUrl(Image& image, std::string url,
                                          std::function<void(Image*)> onLoadingIconLoaded) {
    return LoadIntoWidget(state_, Handle<Image>(&image), std::move(url), std::move(onLoadingIconLoaded));
}

Task<SpritePtr> LoadImageHelper::LoadSpriteFromUrl(std::string url) {
    return LoadSprite(state_, std::move(url));
}

Task<TexturePtr> LoadImageHelper::LoadTextureFromUrl(std::string url) {
    return LoadTexture(state_, std::move(url));
}

SpritePtr LoadImageHelper::CreateSpriteFromTexture(const TexturePtr& texture) {
    if (!texture) throw Engine::ArgumentNullException("texture");
    return Engine::Sprite::Create(
        texture,
        Engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)),
        Engine::Vector2(0.0f, 0.0f));
}

bool LoadImageHelper::IsSpriteCached(const std::string& url) const {
    return state_->spriteCache.count(url) != 0;
}
bool LoadImageHelper::IsTextureCached(const std::string& url) const {
    return state_->textureCache.count(url) != 0;
}
bool LoadImageHelper::IsDownloading(const std::string& url) const {
    return state_->DownloadingOperation.count(url) != 0;
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage
