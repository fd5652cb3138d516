// The inventory controller over the shipped currency, item and shop tables: caps, refusals, the
// shadow balance, payments, the item rebuild after a table load, item queries and rewards, and
// flying icons towards a counter on screen.
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Composition/SceneInjection.h"
#include "engine/UI/Text.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "framework/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "template/Scripts/Scenes/Utils/PanekitCurrencyView.h"
#include "tests/template/TemplateTestSupport.h"

namespace Lorvane::Panekit::Testing {
namespace {

using Panekit::Models::PanekitItemData;
using Panekit::Models::Controllers::PanekitInventoryDataController;
using Panekit::Scenes::Utils::PanekitCurrencyView;
using Panekit::Signals::OnNotEnoughCurrencySignal;
using Panekit::Signals::OnUpdateCurrencySignal;
using Status = PanekitItemData::Status;
using UnlockType = PanekitItemData::UnlockType;
using ::testing::ElementsAre;
using Prices = Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string, int>;

// Exercises the inventory controller through its public calls and through the currency signals it
// fires. The fixture composes the container with a UI, loads the user data and only then starts
// recording signals, so each test sees just its own. Tests that depend on rebuilt items also fire
// the tables-loaded signal themselves. Small helpers turn signals and items into plain text, so
// that one list comparison checks content and order together.
std::string Text(const OnUpdateCurrencySignal& s) {
    return s.Id + " " + std::to_string(s.Amount) + " " + std::to_string(s.FinalValue);
}
// Keeps the firing order, which the tests rely on when several currencies change in one call.
std::vector<std::string> Texts(const std::vector<OnUpdateCurrencySignal>& fired) {
    std::vector<std::string> out;
    for (const auto& s : fired) out.push_back(Text(s));
    return out;
}
std::vector<std::string> Ids(const std::vector<PanekitItemData::Ptr>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i->Id);
    return out;
}

// Unwraps a task that must already be done, without running the loop. Result rethrows an exception
// stored in the task. For a void task only completion is checked and Result is not called, so
// tests that expect an error call Result themselves.
template <class T>
T Completed(Engine::Task<T> task) {
    EXPECT_TRUE(task.IsCompleted());
    if constexpr (!std::is_void_v<T>) return task.Result();
}

class InventoryDataControllerTest : public TemplateFixture {
protected:
    void SetUp() override {
        ComposeWithUi();
        LoadUserData();
        inventory = container->Resolve<PanekitInventoryDataController>();
        // Recording starts after the user data is loaded, so signals fired during set-up do not
        // appear in the lists.
        updates = Record<OnUpdateCurrencySignal>();
        refusals = Record<OnNotEnoughCurrencySignal>();
    }

    // A counter of `currency` under the root canvas, made and injected through the container.
    PanekitCurrencyView& MakeCounter(const std::string& currency) {
        // The counter is built as a template first, and its fields are filled in before it is
        // instantiated, so the instance starts with its currency and references in place.
        auto& shape = Engine::GameObject::CreateTemplate(currency + "Counter");
        shape.AddComponent<Engine::UI::RectTransform>();
        auto& text =
            Engine::GameObject::Create("Value", &shape.GetTransform()).AddComponent<Engine::UI::Text>();
        auto& icon = Engine::GameObject::Create("Icon", &shape.GetTransform());
        icon.AddComponent<Engine::UI::RectTransform>();
        auto& view = shape.AddComponent<PanekitCurrencyView>();
        view.currencyId = currency;
        view.currencyValueText = &text;
        view.CurrencyIcon = &icon;
        auto& made = Engine::InstantiatePrefab(*container, shape, &rootCanvas->GetTransform());
        // The template is no longer needed once the instance exists. The view returned below is
        // looked up on the instance, because `view` belongs to the template being destroyed here.
        Engine::Object::Destroy(shape);
        return *made.GetComponent<PanekitCurrencyView>();
    }
    // Makes the rectangle that icons fly from. It sits under the root canvas, as the counters do,
    // but at a position of its own.
    Engine::UI::RectTransform& MakeStart() {
        auto& start = Engine::GameObject::Create("RewardButton", &rootCanvas->GetTransform());
        auto& rect = start.AddComponent<Engine::UI::RectTransform>();
        rect.SetSizeDelta({200, 100});
        start.GetTransform().SetPosition({100, 300, 0});
        return rect;
    }

