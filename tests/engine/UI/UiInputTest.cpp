/*
 * Sends taps, touches and drags to a 1080 x 1920 screen and checks which element reacts and in
 * what order. Gestures are queued first and take effect when Frames steps the loop, so a check
 * always comes after the frames its gesture needs. Listeners append to two shared lists, clicks
 * and events, and the tests compare the whole list. A list grows through a test unless it is
 * cleared, so later expectations repeat the earlier entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Rigidbody.h"
#include "engine/UI/PointerEventTrigger.h"
#include "engine/UI/ScrollRect.h"
#include "tests/engine/Scene/Probe.h"
#include "tests/engine/UI/UiFixture.h"

namespace Engine::UI {
namespace {

using Lines = std::vector<std::string>;

class UiInputTest : public Testing::UiFixture {
protected:
    // The listener copies the name, because it runs in a later frame when the caller's string may
    // be gone. Each click adds one entry, so a double click would show as a repeated name.
    Button& Counted(const std::string& name, Transform& parent, Vector2 position = Vector2::Zero()) {
        Button& b = MakeButton(name, parent, {200, 100}, position);
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // A full-screen panel with an image, under a canvas group, over everything made before.
    CanvasGroup& Cover(const std::string& name) {
        auto& panel = MakeStretched(name, Root());
        // The image gives the panel a raycast target of its own, so it can take taps that land
        // beside the buttons on it.
        panel.GetGameObject().AddComponent<Image>();
        return panel.GetGameObject().AddComponent<CanvasGroup>();
    }
    // Puts all five pointer events into the one events list, so the order between them can be
    // compared, not just their number.
    PointerEventTrigger& Trace(Component& on, const std::string& label) {
        auto& trigger = on.GetGameObject().AddComponent<PointerEventTrigger>();
        trigger.onPointerDown.AddListener(
            [this, label](const PointerEventData&) { events.push_back(label + ".down"); });
        trigger.onPointerUp.AddListener(
            [this, label](const PointerEventData&) { events.push_back(label + ".up"); });
        trigger.onPointerClick.AddListener(
            [this, label](const PointerEventData&) { events.push_back(label + ".click"); });
        trigger.onPointerEnter.AddListener(
            [this, label](const PointerEventData&) { events.push_back(label + ".enter"); });
        trigger.onPointerExit.AddListener(
            [this, label](const PointerEventData&) { events.push_back(label + ".exit"); });
        return trigger;
    }
    // The object must have a RectTransform, since the result of GetComponent is dereferenced
    // without a check.
    static Vector2 Center(const Component& c) {
        return c.GetGameObject().GetComponent<RectTransform>()->GetScreenCenter();
    }

    Lines clicks;
    Lines events;
    InputQueue& queue = Input::Queue();
};

TEST_F(UiInputTest, TapFiresOnClickOnceAndWorldObjectsBehindGetNothing) {
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    auto trace = Engine::Testing::NewTrace();
    auto& world = GameObject::Create("world");
    world.AddComponent<BoxCollider>();
    auto& probe = world.AddComponent<Engine::Testing::Probe>(trace, "world");
    const Vector2 onWorld = camera.WorldToScreenPoint(Vector3::Zero());
    // Anchored positions count from the canvas centre, which is pixel (540, 960), half the screen
    // size. A world point seen at (540, 960) therefore gives the offset (0, 0), and the button
    // lies exactly over the world object.
    Counted("ok", Root(), onWorld - Vector2(540, 960));

    UiInput::TapAt(onWorld);
    Frames(2);
    // The tap is already over after two frames; three more show that the click does not repeat.
    Frames(3);
    EXPECT_EQ(clicks, (Lines{"ok"}));
    EXPECT_EQ(probe.mouseDowns, 0);

    // Off the button, the world object gets the press.
    UiInput::TapAt(onWorld + Vector2(0, 300));
    // The button is 100 high and reaches 50 above its centre, so a tap 300 above misses it and the
    // click list stays as it was.
    Frames(2);
    EXPECT_EQ(clicks, (Lines{"ok"}));
}

TEST_F(UiInputTest, ABlockingGroupInFrontTakesTheTapAndGroupsDecideWhatReacts) {
    // The two buttons are 600 apart, so neither covers the other. The cover made between them
    // spans both points and is in front of this one only.
    Button& behind = Counted("behind", Root(), {0, -300});
    CanvasGroup& cover = Cover("cover");
    Button& front = Counted("front", cover.GetTransform(), {0, 300});

    Tap(behind);
    Tap(front);
    EXPECT_EQ(clicks, (Lines{"front"}));

    // A cover that lets raycasts through: the button behind reacts, and so does the one on it
    // only when the group is interactable.
    cover.SetBlocksRaycasts(false);
    // With blocking off, the group's own graphics are no longer hit, front included. The tap at
    // -300 reaches the button behind, while the tap at +300 finds nothing and adds no entry.
    Tap(behind);
    Tap(front);
    EXPECT_EQ(clicks, (Lines{"front", "behind"}));

    // Blocking and interactable are separate: the cover takes both taps again, but nothing under
    // the group may react, so the list does not grow.
    cover.SetBlocksRaycasts(true);
    cover.SetInteractable(false);
    Tap(front);
    Tap(behind);
    EXPECT_EQ(clicks, (Lines{"front", "behind"}));
    EXPECT_FALSE(front.IsInteractable());
    // A click made from code is refused as well, and the return value says so.
    EXPECT_FALSE(front.Click());

    // A child group that ignores its parents is interactable again.
    auto& inner = front.GetGameObject().AddComponent<CanvasGroup>();
    inner.SetIgnoreParentGroups(true);
    Tap(front);
    EXPECT_EQ(clicks, (Lines{"front", "behind", "front"}));
}

TEST_F(UiInputTest, SortOrderRaycastersAndMasksDecideTheHit) {
    Canvas& high = MakeCanvas("high", 5);
    Canvas& low = MakeCanvas("low", 1);
    // The three buttons share the screen centre and the default size, so one tap point serves for
    // all and only the canvas order decides. The canvas with order 5 is made before the one with
    // order 1, which rules out creation order as the reason.
    Button& a = Counted("low", low.GetTransform());
    Counted("high", high.GetTransform());
    Counted("base", Root());
    Tap(a);
    EXPECT_EQ(clicks, (Lines{"high"}));

    // A canvas without a raycaster takes no hits.
    high.GetGameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    // With order 5 out of the hit test, order 1 wins over the base canvas, which has order 0.
    Tap(a);
    EXPECT_EQ(clicks, (Lines{"high", "low"}));

    // A nested canvas with its own order draws (and takes taps) above its root's siblings.
    auto& nested = MakeRect("nested", Root(), {300, 300});
    auto& nestedCanvas = nested.GetGameObject().AddComponent<Canvas>();
    nested.GetGameObject().AddComponent<GraphicRaycaster>();
    nestedCanvas.SetOverrideSorting(true);
    // Order 9 beats the 1 of the low canvas, although the nested canvas sits under a root of order
    // 0.
    nestedCanvas.SetSortingOrder(9);
    Counted("nested", nested.GetTransform());
    Tap(a);
    EXPECT_EQ(clicks, (Lines{"high", "low", "nested"}));

    // Outside its RectMask2D, a graphic is not hit.
    auto& viewport = MakeRect("viewport", Root(), {400, 400}, {0, -600});
    viewport.GetGameObject().AddComponent<RectMask2D>();
    // The viewport is 400 high, so it shows 200 either side of its centre. At 300 the button spans
    // 250 to 350 and is fully clipped; moved to 100 it spans 50 to 150 and can be hit.
    Button& clipped = Counted("clipped", viewport.GetTransform(), {0, 300});
    Tap(clipped);
    clipped.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, 100});
    Tap(clipped);
    EXPECT_EQ(clicks, (Lines{"high", "low", "nested", "clipped"}));
}

TEST_F(UiInputTest, LaterSiblingsAreOnTopAndRaycastTargetsCanBeTurnedOff) {
    Button& first = Counted("first", Root());
    Button& second = Counted("second", Root());
    auto hits = Runtime::Current().Ui().RaycastAll(Center(first));
    // Both buttons lie at the same place, and the hits come front to back, so the later sibling is
    // first.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), &second.GetGameObject());
    second.GetGameObject().GetComponent<Image>()->SetRaycastTarget(false);
    Tap(first);
    EXPECT_EQ(clicks, (Lines{"first"}));
}

TEST_F(UiInputTest, PointerEventsInOrderAndReleaseElsewhereIsNoClick) {
    Button& b = Counted("b", Root());
    Trace(b, "b");
    queue.TouchDown(0, Center(b));
    Frames(1);
    // Down and up are stepped in separate frames so that the pressed state can be seen between
    // them.
    EXPECT_EQ(b.CurrentSelectionState(), Selectable::SelectionState::Pressed);
    queue.TouchUp(0, Center(b));
    Frames(1);
    // The exit comes last because a lifted touch no longer hovers over anything.
    EXPECT_EQ(events, (Lines{"b.enter", "b.down", "b.up", "b.click", "b.exit"}));
    EXPECT_EQ(b.CurrentSelectionState(), Selectable::SelectionState::Normal);

    events.clear();
    queue.TouchDown(0, Center(b));
    Frames(1);
    // The button spans 440 to 640 across and 910 to 1010 up, so (10, 10) is well outside. The exit
    // is sent on the move, and the up still goes to the element that was pressed.
    queue.TouchMove(0, {10, 10});
    Frames(1);
    queue.TouchUp(0, {10, 10});
    Frames(1);
    EXPECT_EQ(events, (Lines{"b.enter", "b.down", "b.exit", "b.up"}));
    // This one entry comes from the first half; only events was cleared.
    EXPECT_EQ(clicks, (Lines{"b"}));
}

TEST_F(UiInputTest, TurningUiInputOffEndsThePressWithoutAClick) {
    Button& b = Counted("b", Root());
    Trace(b, "b");
    eventSystem->SetEnabled(false);
    Tap(b);
    EXPECT_TRUE(events.empty());

    eventSystem->SetEnabled(true);
    queue.TouchDown(0, Center(b));
    Frames(1);
    // Switched off before the queued release is stepped. The press is still closed with up and
    // exit, but there is no click even though the release is over the button.
    eventSystem->SetEnabled(false);
    queue.TouchUp(0, Center(b));
    Frames(1);
    EXPECT_EQ(events, (Lines{"b.enter", "b.down", "b.up", "b.exit"}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(b.IsPointerDown());
}

TEST_F(UiInputTest, DraggingAScrollViewCancelsTheButtonPressUnderIt) {
    auto& view = MakeRect("view", Root(), {400, 400});
    view.GetGameObject().AddComponent<Image>();
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    auto& content = MakeRect("content", view.GetTransform(), {400, 1000});
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    // Without inertia the content stops where the drag ends, so its position can be compared
    // exactly.
    scroll.SetInertia(false);
    Button& b = Counted("cell", content.GetTransform());
    Trace(b, "cell");
    const Vector2 start = Center(b);
    // Content of 1000 in a view of 400 can travel 300 either way from its centred start, so a drag
    // of 120 stays inside the bounds and moves the content by the full distance.
    UiInput::Drag(start, start + Vector2(0, 120), 4);
    Frames(6);
    EXPECT_TRUE(clicks.empty());
    // The press ends with an up before the exit, and no click follows, because the drag has taken
    // the pointer over.
    EXPECT_EQ(events, (Lines{"cell.enter", "cell.down", "cell.up", "cell.exit"}));
    EXPECT_NEAR(content.AnchoredPosition().y, 120.0f, 1e-3f);

    // A small movement stays a click.
    UiInput::Drag(Center(b), Center(b) + Vector2(4, 0), 1);
    Frames(3);
    EXPECT_EQ(clicks, (Lines{"cell"}));
}

TEST_F(UiInputTest, HandlersThatThrowAreLoggedAndTheFrameGoesOn) {
    Button& b = MakeButton("b", Root());
    b.onClick.AddListener([] { throw InvalidOperationException("boom"); });
    int after = 0;
    b.onClick.AddListener([&] { ++after; });
    Tap(b);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
    Tap(b);
    // Two taps of two frames each make four, so the throwing listener did not stop the loop.
    EXPECT_EQ(Loop().FrameCount(), 4);
}

}  // namespace
}  // namespace Engine::UI
