// The self-sizing rectangles: one grows with a layout group's preferred size, one follows a text.
#include <gtest/gtest.h>

#include <string>

#include "engine/UI/LayoutElement.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/Text.h"
#include "framework/UIModule/Utilities/UILayoutElement/FollowLayoutElementPreferredSize.h"
#include "framework/UIModule/Utilities/UILayoutElement/TextLayoutElement.h"
#include "tests/engine/UI/UiFixture.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement {
namespace {

using Engine::GameObject;
using Engine::Vector2;
namespace UI = Engine::UI;

// Builds small rectangles under a canvas root and checks that they take the size their content
// prefers, within optional bounds. Each factory adds the component to an inactive object, fills in
// its fields and activates the object last, so that the component wakes fully configured. The
// tests then read the resulting size from the rectangle, often before a frame has run, and change
// rows or text afterwards to see the size follow.
class SelfSizingTest : public UI::Testing::UiFixture {
protected:
    // A panel of `size` holding a stretched column of `rows` rows, each of the preferred size
    // `row`; the panel follows the column.
    FollowLayoutElementPreferredSize& MakeFollower(Vector2 size, int rows, Vector2 row, bool fitWidth,
                                                   bool fitHeight, Vector2 minValue = {},
                                                   Vector2 maxValue = {}) {
        UI::RectTransform& panel = MakeRect("Panel", Root(), size);
        UI::RectTransform& column = MakeStretched("Column", panel.GetTransform());
        auto& group = column.GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
        // Preferred heights add up down the column: three rows of 100 ask for 300. The 10 x 10
        // given to each row is only a starting size and does not enter the sum.
        for (int i = 0; i < rows; ++i) {
            auto& element = MakeRect("Row" + std::to_string(i), column.GetTransform(), {10, 10})
                                .GetGameObject()
                                .AddComponent<UI::LayoutElement>();
            element.SetPreferredWidth(row.x);
            element.SetPreferredHeight(row.y);
        }
        GameObject& go = panel.GetGameObject();
        go.SetActive(false);
        auto& follower = go.AddComponent<FollowLayoutElementPreferredSize>();
        // The follower takes two references to the same column: the layout group it measures and
        // the rectangle that goes with it.
        follower.target = &group;
        follower.targetRect = &column;
        follower.fitWidth = fitWidth;
        follower.fitHeight = fitHeight;
        follower.minValue = minValue;
        follower.maxValue = maxValue;
        // Activation comes after the last field is set; activated earlier, the follower would
        // start with no target.
        go.SetActive(true);
        return follower;
    }