    std::shared_ptr<PanekitInventoryDataController> inventory;
    // The recorder and the test share this list. It keeps filling as signals fire, so tests clear
    // it after their set-up calls to look at one step alone.
    std::shared_ptr<std::vector<OnUpdateCurrencySignal>> updates;
    std::shared_ptr<std::vector<OnNotEnoughCurrencySignal>> refusals;
};

TEST_F(InventoryDataControllerTest, SpendingMoreThanTheBalanceIsRefusedAndChangesNothing) {
    inventory->UpdateCurrency(10);
    // Setting the balance fires an update of its own, which would otherwise show up in the checks
    // below.
    updates->clear();
    EXPECT_FALSE(Completed(inventory->AddCurrency(-15)));
    ASSERT_EQ(refusals->size(), 1u);
    EXPECT_EQ(refusals->front().Id, "Coin");
    EXPECT_EQ(inventory->GetCurrencyValue(), 10);
    EXPECT_TRUE(updates->empty());

    // Spending exactly the whole balance is allowed: 10 - 10 leaves 0, and the signal carries the
    // negative amount.
    EXPECT_TRUE(Completed(inventory->AddCurrency(-10)));
    EXPECT_EQ(inventory->GetCurrencyValue(), 0);
    EXPECT_THAT(Texts(*updates), ElementsAre("Coin -10 0"));
}

TEST_F(InventoryDataControllerTest, ABalanceStopsAtItsCapAndTheSignalCarriesWhatWasApplied) {
    auto coin = inventory->GetCurrencyData();
    EXPECT_EQ(coin->MaxValue, 999999);  // from the table when the entry was made
    // GetCurrencyData returns the live entry and not a copy, so lowering MaxValue here changes the
    // cap that later adds obey.
    coin->MaxValue = 100;
    inventory->UpdateCurrency(95);
    EXPECT_TRUE(Completed(inventory->AddCurrency(20)));
    EXPECT_EQ(inventory->GetCurrencyValue(), 100);
    // Adding 20 to 95 stops at 100, so the second signal reports 5, the amount applied, and not
    // the 20 requested. The call still returns true.
    EXPECT_THAT(Texts(*updates), ElementsAre("Coin 95 95", "Coin 5 100"));
    // Full is measured against the table's cap, not the entry's.
    EXPECT_FALSE(inventory->IsCurrencyFull("Coin"));
    // A balance of 99 is enough for ChestRoomKey to count as full, since the cap in its table row
    // is reached.
    inventory->UpdateCurrency(99, "ChestRoomKey");
    EXPECT_TRUE(inventory->IsCurrencyFull("ChestRoomKey"));
    // A set below zero is stored as it is; huge adds stay within the cap.
    inventory->UpdateCurrency(-5);
    EXPECT_EQ(inventory->GetCurrencyValue(), -5);
    // From -5 the plain sum would be 2147483642, which still ends at the entry's cap of 100.
    EXPECT_TRUE(Completed(inventory->AddCurrency(std::numeric_limits<int>::max())));
    EXPECT_EQ(inventory->GetCurrencyValue(), 100);
}

TEST_F(InventoryDataControllerTest, TheShadowBalanceIsCappedByItsOwnEntryAndAppliedBack) {
    EXPECT_EQ(PanekitInventoryDataController::GetTempCurrencyKey("Coin"), "Temp_Coin");
    inventory->UpdateCurrency(120);
    updates->clear();
    // The reset copies the real balance of 120 into the shadow entry, which is where the first
    // signal comes from. The add then touches only Temp_Coin.
    inventory->ResetTempCurrency("Coin");
    EXPECT_TRUE(Completed(inventory->AddCurrency(50, "Temp_Coin")));
    // Applying brings the real balance from 120 to 170, so the Coin signal reports a change of 50.
    // Until this call Coin has not moved, as the order of the signals shows.
    inventory->ApplyTempCurrency("Coin");
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 170);
    EXPECT_THAT(Texts(*updates), ElementsAre("Temp_Coin 120 120", "Temp_Coin 50 170", "Coin 50 170"));
}

