// The image loader against a loopback server: sprites by key with the fallback, one request per
// URL, memory caches, failures that are logged and retried, and image widgets with a spinner
// and a fade-in.
#include "framework/UIModule/Utilities/LoadImage/LoadImageHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene/Transform.h"
#include "engine/UI/Image.h"
#include "framework/Utilities/LogService/LogService.h"
#include "tests/framework/UIModule/UIKitFixture.h"
#include "tests/framework/UIModule/Utilities/LoadImage/PictureBytes.h"
#include "tests/framework/Utilities/Http/LoopbackServer.h"

namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::SpritePtr;
using Engine::Task;
using Engine::TexturePtr;
using Engine::Testing::LoopbackServer;
using Engine::Testing::PumpUntil;
using Engine::UI::Image;
using Fault = LoopbackServer::Fault;

// Gives the loader a catalogue of three assets and a local server with two pictures, a page that
// is no picture and a path that answers 500. Tests change replies with Serve, pump until tasks
// end, and read widgets, pools and the server's request counts.
class LoadImageHelperTest : public UIModule::Testing::UIKitFixture {
protected:
    LoadImageHelperTest() {
        files.Write("Prefabs/LoadingIcon.json",
                    R"({"name": "LoadingIcon", "components": [{"type": "Engine.UI.Image"}]})");
        // None_Texture is the sprite that stands in when a key gives none; each sprite's texture
        // carries its key as name, which is how the tests tell them apart.
        Index({R"({"key": "None_Texture", "type": "Sprite", "data": {"width": 4, "height": 4}})",
               R"({"key": "Flag", "type": "Sprite", "data": {"width": 8, "height": 8}})",
               R"({"key": "LoadingIcon", "type": "Prefab", "path": "Prefabs/LoadingIcon"})"});
        server.Serve("/cat.png", LoopbackServer::Reply(Testing::Png(64, 32)));
        server.Serve("/dog.jpg", LoopbackServer::Reply(Testing::Jpeg(20, 10)));
        server.Serve("/page.html", LoopbackServer::Reply("<html>moved</html>"));
        server.Serve("/broken.png", LoopbackServer::Reply("", Fault::Status500));
    }
    template <class T>
    static T Await(const Task<T>& task) {
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // The default alpha lies below 1, so a fade that ran to full opacity instead of the widget's
    // own alpha would fail the checks.
    Image& MakeWidget(const std::string& name, float alpha = 0.8f) {
        Image& image = MakeRect(name, Root(), {200, 200}).GetGameObject().AddComponent<Image>();
        image.SetAlpha(alpha);
        return image;
    }
    // The spinners under a widget that are showing.
    static int Spinners(const Image& image) {
        int n = 0;
        const Engine::Transform& t = image.GetTransform();
        // Inactive children are left out, so a spinner that was only switched off does not count
        // as showing.
        for (int i = 0; i < t.ChildCount(); ++i) n += t.GetChild(i).GetGameObject().ActiveSelf() ? 1 : 0;
        return n;
    }

    // The pools count per template, so this has to be the same object the loader spawns its
    // spinners from.
    GameObject* IconTemplate() {
        return catalog.LoadAssetAsync<GameObject>("LoadingIcon").WaitForCompletion();
    }

    LoopbackServer server;
    // Members are built in this order and destroyed in reverse: the loader needs pools to exist,
    // and it is let go before pools and the server.
    std::shared_ptr<Scripts::Utilities::ObjectPool::ObjectPoolManager> pools =
        std::make_shared<Scripts::Utilities::ObjectPool::ObjectPoolManager>(assets, container);
    std::shared_ptr<LoadImageHelper> loader = std::make_shared<LoadImageHelper>(
        assets, std::make_shared<Scripts::Utilities::LogService::LogService>(), pools);
};

TEST_F(LoadImageHelperTest, LocalSpritesComeByKeyAndFallBackToTheNoneTexture) {
    struct Case {
        const char* name;
        std::string key;
        std::string texture;
    };
    const Case cases[] = {
        {"a sprite of the catalogue", "Flag", "Flag"},
        {"a key the catalogue does not know", "Unknown", "None_Texture"},
        {"a key of another kind of asset", "LoadingIcon", "None_Texture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<SpritePtr> sprite = loader->LoadLocalSprite(c.key);
        Frames(3);
        ASSERT_TRUE(sprite.IsCompletedSuccessfully());
        ASSERT_NE(sprite.Result(), nullptr);
        EXPECT_EQ(sprite.Result()->texture->name, c.texture);
    }
}

TEST_F(LoadImageHelperTest, APictureIsDownloadedOnceAndServedFromMemoryAfterwards) {
    const std::string url = server.Url("/cat.png");
    Task<TexturePtr> first = loader->LoadTextureFromUrl(url);
    // Asked for before any pumping, while the first is still under way, so it has to join that
    // request.
    Task<TexturePtr> second = loader->LoadTextureFromUrl(url);
    EXPECT_TRUE(loader->IsDownloading(url));
    const TexturePtr texture = Await(first);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Await(second), texture) << "both share the one request";
    EXPECT_EQ(server.Requests("/cat.png"), 1);
    EXPECT_EQ(texture->width, 64);
    EXPECT_EQ(texture->height, 32);
    EXPECT_FALSE(loader->IsDownloading(url));

    // The sprite was made with the texture: no second download.
    Task<SpritePtr> sprite = loader->LoadSpriteFromUrl(url);
    // No pumping comes before this check: a cached sprite has to come back as a finished task.
    ASSERT_TRUE(sprite.IsCompletedSuccessfully());
    EXPECT_EQ(sprite.Result()->texture, texture);
    EXPECT_EQ(sprite.Result()->rect, Engine::Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite.Result()->pivot, Engine::Vector2(0, 0));
    EXPECT_EQ(Await(loader->LoadTextureFromUrl(url)), texture);
    EXPECT_EQ(server.Requests("/cat.png"), 1);

    // A JPEG by its sprite first.
    SpritePtr dog = Await(loader->LoadSpriteFromUrl(server.Url("/dog.jpg")));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->rect, Engine::Rect(0, 0, 20, 10));
    // Caching works both ways: loading the sprite also left its texture in memory.
    EXPECT_TRUE(loader->IsTextureCached(server.Url("/dog.jpg")));
}

