// The currency counter: the value it shows, how it counts to a new one, and a counter that was
// never injected.
#include "template/Scripts/Scenes/Utils/PanekitCurrencyView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Composition/SceneInjection.h"
#include "engine/UI/Text.h"
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"
#include "tests/template/TemplateTestSupport.h"

namespace Lorvane::Panekit::Testing {
namespace {

using Engine::LogType;
using Panekit::Models::Controllers::PanekitInventoryDataController;
using Panekit::Scenes::Utils::PanekitCurrencyView;

class CurrencyViewTest : public TemplateFixture {
protected:
    // The balance is set to 100 before the counter exists, so the label can open on 100 without
    // any frame being run. The counter is then cloned from a template through the container, which
    // is what injects it.
    void SetUp() override {
        ComposeWithUi();
        LoadUserData();
        inventory = container->Resolve<PanekitInventoryDataController>();
        inventory->UpdateCurrency(100);
        auto& shape = Engine::GameObject::CreateTemplate("CoinCounter");
        shape.AddComponent<Engine::UI::RectTransform>();
        auto& text =
            Engine::GameObject::Create("Value", &shape.GetTransform()).AddComponent<Engine::UI::Text>();
        // Neither green nor red, so a label that settles back to its own colour can be told from
        // one stuck in either signal colour.
        text.SetColor(Engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
        auto& icon = Engine::GameObject::Create("Icon", &shape.GetTransform());
        auto& view = shape.AddComponent<PanekitCurrencyView>();
        view.currencyId = "Coin";
        view.currencyValueText = &text;
        view.CurrencyIcon = &icon;
        counter = Engine::InstantiatePrefab(*container, shape, &rootCanvas->GetTransform())
                      .GetComponent<PanekitCurrencyView>();
        Engine::Object::Destroy(shape);
    }
    // Read through the clone's own fields, because the text and icon made in SetUp belong to the
    // destroyed template.
    Engine::UI::Text& Label() const { return *counter->currencyValueText; }
    Engine::Transform& Icon() const { return counter->CurrencyIcon->GetTransform(); }

    std::shared_ptr<PanekitInventoryDataController> inventory;
    Engine::Handle<PanekitCurrencyView> counter;
};

TEST_F(CurrencyViewTest, ItCountsToTheNewValueInGreenAndSettlesBack) {
    EXPECT_EQ(Label().GetText(), "100");
    EXPECT_EQ(counter->CurrencyKey(), "Coin");
    Loop().SetTimeScale(0.0f);  // counters run on unscaled time
    inventory->AddCurrency(60).Forget();
    EXPECT_EQ(Label().GetColor(), Engine::Color::Green());
    std::vector<int> shown;
    float biggest = 1.0f;
    // 160 frames of 0.01 s cover 1.6 s, with one sample after each frame. std::stoi throws on text
    // that does not begin with a number, so the label has to stay numeric during the count.
    for (int i = 0; i < 160; ++i) {
        Frames(1, 0.01);
        shown.push_back(std::stoi(Label().GetText()));
        biggest = std::max(biggest, Icon().LocalScale().x);
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The first sample, 0.01 s in, is already above 100, and shown[70], 0.71 s in, is still below
    // 160. The count therefore ends somewhere between 0.71 s and 1.6 s.
    EXPECT_GT(shown.front(), 100);
    EXPECT_LT(shown[70], 160);
    EXPECT_EQ(Label().GetText(), "160");
    EXPECT_EQ(Label().GetColor(), Engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_NEAR(biggest, 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(Icon().LocalScale().x, 1.0f);
}

TEST_F(CurrencyViewTest, ASpendTurnsItRedAndOtherCurrenciesAreIgnored) {
    inventory->AddCurrency(5, "ChestRoomKey").Forget();
    Frames(5);
    EXPECT_EQ(Label().GetText(), "100");
    // A spend is the same call with a negative amount: 100 - 40 leaves 60. The two seconds below
    // give the count time to finish.
    inventory->AddCurrency(-40).Forget();
    EXPECT_EQ(Label().GetColor(), Engine::Color::Red());
    Loop().RunFor(2.0);
    EXPECT_EQ(Label().GetText(), "60");
}

TEST_F(CurrencyViewTest, ACounterThatWasNeverInjectedSaysSoWhenDestroyed) {
    auto& panel = Engine::GameObject::Create("Panel", &rootCanvas->GetTransform());
    auto& bare = Engine::GameObject::Create("BareCounter", &panel.GetTransform());
    // Added by hand and not instantiated through the container, so nothing injects it.
    bare.AddComponent<PanekitCurrencyView>().currencyId = "Coin";
    Frames(1);
    Engine::Object::Destroy(bare);
    Frames(1);
    ASSERT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "was never injected"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "Canvas/Panel/BareCounter"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "(parent Panel)"));
    // An injected one goes quietly, and signals no longer reach it.
    Engine::Object::Destroy(counter->GetGameObject());
    Frames(1);
    inventory->AddCurrency(1).Forget();
    // The log still holds the bare counter's entry alone, so neither the end of the injected
    // counter nor the later currency change added one.
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
}

}  // namespace
}  // namespace Lorvane::Panekit::Testing