TEST_F(InventoryDataControllerTest, AffordingAndPayingAPrice) {
    EXPECT_TRUE(inventory->IsAffordCurrency(Prices{}));
    inventory->UpdateCurrency(100);
    inventory->UpdateCurrency(12, "ChestRoomKey");
    const Prices price{{"Coin", 30}, {"ChestRoomKey", 5}};
    // The second argument multiplies the whole price. Twice is 60 coins and 10 keys, within 100
    // and 12. Three times is 90 coins, still affordable, but 15 keys, which is not, and one short
    // currency is enough to refuse.
    EXPECT_TRUE(inventory->IsAffordCurrency(price, 2));
    EXPECT_FALSE(inventory->IsAffordCurrency(price, 3));
    // A price equal to the balance can be afforded; one coin more cannot.
    EXPECT_TRUE(inventory->IsAffordCurrency("Coin", 100));
    EXPECT_FALSE(inventory->IsAffordCurrency("Coin", 101));
    updates->clear();

    inventory->PayCurrency(price, 2);
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 40);
    EXPECT_EQ(inventory->GetCurrencyValue("ChestRoomKey"), 2);
    // One signal is fired per currency, in the order of the price, with the multiplied amounts:
    // 100 - 60 = 40 and 12 - 10 = 2.
    EXPECT_THAT(Texts(*updates), ElementsAre("Coin -60 40", "ChestRoomKey -10 2"));
}