TEST_F(LoadImageHelperTest, FailedDownloadsAreLoggedYieldNothingAndAreTriedAgain) {
    struct Case {
        const char* name;
        std::string url;
        LogType logged;
        std::string fragment;
    };
    const Case cases[] = {
        {"an error status", server.Url("/broken.png"), LogType::Error, "500"},
        {"a body that is not a picture", server.Url("/page.html"), LogType::Error,
         "is not a PNG or JPEG picture"},
        {"an address that is not http", "ftp://127.0.0.1/cat.png", LogType::Exception, "ftp://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that a message of the case before cannot satisfy the checks.
        log.Clear();
        // A failure ends as a null result; the log has the specific cause and also the general
        // line with the URL.
        EXPECT_EQ(Await(loader->LoadTextureFromUrl(c.url)), nullptr);
        EXPECT_TRUE(log.Contains(c.logged, c.fragment)) << ::testing::PrintToString(log.Messages());
        EXPECT_TRUE(log.Contains(LogType::Error, "LoadTextureFromUrl " + c.url + " - Null texture"));
        EXPECT_EQ(Await(loader->LoadSpriteFromUrl(c.url)), nullptr);
        EXPECT_FALSE(loader->IsSpriteCached(c.url));
        EXPECT_FALSE(loader->IsDownloading(c.url)) << "a failed URL is not left as downloading";
    }
    // One request from the texture call and one from the sprite call: a failure leaves nothing in
    // the caches to answer with.
    EXPECT_EQ(server.Requests("/broken.png"), 2) << "each request after a failure asks again";

    // Once the server has the picture, the next request gets it.
    server.Serve("/broken.png", LoopbackServer::Reply(Testing::Png(5, 5)));
    const TexturePtr fixed = Await(loader->LoadTextureFromUrl(server.Url("/broken.png")));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->width, 5);
}

