// Item presenters: views made from the asset named like the view type, views handed over or
// converted, shown and hidden, and poolable presenters that show and hide with their pool.
#include "framework/UIModule/Adapter/BaseUIItemPresenter.h"

#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include <string>

#include "engine/Kernel/Container/MemoryPool.h"
#include "engine/Scene/Transform.h"
#include "framework/UIModule/Adapter/BaseUIItemPoolablePresenter.h"
#include "framework/UIModule/Adapter/ItemViewComponent.h"
#include "tests/framework/UIModule/UIKitFixture.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

namespace Shop {
// Shares its simple name with the Calendar view below but is a separate type, which lets the tests
// check both the asset naming and a refused conversion.
class RewardView : public ItemViewComponent {
public:
    std::string title;
    // Describes the base and the public title; the two empty lists stand for protected and private
    // members.
    BOOST_DESCRIBE_CLASS(RewardView, (ItemViewComponent), (title), (), ())
};
}  // namespace Shop

namespace Calendar {
class RewardView : public ItemViewComponent {};
}  // namespace Calendar

namespace {

using Engine::GameObject;
using Engine::Task;
using Engine::Testing::MessageOf;

struct Reward {
    std::string title;
};

class RewardPresenter : public BaseUIItemPresenter<Shop::RewardView, Reward> {
public:
    using BaseUIItemPresenter::BaseUIItemPresenter;
    void BindData(const Reward& model) override {
        // GetView gives null before a view is set and after its object is destroyed, so binding
        // then does nothing.
        if (auto* view = GetView()) view->title = model.title;
    }
};

class PooledRewardPresenter : public BaseUIItemPoolablePresenter<Shop::RewardView, Reward> {
public:
    using BaseUIItemPoolablePresenter::BaseUIItemPoolablePresenter;
    void BindData(const Reward&) override {}
};

class ItemPresenterTest : public Testing::UIKitFixture {
protected:
    // Both view types are registered before a prefab is loaded, because the prefab file names its
    // component only by the type's full dotted name.
    ItemPresenterTest() {
        Engine::RegisterComponent<Shop::RewardView>();
        Engine::RegisterComponent<Calendar::RewardView>();
        files.Write("Prefabs/RewardView.json",
                    R"({"name": "RewardView", "components": [
                         {"type": "Grundwerk.Scripts.UIModule.Adapter.Shop.RewardView"}]})");
        // This prefab has no components, so it loads without trouble but yields no view. It drives
        // the case of a load that succeeds and still leaves the presenter empty.
        files.Write("Prefabs/Plain.json", R"({"name": "Plain"})");
        Index({R"({"key": "RewardView", "type": "Prefab", "path": "Prefabs/RewardView"})",
               R"({"key": "Plain", "type": "Prefab", "path": "Prefabs/Plain"})"});
    }

    // Member initialisers run after the base fixture is built but before the constructor body, so
    // the presenter exists before the prefab files do. That works because nothing is loaded until
    // SetView is called.
    std::shared_ptr<RewardPresenter> presenter = container->Instantiate<RewardPresenter>();
    GameObject& list = GameObject::Create("List");
};

class PlainViewPresenter : public RewardPresenter {
public:
    using RewardPresenter::RewardPresenter;
    // Returns a reference to the field, so a test can change the key after the container has made
    // the presenter, as long as it does so before SetView.
    const std::string& ViewAssetPath() const override { return key; }
    std::string key = "Plain";
};

TEST_F(ItemPresenterTest, TheViewAssetIsNamedByTheViewTypeWithoutItsNamespace) {
    // Takes no model type, so this also covers the presenter template with its view argument
    // alone.
    class CalendarPresenter : public BaseUIItemPresenter<Calendar::RewardView> {
    public:
        using BaseUIItemPresenter::BaseUIItemPresenter;
    };
    EXPECT_EQ(presenter->ViewAssetPath(), "RewardView");
    // Built directly with the assets instead of through the container. Only the path is read and
    // nothing is loaded, so it does not matter that no Calendar prefab exists.
    EXPECT_EQ(CalendarPresenter(assets).ViewAssetPath(), "RewardView");
}

TEST_F(ItemPresenterTest, SetViewUnderAParentLoadsTheAssetOnceAndBindsItsView) {
    Task<> made = presenter->SetView(&list.GetTransform());
    EXPECT_FALSE(made.IsCompleted()) << "the asset loads on a later frame";
    Frames(1);
    ASSERT_TRUE(made.IsCompletedSuccessfully()) << MessageOf(made.Exception());
    Shop::RewardView* view = presenter->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform().Parent(), &list.GetTransform());
    presenter->BindData({"Gold"});
    EXPECT_EQ(view->title, "Gold");

    // A second call neither loads nor instantiates.
    Task<> again = presenter->SetView(&list.GetTransform());
    // No frame runs between the call and this check, so the second call has to finish
    // synchronously.
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(list.GetTransform().ChildCount(), 1);
    EXPECT_EQ(presenter->GetView(), view);
    // The count stays at 1 after two calls: the repeated SetView took no further reference on the
    // asset.
    EXPECT_EQ(catalog.ReferenceCount("RewardView"), 1);
}

