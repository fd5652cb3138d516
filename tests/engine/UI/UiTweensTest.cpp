/*
 * Checks that tweens started through the UI shortcuts move their properties as the loop is
 * stepped, and that a tween ends without completing when its target is destroyed.
 */
#include "engine/UI/UiTweens.h"

#include <gtest/gtest.h>

#include "tests/engine/UI/UiFixture.h"

namespace Engine::UI::Testing {
namespace {

using UiTweensTest = UiFixture;

TEST_F(UiTweensTest, ShortcutsDriveTheUiPropertiesFrameByFrame) {
    auto& rect = MakeRect("Panel", canvas->GetGameObject().GetTransform(), {100, 100});
    auto& image = rect.GetGameObject().AddComponent<Image>();
    auto& group = rect.GetGameObject().AddComponent<CanvasGroup>();
    image.SetFillAmount(0);
    Tweens::AnchorPos(rect, {100, 50}, 0.5).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 1, 0.5).SetEase(Ease::Linear);
    Tweens::Fade(group, 0, 0.5).SetEase(Ease::Linear);
    Loop().Step(0.1);  // made during no frame: first stepped now
    Loop().Step(0.1);
    // Two steps of 0.1 are 0.2 of 0.5 seconds, a share of 0.4: x is 40 of 100, the fill is 0.4,
    // and alpha has fallen from 1 to 0.6.
    EXPECT_NEAR(rect.AnchoredPosition().x, 40, 1e-3);
    EXPECT_NEAR(image.FillAmount(), 0.4f, 1e-5);
    EXPECT_NEAR(group.Alpha(), 0.6f, 1e-5);
    // Brings the total to 0.7 seconds, past the end, where the values must rest on their targets
    // without overshoot.
    Frames(5, 0.1);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(100, 50));
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
}

TEST_F(UiTweensTest, ATweenDiesWithItsImage) {
    auto& rect = MakeRect("Panel", canvas->GetGameObject().GetTransform(), {100, 100});
    auto& image = rect.GetGameObject().AddComponent<Image>();
    bool completed = false;
    Tweens::ColorTo(image, Color(1, 0, 0, 1), 1).OnComplete([&] { completed = true; });
    Frames(2);
    // Destroyed before the tween completes; the many frames after it give a surviving tween time
    // to call OnComplete.
    Object::Destroy(&rect.GetGameObject());
    Frames(100);
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace Engine::UI::Testing
