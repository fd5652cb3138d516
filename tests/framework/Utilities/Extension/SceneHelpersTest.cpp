// Scene-object paths, vectors, colours, get-or-add and reactive text labels.
#include <gtest/gtest.h>

#include <string>

#include "engine/Kernel/ReactiveProperty.h"
#include "engine/Kernel/Subject.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "framework/Utilities/Extension/ExtensionMethod.h"
#include "framework/Utilities/Extension/ReactiveTextExtension.h"
#include "framework/Utilities/Extension/SceneObjectExtension.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Engine::GameObject;

// Serves the tests that create scene objects or read the log. The vector and colour tests work on
// plain values and need no runtime.
class SceneHelpersTest : public Engine::Testing::RuntimeFixture {};

struct Badge : Engine::Component {};
struct SpecialBadge : Badge {};

TEST_F(SceneHelpersTest, PathsRunFromTheTopObjectDown) {
    auto& canvas = GameObject::Create("Canvas");
    auto& panel = GameObject::Create("Panel", &canvas.GetTransform());
    auto& button = GameObject::Create("Button", &panel.GetTransform());
    auto& text = button.AddComponent<Engine::UI::Text>();
    EXPECT_EQ(ExtensionMethod::GetPath(button.GetTransform()), "Canvas/Panel/Button");
    EXPECT_EQ(ExtensionMethod::Path(button), "Canvas/Panel/Button");
    // A component stands for the object it sits on and adds no segment of its own.
    EXPECT_EQ(ExtensionMethod::Path(text), "Canvas/Panel/Button");
    // A top object gives its bare name, with no leading slash.
    EXPECT_EQ(ExtensionMethod::Path(canvas), "Canvas");
    // Moved under another parent, the path follows.
    button.GetTransform().SetParent(&canvas.GetTransform());
    EXPECT_EQ(ExtensionMethod::Path(button), "Canvas/Button");
}

TEST(ExtensionMethodVectors, ComponentsCarryOverUnchanged) {
    // The components differ from each other, so swapped axes would show, and all are exact in
    // binary, so plain equality is enough.
    EXPECT_EQ(ExtensionMethod::AsEngineVector2(glm::vec2(1.5f, -2.0f)), Engine::Vector2(1.5f, -2.0f));
    EXPECT_EQ(ExtensionMethod::AsEngineVector3(glm::vec3(1.0f, 2.0f, -3.25f)),
              Engine::Vector3(1.0f, 2.0f, -3.25f));
}

TEST(SceneObjectExtensionColours, CloneAndSetAlphaKeepsTheColour) {
    // The source is const, so the new alpha has to come back in a separate colour; red, green and
    // blue must match it exactly.
    const Engine::Color orange(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(SceneObjectExtension::CloneAndSetAlpha(orange, 0.25f), Engine::Color(1.0f, 0.5f, 0.0f, 0.25f));
}

TEST_F(SceneHelpersTest, GetOrAddComponentAddsOnlyWhenMissing) {
    auto& go = GameObject::Create("Icon");
    // A new object already carries components, such as its Transform, so the counts are compared
    // with each other and not with fixed numbers.
    const size_t before = go.ComponentCount();
    auto& image = SceneObjectExtension::GetOrAddComponent<Engine::UI::Image>(go);
    const size_t after = go.ComponentCount();
    EXPECT_GT(after, before);
    // Comparing addresses proves that the existing instance is returned, whether the lookup starts
    // from the object or from its transform.
    EXPECT_EQ(&SceneObjectExtension::GetOrAddComponent<Engine::UI::Image>(go), &image);
    EXPECT_EQ(&SceneObjectExtension::GetOrAddComponent<Engine::UI::Image>(go.GetTransform()), &image);
    // A component of a derived type counts as one of the base.
    auto& special = go.AddComponent<SpecialBadge>();
    EXPECT_EQ(&SceneObjectExtension::GetOrAddComponent<Badge>(go), &special);
    EXPECT_EQ(&SceneObjectExtension::GetOrAddComponent<Engine::Transform>(go), &go.GetTransform());
    // The one extra component is the SpecialBadge added by hand; none of the lookups after the
    // first Image call added anything.
    EXPECT_EQ(go.ComponentCount(), after + 1);
}

TEST_F(SceneHelpersTest, ALabelFollowsAReactiveTextUntilTheSubscriptionEnds) {
    auto& text = GameObject::Create("Coins").AddComponent<Engine::UI::Text>();
    Engine::ReactiveProperty<std::string> coins("10");
    Engine::Subscription subscription = ReactiveTextExtension::SubscribeToText(coins, text);
    EXPECT_EQ(text.GetText(), "10") << "the current value at once";
    coins.SetValue("25");
    EXPECT_EQ(text.GetText(), "25");
    // Disposing ends only the link to the label. The property still accepts 30, while the label
    // keeps the last text it received.
    subscription.Dispose();
    coins.SetValue("30");
    EXPECT_EQ(text.GetText(), "25");
}

TEST_F(SceneHelpersTest, TypedValuesAreWrittenInTheirTextForm) {
    auto& text = GameObject::Create("Value").AddComponent<Engine::UI::Text>();
    Engine::ReactiveProperty<float> ratio(0.1f);
    auto a = ReactiveTextExtension::SubscribeToText(ratio, text);
    EXPECT_EQ(text.GetText(), "0.1") << "the float's shortest text, not 0.100000001";
    // Each subscription ends before the next begins, so the shared label has one source at a time
    // and every check sees that source's text.
    a.Dispose();
    Engine::ReactiveProperty<int> level(-3);
    auto b = ReactiveTextExtension::SubscribeToText(level, text);
    EXPECT_EQ(text.GetText(), "-3");
    b.Dispose();
    // A Subject holds no current value, unlike a ReactiveProperty, so nothing from it reaches the
    // label until OnNext. A bool is written with a capital letter.
    Engine::Subject<bool> flags;
    auto c = ReactiveTextExtension::SubscribeToText(flags, text);
    flags.OnNext(true);
    EXPECT_EQ(text.GetText(), "True");
    c.Dispose();
}

TEST_F(SceneHelpersTest, ValuesForADestroyedLabelAreDropped) {
    auto& go = GameObject::Create("Label");
    auto& text = go.AddComponent<Engine::UI::Text>();
    Engine::ReactiveProperty<int> score(1);
    auto subscription = ReactiveTextExtension::SubscribeToText(score, text);
    // The label is destroyed while the subscription is still active, so the next value does reach
    // the callback. From here on, go and text are dangling references and must not be used.
    Engine::Object::DestroyImmediate(go);
    score.SetValue(2);  // must not touch the freed label
    // The value is dropped silently: a missing label is neither an error nor worth a log entry.
    EXPECT_TRUE(log.Entries().empty());
    // Ending the subscription must still work after its label is gone.
    subscription.Dispose();
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