TEST_F(ItemPresenterTest, OtherWaysToGetAView) {
    // At a world position, at the scene's root.
    Task<> placed = presenter->SetView(Engine::Vector3(3, 4, 0));
    Frames(1);
    ASSERT_TRUE(placed.IsCompletedSuccessfully()) << MessageOf(placed.Exception());
    ASSERT_NE(presenter->GetView(), nullptr);
    EXPECT_EQ(presenter->GetView()->GetTransform().Parent(), nullptr);
    EXPECT_EQ(presenter->GetView()->GetTransform().Position(), Engine::Vector3(3, 4, 0));

    // From an asset already loaded: at once.
    auto second = container->Instantiate<RewardPresenter>();
    GameObject* asset = assets->ForceLoadAsset<GameObject>("RewardView");
    ASSERT_NE(asset, nullptr);
    // This overload takes the loaded prefab itself and returns no task, so the view can be read on
    // the next line without running a frame.
    second->SetView(*asset, &list.GetTransform());
    ASSERT_NE(second->GetView(), nullptr);
    EXPECT_EQ(second->GetView()->GetTransform().Parent(), &list.GetTransform());

    // Handed over as an IUIView: converted, or refused when it is another view type.
    auto third = container->Instantiate<RewardPresenter>();
    // The view is shared, not copied: the second and third presenters now point at the same
    // component.
    third->SetView(Engine::Handle<IUIView>(second->GetView()));
    EXPECT_EQ(third->GetView(), second->GetView());
    auto& calendarView = GameObject::Create("Calendar").AddComponent<Calendar::RewardView>();
    // The Calendar view has the same simple name and is also an IUIView, but the conversion goes
    // by the real type and throws before the presenter's current view is replaced.
    EXPECT_THROW(third->SetView(Engine::Handle<IUIView>(&calendarView)), Engine::InvalidCastException);
    EXPECT_EQ(third->GetView(), second->GetView()) << "a refused view changes nothing";
    // An empty handle is accepted, unlike a wrong type, and clears the view.
    third->SetView(Engine::Handle<IUIView>());
    EXPECT_EQ(third->GetView(), nullptr);
}

TEST_F(ItemPresenterTest, SetActiveViewShowsAndHidesTheViewAndDoesNothingWithoutOne) {
    presenter->SetActiveView(false);  // no view yet
    auto& view = GameObject::Create("Row").AddComponent<Shop::RewardView>();
    presenter->SetView(&view);
    presenter->SetActiveView(false);
    EXPECT_FALSE(view.GetGameObject().ActiveSelf());
    presenter->SetActiveView(true);
    EXPECT_TRUE(view.GetGameObject().ActiveSelf());

    // A destroyed view counts as none.
    Engine::Object::DestroyImmediate(view.GetGameObject());
    // The presenter still refers to the destroyed view here, yet GetView reports null rather than
    // a dangling pointer, which is what lets the call below do nothing.
    EXPECT_EQ(presenter->GetView(), nullptr);
    presenter->SetActiveView(true);
}

TEST_F(ItemPresenterTest, FailedLoadsLeaveThePresenterWithoutAView) {
    struct Case {
        const char* name;
        std::string key;
        // Whether the task ends faulted. The presenter is left without a view in both cases, so
        // only the task tells them apart.
        bool fails;
    };
    const Case cases[] = {
        {"an asset that is not in the catalogue", "Missing", true},
        {"an asset without the view component", "Plain", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new presenter, so a view or task from the previous case cannot affect
        // it.
        auto p = container->Instantiate<PlainViewPresenter>();
        p->key = c.key;
        Task<> made = p->SetView(&list.GetTransform());
        Frames(1);
        ASSERT_TRUE(made.IsCompleted());
        // "Missing" faults the task, while "Plain" completes normally because the asset itself was
        // found.
        EXPECT_EQ(made.IsFaulted(), c.fails) << MessageOf(made.Exception());
        EXPECT_EQ(p->GetView(), nullptr);
        p->SetActiveView(false);
    }

    // The parent goes while the asset loads: nothing is made at the scene's root instead.
    GameObject& doomed = GameObject::Create("Doomed");
    Task<> made = presenter->SetView(&doomed.GetTransform());
    // Destroyed after the request but before the frame that ends the load, so the parent was valid
    // when SetView was called and is gone when the view would be made.
    Engine::Object::DestroyImmediate(doomed);
    Frames(1);
    EXPECT_TRUE(made.IsFaulted());
    EXPECT_EQ(presenter->GetView(), nullptr);
}

TEST_F(ItemPresenterTest, PooledPresentersShowTheirViewWhileSpawnedAndKeepIt) {
    container->BindMemoryPool<PooledRewardPresenter>();
    auto pool = container->Resolve<Engine::MemoryPool<PooledRewardPresenter>>();
    std::shared_ptr<PooledRewardPresenter> spawned = pool->Spawn();
    EXPECT_EQ(spawned->Pool(), pool);
    auto& view = GameObject::Create("Row").AddComponent<Shop::RewardView>();
    spawned->SetView(&view);

    // Dispose returns the presenter to its pool: the view is hidden but neither destroyed nor
    // dropped, the pool link is cleared and the inactive count becomes 1.
    spawned->Dispose();
    EXPECT_FALSE(view.GetGameObject().ActiveSelf());
    EXPECT_TRUE(view.IsAlive()) << "the view stays in the scene";
    EXPECT_EQ(spawned->Pool(), nullptr);
    EXPECT_EQ(pool->NumInactive(), 1u);
    EXPECT_THROW(spawned->Dispose(), Engine::InvalidOperationException) << "it is no longer spawned";

    // The pool has one inactive presenter, so it hands that one out again instead of making
    // another. Its view is still set and is shown by the spawn, with no new SetView.
    std::shared_ptr<PooledRewardPresenter> again = pool->Spawn();
    EXPECT_EQ(again, spawned);
    EXPECT_EQ(again->GetView(), &view);
    EXPECT_TRUE(view.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Adapter
