/*
 * Checks helpers that add to, remove from and build sets, and others that pick, filter or limit
 * the items of a range. IgnoreRepeats and LimitGroups return sequences that are walked with Drain
 * or by hand with MoveNext. LimitGroups asks its callback how many values a group may give,
 * passing that group's first value, and does so only when the walk gets there.
 */
#include "framework/Utilities/Extension/SetExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

namespace SE = SetExtensions;
using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeLog;
using ::testing::UnorderedElementsAre;

TEST(SetBulkTest, AddRangeRemoveRangeAndMakeHashSet) {
    std::set<int> set{2};
    // Duplicates in the input and values already present are absorbed: from 1, 1, 2 only one 1 is
    // new.
    SE::AddRange(set, std::vector<int>{1, 1, 2});
    EXPECT_THAT(set, ElementsAre(1, 2));
    SE::RemoveRange(set, std::vector<int>{3});
    EXPECT_THAT(set, ElementsAre(1, 2));
    SE::RemoveRange(set, std::vector<int>{2});
    EXPECT_THAT(set, ElementsAre(1));

    const std::vector<int> a{1, 2}, b{2, 3}, none;
    // The collections can come as separate arguments, as here, or as one range of collections, as
    // in the next check. Both give the union, and an empty collection adds nothing.
    EXPECT_THAT(SE::MakeHashSet(a, b, none), UnorderedElementsAre(1, 2, 3));
    EXPECT_THAT(SE::MakeHashSet(std::vector<std::vector<int>>{a, b}), UnorderedElementsAre(1, 2, 3));
    EXPECT_TRUE(SE::MakeHashSet(std::vector<std::vector<int>>{}).empty());
    // A typed variable is used because the list needs a pointer of the right type. One null
    // collection makes the whole call fail, even though the one before it is usable.
    const std::vector<int>* missing = nullptr;
    EXPECT_THROW(SE::MakeHashSet(std::vector<const std::vector<int>*>{&a, missing}),
                 Engine::ArgumentNullException);
}

TEST(SetFirstTest, FirstOfAnEmptySetFails) {
    EXPECT_EQ(SE::First(std::unordered_set<int>{4}), 4);
    try {
        SE::First(std::unordered_set<int>{});
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No elements.");
    }
}

TEST(IgnoreRepeatsTest, DropsConsecutiveRepeatsOnly) {
    EXPECT_THAT(Drain(SE::IgnoreRepeats(std::vector<int>{1, 1, 2, 2, 2, 1, 3, 3})), ElementsAre(1, 2, 1, 3));
    // The input starts with 0, the value of a default int. The first item must pass without being
    // compared with such a default, or this 0 would be lost.
    EXPECT_THAT(Drain(SE::IgnoreRepeats(std::vector<int>{0, 0, 5})), ElementsAre(0, 5));
    EXPECT_TRUE(Drain(SE::IgnoreRepeats(std::vector<int>{})).empty());
    using O = std::optional<std::string>;
    EXPECT_THAT(Drain(SE::IgnoreRepeats(std::vector<O>{O(), O(), O("x"), O("x"), O()})),
                ElementsAre(O(), O(), O("x"), O()))
        << "an item after a none item always passes; a none item after a present one too";
}

TEST(ElementAccessTest, ElementAtAndIdentityIndexOf) {
    const std::vector<std::string> xy{"x", "y"};
    EXPECT_EQ(SE::EnumerableElementAt(xy, 0), "x");
    EXPECT_EQ(SE::EnumerableElementAt(xy, 1), "y");
    // An index past the end or below zero gives an empty optional and does not throw.
    EXPECT_EQ(SE::EnumerableElementAt(xy, 2), std::nullopt);
    EXPECT_EQ(SE::EnumerableElementAt(xy, -1), std::nullopt);

    auto text = std::make_shared<std::string>("x");
    const std::vector<std::shared_ptr<std::string>> objects{nullptr, text};
    EXPECT_EQ(SE::EnumerableIndexOf(objects, text), 1);
    // This pointer holds an equal text but is a different object, so it is not found. A null
    // pointer does equal another null pointer, which is why the last check finds position 0.
    EXPECT_EQ(SE::EnumerableIndexOf(objects, std::make_shared<std::string>("x")), -1)
        << "identity, not equality";
    EXPECT_EQ(SE::EnumerableIndexOf(objects, nullptr), 0);
}

TEST(LimitGroupsTest, TakesTheAllowedNumberOfEveryGroup) {
    const std::vector<std::vector<int>> groups{{3, 9, 9, 9}, {1, 8, 8}};
    // The count includes the first value itself: 3 allows 3, 9, 9 and drops the last 9, while 1
    // allows just the 1.
    EXPECT_THAT(Drain(SE::LimitGroups(groups, [](int first) { return first; })), ElementsAre(3, 9, 9, 1));
    int calls = 0;
    // The comma operator counts the call and then returns 0. A group that may give nothing is
    // still asked about once, so two groups make two calls.
    EXPECT_TRUE(Drain(SE::LimitGroups(groups, [&calls](int) { return ++calls, 0; })).empty());
    EXPECT_EQ(calls, 2);

    // The first group holds one value although five are allowed, so the second advance moves on to
    // the empty group. That group has no first value to give to the callback.
    auto e = SE::LimitGroups(std::vector<std::vector<int>>{{1}, {}}, [](int) { return 5; }).GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_THROW(e->MoveNext(), Engine::InvalidOperationException) << "a group without values";
}

TEST(LimitGroupsTest, CountsAreAskedOnlyForGroupsThatAreReached) {
    auto log = std::make_shared<ProbeLog>();
    std::vector<Sequence<int>> groups{Probe<int>(log, "g1", {2, 7, 7}), Probe<int>(log, "g2", {1})};
    int calls = 0;
    auto e = SE::LimitGroups(groups, [&calls](int first) {
                 ++calls;
                 return first;
             }).GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), 2);
    // Disposing in the middle of g1 must also close the inner enumeration of g1. Otherwise its
    // starts would outnumber its disposals.
    e->Dispose();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log->Count("g2.start"), 0);
    EXPECT_EQ(log->Count("g1.start"), log->Count("g1.dispose")) << "every group enumeration is released";
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
