/*
 * Checks a list and a grid that show many items with few cells, by creating cells for the part in
 * view and binding them to other items as the view scrolls. A view needs one frame to initialise;
 * after that, resets and scroll calls take effect at once, while drags and smooth scrolls need
 * frames to run. The fixture records the bound item indexes in order, and the tests compare them
 * with the visible range and the number of cells created. Scroll positions count in pixels from
 * the start of the content, so with rows of 100 item n starts at n x 100.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/UI/ItemDataList.h"
#include "engine/UI/RecyclingView.h"
#include "engine/UI/Text.h"
#include "tests/engine/UI/UiFixture.h"

namespace Engine::UI {
namespace {

// A viewport 400 x 1000 at the screen's centre (top edge at y 1460), masked, with a content.
class ScrollViewTest : public Testing::UiFixture {
protected:
    // Builds the view for a list or a grid. The content starts with height 0, as the view sets its
    // length from the items. A test may replace bindCell or createCell afterwards, but before the
    // view first makes cells if it wants its own kind.
    template <class View>
    View& MakeView() {
        auto& rect = MakeRect("Scroll View", Root(), {400, 1000});
        rect.GetGameObject().AddComponent<Image>();
        rect.GetGameObject().AddComponent<RectMask2D>();
        auto& content = MakeRect("Content", rect.GetTransform(), {400, 0});
        auto& view = rect.GetGameObject().AddComponent<View>();
        view.SetContent(&content);
        auto& cell = GameObject::CreateTemplate("Cell");
        cell.AddComponent<RectTransform>();
        cell.AddComponent<Image>();
        cell.AddComponent<Text>();
        view.SetItemTemplate(&cell);
        view.bindCell = [this](CellHolder& holder) {
            binds.push_back(holder.ItemIndex());
            // Cells made by a test's own createCell may have no Text, so its absence is not an
            // error.
            if (auto* text = holder.Root()->GetComponent<Text>())
                text->SetText("Item " + std::to_string(holder.ItemIndex()));
        };
        return view;
    }

    static std::vector<int> Visible(const RecyclingView& view) {
        std::vector<int> out;
        for (CellHolder* c : view.VisibleItems()) out.push_back(c->ItemIndex());
        return out;
    }
    static std::vector<int> Range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    // The distance from the viewport's top at 1460 down to this value is the item's offset in the
    // content less the scroll position.
    static float TopOf(const CellHolder& cell) { return cell.RootRect()->GetScreenRect().YMax(); }

    std::vector<int> binds;
};

TEST_F(ScrollViewTest, ThousandItemsShowOnlyTheCellsInViewAndRebindAsTheyScroll) {
    auto& view = MakeView<RecyclingListView>();
    view.ResetItems(1000);
    // The count is only stored before the first frame; the cells are made and bound in the frame
    // below.
    EXPECT_FALSE(view.IsInitialized());
    EXPECT_EQ(view.CreatedCellCount(), 0);
    Frames(1);
    ASSERT_TRUE(view.IsInitialized());
    EXPECT_EQ(Visible(view), Range(0, 9));
    EXPECT_EQ(binds, Range(0, 9));
    EXPECT_FLOAT_EQ(view.ContentLength(), 100000);
    EXPECT_FLOAT_EQ(TopOf(*view.GetItemViewIfVisible(3)), 1460 - 300);
    EXPECT_EQ(view.GetItemViewIfVisible(3)->Root()->GetComponent<Text>()->GetText(), "Item 3");

    binds.clear();
    view.SetScrollPosition(250);
    // The window covers 250 to 1250 of the content, which cuts item 2 at the top and item 12 at
    // the bottom, so eleven cells are needed instead of ten. Items 2 to 9 keep their cells
    // unbound; two freed cells and one new one take 10 to 12.
    EXPECT_EQ(Visible(view), Range(2, 12));
    EXPECT_EQ(binds, Range(10, 12));
    EXPECT_EQ(view.CreatedCellCount(), 11);
    EXPECT_FLOAT_EQ(TopOf(*view.GetItemViewIfVisible(5)), 1460 - 250);

    // Far away: the same cells, bound to new items.
    binds.clear();
    view.ScrollTo(500);
    // Ten rows fit exactly; item 510 begins on the lower edge and does not count as visible.
    EXPECT_EQ(Visible(view), Range(500, 509));
    EXPECT_EQ(binds, Range(500, 509));
    EXPECT_EQ(view.CreatedCellCount(), 11);
    EXPECT_EQ(view.GetItemViewIfVisible(3), nullptr);
    EXPECT_EQ(view.GetItemViewIfVisible(505)->Root()->GetComponent<Text>()->GetText(), "Item 505");

    // Past the end, the view stops at the last page; a row can be placed lower in the view.
    view.ScrollTo(999);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 99000);
    view.ScrollTo(600, 0.5f, 0.5f);
    // The two halves put the middle of the item on the middle of the viewport: 60050 - 500 =
    // 59550.
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 600 * 100 + 50 - 500);
    EXPECT_THROW(view.ScrollTo(1000), ArgumentOutOfRangeException);
    EXPECT_THROW(view.ResetItems(-1), ArgumentOutOfRangeException);
}

TEST_F(ScrollViewTest, MarginCellsAndCountChanges) {
    auto& view = MakeView<RecyclingListView>();
    view.SetVisibilityMargin(150);
    Frames(1);
    view.ResetItems(1000);
    EXPECT_EQ(Visible(view), Range(0, 11));
    view.ScrollTo(400);
    // The margin widens the window on both sides, 39850 to 41150 here. At the start of the list
    // there is nothing before item 0, so it adds cells at the end alone.
    EXPECT_EQ(Visible(view), Range(398, 411));

    // Fewer items than fit: back to the start, and the rest of the cells wait.
    view.ResetItems(3);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0);
    EXPECT_EQ(Visible(view), Range(0, 2));
    // Counts the active children of the content, since unused cells stay there switched off
    // instead of being destroyed.
    int active = 0;
    for (int i = 0; i < view.Content()->GetTransform().ChildCount(); ++i)
        active += view.Content()->GetTransform().GetChild(i).GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 3);
    view.ResetItems(0);
    EXPECT_TRUE(view.VisibleItems().empty());
}

TEST_F(ScrollViewTest, ItemSizesMoveTheItemsAfterThem) {
    auto& view = MakeView<RecyclingListView>();
    view.SetSpacing(10);
    view.SetPaddingStart(20);
    Frames(1);
    view.ResetItems(50);
    view.SetItemSize(0, 300);
    // The offset of item 1 is the padding of 20, the new size of 300 and one spacing of 10. The
    // other items keep the default size of 100.
    EXPECT_FLOAT_EQ(TopOf(*view.GetItemViewIfVisible(1)), 1460 - 20 - 310);
    EXPECT_FLOAT_EQ(view.ContentLength(), 20 + 300 + 49 * 100 + 49 * 10);
    EXPECT_EQ(view.GetItemViewIfVisible(1)->RootRect()->Size().y, 100);
    EXPECT_THROW(view.SetItemSize(50, 10), ArgumentOutOfRangeException);
}

TEST_F(ScrollViewTest, RebindingIsRefusedInsideABind) {
    auto& view = MakeView<RecyclingListView>();
    Frames(1);
    int refused = 0;
    view.bindCell = [&](CellHolder& cell) {
        try {
            // Refreshing from within a bind would start a bind inside a bind, so the view throws.
            // The exception is caught here, so the outer bind still finishes for all four items.
            view.RefreshItemIfVisible(cell.ItemIndex());
        } catch (const InvalidOperationException&) {
            ++refused;
        }
    };
    view.ResetItems(4);
    EXPECT_EQ(refused, 4);
    view.bindCell = [&](CellHolder& cell) { binds.push_back(cell.ItemIndex()); };
    EXPECT_TRUE(view.RefreshItemIfVisible(2));
    EXPECT_FALSE(view.RefreshItemIfVisible(40));
    view.RefreshVisibleItems();
    // One refresh for item 2, nothing for item 40 which is out of view, then the visible items in
    // order.
    EXPECT_EQ(binds, (std::vector<int>{2, 0, 1, 2, 3}));
}

TEST_F(ScrollViewTest, CellsAreReusedOnlyWhenTheViewAgrees) {
    auto& view = MakeView<RecyclingListView>();
    // The view asks this before it gives a free cell to an item; a refusal makes it look for
    // another cell or create one.
    view.canReuseCell = [](const CellHolder& cell, int index) {
        return cell.Root()->Name().find(index % 2 ? "odd" : "even") != std::string::npos;
    };
    view.createCell = [&](int index) {
        auto& go = GameObject::Create(index % 2 ? "odd" : "even", &view.Content()->GetTransform());
        go.AddComponent<RectTransform>();
        return std::make_unique<CellHolder>(go);
    };
    // Four cells of 250 fill the viewport exactly, so a scroll to an item's start never cuts a
    // fifth into view.
    view.SetDefaultItemSize(250);
    Frames(1);
    view.ResetItems(100);  // 0..3
    view.ScrollTo(2);      // 2..5: 0 and 1 are reused for 4 and 5
    EXPECT_EQ(view.CreatedCellCount(), 4);
    for (CellHolder* c : view.VisibleItems())
        EXPECT_EQ(c->Root()->Name(), c->ItemIndex() % 2 ? "odd" : "even");
    view.ScrollTo(3);  // 3..6: 2 is free, but 6 is even and 2 is even; 7 none
    EXPECT_EQ(view.CreatedCellCount(), 4);
}

TEST_F(ScrollViewTest, SmoothScrollRunsOnUnscaledTimeAndCanBeStopped) {
    auto& view = MakeView<RecyclingListView>();
    Frames(1);
    view.ResetItems(1000);
    Loop().SetTimeScale(0);
    std::vector<bool> done;
    view.SmoothScrollTo(40, 1.0f, [&](bool arrived) { done.push_back(arrived); });
    Loop().RunFor(0.5, 0.05);
    // Half of the duration gives half of the way, 2000 of 4000, although the time scale is 0.
    EXPECT_NEAR(view.ScrollPosition(), 2000, 1.0f);
    Loop().RunFor(0.6, 0.05);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 4000);
    EXPECT_EQ(Visible(view), Range(40, 49));
    EXPECT_EQ(done, (std::vector<bool>{true}));

    view.SmoothScrollTo(0, 2.0f, [&](bool arrived) { done.push_back(arrived); });
    Frames(3);
    view.StopMovement();
    EXPECT_FALSE(view.IsSmoothScrolling());
    const float stoppedAt = view.ScrollPosition();
    Frames(10);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), stoppedAt);
    // The callback runs once per scroll: true on arrival, false when StopMovement cuts it short.
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
}

TEST_F(ScrollViewTest, DraggingScrollsAndTheStartIsElastic) {
    auto& view = MakeView<RecyclingListView>();
    // Without inertia the content stops where the finger lets go, so the position after the drag
    // can be checked exactly.
    view.SetInertia(false);
    Frames(1);
    view.ResetItems(1000);
    // Drag the content up by 300 pixels: later items come into view.
    UiInput::Drag({540, 900}, {540, 1200}, 5);
    Frames(7);
    EXPECT_NEAR(view.ScrollPosition(), 300, 1e-3f);
    EXPECT_EQ(Visible(view).front(), 3);

    // Pulling past the start stretches less than the finger and springs back.
    UiInput::Drag({540, 1200}, {540, 700}, 5);
    Frames(6);
    // The finger moves 500 back from 300, which would reach -200 at full rate; beyond the start
    // the content moves less than that.
    EXPECT_LT(view.ScrollPosition(), 0);
    EXPECT_GT(view.ScrollPosition(), -200);
    Frames(60);
    EXPECT_NEAR(view.ScrollPosition(), 0, 0.5f);
}

TEST_F(ScrollViewTest, GridLaysCellsInLines) {
    auto& grid = MakeView<RecyclingGridView>();
    grid.SetCellSize({100, 100});
    Frames(1);
    grid.ResetItems(1000);
    // Four cells of 100 fit the width of 400, so 1000 items make 250 lines and ten lines in view
    // make 40 cells.
    EXPECT_EQ(grid.Lanes(), 4);
    EXPECT_EQ(grid.VisibleItemCount(), 40);
    EXPECT_FLOAT_EQ(grid.ContentLength(), 250 * 100);
    // Item 5 is in the second line and the second lane, one cell in from the viewport's left edge
    // at 340 and one down from its top.
    const Engine::Rect r = grid.GetItemViewIfVisible(5)->RootRect()->GetScreenRect();
    EXPECT_FLOAT_EQ(r.x, 340 + 100);
    EXPECT_FLOAT_EQ(r.YMax(), 1460 - 100);
    grid.ScrollTo(401);  // line 100
    EXPECT_EQ(Visible(grid), Range(400, 439));
    grid.SetCellsPerLine(2);
    grid.ResetItems(1000);
    EXPECT_FLOAT_EQ(grid.ContentLength(), 500 * 100);
}

TEST_F(ScrollViewTest, CellsInViewTakeTapsAndCellsClippedAwayDoNot) {
    auto& view = MakeView<RecyclingListView>();
    view.SetVisibilityMargin(200);
    std::vector<int> tapped;
    view.createCell = [&](int) {
        auto& go = GameObject::Create("cell", &view.Content()->GetTransform());
        go.AddComponent<RectTransform>();
        go.AddComponent<Image>();
        auto& button = go.AddComponent<Button>();
        auto holder = std::make_unique<CellHolder>(go);
        CellHolder* raw = holder.get();
        // Reads the index at the time of the tap, as the cell may be bound to another item by
        // then. The raw pointer stays good when the holder is returned, because moving the
        // unique_ptr does not move the object it owns.
        button.onClick.AddListener([&tapped, raw] { tapped.push_back(raw->ItemIndex()); });
        return holder;
    };
    Frames(1);
    view.ResetItems(100);
    ASSERT_NE(view.GetItemViewIfVisible(11), nullptr);  // in the margin, below the viewport
    // Item 11 has its middle at 1460 - 1150 = 310, on the screen but below the viewport's lower
    // edge at 460, so the mask has to keep the tap from it.
    Tap(*view.GetItemViewIfVisible(11)->RootRect());
    Tap(*view.GetItemViewIfVisible(4)->RootRect());
    EXPECT_EQ(tapped, (std::vector<int>{4}));
}

TEST_F(ScrollViewTest, ItemListChangesResetTheViewAndKeepItsVelocity) {
    auto& view = MakeView<RecyclingListView>();
    Frames(1);
    ItemDataList<std::string> models(view);
    models.ResetItems({"a", "b", "c"});
    EXPECT_EQ(view.ItemCount(), 3);
    view.SetVelocity({0, 500});
    models.Add("d");
    EXPECT_EQ(view.ItemCount(), 4);
    // Adding an item resets the view's count, and the velocity must survive so that a moving list
    // does not halt.
    EXPECT_EQ(view.Velocity(), Vector2(0, 500));
    EXPECT_EQ(models[3], "d");
    EXPECT_THROW(models[4], ArgumentOutOfRangeException);
    Object::DestroyImmediate(view);
    models.Clear();  // the view is gone: only the list changes
    EXPECT_EQ(models.Count(), 0);
}

}  // namespace
}  // namespace Engine::UI
