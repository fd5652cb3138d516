// List, grid and multi-layout adapters over the recycling scroll views: one presenter per model,
// made when its item is first bound, the visible cells re-bound as the view scrolls.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/UIModule/Adapter/BasicGridAdapter.h"
#include "framework/UIModule/Adapter/BasicListAdapter.h"
#include "framework/UIModule/Adapter/ItemViewComponent.h"
#include "framework/UIModule/Adapter/MultiLayoutListAdapter.h"
#include "tests/framework/UIModule/UIKitFixture.h"

namespace Grundwerk::Scripts::UIModule::Adapter {
namespace {

using Engine::GameObject;
using Engine::Task;
using Engine::UI::CellHolder;
using Engine::UI::RectTransform;
using Engine::UI::RecyclingView;

// Stands in for a real cell view. The value -1 means that no presenter has bound it yet, since the
// models used here are never negative.
class QuestView : public ItemViewComponent {
public:
    int shown = -1;
};

// What the presenters of a test did.
struct Journal {
    // Counts constructions over all the adapters of a test, so reuse of a presenter shows as a
    // number that stays the same.
    int made = 0;
    // Runs inside BindData when set, which lets a test call back into the adapter in the middle of
    // a bind.
    std::function<void()> onBind;
};

class QuestPresenter : public BaseUIItemPresenter<QuestView, int> {
public:
    // Both arguments are resolved from the container handed to InitItemAdapter, so a Journal must
    // be bound there before the first item is shown.
    QuestPresenter(std::shared_ptr<AssetLibrary::IGameAssets> gameAssets, std::shared_ptr<Journal> journal)
        : BaseUIItemPresenter(std::move(gameAssets)), journal_(std::move(journal)) {
        ++journal_->made;
    }
    // The model and the counter are updated before the hook runs, so a hook that looks at this
    // presenter sees the finished bind.
    void BindData(const int& item) override {
        model = item;
        ++binds;
        if (QuestView* view = GetView()) view->shown = item;
        if (journal_->onBind) journal_->onBind();
    }
    // Only counts. The adapter disposes a presenter and later binds the same object again, so
    // disposal is not the end of its life here.
    void Dispose() override { ++disposes; }
    void OnViewReady() override { ++readied; }

    int model = -1;
    int binds = 0;
    int disposes = 0;
    int readied = 0;

private:
    std::shared_ptr<Journal> journal_;
};

class QuestList : public BasicListAdapter<int, QuestView, QuestPresenter> {};
class LevelGrid : public BasicGridAdapter<int, QuestView, QuestPresenter> {};

// Both ends are included: Range(0, 9) has ten numbers, and a last below first gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}
// Keeps the order in which the view lists its cells, so comparing with Range also checks that they
// come in ascending item order without gaps.
std::vector<int> Visible(const RecyclingView& view) {
    std::vector<int> out;
    for (CellHolder* c : view.VisibleItems()) out.push_back(c->ItemIndex());
    return out;
}

// A viewport 400 x 1000 on the canvas, a content, and a cell template whose view sits on a child.
class ItemAdapterTest : public Testing::UIKitFixture {
protected:
    // The journal member has an initialiser, which runs before this body, so the pointer is
    // already set when it is bound.
    ItemAdapterTest() { container->Bind<Journal>().FromInstance(journal); }

    // Builds the whole hierarchy but shows nothing until InitItemAdapter is called. No cell size
    // is set, and the expected ranges in the tests follow from cells 100 high: ten fit exactly
    // into the viewport.
    template <class Adapter>
    Adapter& MakeView(bool active = true) {
        auto& rect = MakeRect("Scroll View", Root(), {400, 1000});
        // Done before the adapter component is added, so with active false the adapter is attached
        // to an object that is already inactive.
        rect.GetGameObject().SetActive(active);
        auto& content = MakeRect("Content", rect.GetTransform(), {400, 0});
        auto& view = rect.GetGameObject().AddComponent<Adapter>();
        view.SetContent(&content);
        GameObject& cell = GameObject::CreateTemplate("Cell");
        cell.AddComponent<RectTransform>();
        // The view is on a child and not on the template's root, so the adapter has to search
        // below the root to find it.
        GameObject::Create("Body", &cell.GetTransform()).AddComponent<QuestView>();
        view.SetItemTemplate(&cell);
        return view;
    }
    // Starts the view and shows the models.
    template <class Adapter>
    void Show(Adapter& view, std::vector<int> models) {
        // The task is kept and the frames are run by hand, because a new view needs them to start.
        // Failing the assertion leaves only this helper, not the calling test.
        Task<> init = view.InitItemAdapter(std::move(models), container);
        Frames(2);
        ASSERT_TRUE(init.IsCompletedSuccessfully()) << Engine::Testing::MessageOf(init.Exception());
    }

