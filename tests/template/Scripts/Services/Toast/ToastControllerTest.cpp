/*
 * Runs the toast prefab through its whole life on hand-stepped frames: shown at an anchor, rising
 * for a second, hidden again. One toast object is reused for all messages. ShowToast moves it
 * under the anchor for the chosen position, sets its text and offset at once and starts the rise,
 * which ends by hiding it. The tests read the state back through the controller's handles, and
 * mostly check one frame before the end and at the end.
 */
#include "template/Scripts/Services/Toast/ToastController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Assets/AssetCatalog.h"
#include "engine/Composition/SceneInjection.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Scene/Transform.h"
#include "template/TemplateTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace Lorvane::Panekit::Panekit::Services::Toast {
namespace {

constexpr double kFrame = 0.125;  // eight frames make the one-second rise

// The shipped toast view, made the way the template's installer makes it.
class ToastControllerTest : public Engine::Testing::RuntimeFixture {
protected:
    // The container and catalog are members, so they exist before this body uses them. The types
    // are registered before the prefab is made.
    ToastControllerTest() {
        Lorvane::Panekit::RegisterTemplateTypes();
        Engine::GameObject& go = Engine::InstantiatePrefab(*container, "UIToast", nullptr, catalog);
        toast = go.GetComponent<ToastController>();
    }
    // Runs before the members and the base fixture are torn down, so the catalog is emptied while
    // the runtime still exists.
    ~ToastControllerTest() override { catalog.Reset(); }

    // Follows the handle anew on each call and needs the toast object to be alive, so it must not
    // be used once a test has destroyed that object.
    Engine::GameObject& Shown() const { return *toast->ToastObj(); }
    bool Visible() const { return Shown().ActiveSelf(); }
    // Relative to the anchor the toast currently sits under, so the same offset gives the same
    // value at all anchors.
    Engine::Vector3 Where() const { return Shown().GetTransform().LocalPosition(); }
    const Engine::Transform* Anchor() const { return Shown().GetTransform().Parent(); }
    std::string Text() const { return toast->TxtToast()->GetText(); }

    Engine::AssetCatalog catalog;
    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
    ToastController* toast = nullptr;
};

TEST_F(ToastControllerTest, TheToastViewHasEveryPartTheControllerReads) {
    ASSERT_NE(toast, nullptr);
    for (const auto* part : {&toast->BottomObj(), &toast->TopObj(), &toast->CenterObj(), &toast->ToastObj()})
        EXPECT_TRUE(part->IsAlive());
    ASSERT_TRUE(toast->TxtToast().IsAlive());
    EXPECT_FALSE(Visible()) << "the toast is hidden while idle";
    EXPECT_TRUE(toast->TxtToast()->GetTransform().IsChildOf(Shown().GetTransform()));
    const Engine::Transform* anchors[] = {&toast->BottomObj()->GetTransform(),
                                          &toast->TopObj()->GetTransform(),
                                          &toast->CenterObj()->GetTransform()};
    for (const Engine::Transform* anchor : anchors) {
        // ShowToast puts the toast under an anchor; an anchor inside the toast would then have to
        // become the parent of its own ancestor.
        EXPECT_FALSE(anchor->IsChildOf(Shown().GetTransform())) << "an anchor must not move with the toast";
        EXPECT_TRUE(anchor->IsChildOf(toast->GetTransform()));
    }
    EXPECT_NE(anchors[0], anchors[1]);
    EXPECT_NE(anchors[1], anchors[2]);
    EXPECT_NE(anchors[0], anchors[2]);
}

TEST_F(ToastControllerTest, AToastAppearsAtItsAnchorRisesForOneSecondAndHides) {
    struct Case {
        const char* name;
        ToastPosition position;
        const Engine::Handle<Engine::GameObject>& anchor;
    };
    // The cases share one toast, so each also shows that the end state of the one before does not
    // leak into the next. The value 7 matches no named position and falls back to the bottom
    // anchor.
    const Case cases[] = {
        {"top", ToastPosition::Top, toast->TopObj()},
        {"centre", ToastPosition::Center, toast->CenterObj()},
        {"bottom", ToastPosition::Bottom, toast->BottomObj()},
        {"a position off the enumeration", static_cast<ToastPosition>(7), toast->BottomObj()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toast->ShowToast(std::string("Hello from ") + c.name, 10.0f, 20.0f, c.position);
        EXPECT_TRUE(Visible());
        EXPECT_EQ(Anchor(), &c.anchor->GetTransform());
        EXPECT_EQ(Where(), Engine::Vector3(10.0f, 20.0f, 0.0f));
        EXPECT_EQ(Text(), std::string("Hello from ") + c.name);

        // Half a second in, the toast is partway up: y lies strictly between the offset 20 and
        // RiseHeight, and x does not move. Three more frames make 0.875 s, still visible, and the
        // eighth completes the second.
        Frames(4, kFrame);
        EXPECT_TRUE(Visible());
        EXPECT_EQ(Where().x, 10.0f);
        EXPECT_GT(Where().y, 20.0f);
        EXPECT_LT(Where().y, ToastController::RiseHeight);

        Frames(3, kFrame);
        EXPECT_TRUE(Visible());
        Frames(1, kFrame);
        EXPECT_FALSE(Visible());
        // RiseHeight is the final local height and not a distance added to the offset: a start at
        // y = 20 does not end at 20 + RiseHeight.
        EXPECT_EQ(Where(), Engine::Vector3(10.0f, ToastController::RiseHeight, 0.0f));
    }
}

TEST_F(ToastControllerTest, ASecondToastReplacesTheFirstAtOnceAndRisesFromItsOwnOffset) {
    toast->ShowToast("Saved!");
    EXPECT_EQ(Anchor(), &toast->CenterObj()->GetTransform()) << "the centre is the default";
    // The first toast is half done here, so its own end would fall four frames into the second
    // toast, which is where the later check looks.
    Frames(4, kFrame);
    const float firstHeight = Where().y;

    toast->ShowToast("There is no Ads!", 5.0f, -30.0f, ToastPosition::Bottom);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Text(), "There is no Ads!");
    EXPECT_EQ(Anchor(), &toast->BottomObj()->GetTransform());
    EXPECT_EQ(Where(), Engine::Vector3(5.0f, -30.0f, 0.0f));
    // After one frame the second toast must be lower than the first was after four. A rise that
    // carried on from the old one would be higher.
    Frames(1, kFrame);
    EXPECT_LT(Where().y, firstHeight) << "the new toast starts its own rise";

    // The first toast's second is over: its end must not hide the second one.
    Frames(3, kFrame);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Text(), "There is no Ads!");
    // Seven frames since the second call, 0.875 s, and still visible; the next one completes its
    // own full second.
    Frames(3, kFrame);
    EXPECT_TRUE(Visible());
    Frames(1, kFrame);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(Where(), Engine::Vector3(5.0f, ToastController::RiseHeight, 0.0f));
}

TEST_F(ToastControllerTest, APausedGameStillRaisesAndHidesTheToast) {
    // At time scale 0 scaled time stands still, so the rise can only advance on unscaled time. The
    // frame counts are the same as in an unpaused game.
    Loop().SetTimeScale(0.0f);
    toast->ShowToast("Paused", 0.0f, 0.0f, ToastPosition::Top);
    Frames(4, kFrame);
    EXPECT_GT(Where().y, 0.0f);
    Frames(3, kFrame);
    EXPECT_TRUE(Visible());
    Frames(1, kFrame);
    EXPECT_FALSE(Visible());
}

TEST_F(ToastControllerTest, AToastWithPartsMissingIsDroppedWithoutAWord) {
    // Destroyed immediately, so the text is already gone when ShowToast runs on the next line. The
    // toast object itself still exists but must stay hidden, since there is nothing to write the
    // message in.
    Engine::Object::DestroyImmediate(toast->TxtToast()->GetGameObject());
    EXPECT_NO_THROW(toast->ShowToast("lost"));
    EXPECT_FALSE(Visible());

    Engine::Object::DestroyImmediate(Shown());
    EXPECT_NO_THROW(toast->ShowToast("lost again", 1.0f, 2.0f, ToastPosition::Top));
    // Ten frames are 1.25 s, longer than a full rise, so an animation started by mistake would
    // have time to finish and leave a trace in the log.
    Frames(10, kFrame);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Services::Toast
