// Flying reward icons on the unscaled clock: how many burst out, when they leave, land and go
// back to their pool, and what happens without a target.
#include "template/Scripts/Services/PanekitFlyingAnimationController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Composition/SceneInjection.h"
#include "engine/Kernel/Random.h"
#include "engine/UI/Text.h"
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"
#include "template/Scripts/Scenes/Utils/PanekitCurrencyView.h"
#include "tests/template/TemplateTestSupport.h"

namespace Lorvane::Panekit::Testing {
namespace {

using Panekit::Scenes::Utils::PanekitCurrencyView;
using Panekit::Services::PanekitFlyingAnimationController;

class FlyingAnimationTest : public TemplateFixture {
protected:
    // The start rectangle is 200 by 100 around (100, 300), so it spans x from 0 to 200 and y from
    // 250 to 350; the burst test relies on these limits. The target lies far above it, so icons in
    // flight clearly leave the start.
    void SetUp() override {
        ComposeWithUi();
        LoadUserData();
        flying = container->Resolve<PanekitFlyingAnimationController>();
        auto& start = Engine::GameObject::Create("RewardButton", &rootCanvas->GetTransform());
        startRect = &start.AddComponent<Engine::UI::RectTransform>();
        startRect->SetSizeDelta({200, 100});
        start.GetTransform().SetPosition({100, 300, 0});
        auto& target = Engine::GameObject::Create("Target", &rootCanvas->GetTransform());
        target.GetTransform().SetPosition({500, 1800, 0});
        targetTransform = &target.GetTransform();
    }

    Engine::Transform& Overlay() const { return *rootCanvas->RootUIOverlayTransform(); }
    // The icons on their way now.
    std::vector<Engine::GameObject*> Icons() const {
        // Icons that have landed are inactive and are skipped. rfind with position 0 tests for a
        // prefix, so a name with something added after it still counts.
        std::vector<Engine::GameObject*> icons;
        for (int i = 0; i < Overlay().ChildCount(); ++i) {
            auto& child = Overlay().GetChild(i).GetGameObject();
            if (child.ActiveSelf() && child.Name().rfind("PanekitFlyingAnimationItem", 0) == 0)
                icons.push_back(&child);
        }
        return icons;
    }
    // Unlike Icons, this also finds an inactive area, so false means that none is left under the
    // overlay.
    bool HasArea() const {
        for (int i = 0; i < Overlay().ChildCount(); ++i)
            if (Overlay().GetChild(i).GetGameObject().Name() == "FlyingAnimationArea") return true;
        return false;
    }
    double Now() { return Loop().Now(Engine::TimeKind::Unscaled); }