    // Every cell in view shows its item and has that item's presenter (one per item) on its view.
    // Presenters of items out of view still point at the cells they had: those cells are now
    // driven by others.
    template <class Adapter>
    void ExpectCellsDrivenByTheirItems(const Adapter& view) {
        for (CellHolder* cell : view.VisibleItems()) {
            auto* cellView = cell->Root()->template GetComponentInChildren<QuestView>(true);
            ASSERT_NE(cellView, nullptr);
            // Holds only when a model equals its item index, as with Range(0, 999). A list of
            // other models, such as 100 to 102, cannot be checked with this helper.
            EXPECT_EQ(cellView->shown, cell->ItemIndex());
            int owners = 0;
            for (const auto& p : view.GetPresenters()) {
                if (p->model != cell->ItemIndex()) continue;
                ++owners;
                EXPECT_EQ(p->GetView(), cellView) << "item " << cell->ItemIndex();
            }
            // Exactly one: zero would mean the item was never given a presenter, and two that a
            // second one was made for an item that already had its own.
            EXPECT_EQ(owners, 1) << "presenters of item " << cell->ItemIndex();
        }
    }
    // Sums over the presenters, since a ready report goes to whichever presenter has the cell at
    // that moment.
    template <class Adapter>
    static int Readied(const Adapter& view) {
        int n = 0;
        for (const auto& p : view.GetPresenters()) n += p->readied;
        return n;
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ItemAdapterTest, AThousandModelListShowsOnlyTheCellsInViewAndRebindsThemAsItScrolls) {
    auto& list = MakeView<QuestList>();
    Show(list, Range(0, 999));
    EXPECT_EQ(Visible(list), Range(0, 9));
    ASSERT_EQ(list.GetPresenters().size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list.GetPresenterAtIndex(i)->model, i);
    ExpectCellsDrivenByTheirItems(list);
    EXPECT_EQ(Readied(list), list.CreatedCellCount());

    // The viewport now covers 250 to 1250, from the middle of item 2 to the middle of item 12.
    // That is eleven cells instead of ten, and items 10, 11 and 12 are new, which makes 13
    // presenters.
    list.SetScrollPosition(250);
    EXPECT_EQ(Visible(list), Range(2, 12));
    EXPECT_EQ(journal->made, 13);
    ExpectCellsDrivenByTheirItems(list);

    // Ten more items are seen for the first time, so 13 presenters become 23. The cell count stays
    // at 11, the most that have been in view at once.
    list.ScrollTo(500);
    EXPECT_EQ(Visible(list), Range(500, 509));
    EXPECT_EQ(journal->made, 23);
    EXPECT_EQ(list.CreatedCellCount(), 11) << "the same cells, recycled";
    EXPECT_EQ(Readied(list), 11) << "a recycled view is reported ready only once";
    ExpectCellsDrivenByTheirItems(list);
    // Indexes 0 to 12 belong to items 0 to 12, so item 500 comes next at 13. The last valid index
    // is 22, which is why 23 must throw.
    EXPECT_EQ(list.GetPresenterAtIndex(13)->model, 500) << "presenters are listed in the order made";
    EXPECT_THROW(list.GetPresenterAtIndex(23), Engine::ArgumentOutOfRangeException);

    // Back at the top: items 0..9 get their own presenters again, disposed before the re-bind.
    list.ScrollTo(0);
    EXPECT_EQ(journal->made, 23);
    // One bind from the first showing and one from the return. The single disposal covers the
    // whole trip out of view and back.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list.GetPresenterAtIndex(i)->binds, 2);
        EXPECT_EQ(list.GetPresenterAtIndex(i)->disposes, 1);
    }
    ExpectCellsDrivenByTheirItems(list);
}

// Items first bound out of order (after a jump) must not take over the presenter of an item
// that is still in view.
TEST_F(ItemAdapterTest, AfterAJumpEveryCellInViewKeepsItsOwnPresenter) {
    auto& list = MakeView<QuestList>();
    Show(list, Range(0, 999));
    list.ScrollTo(12);  // items 12..21: presenters 10..19 in the order made
    // Remembers the presenters by item, because their position in the list says nothing about it
    // after a jump: index 11 now holds item 13. Taking an item index for a list position would
    // hand item 13's presenter to item 11.
    std::map<int, QuestPresenter*> before;
    for (const auto& p : list.GetPresenters()) before[p->model] = p.get();
    // The viewport starts exactly at item 11 and ends after item 20, so item 21 leaves and a
    // single new item enters.
    list.SetScrollPosition(1100);  // item 11 comes into view; 12..20 stay
    EXPECT_EQ(Visible(list), Range(11, 20));
    ExpectCellsDrivenByTheirItems(list);
    for (int item = 12; item <= 20; ++item) {
        EXPECT_EQ(before[item]->model, item);
        EXPECT_EQ(before[item]->disposes, 0) << "item " << item << " lost what its presenter bound";
    }
}

TEST_F(ItemAdapterTest, ReinitialisingDisposesEveryOldPresenterOnceAndStartsAgain) {
    auto& list = MakeView<QuestList>();
    Show(list, Range(0, 999));
    list.ScrollTo(300);
    // A copy of the shared pointers keeps the old presenters alive, so their counters can still be
    // read after the list has dropped them.
    std::vector<std::shared_ptr<QuestPresenter>> old = list.GetPresenters();
    // A baseline, so that the check below measures only the disposal done by the second
    // initialisation.
    std::vector<int> disposed;
    for (const auto& p : old) disposed.push_back(p->disposes);

    Task<> init = list.InitItemAdapter({100, 101, 102}, container);
    EXPECT_TRUE(init.IsCompletedSuccessfully()) << "a started list shows the models at once";
    for (size_t i = 0; i < old.size(); ++i) EXPECT_EQ(old[i]->disposes, disposed[i] + 1);
    EXPECT_EQ(list.ScrollPosition(), 0);
    EXPECT_EQ(Visible(list), Range(0, 2));
    ASSERT_EQ(list.GetPresenters().size(), 3u);
    EXPECT_EQ(list.GetPresenterAtIndex(2)->model, 102);
    EXPECT_EQ(Readied(list), 0) << "the cells were ready before: none is reported again";
}

TEST_F(ItemAdapterTest, ForceUpdateRebindsTheCellsInViewAndIsRefusedInsideABind) {
    auto& list = MakeView<QuestList>();
    // Called before any models are given: it must return quietly and not throw.
    list.ForceUpdateFullVisibleItems();  // nothing to re-bind yet
    Show(list, Range(0, 999));
    list.ScrollTo(500);
    list.ForceUpdateFullVisibleItems();
    // Items 500 to 509 were bound by the jump and again by the forced update. Items 0 to 9 are out
    // of view and keep their single bind.
    for (const auto& p : list.GetPresenters()) EXPECT_EQ(p->binds, p->model >= 500 ? 2 : 1) << p->model;

    int refused = 0;
    // The exception is caught within the hook, so the bind that triggered it finishes normally and
    // the refresh can still return true.
    journal->onBind = [&] {
        try {
            list.ForceUpdateFullVisibleItems();
        } catch (const Engine::InvalidOperationException&) {
            ++refused;
        }
    };
    EXPECT_TRUE(list.RefreshItemIfVisible(503));
    EXPECT_EQ(refused, 1);
    // Presenters 10 to 19 belong to items 500 to 509, so item 503 is at 13. Its three binds are
    // the jump, the forced update and this refresh, while item 502 at index 12 stays at two.
    EXPECT_EQ(list.GetPresenterAtIndex(13)->binds, 3);
    EXPECT_EQ(list.GetPresenterAtIndex(12)->binds, 2) << "nothing else was re-bound";
}

TEST_F(ItemAdapterTest, InitialisingWaitsForAnInactiveListAndEndsWithADestroyedOne) {
    auto& sleeping = MakeView<QuestList>(false);
    Task<> init = sleeping.InitItemAdapter(Range(0, 4), container);
    // More frames than an active list needs, to show that the task waits for activation and not
    // merely for time to pass.
    Frames(5);
    EXPECT_FALSE(init.IsCompleted());
    sleeping.GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_EQ(Visible(sleeping), Range(0, 4));

    auto& doomed = MakeView<QuestList>(false);
    Task<> never = doomed.InitItemAdapter(Range(0, 4), container);
    // The list is destroyed without ever having been active, so the waiting task must end as
    // cancelled instead of staying pending for good.
    Engine::Object::Destroy(doomed.GetGameObject());
    Frames(2);
    EXPECT_TRUE(never.IsCanceled());
    // All five come from the first list. The destroyed one must not have built a presenter.
    EXPECT_EQ(journal->made, 5);
}

TEST_F(ItemAdapterTest, AThousandModelGridShowsTheLinesInView) {
    auto& grid = MakeView<LevelGrid>();
    Show(grid, Range(0, 999));
    // Four cells across and ten lines in view make 40 items at a time.
    EXPECT_EQ(grid.Lanes(), 4);
    EXPECT_EQ(Visible(grid), Range(0, 39));
    ExpectCellsDrivenByTheirItems(grid);
    grid.ScrollTo(400);
    EXPECT_EQ(Visible(grid), Range(400, 439));
    EXPECT_EQ(grid.CreatedCellCount(), 40);
    EXPECT_EQ(journal->made, 80);
    ExpectCellsDrivenByTheirItems(grid);
    grid.ForceUpdateFullVisibleItems();
    // The last presenter made belongs to an item still in view after the jump, so it has that bind
    // plus the forced one.
    EXPECT_EQ(grid.GetPresenters().back()->binds, 2);
}

// --- multi-layout list ---------------------------------------------------------------------------

class LineModel : public MultiLayoutItemModel {
public:
    explicit LineModel(int id) : id_(id) {}
    int Id() const { return id_; }

private:
    int id_;
};
class LineView : public ItemViewComponent {};

// Common base through which the adapter holds both kinds of presenter. Kind tells a test which
// concrete type was really created.
class LinePresenter : public BaseUIItemPresenter<LineView, std::shared_ptr<LineModel>> {
public:
    using BaseUIItemPresenter::BaseUIItemPresenter;
    // Stores just the id, which equals the item index in these tests and so links a presenter to
    // its cell.
    void BindData(const std::shared_ptr<LineModel>& line) override { bound = line->Id(); }
    virtual std::string Kind() const = 0;
    int bound = -1;
};
class HeaderPresenter : public LinePresenter {
public:
    using LinePresenter::LinePresenter;
    std::string Kind() const override { return "header"; }
};
class EntryPresenter : public LinePresenter {
public:
    using LinePresenter::LinePresenter;
    std::string Kind() const override { return "entry"; }
};

// A model chooses its own look: LayoutName must match the name of a registered layout, and
// PresenterType says which presenter to create for it.
class HeaderLine : public LineModel {
public:
    using LineModel::LineModel;
    std::string LayoutName() const override { return "Header"; }
    Engine::Type PresenterType() const override { return Engine::TypeOf<HeaderPresenter>(); }
};
class EntryLine : public LineModel {
public:
    using LineModel::LineModel;
    // With the inherited one-argument constructor the layout stays "Entry". This one overrides the
    // name, which lets a test point a model at a layout that does not exist.
    explicit EntryLine(int id, std::string layout) : LineModel(id), layout_(std::move(layout)) {}
    std::string LayoutName() const override { return layout_; }
    Engine::Type PresenterType() const override { return Engine::TypeOf<EntryPresenter>(); }

private:
    std::string layout_ = "Entry";
};

class Ledger : public MultiLayoutListAdapter<std::shared_ptr<LineModel>, LineView, LinePresenter> {};

class MultiLayoutTest : public Testing::UIKitFixture {
protected:
    MultiLayoutTest() {
        // The concrete presenter is picked at run time from PresenterType, so both types are
        // registered together with the base they are used through.
        Engine::RegisterInjectable<HeaderPresenter>().Base<LinePresenter>();
        Engine::RegisterInjectable<EntryPresenter>().Base<LinePresenter>();
        auto& rect = MakeRect("Ledger", Root(), {400, 1000});
        auto& content = MakeRect("Content", rect.GetTransform(), {400, 0});
        ledger = &rect.GetGameObject().AddComponent<Ledger>();
        ledger->SetContent(&content);
        // "Entry" is listed twice on purpose, with heights 150 and 200, to test what happens with
        // a repeated name.
        ledger->Parameters().itemLayouts = {Layout("Header", 50), Layout("Entry", 150), Layout("Entry", 200)};
    }
    // The template's height is what the ledger must later report as the size of items with this
    // layout. The width fills the 400 of the viewport.
    static Engine::Handle<RectTransform> Layout(const std::string& name, float height) {
        GameObject& layout = GameObject::CreateTemplate(name);
        auto& rect = layout.AddComponent<RectTransform>();
        rect.SetSizeDelta({400, height});
        layout.AddComponent<LineView>();
        return Engine::Handle<RectTransform>(&rect);
    }
    // Odd ids are headers.
    static std::vector<std::shared_ptr<LineModel>> Lines(int count) {
        std::vector<std::shared_ptr<LineModel>> lines;
        // The id is the position in the list. Item 0 is an entry, and the two kinds alternate from
        // there, so neighbouring cells always differ in height and presenter type.
        for (int i = 0; i < count; ++i) {
            if (i % 2)
                lines.push_back(std::make_shared<HeaderLine>(i));
            else
                lines.push_back(std::make_shared<EntryLine>(i));
        }
        return lines;
    }