TEST_F(LoadImageHelperTest, AWidgetShowsASpinnerWhileItsPictureLoadsThenFadesItIn) {
    Image& avatar = MakeWidget("Avatar");
    Image* spinnerImage = nullptr;
    const std::string url = server.Url("/cat.png");
    Task<> shown = loader->LoadSpriteFromUrl(avatar, url, [&](Image* icon) { spinnerImage = icon; });
    // Checked with no frame in between: the widget is hidden and set to keep its aspect by the
    // call itself.
    EXPECT_FLOAT_EQ(avatar.Alpha(), 0.0f);
    EXPECT_TRUE(avatar.PreserveAspect());

    // Another widget asking for the same picture meanwhile waits for the same request.
    Image& other = MakeWidget("Other", 0.6f);
    Task<> joined = loader->LoadSpriteFromUrl(other, url);
    EXPECT_FLOAT_EQ(other.Alpha(), 0.0f);

    // Waiting for either event lets the loop end even if the picture wins; the next line then
    // tells which came.
    ASSERT_TRUE(PumpUntil([&] { return spinnerImage != nullptr || shown.IsCompleted(); }));
    ASSERT_NE(spinnerImage, nullptr) << "the spinner came before the picture";
    EXPECT_EQ(spinnerImage->GetTransform().Parent(), &avatar.GetTransform());
    EXPECT_EQ(Spinners(avatar), 1);

    Await(shown);
    ASSERT_NE(avatar.GetSprite(), nullptr);
    EXPECT_EQ(avatar.GetSprite()->texture->width, 64);
    EXPECT_FALSE(avatar.PreserveAspect()) << "preserve-aspect is back as it was";
    EXPECT_EQ(Spinners(avatar), 0) << "the spinner went back to its pool";
    // The task ends when the sprite is set, not when the widget is visible: the fade has yet to
    // begin moving.
    EXPECT_FLOAT_EQ(avatar.Alpha(), 0.0f);
    Frames(15);
    EXPECT_GT(avatar.Alpha(), 0.0f);
    EXPECT_LT(avatar.Alpha(), 0.8f);
    // Fifteen frames fall inside the fade and 31 in all reach its end, hence the same 31 in the
    // tests below.
    Frames(16);
    EXPECT_FLOAT_EQ(avatar.Alpha(), 0.8f);
    Await(joined);
    ASSERT_NE(other.GetSprite(), nullptr) << "the other widget got the picture too";
    EXPECT_EQ(other.GetSprite()->texture, avatar.GetSprite()->texture);
    // The second fade used the same frames, and it ends at the 0.6 this widget had, not at the
    // avatar's 0.8.
    EXPECT_FLOAT_EQ(other.Alpha(), 0.6f);
    EXPECT_EQ(Spinners(other), 0);
    EXPECT_EQ(pools->CountPooled(IconTemplate()), 2) << "both spinners went back to their pool";
    EXPECT_EQ(server.Requests("/cat.png"), 1);

    // Cached now: set at once, no spinner, no fade.
    Image& again = MakeWidget("Again", 0.5f);
    EXPECT_TRUE(loader->LoadSpriteFromUrl(again, url).IsCompletedSuccessfully());
    ASSERT_NE(again.GetSprite(), nullptr);
    EXPECT_EQ(again.GetSprite()->texture, avatar.GetSprite()->texture);
    EXPECT_FLOAT_EQ(again.Alpha(), 0.5f);
    // No child at all, not even an inactive one: the cached path leaves no spinner under the
    // widget.
    EXPECT_EQ(again.GetTransform().ChildCount(), 0);
}