    TextLayoutElement& MakeTextElement(const std::string& text, bool fitWidth, bool fitHeight,
                                       Vector2 minValue = {}, Vector2 maxValue = {}) {
        UI::RectTransform& rect = MakeRect("Label", Root(), {10, 10});
        GameObject& go = rect.GetGameObject();
        go.SetActive(false);
        auto& label = go.AddComponent<UI::Text>();
        label.SetFontSize(20);  // 10 wide per character, 24 high per line
        // The label starts only 10 wide. With wrapping on, its line breaks and so its height could
        // depend on that width.
        label.SetWordWrapping(false);
        label.SetText(text);
        auto& element = go.AddComponent<TextLayoutElement>();
        element.text = &label;
        element.fitWidth = fitWidth;
        element.fitHeight = fitHeight;
        element.minValue = minValue;
        element.maxValue = maxValue;
        go.SetActive(true);
        return element;
    }
    // Reads the size from the rectangle on the component's own object, so it serves the follower
    // and the text element alike.
    static Vector2 SizeOf(const Engine::Component& c) {
        return c.GetGameObject().GetComponent<UI::RectTransform>()->Size();
    }
};

TEST_F(SelfSizingTest, ThePanelGrowsAndShrinksWithTheColumnsPreferredSize) {
    struct Case {
        const char* name;
        Vector2 size;
        int rows;
        bool fitWidth, fitHeight;
        Vector2 minValue, maxValue;
        Vector2 expected;
    };
    // An axis that is not fitted keeps its starting size. Five rows ask for 500, which a maximum
    // of 350 cuts to 350 and a maximum of 0 leaves alone. A preferred width of 150 is raised to
    // the minimum of 200.
    const Case cases[] = {
        {"grows to three rows", {400, 200}, 3, false, true, {}, {}, {400, 300}},
        {"shrinks to one row", {400, 200}, 1, false, true, {}, {}, {400, 100}},
        {"a zero maximum never caps", {400, 200}, 5, false, true, {}, {0, 0}, {400, 500}},
        {"capped by the maximum", {400, 200}, 5, false, true, {}, {0, 350}, {400, 350}},
        {"never narrower than the minimum", {400, 200}, 1, true, false, {200, 0}, {}, {200, 200}},
        {"follows the width", {400, 200}, 1, true, false, {}, {}, {150, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& follower =
            MakeFollower(c.size, c.rows, {150, 100}, c.fitWidth, c.fitHeight, c.minValue, c.maxValue);
        EXPECT_TRUE(follower.IsValid());
        EXPECT_EQ(SizeOf(follower), c.expected);
        // The panel's size feeds the stretched column, which the panel then follows, so a faulty
        // sum could grow a little on each pass. Two more frames show that it does not.
        Frames(2);
        EXPECT_EQ(SizeOf(follower), c.expected) << "settled, not growing on every pass";
        // Removed at once so that the next case does not share the root with this panel.
        Engine::Object::DestroyImmediate(follower.GetGameObject());
    }
}

TEST_F(SelfSizingTest, ThePanelFollowsRowsAddedLater) {
    auto& follower = MakeFollower({400, 200}, 2, {150, 100}, false, true);
    // Two rows of 100 happen to equal the starting height, so the change below can only come from
    // the late row.
    EXPECT_EQ(SizeOf(follower).y, 200);
    auto& element = MakeRect("Late", follower.target->GetTransform(), {10, 10})
                        .GetGameObject()
                        .AddComponent<UI::LayoutElement>();
    element.SetPreferredHeight(60);
    // 200 from the first two rows plus 60 from the new one, read without running a frame.
    EXPECT_EQ(SizeOf(follower).y, 260);
}

TEST_F(SelfSizingTest, WithoutItsTargetTheFollowerLeavesThePanelAlone) {
    UI::RectTransform& panel = MakeRect("Panel", Root(), {400, 200});
    panel.GetGameObject().SetActive(false);
    auto& follower = panel.GetGameObject().AddComponent<FollowLayoutElementPreferredSize>();
    // Both axes are switched on, so only the absent target can be what keeps the panel at 400 x
    // 200.
    follower.fitWidth = follower.fitHeight = true;
    panel.GetGameObject().SetActive(true);
    EXPECT_FALSE(follower.IsValid());
    EXPECT_EQ(panel.Size(), Vector2(400, 200));
}

TEST_F(SelfSizingTest, TheTextElementTakesTheTextsPreferredSizeWithinBounds) {
    struct Case {
        const char* name;
        std::string text;
        bool fitWidth, fitHeight;
        Vector2 minValue, maxValue;
        Vector2 expected;
    };
    // At 10 per character and 24 per line, "World!" sets the width of 60 and two lines the height
    // of 48. "Hi" needs 20 and is raised to 100; three lines need 72 and are cut to 50. An axis
    // that is not fitted stays at 10.
    const Case cases[] = {
        {"both axes", "Hello\nWorld!", true, true, {}, {}, {60, 48}},
        {"only the height", "Hello\nWorld!", false, true, {}, {}, {10, 48}},
        {"at least the minimum width", "Hi", true, true, {100, 0}, {}, {100, 24}},
        {"at most the maximum height", "a\nb\nc", true, true, {}, {0, 50}, {10, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& element = MakeTextElement(c.text, c.fitWidth, c.fitHeight, c.minValue, c.maxValue);
        EXPECT_EQ(SizeOf(element), c.expected);
        Engine::Object::DestroyImmediate(element.GetGameObject());
    }

    auto& element = MakeTextElement("Hello", true, true);
    element.text->SetText("Hello again");
    // Eleven characters on one line: 110 x 24.
    EXPECT_EQ(SizeOf(element), Vector2(110, 24)) << "a new text sizes the label again";
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement
