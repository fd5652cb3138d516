// The UI helpers: item presenters made and bound through the container, a screen bound to a view
// already in the scene, button listeners stripped, box overlap and width filling.
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/UIModule/Utilities/UIHelpers.h"

#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "engine/Kernel/Tasks.h"
#include "engine/UI/Button.h"
#include "framework/UIModule/Adapter/BaseUIItemPresenter.h"
#include "framework/UIModule/Adapter/ItemViewComponent.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"
#include "framework/UIModule/ScreenFlow/ScreenFlowInstaller.h"
#include "framework/Utilities/LogService/LogService.h"
#include "tests/framework/UIModule/UIKitFixture.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

namespace Badges {
// Drives the UI helpers against a container and a live scene. The presenters turn a string model
// into a title on BadgeView, so a bind can be read both from the presenter's history and from the
// view it reached. The loading tests rely on the prefab and index entry that UIHelpersTest writes,
// and run frames before they look, because a view arrives some frames after the call.
// ManualScreenTest builds its own project container and records the signal sent when a manually
// bound screen is made.
class BadgeView : public Adapter::ItemViewComponent {
public:
    std::string title;
    // Boost.Describe knows only the members listed here; the two empty lists are the protected and
    // private ones. A new field has to be added to the macro as well to be visible to reflection.
    BOOST_DESCRIBE_CLASS(BadgeView, (Adapter::ItemViewComponent), (title), (), ())
};
}  // namespace Badges

namespace {

using Badges::BadgeView;
using Engine::GameObject;
using Engine::Task;
using Engine::Vector3;

// Presenter that keeps a history of its binds besides writing the view, so a test can tell a
// second bind from a second presenter.
class BadgePresenter : public Adapter::BaseUIItemPresenter<BadgeView, std::string> {
public:
    using BaseUIItemPresenter::BaseUIItemPresenter;
    // The model is recorded before the view is looked up, so a call made without a view still
    // shows in binds while no title changes.
    void BindData(const std::string& model) override {
        binds.push_back(model);
        if (auto* view = GetView()) view->title = model;
    }
    std::vector<std::string> binds;
};

// Differs from its base only in the asset key it asks for, which the fixture's index does not
// hold, so loading its view fails.
class MissingViewPresenter : public BadgePresenter {
public:
    using BadgePresenter::BadgePresenter;
    const std::string& ViewAssetPath() const override { return key; }
    // Has to be a member: ViewAssetPath returns a reference to it, and a local string would be
    // gone by the time the caller reads it.
    std::string key = "Missing";
};

class UIHelpersTest : public Testing::UIKitFixture {
protected:
    UIHelpersTest() {
        Engine::RegisterComponent<BadgeView>();
        // The type string is the class's full namespace written with dots. Moving or renaming
        // BadgeView means changing it here and registering the component again under the new name.
        files.Write("Prefabs/BadgeView.json",
                    R"({"name": "BadgeView", "components": [
                         {"type": "Grundwerk.Scripts.UIModule.Utilities.Badges.BadgeView"}]})");
        // BadgePresenter does not override ViewAssetPath, so its load succeeds only while this key
        // equals the one its base class gives.
        Index({R"({"key": "BadgeView", "type": "Prefab", "path": "Prefabs/BadgeView"})"});
    }
    // Initialised after the UIKitFixture base and before the constructor body, so it may use what
    // the base has set up.
    GameObject& shelf = GameObject::Create("Shelf");
};

TEST_F(UIHelpersTest, AnItemPresenterIsMadeItsViewLoadedUnderTheParentAndBound) {
    Task<std::shared_ptr<BadgePresenter>> made =
        UIHelpers::InstantiateUIPresenter<BadgePresenter, std::string>(*container, &shelf.GetTransform(),
                                                                       "Gold");
    Frames(2);
    // Checked before Result is read, with the task's own exception as the message, so a load that
    // fails shows its cause here.
    ASSERT_TRUE(made.IsCompletedSuccessfully()) << Engine::Testing::MessageOf(made.Exception());
    BadgeView* view = made.Result()->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform().Parent(), &shelf.GetTransform());
    EXPECT_EQ(view->title, "Gold");

    Task<std::shared_ptr<MissingViewPresenter>> failed =
        UIHelpers::InstantiateUIPresenter<MissingViewPresenter, std::string>(*container,
                                                                             &shelf.GetTransform(), "Lost");
    Frames(2);
    // The failure is carried by the task: the call itself returned normally, and no exception
    // reaches the test.
    EXPECT_TRUE(failed.IsFaulted());
}

TEST_F(UIHelpersTest, TheImmediateFormMakesThePresenterOnceAndBindsEveryTime) {
    auto& first = GameObject::Create("First").AddComponent<BadgeView>();
    auto& second = GameObject::Create("Second").AddComponent<BadgeView>();
    // Empty on purpose. The first call fills the variable with a new presenter; the second finds
    // it set and only binds.
    std::shared_ptr<BadgePresenter> presenter;
    UIHelpers::InstantiateUIPresenter(*container, presenter, &first, std::string("Gold"));
    ASSERT_NE(presenter, nullptr);
    const BadgePresenter* made = presenter.get();
    // The second view is passed but not taken up: the reused presenter stays on the first, so
    // "Silver" replaces "Gold" in first.title.
    UIHelpers::InstantiateUIPresenter(*container, presenter, &second, std::string("Silver"));
    EXPECT_EQ(presenter.get(), made) << "the presenter in the variable is reused";
    EXPECT_EQ(presenter->GetView(), &first) << "and keeps its view";
    EXPECT_EQ(presenter->binds, (std::vector<std::string>{"Gold", "Silver"}));
    EXPECT_EQ(first.title, "Silver");
}

TEST_F(UIHelpersTest, AddAppendsThePresenterOnceItsViewHasLoaded) {
    auto list = std::make_shared<std::vector<std::shared_ptr<BadgePresenter>>>();
    auto presenter = container->Instantiate<BadgePresenter>();
    UIHelpers::Add(list, presenter, &shelf.GetTransform(), std::string("Gold"));
    EXPECT_TRUE(list->empty()) << "the caller does not wait";
    Frames(2);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front(), presenter);
    EXPECT_EQ(presenter->GetView()->title, "Gold");

    // A failed load is logged and leaves the list alone; so does a list dropped meanwhile.
    UIHelpers::Add(list, std::shared_ptr<BadgePresenter>(container->Instantiate<MissingViewPresenter>()),
                   &shelf.GetTransform(), std::string("Lost"));
    Frames(2);
    // Still the one entry from the successful load; the failed presenter was never appended.
    EXPECT_EQ(list->size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "Missing"));

    auto dropped = std::make_shared<std::vector<std::shared_ptr<BadgePresenter>>>();
    auto late = container->Instantiate<BadgePresenter>();
    UIHelpers::Add(dropped, late, &shelf.GetTransform(), std::string("Late"));
    // Releases the test's only reference to the list while the load is still under way.
    dropped.reset();
    Frames(2);
    // The presenter is bound even though there is no list left to join; the test's own reference
    // in late keeps it readable.
    EXPECT_EQ(late->binds, (std::vector<std::string>{"Late"}));
}

TEST_F(UIHelpersTest, ButtonListenersAreRemovedFromTheActiveObjectsOfTheView) {
    auto& view = GameObject::Create("View").AddComponent<BadgeView>();
    auto& own = view.GetGameObject().AddComponent<Engine::UI::Button>();
    auto& child = GameObject::Create("Child", &view.GetTransform()).AddComponent<Engine::UI::Button>();
    GameObject& hidden = GameObject::Create("Hidden", &view.GetTransform());
    auto& inactive = hidden.AddComponent<Engine::UI::Button>();
    hidden.SetActive(false);
    // Holding the subscriptions to the end of the test means that a count of 0 below comes from
    // the helper and not from a subscription that went away.
    std::vector<Engine::Subscription> keep;
    // Two listeners on each button, so that removing just one would leave a count of 1 and fail.
    for (auto* button : {&own, &child, &inactive}) {
        keep.push_back(button->onClick.AddListener([] {}));
        keep.push_back(button->onClick.AddListener([] {}));
    }
    UIHelpers::OnRemoveButtonListener(view);
    EXPECT_EQ(own.onClick.ListenerCount(), 0u);
    EXPECT_EQ(child.onClick.ListenerCount(), 0u);
    // The button on the deactivated child keeps both listeners: the helper passes over inactive
    // objects.
    EXPECT_EQ(inactive.onClick.ListenerCount(), 2u);
}

TEST(UIHelpersBoundsTest, BoxesOverlapWhenTheyMeetOnEveryAxisFacesIncluded) {
    struct Case {
        const char* name;
        Engine::Bounds b;
        bool overlap;
    };
    // Centre and size, so this box runs from -1 to 1 on each axis. One centred at x = 2 with size
    // 2 starts at 1 and shares a face; at x = 2.5 it starts at 1.5 and is apart.
    const Engine::Bounds a({0, 0, 0}, {2, 2, 2});
    const Case cases[] = {
        {"inside", {{0.5f, 0, 0}, {1, 1, 1}}, true},
        {"sharing one face", {{2, 0, 0}, {2, 2, 2}}, true},
        {"sharing one corner", {{2, 2, 2}, {2, 2, 2}}, true},
        {"apart on x", {{2.5f, 0, 0}, {2, 2, 2}}, false},
        {"apart on z alone", {{0, 0, -3}, {2, 2, 2}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIHelpers::CheckObjectOnBound(nullptr, a, c.b), c.overlap);
        // Asked again with the boxes swapped, because overlap must not depend on the order of the
        // arguments.
        EXPECT_EQ(UIHelpers::CheckObjectOnBound(nullptr, c.b, a), c.overlap);
    }
}

TEST_F(UIHelpersTest, TheChildTakesItsParentsWidthAndKeepsItsHeight) {
    auto& parent = MakeRect("Row", Root(), {640, 90});
    auto& child = MakeRect("Cell", parent.GetTransform(), {100, 70});
    // From a 640 x 90 parent and a 100 x 70 child comes 640 x 70: the width is copied and the
    // parent's height is ignored.
    UIHelpers::FillChildWidthWithParentWidth(nullptr, child, parent);
    EXPECT_EQ(child.SizeDelta(), Engine::Vector2(640, 70));
}

// A screen whose view is already placed in the scene.
class HomeView : public ScreenFlow::BaseScreen::View::BaseView {};
// Counts its initialisations and has nothing to load when bound, so BindData can return a finished
// task.
class HomeScreen final : public ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<HomeView> {
public:
    using BaseScreenPresenter::BaseScreenPresenter;
    Engine::Task<> BindData() override { return Engine::CompletedTask(); }
    void Initialize() override { ++initializations; }
    int initializations = 0;
};

class ManualScreenTest : public Engine::Testing::RuntimeFixture {
protected:
    // The bindings go in before Start. The signal bus is resolved afterwards, yet before a scene
    // container exists, so no announcement can be missed.
    ManualScreenTest() {
        RegisterFrameworkTypes();
        project->Install<Engine::SignalBusInstaller>();
        project->Install<ScreenFlow::ScreenFlowInstaller>();
        project->Bind<AssetLibrary::IGameAssets>().To<AssetLibrary::GameAssets>().AsCached();
        project->Bind<Scripts::Utilities::LogService::ILogService>()
            .To<Scripts::Utilities::LogService::LogService>()
            .AsSingle();
        project->Start();
        subscription =
            project->Resolve<Engine::SignalBus>()->Subscribe<ScreenFlow::Signals::ManualInitScreenSignal>(
                [this](const ScreenFlow::Signals::ManualInitScreenSignal& signal) {
                    received.push_back(signal);
                });
    }
    ~ManualScreenTest() override { project->Dispose(); }

    std::shared_ptr<Engine::DiContainer> project = Engine::DiContainer::Create();
    std::vector<ScreenFlow::Signals::ManualInitScreenSignal> received;
    // Declared last and therefore destroyed first: its callback writes to received through this,
    // which must still exist while the subscription does.
    Engine::Subscription subscription;
};

TEST_F(ManualScreenTest, TheScreenIsMadeWhenTheSceneStartsAndAnnouncedForManualBinding) {
    struct Case {
        const char* name;
        bool autoBindData;
    };
    for (const Case c : {Case{"without binding data", false}, Case{"binding data", true}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the signal of the first has to be cleared before the
        // second is counted.
        received.clear();
        // A new child container for each case keeps the screen bound in one from being found in
        // the other.
        auto scene = project->CreateSubContainer();
        UIHelpers::InitScreenManually<HomeScreen>(*scene, c.autoBindData);
        EXPECT_TRUE(received.empty()) << "made when installing ends, not before";
        scene->Start();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].IncludingBindData, c.autoBindData);
        const std::shared_ptr<HomeScreen> screen = scene->Resolve<HomeScreen>();
        EXPECT_EQ(received[0].ScreenPresenter.get(), screen.get());
        EXPECT_EQ(screen->initializations, 1) << "initialised as the screens the manager makes";
        EXPECT_EQ(scene->Resolve<HomeScreen>(), screen) << "one instance";
        // Resolving the screen again neither made nor announced another one.
        EXPECT_EQ(received.size(), 1u);
        scene->Dispose();
    }
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Utilities
