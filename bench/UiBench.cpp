// Cost of the UI model: one frame of a screen with 50 elements under a canvas (a layout that is
// dirty every frame and a press on a button), a graphic raycast alone, and scrolling a
// recycling list of 1,000 items.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/EventSystem.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/RecyclingView.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiSystem.h"
#include "engine/UI/UiTweens.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// A fresh runtime for each benchmark, quiet.
Runtime::Options Quiet() {
    Runtime::Options options;
    options.echoLog = false;
    return options;
}

void AddEventSystem() {
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
}

Canvas& MakeCanvas() {
    auto& go = GameObject::Create("Canvas");
    auto& canvas = go.AddComponent<Canvas>();
    go.AddComponent<GraphicRaycaster>();
    return canvas;
}

RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 size) {
    auto& go = GameObject::Create(name, &parent);
    // The size is set on the RectTransform added here, so callers get back a rectangle that is
    // already parented and sized.
    auto& rect = go.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    return rect;
}

// 10 rows of 4 buttons with labels, in a column: 50 UI elements with layout.
struct Screen50 {
    Text* label = nullptr;
    Button* target = nullptr;
    // Shared so that the button's listener and every copy of this struct count in the same
    // integer.
    std::shared_ptr<int> clicks = std::make_shared<int>(0);
};

Screen50 BuildScreen() {
    AddEventSystem();
    Screen50 s;
    Canvas& canvas = MakeCanvas();
    auto& column = MakeRect("column", canvas.GetTransform(), {1000, 1600});
    column.GetGameObject().AddComponent<VerticalLayoutGroup>().SetSpacing(10);
    column.GetGameObject().AddComponent<CanvasGroup>();
    // Ten rows and their forty buttons make up the 50 elements; the column itself comes on top.
    for (int r = 0; r < 10; ++r) {
        auto& row = MakeRect("row" + std::to_string(r), column.GetTransform(), {1000, 100});
        row.GetGameObject().AddComponent<HorizontalLayoutGroup>().SetSpacing(8);
        for (int c = 0; c < 4; ++c) {
            auto& cell = MakeRect("button", row.GetTransform(), {100, 100});
            cell.GetGameObject().AddComponent<Image>();
            auto& button = cell.GetGameObject().AddComponent<Button>();
            // Singles out one button near the middle of the screen as the one to tap.
            if (r == 5 && c == 2) {
                s.target = &button;
                // Captures a copy of the shared pointer, not the local s, so the listener stays
                // valid after this function returns.
                button.onClick.AddListener([clicks = s.clicks] { ++*clicks; });
            }
            // The first cell of each row gets a Text. The pointer is overwritten each time and
            // ends on the one in the last row.
            if (c == 0) s.label = &cell.GetGameObject().AddComponent<Text>();
        }
    }
    // Runs one frame so that the layout has placed the buttons before a caller asks for a
    // position.
    Runtime::Current().Loop().Step();
    return s;
}

// One iteration is a tap: two frames (press, then release and click), each with a dirty layout.
void BM_UiFrameWithLayoutAndPress(benchmark::State& state) {
    Runtime runtime(Quiet());
    Screen50 s = BuildScreen();
    // Taken once, after the first layout; the loop taps this same point every time.
    const Vector2 point = s.target->GetGameObject().GetComponent<RectTransform>()->GetScreenCenter();
    int frame = 0;
    for (auto _ : state) {
        Input::Queue().Tap(point);
        for (int i = 0; i < 2; ++i) {
            // The number grows with each frame, so the text differs every time and the layout has
            // work to do.
            s.label->SetText(std::to_string(frame++));
            Runtime::Current().Loop().Step();
        }
    }
    // Each iteration queues one tap, so the listener must have counted exactly as many clicks.
    // This catches a tap that misses the button, which would make the timing meaningless.
    if (*s.clicks != static_cast<int>(state.iterations())) state.SkipWithError("a tap was not a click");
    // Two frames pass per iteration, so this rate gives frames per second where the plain result
    // gives time per tap.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UiFrameWithLayoutAndPress);

void BM_UiRaycast50(benchmark::State& state) {
    Runtime runtime(Quiet());
    Screen50 s = BuildScreen();
    const Vector2 point = s.target->GetGameObject().GetComponent<RectTransform>()->GetScreenCenter();
    // No frame is stepped here, so the same unchanged screen is searched each time.
    for (auto _ : state) benchmark::DoNotOptimize(Runtime::Current().Ui().Raycast(point));
}
BENCHMARK(BM_UiRaycast50);

// A frame of the screen above while 100 tweens run on its elements (fades, fills and moves that
// loop for ever), as when a screen animates in.
void BM_UiFrameWith100Tweens(benchmark::State& state) {
    Runtime runtime(Quiet());
    BuildScreen();
    int made = 0;
    // Forty images with three tweens each could take 120, so the limit of 100 is reached: 33
    // images get all three and the next one gets just the fade.
    for (auto* image : Object::FindObjectsOfType<Image>()) {
        auto* rect = image->GetGameObject().GetComponent<RectTransform>();
        // The comma joins the increment to the if, so made counts a tween only when it was
        // started.
        if (made < 100) Tweens::Fade(*image, 0.2f, 0.5).SetLoops(-1, LoopType::Yoyo), ++made;
        if (made < 100) Tweens::SizeDelta(*rect, {120, 120}, 0.7).SetLoops(-1, LoopType::Yoyo), ++made;
        if (made < 100) Tweens::FillAmount(*image, 0.0f, 0.9).SetLoops(-1, LoopType::Yoyo), ++made;
    }
    for (auto _ : state) Runtime::Current().Loop().Step();
    state.counters["tweens"] = made;
}
BENCHMARK(BM_UiFrameWith100Tweens);

void BM_RecyclingListScroll1000(benchmark::State& state) {
    Runtime runtime(Quiet());
    AddEventSystem();
    Canvas& canvas = MakeCanvas();
    // At the item size of 120 set below, ten rows fill the height of 1200.
    auto& viewRect = MakeRect("Scroll View", canvas.GetTransform(), {600, 1200});
    viewRect.GetGameObject().AddComponent<Image>();
    viewRect.GetGameObject().AddComponent<RectMask2D>();
    auto& content = MakeRect("Content", viewRect.GetTransform(), {600, 0});
    auto& view = viewRect.GetGameObject().AddComponent<RecyclingListView>();
    view.SetContent(&content);
    // The components added below are the ones a cell needs; the bind callback fetches the Text
    // from the cell's root.
    auto& cell = GameObject::CreateTemplate("Cell");
    cell.AddComponent<RectTransform>();
    cell.AddComponent<Image>();
    cell.AddComponent<Text>();
    view.SetItemTemplate(&cell);
    int binds = 0;
    // Called when a cell is given an item. Counting the calls shows how often cells were filled
    // during the run.
    view.bindCell = [&binds](CellHolder& h) {
        ++binds;
        h.Root()->GetComponent<Text>()->SetText("Row " + std::to_string(h.ItemIndex()));
    };
    view.SetDefaultItemSize(120);
    // One row's height beyond the visible area.
    view.SetVisibilityMargin(120);
    // A frame passes before the items are set, so the view and its rectangles have been through
    // one update by then.
    Runtime::Current().Loop().Step();
    view.ResetItems(1000);
    float position = 0;
    for (auto _ : state) {
        // Less than a third of a row per frame, so a new row comes into range about every third or
        // fourth frame.
        position += 37;
        // Past the end the list jumps back to the top, so any number of iterations can run.
        if (position > view.MaxScrollPosition()) position = 0;
        view.SetScrollPosition(position);
        Runtime::Current().Loop().Step();
    }
    // Set against the 1,000 items, this shows how far cells are reused.
    state.counters["cells"] = view.CreatedCellCount();
    state.counters["binds"] = binds;
}
BENCHMARK(BM_RecyclingListScroll1000);

}  // namespace
