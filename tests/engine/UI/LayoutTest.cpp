/*
 * Checks how layout groups, the size fitter and text measurement turn children's wishes into
 * rectangles. The tests build a panel with a known top-left corner, add a group and children, and
 * read the rectangles directly after a change without running a frame, so the pending layout has
 * to be done by then. Sizes flow upwards as minimum, preferred and flexible values, and positions
 * flow back down from the group. The text cases rest on one simple rule, half the font size per
 * visible character and 1.2 times the font size per line, which makes their expected sizes
 * countable by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UI/GridLayoutGroup.h"
#include "engine/UI/LayoutElement.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/LayoutRebuilder.h"
#include "engine/UI/LayoutUtility.h"
#include "engine/UI/Text.h"
#include "tests/engine/UI/UiFixture.h"

namespace Engine::UI {
namespace {

class LayoutTest : public Testing::UiFixture {
protected:
    // A 1000 x 200 panel with its top-left corner at the screen point (40, 1800).
    RectTransform& Panel(const std::string& name = "panel") {
        auto& panel = MakeRect(name, Root(), {1000, 200});
        panel.SetAnchors({0, 1}, {0, 1});
        // With anchors and pivot both at the top left, that corner stays put when a test changes
        // the size, so the expected numbers can go on counting from 40 and 1800.
        panel.SetPivot({0, 1});
        panel.SetAnchoredPosition({40, -120});
        return panel;
    }
    // A child asking for a preferred size (and optionally a flexible share) through a layout element.
    LayoutElement& Child(RectTransform& parent, const std::string& name, Vector2 preferred,
                         float flexibleWidth = -1) {
        // The 10 x 10 start differs from the sizes the tests expect, so a match shows that the
        // group did set the size. A negative flexible width asks for no share of the spare room.
        auto& rect = MakeRect(name, parent.GetTransform(), {10, 10});
        auto& element = rect.GetGameObject().AddComponent<LayoutElement>();
        element.SetPreferredWidth(preferred.x);
        element.SetPreferredHeight(preferred.y);
        element.SetFlexibleWidth(flexibleWidth);
        return element;
    }
    static Engine::Rect ScreenOf(const Component& c) {
        return c.GetGameObject().GetComponent<RectTransform>()->GetScreenRect();
    }
};

void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    auto& panel = Panel();
    auto& group = panel.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // The padding is in the order left, right, top, bottom, as the preferred sizes below show: 10
    // and 20 count for the width, 5 and 15 for the height.
    group.SetPadding({10, 20, 5, 15});
    group.SetSpacing(8);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    auto& a = Child(panel, "a", {100, 50});
    auto& b = Child(panel, "b", {150, 70});
    // Left and top of content: x 40 + 10, top 1800 - 5.
    ExpectRect(ScreenOf(a), {50, 1745, 100, 50});
    // The second child starts after the first and the spacing, 50 + 100 + 8 = 158. Both hang from
    // the same top at 1795, so the taller one reaches further down.
    ExpectRect(ScreenOf(b), {158, 1725, 150, 70});
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 10 + 100 + 8 + 150 + 20);
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 5 + 70 + 15);

    // Centred: the row moves by half the room left over, each child centred across.
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    // The width less the horizontal padding of 30 and the row of 100 + 8 + 150: 712 is left, so
    // the row moves right by 356. Across, the content is 180 high and a child of 50 moves down by
    // 65.
    const float room = 1000 - 30 - 258;
    ExpectRect(ScreenOf(a), {50 + room / 2, 1800 - 5 - (180 - 50) / 2.0f - 50, 100, 50});

    // An inactive or ignoring child takes no room.
    group.SetChildAlignment(TextAnchor::UpperLeft);
    // When the first child drops out its spacing goes too, so the second starts at 50 and not at
    // 58. Turning it back on has to restore the old place.
    a.GetGameObject().SetActive(false);
    ExpectRect(ScreenOf(b), {50, 1725, 150, 70});
    a.GetGameObject().SetActive(true);
    ExpectRect(ScreenOf(b), {158, 1725, 150, 70});
    a.SetIgnoreLayout(true);
    ExpectRect(ScreenOf(b), {50, 1725, 150, 70});
}

TEST_F(LayoutTest, FlexibleChildrenShareTheRoomLeft) {
    auto& panel = Panel();
    auto& group = panel.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // Force-expand would give the fixed child a share too; without it, room goes to children that
    // ask for a flexible width.
    group.SetChildForceExpandWidth(false);
    group.SetSpacing(10);
    auto& fixed = Child(panel, "fixed", {200, 50});
    auto& one = Child(panel, "one", {100, 50}, 1);
    auto& three = Child(panel, "three", {100, 50}, 3);
    // 1000 - 400 preferred - 20 spacing = 580 left: 145 and 435 more.
    EXPECT_FLOAT_EQ(ScreenOf(fixed).width, 200);
    EXPECT_FLOAT_EQ(ScreenOf(one).width, 245);
    EXPECT_FLOAT_EQ(ScreenOf(three).width, 535);
    // The shares use up the whole width: 200 + 10 + 245 + 10 + 535 = 1000, counted from x 40.
    EXPECT_FLOAT_EQ(ScreenOf(three).XMax(), 1040);
    // Control of the height is on and height is flexible through force-expand: full height.
    EXPECT_FLOAT_EQ(ScreenOf(one).height, 200);

    // Not enough room for the preferred sizes: between minimum and preferred.
    fixed.SetMinWidth(100);
    one.SetMinWidth(50);
    three.SetMinWidth(50);
    // The children get the same fraction of the way from minimum to preferred: (310 - 220) / (420
    // - 220) = 0.45. That makes 145 for the fixed child and 72.5 for the next.
    panel.SetSizeDelta({310, 200});  // min 220, preferred 420
    EXPECT_FLOAT_EQ(ScreenOf(fixed).width, 100 + 100 * 90.0f / 200);
    EXPECT_FLOAT_EQ(ScreenOf(one).width, 50 + 50 * 90.0f / 200);
}

TEST_F(LayoutTest, VerticalGroupWithoutSizeControlOnlyPlaces) {
    auto& panel = Panel();
    panel.SetSizeDelta({300, 600});
    auto& group = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    // With size control off the group leaves the children's own sizes alone and uses them to place
    // the column.
    group.SetChildControlWidth(false);
    group.SetChildControlHeight(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildAlignment(TextAnchor::UpperRight);
    group.SetSpacing(4);
    auto& a = MakeRect("a", panel.GetTransform(), {100, 40});
    auto& b = MakeRect("b", panel.GetTransform(), {120, 60});
    // The panel's right edge is at 340, and each child is aligned by its own width: 340 - 100 =
    // 240 and 340 - 120 = 220. The second child's top is at 1800 - 40 - 4 = 1756.
    ExpectRect(a.GetScreenRect(), {240, 1760, 100, 40});
    ExpectRect(b.GetScreenRect(), {220, 1696, 120, 60});
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
    auto& panel = Panel();
    // Three cells need 3 x 100 + 2 x 10 = 320 and fit into 330; a fourth would need 430.
    panel.SetSizeDelta({330, 400});
    auto& grid = panel.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 5});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&MakeRect("c" + std::to_string(i), panel.GetTransform(), {1, 1}));
    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::StartAxis axis;
        GridLayoutGroup::Constraint constraint;
        int count;
        Vector2 cell4;  // the top-left screen corner of the fifth cell
    };
    // The fifth cell has index 4. Three across puts it in the second row and column, at 40 + 110
    // and 1800 - 55; the count of 2 has no effect there. With two columns it opens the third row,
    // at 1800 - 110. From the upper right the first column is the right one of the pair, at x 150,
    // as the two columns stay at the panel's left. Filling downwards in two rows puts it at the
    // top of the third column, 40 + 220.
    const Case cases[] = {
        {"three fit across",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal,
         GridLayoutGroup::Constraint::Flexible,
         2,
         {150, 1745}},
        {"two columns",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         {40, 1690}},
        {"from the upper right",
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::StartAxis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         {150, 1690}},
        {"down first, two rows",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Vertical,
         GridLayoutGroup::Constraint::FixedRowCount,
         2,
         {260, 1800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetStartCorner(c.corner);
        grid.SetStartAxis(c.axis);
        grid.SetConstraint(c.constraint);
        grid.SetConstraintCount(c.count);
        // The cells were made 1 x 1, so the 100 x 50 checked here comes from the grid.
        const Engine::Rect r = cells[4]->GetScreenRect();
        EXPECT_NEAR(r.x, c.cell4.x, 1e-3f);
        EXPECT_NEAR(r.YMax(), c.cell4.y, 1e-3f);
        EXPECT_NEAR(r.width, 100, 1e-3f);
        EXPECT_NEAR(r.height, 50, 1e-3f);
    }
    EXPECT_THROW(grid.SetConstraintCount(0), ArgumentOutOfRangeException);
}

TEST_F(LayoutTest, ContentSizeFitterFollowsTextAndGroups) {
    auto& label = MakeRect("label", Root(), {10, 10});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.SetFontSize(20);
    // Without wrapping the height depends on the line breaks in the text and not on the label's
    // starting width of 10.
    text.SetWordWrapping(false);
    auto& fitter = label.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    text.SetText("<color=#FF0000>Hello</color>\nWorld!");
    // The longest line, "World!", has six characters of 10, and two lines of 24 make 48. The tags
    // add nothing to the width.
    EXPECT_EQ(label.Size(), Vector2(60, 48));

    // A column that grows with its children.
    auto& column = MakeRect("column", Root(), {300, 10});
    auto& group = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.SetPadding({0, 0, 10, 10});
    column.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    Child(column, "row1", {100, 40});
    Child(column, "row2", {100, 60});
    // Padding 10 + 10 and rows 40 + 60. The next row adds its 30 with no call on the column
    // itself, so a new child has to mark its parents for layout.
    EXPECT_FLOAT_EQ(column.Size().y, 120);
    Child(column, "row3", {100, 30});
    EXPECT_FLOAT_EQ(column.Size().y, 150);
}

TEST_F(LayoutTest, LayoutElementPriorityAndUtility) {
    auto& rect = MakeRect("r", Root(), {10, 10});
    auto& text = rect.GetGameObject().AddComponent<Text>();
    text.SetFontSize(10);
    text.SetText("abcd");  // 20 wide
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, Axis::Horizontal), 20);
    auto& element = rect.GetGameObject().AddComponent<LayoutElement>();
    element.SetPreferredWidth(5);  // priority 1 wins over the text's 20
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, Axis::Horizontal), 5);
    element.SetMinWidth(8);  // the preferred size is never below the minimum
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, Axis::Horizontal), 8);
    // A disabled element no longer takes part, so the text's own width counts again and both the 5
    // and the minimum of 8 are gone.
    element.SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, Axis::Horizontal), 20);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleSize(rect, Axis::Horizontal), 0);
}

// A self-controller that reads a sibling's preferred size, as the screen-fit widgets do.
class WidthFollower : public Component, public ILayoutSelfController {
public:
    Handle<RectTransform> target;
    // Runs in the horizontal pass and sets its own width to the target's preferred width plus 40.
    // Without a target the width is left as it is.
    void SetLayoutHorizontal() override {
        if (RectTransform* t = target.Get())
            GetComponent<RectTransform>()->SetSizeWithCurrentAnchors(
                Axis::Horizontal, LayoutUtility::GetPreferredSize(*t, Axis::Horizontal) + 40);
    }
    // Records whether the rebuild flag is on during a pass, so that the test can compare it with
    // the flag afterwards.
    void SetLayoutVertical() override { sawRebuild = LayoutRebuilder::IsRebuildingLayout(); }
    bool sawRebuild = false;
};

TEST_F(LayoutTest, CustomControllersRunInThePassesAndErrorsAreLogged) {
    auto& label = MakeRect("label", Root(), {10, 10});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.SetFontSize(10);
    auto& box = MakeRect("box", Root(), {10, 10});
    auto& follower = box.GetGameObject().AddComponent<WidthFollower>();
    follower.target = &label;
    // The text changes on the label, yet its sibling must follow: ten characters of 5 are 50, plus
    // 40 is 90.
    text.SetText("0123456789");
    EXPECT_FLOAT_EQ(box.Size().x, 90);
    EXPECT_TRUE(follower.sawRebuild);
    EXPECT_FALSE(LayoutRebuilder::IsRebuildingLayout());

    follower.target = nullptr;
    struct Thrower : Component, ILayoutSelfController {
        void SetLayoutHorizontal() override { throw InvalidOperationException("bad controller"); }
        void SetLayoutVertical() override {}
    };
    box.GetGameObject().AddComponent<Thrower>();
    text.SetText("01234");
    // The exception must not reach this call: it is caught during the rebuild and shows up as a
    // log entry, so one failing controller does not stop its caller.
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    EXPECT_TRUE(log.Contains(LogType::Exception, "bad controller"));
}

// --- text metrics ------------------------------------------------------------------------------

TEST(TextMetrics, HeadlessRule) {
    struct Case {
        const char* name;
        const char* text;
        bool rich;
        float wrap;
        float width, height;
        int lines;
    };
    // Font size 20: 10 per character, 24 per line.
    const Case cases[] = {
        {"empty", "", true, 0, 0, 0, 0},
        {"plain", "Hello", true, 0, 50, 24, 1},
        {"colour tags are not visible", "<color=#2DF2FF>99</color> %", true, 0, 40, 24, 1},
        {"tags count without rich text", "<b>x</b>", false, 0, 80, 24, 1},
        {"a lone angle bracket is text", "1 < 2 > 0", true, 0, 90, 24, 1},
        {"lines", "ab\nabcd\n", true, 0, 40, 72, 3},
        {"utf-8 characters",
         "\xC2\xB0"
         "C",
         true, 0, 20, 24, 1},
        {"wraps at spaces", "aaa bbb ccc", true, 65, 110, 72, 3},
        {"two words fit a line", "aaa bbb ccc", true, 70, 110, 48, 2},
        {"long word is cut", "abcdefghij", true, 40, 100, 72, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Text::Metrics m = Text::Measure(c.text, 20, c.rich, c.wrap);
        EXPECT_FLOAT_EQ(m.width, c.width);
        EXPECT_FLOAT_EQ(m.height, c.height);
        EXPECT_EQ(m.lines, c.lines);
    }
}

TEST_F(LayoutTest, TextKeepsItsTagsAndWrapsAtItsWidth) {
    auto& rect = MakeRect("t", Root(), {50, 10});
    auto& text = rect.GetGameObject().AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("<color=#FF0000>red</color> and more words");
    EXPECT_EQ(text.GetText(), "<color=#FF0000>red</color> and more words");
    // The raw text keeps its tags for drawing, while counting and measuring go by the visible
    // text.
    EXPECT_EQ(text.VisibleText(), "red and more words");
    EXPECT_EQ(text.LineCount(), 4);  // five characters a line: "red", "and", "more", "words"
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 96);
    // Measured as one line: 18 visible characters of 10, although the rectangle is just 50 wide.
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 180);
    EXPECT_THROW(text.SetFontSize(0), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Engine::UI