    Ledger* ledger = nullptr;
};

TEST_F(MultiLayoutTest, EachModelGetsItsLayoutItsSizeAndItsPresenterType) {
    Task<> init = ledger->InitItemAdapter(Lines(1000), container);
    Frames(2);
    ASSERT_TRUE(init.IsCompletedSuccessfully()) << Engine::Testing::MessageOf(init.Exception());
    EXPECT_EQ(ledger->Parameters().ItemSizes.at("Entry"), 200) << "the later layout of a name wins";
    EXPECT_EQ(ledger->ItemSize(0), 200);
    EXPECT_EQ(ledger->ItemSize(1), 50);
    EXPECT_FLOAT_EQ(ledger->ContentLength(), 500 * 200 + 500 * 50);
    for (CellHolder* cell : ledger->VisibleItems()) {
        const bool header = cell->ItemIndex() % 2 == 1;
        EXPECT_EQ(cell->RootRect()->Size().y, header ? 50 : 200);
    }
    // Maps items to presenters by what they bound, so the kind is checked against the model and
    // not against the order of creation.
    std::map<int, const LinePresenter*> byItem;
    for (const auto& p : ledger->GetPresenters()) byItem[p->bound] = p.get();
    for (const auto& [item, presenter] : byItem) EXPECT_EQ(presenter->Kind(), item % 2 ? "header" : "entry");

    // Scrolling recycles cells only into models of the same presenter type.
    ledger->SetScrollPosition(25000);
    // An entry and a header together take 250, so position 25000 is exactly 100 pairs down and
    // item 200 is at the top. Every cell seen from here on belongs to an item that was not in view
    // before.
    for (CellHolder* cell : ledger->VisibleItems()) {
        const bool header = cell->ItemIndex() % 2 == 1;
        EXPECT_EQ(cell->RootRect()->Size().y, header ? 50 : 200) << cell->ItemIndex();
        for (const auto& p : ledger->GetPresenters()) {
            if (p->bound == cell->ItemIndex()) {
                // The view is on the root of these templates, so no search through the children is
                // needed.
                EXPECT_EQ(p->GetView(), cell->Root()->GetComponent<LineView>());
            }
        }
    }
}

TEST_F(MultiLayoutTest, AModelNamingNoLayoutFailsTheInitialisation) {
    std::vector<std::shared_ptr<LineModel>> lines = Lines(3);
    lines.push_back(std::make_shared<EntryLine>(3, "Footer"));
    // Lets the ledger start first. The initialisation can then fail within the call, and the task
    // is checked without running another frame.
    Frames(1);
    Task<> init = ledger->InitItemAdapter(std::move(lines), container);
    EXPECT_TRUE(init.IsFaulted());
    try {
        init.Result();
    } catch (const Engine::KeyNotFoundException& e) {
        // The message must name the unknown layout in quotes, so that the wrong model can be found
        // among many.
        EXPECT_NE(std::string(e.what()).find("'Footer'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Adapter