TEST_F(InventoryDataControllerTest, APriceThatCannotBePaidInFullIsNotPaidAtAll) {
    inventory->UpdateCurrency(100);
    inventory->UpdateCurrency(3, "ChestRoomKey");
    updates->clear();
    // The 60 coins are there but the 10 keys are not. Every currency has to be checked before the
    // first is deducted, or the coins would be gone by the time the keys fall short.
    inventory->PayCurrency(Prices{{"Coin", 30}, {"ChestRoomKey", 5}}, 2);
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 100);
    EXPECT_EQ(inventory->GetCurrencyValue("ChestRoomKey"), 3);
    // No update at all was fired, which also rules out taking the coins and giving them back.
    EXPECT_TRUE(updates->empty());
    ASSERT_EQ(refusals->size(), 1u);
    // The refusal names the currency that is short, not the first one in the price.
    EXPECT_EQ(refusals->front().Id, "ChestRoomKey");
    // A price too large for any balance is refused too, not wrapped around.
    inventory->PayCurrency(Prices{{"Coin", 2'000'000'000}}, 2);
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 100);
    // 2,000,000,000 times 2 does not fit in an int. Wrapped to 32 bits it would be -294,967,296,
    // which would pass as affordable, so the product needs a wider type or a check.
    EXPECT_EQ(refusals->size(), 2u);
}

TEST_F(InventoryDataControllerTest, ACurrencyWithoutATableRowIsAnError) {
    try {
        // Entries are made on first use from the currency table, so an id without a row fails even
        // on a plain read.
        inventory->GetCurrencyValue("Gem");
        FAIL() << "no error";
    } catch (const Rowcraft::BlueprintReader::InvalidDataException& e) {
        EXPECT_STREQ(e.what(), "Blueprint PanekitCurrencyBlueprint doesn't contain Id Gem");
    }
    // The asynchronous call does not throw at the call site. The same error is kept in the
    // finished task and comes out when Result is read.
    auto adding = inventory->AddCurrency(5, "Gem");
    ASSERT_TRUE(adding.IsCompleted());
    EXPECT_THROW(adding.Result(), Rowcraft::BlueprintReader::InvalidDataException);
    EXPECT_FALSE(inventory->HasItem("Gem"));
}

TEST_F(InventoryDataControllerTest, ATableLoadRebuildsTheItems) {
    FireTablesLoaded();
    std::vector<std::string> states;
    // std::nullopt means no category filter, so the list shows the whole rebuilt inventory in
    // order. Each text holds the id, the numeric status, where 0 is Owned, and the ads still to
    // watch.
    for (const auto& item : inventory->GetAllItems(std::nullopt))
        states.push_back(item->Id + " " + std::to_string(static_cast<int>(item->CurrentStatus)) + " " +
                         std::to_string(item->RemainingAdsProgress));
    EXPECT_THAT(states, ElementsAre("hat_cap 0 0", "hat_nurse 1 3", "hat_surgeon 1 0", "glove_cotton 0 0",
                                    "glove_latex 1 0", "glove_gold 1 0"));
    // With nothing chosen in the stored data, a category takes its owned default item. Shoe has no
    // items, so it has no selection either.
    EXPECT_EQ(inventory->GetCurrentItemSelected("Hat"), "hat_cap");
    EXPECT_EQ(inventory->GetCurrentItemSelected("Glove"), "glove_cotton");
    EXPECT_EQ(inventory->GetCurrentItemSelected("Shoe"), std::nullopt);
    auto nurse = inventory->GetItemData("hat_nurse");
    // The rebuild links each entry to its table rows, and category queries depend on that link.
    ASSERT_NE(nurse->ItemBlueprintRecord, nullptr);
    EXPECT_EQ(nurse->ItemBlueprintRecord->Category, "Hat");
}

class InventoryRebuildTest : public InventoryDataControllerTest {
protected:
    void SetUp() override {
        // A stored inventory from an older table: an item that is gone, chosen in its category.
        store->SetString("LD-PanekitInventoryData",
                         R"({"CategoryToChosenItem":{"Hat":"hat_old","Glove":"glove_latex"},)"
                         R"("IDToItemData":{"hat_old":{"Id":"hat_old","CurrentStatus":0},)"
                         R"("hat_nurse":{"Id":"hat_nurse","CurrentStatus":0,"RemainingAdsProgress":0}}})");
        // The stored text must be in place before the base set-up runs, because that is where the
        // user data is loaded.
        InventoryDataControllerTest::SetUp();
    }
};

TEST_F(InventoryRebuildTest, ItemsGoneFromTheTableAreDroppedAndStoredStatesKept) {
    // Before the tables are read the stored entries have no rows: queries by row skip them.
    EXPECT_TRUE(inventory->GetAllItems("Hat").empty());
    // Without a category filter no row is needed, so both stored entries are returned, including
    // the one that is about to be dropped.
    EXPECT_EQ(inventory->GetAllItems(std::nullopt).size(), 2u);
    FireTablesLoaded();
    EXPECT_FALSE(inventory->HasItem("hat_old"));
    EXPECT_EQ(inventory->GetItemData("hat_nurse")->CurrentStatus, Status::Owned);
    // The stored 0 survives, although an entry newly made from the tables starts with 3 ads to
    // watch. The rebuild keeps progress instead of starting again.
    EXPECT_EQ(inventory->GetItemData("hat_nurse")->RemainingAdsProgress, 0);
    // The chosen hat no longer exists, so the selection falls back to the default hat. The glove
    // choice still has a row and is left alone.
    EXPECT_EQ(inventory->GetCurrentItemSelected("Hat"), "hat_cap");
    EXPECT_EQ(inventory->GetCurrentItemSelected("Glove"), "glove_latex");
}

TEST_F(InventoryDataControllerTest, ItemQueriesFilterAndOrder) {
    FireTablesLoaded();
    // The default category is the empty text, which no shipped item has.
    EXPECT_TRUE(inventory->GetAllItems().empty());
    EXPECT_EQ(inventory->GetAllItems(std::nullopt).size(), 6u);
    EXPECT_THAT(Ids(inventory->GetAllItems("Hat")), ElementsAre("hat_cap", "hat_nurse", "hat_surgeon"));
    // Unlock types are flags, and an item matches if it has one of those asked for. The result
    // keeps the inventory order.
    EXPECT_THAT(Ids(inventory->GetAllItems(std::nullopt, UnlockType::Ads | UnlockType::SoftCurrency)),
                ElementsAre("hat_nurse", "glove_latex"));
    // The last argument lists the accepted statuses, and the unlock filter is left open with All.
    EXPECT_THAT(Ids(inventory->GetAllItems(std::nullopt, UnlockType::All, {}, {Status::Owned})),
                ElementsAre("hat_cap", "glove_cotton"));
    EXPECT_EQ(inventory->GetFirstItem("Glove", UnlockType::Progression)->Id, "glove_gold");
    EXPECT_EQ(inventory->GetFirstItem("Shoe"), nullptr);
    // Owned first, then fewer ads to watch, then by id.
    EXPECT_THAT(Ids(inventory->GetAllItemWithOrder("Hat")),
                ElementsAre("hat_cap", "hat_surgeon", "hat_nurse"));
    EXPECT_THAT(
        Ids(inventory->GetAllItemWithOrder("Hat", UnlockType::All,
                                           [](const PanekitItemData::Ptr& a, const PanekitItemData::Ptr& b) {
                                               // A three-way comparison with the operands swapped
                                               // sorts ids in descending order. A given comparer
                                               // replaces the default order completely: the owned
                                               // hat_cap comes last here.
                                               return b->Id.compare(a->Id);
                                           })),
        ElementsAre("hat_surgeon", "hat_nurse", "hat_cap"));
    EXPECT_EQ(inventory->GetAllItemAvailable().size(), 4u);
    EXPECT_THAT(Ids(inventory->GetDefaultItemByCategory("Glove")), ElementsAre("glove_cotton"));
    auto defaults = inventory->GetDefaultItemWithCategory();
    std::vector<std::string> categories;
    for (const auto& [category, items] : defaults) categories.push_back(category);
    EXPECT_THAT(categories, ElementsAre("Hat", "Glove"));
    // One owned item in the reward is enough for true, and the currency beside it does not count.
    // An item that is known but not owned, like hat_nurse, gives false.
    EXPECT_TRUE(inventory->IsAlreadyContainedItem(Prices{{"Coin", 5}, {"hat_cap", 1}}));
    EXPECT_FALSE(inventory->IsAlreadyContainedItem(Prices{{"Coin", 5}, {"hat_nurse", 1}}));
}

TEST_F(InventoryDataControllerTest, ItemEntriesAreMadeFromBothRowsAndReplacedByOtherObjects) {
    // The tables-loaded signal has not been fired here, so this call makes the entry itself from
    // the item and shop rows.
    auto nurse = inventory->GetItemData("hat_nurse");
    EXPECT_EQ(nurse->CurrentStatus, Status::Locked);
    EXPECT_EQ(nurse->RemainingAdsProgress, 3);
    // A second call returns the same object, so changes made through one pointer are seen by later
    // callers.
    EXPECT_EQ(inventory->GetItemData("hat_nurse"), nurse);
    EXPECT_EQ(inventory->UpdateStatusItemData("glove_gold", Status::InProgress)->CurrentStatus,
              Status::InProgress);
    EXPECT_THROW(inventory->GetItemData("hat_missing"), Rowcraft::BlueprintReader::InvalidDataException);

    // Carries the same id and rows but a different status, so the checks can tell it from the
    // entry already held.
    auto replacement = std::make_shared<PanekitItemData>("hat_nurse", nurse->ShopBlueprintRecord,
                                                         nurse->ItemBlueprintRecord, Status::Unlocked);
    inventory->AddItemData(replacement);
    PanekitItemData::Ptr found;
    ASSERT_TRUE(inventory->TryGetItemData("hat_nurse", found));
    // Compares pointers: the inventory holds the object it was given, and the earlier entry has
    // been replaced, not merged.
    EXPECT_EQ(found, replacement);
    // Passing true also selects the item in its category, as the check on Hat shows.
    inventory->SetOwnedItemData(replacement, true);
    EXPECT_EQ(replacement->CurrentStatus, Status::Owned);
    EXPECT_EQ(inventory->GetCurrentItemSelected("Hat"), "hat_nurse");
    // This entry has no table rows, so it has no category to be selected in. Asking for it to be
    // owned and selected is refused with an exception.
    auto unlinked = std::make_shared<PanekitItemData>("hat_surgeon", nullptr, nullptr);
    EXPECT_THROW(inventory->SetOwnedItemData(unlinked, true), Engine::InvalidOperationException);
}

TEST_F(InventoryDataControllerTest, RewardsByIdGrantCurrenciesAndItems) {
    FireTablesLoaded();
    Completed(inventory->AddGenericReward("Coin", 200));
    // The id decides what the reward does: a currency id adds the amount to the balance, while an
    // item id makes the item owned.
    Completed(inventory->AddGenericReward("hat_surgeon", 1));
    EXPECT_EQ(inventory->GetCurrencyValue(), 200);
    EXPECT_EQ(inventory->GetItemData("hat_surgeon")->CurrentStatus, Status::Owned);
    // The dictionary form grants every entry in one call, and currency rewards add to the balance:
    // 200 + 5 = 205.
    Completed(inventory->AddGenericReward(Prices{{"Coin", 5}, {"ChestRoomKey", 2}}));
    EXPECT_EQ(inventory->GetCurrencyValue(), 205);
    EXPECT_EQ(inventory->GetCurrencyValue("ChestRoomKey"), 2);

    // An id that is neither a currency nor an item ends in a failed task, and the error only
    // appears when Result is read.
    auto unknown = inventory->AddGenericReward("remove_ads", 1);
    ASSERT_TRUE(unknown.IsCompleted());
    try {
        unknown.Result();
        FAIL() << "no error";
    } catch (const Engine::NotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Need to implemented!!!");
    }
}

TEST_F(InventoryDataControllerTest, CurrencyFliesToItsCounterWithTheClaimSoundEvenWhilePaused) {
    FireTablesLoaded();
    auto& counter = MakeCounter("Coin");
    auto& start = MakeStart();
    // With time scale 0 scaled time stands still, so the flight can finish only if it runs on
    // unscaled time.
    Loop().SetTimeScale(0.0f);
    auto adding = inventory->AddCurrency(40, "Coin", &start, "claim_coin", 6, 6);
    EXPECT_EQ(inventory->GetCurrencyValue(), 40);  // at once, before any icon flies
    EXPECT_THAT(Texts(*updates), ElementsAre("Coin 40 40"));
    EXPECT_THAT(audio->calls, ElementsAre("sound:claim_coin"));
    // The task stands for the whole flight. A caller that awaits it continues after the icons are
    // done, although the balance changed at once.
    EXPECT_FALSE(adding.IsCompleted());
    // Three seconds in 0.05 s steps give the animation about 60 frames to finish in.
    Loop().RunFor(3.0, 0.05);
    ASSERT_TRUE(adding.IsCompleted());
    EXPECT_TRUE(adding.Result());
    (void)counter;
}

TEST_F(InventoryDataControllerTest, WithoutACounterOfTheCurrencyNothingFliesAndNoSoundPlays) {
    FireTablesLoaded();
    // A counter exists, but for another currency, so the search for a target has to go by currency
    // id and not take the first counter it finds.
    MakeCounter("ChestRoomKey");
    auto& start = MakeStart();
    auto adding = inventory->AddCurrency(40, "Coin", &start, "claim_coin");
    // With no target the task is already complete and still true. The missing animation does not
    // count as a failure, and the 40 coins are added all the same.
    ASSERT_TRUE(adding.IsCompleted());
    EXPECT_TRUE(adding.Result());
    EXPECT_TRUE(audio->calls.empty());
    EXPECT_EQ(inventory->GetCurrencyValue(), 40);
}

}  // namespace
}  // namespace Lorvane::Panekit::Testing