    std::shared_ptr<PanekitFlyingAnimationController> flying;
    Engine::UI::RectTransform* startRect = nullptr;
    Engine::Transform* targetTransform = nullptr;
};

TEST_F(FlyingAnimationTest, WithoutATargetOrAStartNothingLoadsOrFlies) {
    // No target is passed and the scene holds no currency view to fall back on. In the second call
    // the target is given but the start is empty. Both tasks are complete on return, before any
    // frame has run.
    auto noTarget = flying->PlayAnimation<PanekitCurrencyView>(startRect);
    EXPECT_TRUE(noTarget.IsCompleted());
    auto noStart = flying->PlayAnimation<PanekitCurrencyView>({}, 6, 10, 1.0f, targetTransform);
    EXPECT_TRUE(noStart.IsCompleted());
    Frames(3);
    EXPECT_TRUE(Icons().empty());
    auto assets = container->Resolve<Grundwerk::Scripts::AssetLibrary::IGameAssets>();
    EXPECT_TRUE(assets->GetLoadingAssets().empty());
}

TEST_F(FlyingAnimationTest, BetweenTheMinimumAndOneBelowTheMaximumIconsBurst) {
    std::vector<int> counts;
    for (int round = 0; round < 12; ++round) {
        // A new seed per round varies the count, while fixed seeds make each run repeat the same
        // counts.
        Engine::Random::InitState(100 + round);
        flying->PlayAnimation<PanekitCurrencyView>(startRect, 6, 10, 1.0f, targetTransform).Forget();
        Loop().RunUntil([&] { return !Icons().empty(); }, 10);
        // Counted at the first frame that shows an icon, so the icons of a burst have to come out
        // together.
        counts.push_back(static_cast<int>(Icons().size()));
        // The icons must be gone before the next round, or they would be added to its count.
        Loop().RunFor(2.0);
        EXPECT_TRUE(Icons().empty()) << "round " << round;
    }
    for (int count : counts) {
        EXPECT_GE(count, 6);
        EXPECT_LE(count, 9);
    }
    // Equal limits give exactly that number, although the maximum is otherwise left out: 6 and 10
    // give 6 to 9, while 4 and 4 give 4.
    flying->PlayAnimation<PanekitCurrencyView>(startRect, 4, 4, 1.0f, targetTransform).Forget();
    Loop().RunUntil([&] { return !Icons().empty(); }, 10);
    EXPECT_EQ(Icons().size(), 4u);
}

TEST_F(FlyingAnimationTest, IconsBurstFlyStaggeredAndReturnOnTheUnscaledClockWhilePaused) {
    Loop().SetTimeScale(0.0f);
    const double gameTime = Loop().TimeAsDouble();
    auto playing = flying->PlayAnimation<PanekitCurrencyView>(startRect, 3, 3, 1.0f, targetTransform);
    // Steps of 5 ms are fine enough to test the 40 ms window around the end of the animation.
    const double dt = 1.0 / 200;
    ASSERT_TRUE(Loop().RunUntil([&] { return !Icons().empty(); }, 10, dt));
    const double burst = Now();
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_FALSE(HasArea()) << "the spawn area is gone once the icons are out";
    // Each icon starts inside the start rectangle, ten percent around it for the burst.
    for (auto* icon : icons) {
        const Engine::Vector3 p = icon->GetTransform().Position();
        EXPECT_TRUE(p.x >= 0 && p.x <= 200 && p.y >= 250 && p.y <= 350) << p.ToString();
    }
    // Kept because Icons lists only active ones and would drop an icon as soon as it lands. The
    // handles let the test go on asking about the same three.
    std::vector<Engine::Handle<Engine::GameObject>> tracked(icons.begin(), icons.end());

    // The animation ends after the half burst, one stagger and the flight time; the last icon
    // lands two staggers later.
    Loop().RunFor(0.25 + 0.08 + 1.0 - 0.02, dt);
    // 1.31 s after the burst, 0.02 s before the expected end at 0.25 + 0.08 + 1.0 = 1.33 s. The
    // next step goes to 1.35 s, just past it.
    EXPECT_FALSE(playing.IsCompleted());
    Loop().RunFor(0.04, dt);
    EXPECT_TRUE(playing.IsCompleted());
    // The task is done before the last icon is: the third lands at about 1.33 + 2 * 0.08 = 1.49 s.
    // A caller that awaits the task can still see icons in flight.
    EXPECT_TRUE(tracked[2]->ActiveSelf());
    EXPECT_FALSE(tracked[0]->ActiveSelf()) << "the first icon landed and went back to its pool";
    Loop().RunFor(0.18, dt);
    for (const auto& icon : tracked) EXPECT_FALSE(icon->ActiveSelf());
    // The steps add up to 1.31 + 0.04 + 0.18 = 1.53 s, against 1.51 s here, within the tolerance
    // of 0.05 s.
    EXPECT_NEAR(Now() - burst, 0.25 + 3 * 0.08 + 1.0 + 0.02, 0.05);
    EXPECT_EQ(Loop().TimeAsDouble(), gameTime) << "game time never moved";
}

TEST_F(FlyingAnimationTest, TheFirstActiveCounterIsTheTargetWhenNoneIsGiven) {
    auto& shape = Engine::GameObject::CreateTemplate("CoinCounter");
    shape.AddComponent<Engine::UI::RectTransform>();
    shape.AddComponent<PanekitCurrencyView>().currencyId = "Coin";
    // Made first and then switched off, so a search that ignored the active state could pick it
    // and miss the position checked below. The counters need no text or icon to serve as a target.
    auto& hidden = Engine::InstantiatePrefab(*container, shape, &rootCanvas->GetTransform());
    hidden.SetActive(false);
    auto& shown = Engine::InstantiatePrefab(*container, shape, &rootCanvas->GetTransform());
    shown.GetTransform().SetPosition({900, 1700, 0});
    Engine::Object::Destroy(shape);

    flying->PlayAnimation<PanekitCurrencyView>(startRect, 2, 2).Forget();
    ASSERT_TRUE(Loop().RunUntil([&] { return !Icons().empty(); }, 10));
    Engine::Handle<Engine::GameObject> icon = Icons().front();
    Engine::Vector3 last;
    // Sample it just before it lands.
    Loop().RunUntil(
        [&] {
            // The position is stored only while the icon is active, so the last one kept is from
            // the step before it landed. With steps of 1 ms that is close enough to the target for
            // a margin of 10 units.
            if (icon->ActiveSelf()) last = icon->GetTransform().Position();
            return !icon->ActiveSelf();
        },
        10000, 0.001);
    EXPECT_NEAR(last.x, 900, 10);
    EXPECT_NEAR(last.y, 1700, 10);
}

}  // namespace
}  // namespace Lorvane::Panekit::Testing