// A recycled cell asked for one picture and then another: it ends showing the last one asked for,
// at its own alpha, whichever download ends first.
TEST_F(LoadImageHelperTest, TheLatestRequestOfAWidgetWins) {
    const std::string cat = server.Url("/cat.png");
    const std::string dog = server.Url("/dog.jpg");
    const std::string jpeg = server.Url("/other.jpg");
    server.Serve("/other.jpg", LoopbackServer::Reply(Testing::Jpeg(7, 3)));
    // Puts the 20 pixel wide dog in the cache, so that the first case's second request is answered
    // at once.
    ASSERT_NE(Await(loader->LoadSpriteFromUrl(dog)), nullptr);

    struct Case {
        const char* name;
        std::string first, second;
        int expectedWidth;
    };
    // In the first case cat (64 wide) arrives after dog (20 wide) was set and must not replace it.
    // In the second, the added query makes a different URL, so the first request is not answered
    // from memory and the 7 wide picture has to win.
    const Case cases[] = {
        {"a download, then a cached picture in the same frame", cat, dog, 20},
        {"two downloads", cat + "?again", jpeg, 7},
    };
    int cell = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image& image = MakeWidget("Cell" + std::to_string(++cell));
        Task<> first = loader->LoadSpriteFromUrl(image, c.first);
        Task<> second = loader->LoadSpriteFromUrl(image, c.second);
        // The request that was overtaken still has to complete its task, or this wait would fail.
        Await(first);
        Await(second);
        Frames(31);
        ASSERT_NE(image.GetSprite(), nullptr);
        EXPECT_EQ(image.GetSprite()->texture->width, c.expectedWidth);
        // The second request finds the widget already hidden at 0, so the target has to be the 0.8
        // from before the first.
        EXPECT_FLOAT_EQ(image.Alpha(), 0.8f);
        EXPECT_FALSE(image.PreserveAspect());
        EXPECT_EQ(Spinners(image), 0);
    }
    EXPECT_EQ(pools->CountSpawned(IconTemplate()), 0) << "every spinner went back";

    // Asked again while its picture fades in: the new picture fades in to the widget's own alpha.
    Image& image = MakeWidget("Fading", 0.5f);
    loader->LoadSpriteFromUrl(image, server.Url("/dog.jpg?v=2")).Forget();
    ASSERT_TRUE(PumpUntil([&] { return image.GetSprite() != nullptr; }));
    // Ten frames land in the middle of the fade. A loader that took the current alpha as the
    // widget's own would end below 0.5.
    Frames(10);
    ASSERT_GT(image.Alpha(), 0.0f);
    ASSERT_LT(image.Alpha(), 0.5f);
    Await(loader->LoadSpriteFromUrl(image, server.Url("/dog.jpg?v=3")));
    Frames(31);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.5f);
}

TEST_F(LoadImageHelperTest, AFailedWidgetKeepsItsSpinnerUntilALaterLoadSucceeds) {
    Image& avatar = MakeWidget("Avatar");
    const std::string url = server.Url("/broken.png");
    Await(loader->LoadSpriteFromUrl(avatar, url));
    EXPECT_EQ(avatar.GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(avatar.Alpha(), 0.0f);
    // The task completes even on failure, yet the widget stays hidden with its spinner on.
    EXPECT_EQ(Spinners(avatar), 1);

    // The retry reuses the spinner and fades in to the alpha the widget had at first.
    server.Serve("/broken.png", LoopbackServer::Reply(Testing::Png(5, 5)));
    Task<> retry = loader->LoadSpriteFromUrl(avatar, url);
    EXPECT_EQ(pools->CountSpawned(IconTemplate()), 1) << "no second spinner";
    Await(retry);
    ASSERT_NE(avatar.GetSprite(), nullptr);
    EXPECT_EQ(Spinners(avatar), 0);
    EXPECT_EQ(pools->CountPooled(IconTemplate()), 1);
    Frames(31);
    // Alpha was 0 when the retry began, so 0.8 can only come from what was kept since the first
    // request.
    EXPECT_FLOAT_EQ(avatar.Alpha(), 0.8f);
    EXPECT_FALSE(avatar.PreserveAspect());
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage
