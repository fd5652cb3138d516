/*
 * Builds toggles, a slider, a dropdown, a scrollbar and images under the fixture's root and checks
 * their state after calls and simulated pointer input. Setters act at once, so most results are
 * read directly after them, while pointer input needs frames to be run before it shows. Listeners
 * collect the changes in lists, which prove both the order of the notifications and their absence
 * where a value was clamped to what it already was. Layout results are read from anchors, as
 * fractions of the parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UI/Dropdown.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "engine/UI/UiFind.h"
#include "tests/engine/UI/UiFixture.h"

namespace Engine::UI {
namespace {

class ControlsTest : public Testing::UiFixture {
protected:
    // The image is added before the control, so it is already on the object when T arrives.
    template <class T>
    T& Make(const std::string& name, Vector2 size = {200, 100}, Vector2 position = Vector2::Zero()) {
        auto& rect = MakeRect(name, Root(), size, position);
        rect.GetGameObject().AddComponent<Image>();
        return rect.GetGameObject().AddComponent<T>();
    }
};

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto& groupGo = GameObject::Create("group", &Root());
    auto& group = groupGo.AddComponent<ToggleGroup>();
    // a covers 150 to 250 in height and b covers -50 to 50, so a tap on the middle of one cannot
    // hit the other.
    auto& a = Make<Toggle>("a", {200, 100}, {0, 200});
    auto& b = Make<Toggle>("b", {200, 100}, {0, 0});
    std::vector<std::string> changes;
    a.onValueChanged.AddListener(
        [&](bool on) { changes.push_back(std::string("a=") + (on ? "on" : "off")); });
    b.onValueChanged.AddListener(
        [&](bool on) { changes.push_back(std::string("b=") + (on ? "on" : "off")); });
    a.SetGroup(&group);
    b.SetGroup(&group);
    a.SetIsOn(true);
    Tap(b);
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(a.IsOn());
    // Without switch-off, tapping the one that is on changes nothing.
    Tap(b);
    EXPECT_TRUE(b.IsOn());
    // Turning b on first turns a off, so listeners hear "a=off" before "b=on". The second tap on b
    // adds nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"a=on", "a=off", "b=on"}));
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&b}));

    group.SetAllowSwitchOff(true);
    Tap(b);
    EXPECT_FALSE(group.AnyTogglesOn());
    a.SetIsOnWithoutNotify(true);
    // The fourth entry is b going off once that is allowed; setting a silently adds none.
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(ControlsTest, SliderKeepsItsValueInRangeAndDrivesItsFill) {
    auto& slider = Make<Slider>("slider", {400, 40});
    auto& fill = MakeStretched("fill", slider.GetTransform());
    slider.SetFillRect(&fill);
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    slider.SetMaxValue(10);
    // Clamped to the maximum, and listeners receive the clamped 10, not the 12 asked for.
    slider.SetValue(12);
    EXPECT_EQ(slider.Value(), 10);
    slider.SetValue(2.5f);
    // 2.5 of a range from 0 to 10 is a quarter of the width.
    EXPECT_EQ(fill.AnchorMax().x, 0.25f);
    slider.SetWholeNumbers(true);  // 2.5 rounds to even
    EXPECT_EQ(slider.Value(), 2);
    // Raising the minimum above the value pulls the value up and notifies, just as setting it
    // would.
    slider.SetMinValue(4);
    EXPECT_EQ(slider.Value(), 4);
    EXPECT_EQ(values, (std::vector<float>{10, 2.5f, 2, 4}));
    EXPECT_THROW(slider.SetValue(NAN), ArgumentOutOfRangeException);
    slider.SetValueWithoutNotify(5);
    EXPECT_EQ(values.size(), 4u);

    // Pressing at three quarters of its length sets the value there.
    slider.SetMinValue(0);
    slider.SetWholeNumbers(false);
    // The slider is centred at x = 540 and is 400 long, so it begins at 340. Pressing at 640 is
    // 300 / 400 = 0.75 of the way, or 7.5 out of 10.
    UiInput::TapAt({540 + 100, 960});
    Frames(2);
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
    // The fill now hangs from the right edge: the same 0.75 covers 0.25 to 1.
    slider.SetDirection(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(fill.AnchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 1.0f);
}

TEST_F(ControlsTest, DropdownChoosesAmongItsOptions) {
    auto& dropdown = Make<Dropdown>("levels");
    auto& caption =
        MakeRect("caption", dropdown.GetTransform(), {100, 40}).GetGameObject().AddComponent<Text>();
    dropdown.SetCaptionText(&caption);
    std::vector<int> chosen;
    dropdown.onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    dropdown.AddOptions(std::vector<std::string>{"Level 1", "Level 2", "Level 3"});
    // Adding options shows the first one without a notification, as the list of choices below
    // confirms.
    EXPECT_EQ(caption.GetText(), "Level 1");
    Tap(dropdown);
    EXPECT_TRUE(dropdown.IsExpanded());
    dropdown.Select(2);
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(caption.GetText(), "Level 3");
    // SetValue clamps 9 to the last index, 2, which is already chosen, so nobody is notified.
    // Select is strict and throws for an index outside the list.
    dropdown.SetValue(9);
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_THROW(dropdown.Select(3), IndexOutOfRangeException);
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(caption.GetText(), "");
}

TEST_F(ControlsTest, ScrollbarHandleFollowsValueAndSize) {
    auto& bar = Make<Scrollbar>("bar", {40, 400});
    auto& area = MakeStretched("area", bar.GetTransform());
    auto& handle = MakeStretched("handle", area.GetTransform());
    bar.SetDirection(Scrollbar::Direction::BottomToTop);
    bar.SetHandleRect(&handle);
    bar.SetSize(0.25f);
    bar.SetValue(1.0f);
    // A handle of size 0.25 leaves 0.75 of the track to move in, so at value 1 it covers 0.75 to
    // 1.
    EXPECT_FLOAT_EQ(handle.AnchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(handle.AnchorMax().y, 1.0f);
    bar.SetNumberOfSteps(3);
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
    // Dragging the handle to the bottom.
    const Vector2 grab = handle.GetScreenCenter();
    // The handle can travel 0.75 * 400 = 300 and stands half way, so 400 down goes well past the
    // end and the value stops at 0.
    UiInput::Drag(grab, grab - Vector2(0, 400), 2);
    Frames(4);
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
}

TEST_F(ControlsTest, FindByNameUnderAView) {
    auto& view = MakeStretched("View", Root());
    auto& panel = MakeRect("Panel", view.GetTransform(), {100, 100});
    auto& ok = MakeButton("OkButton", panel.GetTransform());
    auto& title = MakeRect("Title", view.GetTransform(), {100, 40}).GetGameObject().AddComponent<Text>();
    // Hides the button through its parent. A search includes hidden objects unless its last
    // argument is false.
    panel.GetGameObject().SetActive(false);
    EXPECT_EQ(Find::Button(view.GetGameObject(), "OkButton"), &ok);
    EXPECT_EQ(Find::Button(view.GetGameObject(), "OkButton", false), nullptr);
    EXPECT_EQ(Find::Text(view.GetGameObject(), "Title"), &title);
    EXPECT_EQ(Find::Image(view.GetGameObject(), "OkButton"), ok.GetComponent<Image>());
    // The name matches, but the object has no button on it, so the result is null rather than the
    // object of that name.
    EXPECT_EQ(Find::Button(view.GetGameObject(), "Title"), nullptr);
    EXPECT_EQ(Find::Object(view.GetGameObject(), "Panel"), &panel.GetGameObject());
    EXPECT_EQ(Find::All<Button>(view.GetGameObject()).size(), 1u);
}

TEST_F(ControlsTest, ImageFillAndNativeSize) {
    auto& image = MakeRect("icon", Root(), {10, 10}).GetGameObject().AddComponent<Image>();
    image.SetSprite(Sprite::Create("icon", {64, 32}));
    image.SetNativeSize();
    EXPECT_EQ(image.GetRectTransform().Size(), Vector2(64, 32));
    image.GetRectTransform().SetSizeDelta({100, 100});
    image.SetPreserveAspect(true);
    const Engine::Rect drawn = image.DrawingRect();
    // A 64 by 32 sprite is twice as wide as high. Fitted into 100 by 100 it takes the full width
    // and 50 in height, centred, so y starts at -25.
    EXPECT_FLOAT_EQ(drawn.width, 100);
    EXPECT_FLOAT_EQ(drawn.height, 50);
    EXPECT_FLOAT_EQ(drawn.y, -25);

    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    EXPECT_THROW(image.SetFillOrigin(2), ArgumentOutOfRangeException);
    image.SetFillAmount(1.5f);
    // Clamped to 1, unlike the origin above, where a bad value throws.
    EXPECT_EQ(image.FillAmount(), 1.0f);
    // Taken after the clamped call, so the increase comes from the change to 0.25 alone.
    const auto before = image.VerticesVersion();
    image.SetFillAmount(0.25f);
    EXPECT_GT(image.VerticesVersion(), before);
    image.SetAlpha(0.5f);
    auto& group = image.GetGameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    // The image's own alpha times that of the group: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.25f);
}

}  // namespace
}  // namespace Engine::UI
