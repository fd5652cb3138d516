/*
 * Checks the helpers that copy, merge and convert dictionaries, over standard maps as well as the
 * project's own Dictionary. Much of it pins down edge cases: null dictionaries, null values, keys
 * present in several inputs and keys that become equal once turned into text.
 */
#include "framework/Utilities/Extension/DictionaryExtension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

namespace DE = DictionaryExtension;
using ::testing::ElementsAre;
using Entry = std::pair<const std::string, int>;

TEST(DictionaryCopyTest, CopyKeepsTheOrderAndSharesTheValues) {
    Dictionary<std::string, std::shared_ptr<int>> source;
    source.Add("b", std::make_shared<int>(2));
    source.Add("a", std::make_shared<int>(1));
    auto copy = DE::Copy(source);
    ASSERT_EQ(copy.size(), 2u);
    // The keys were added as b, then a. A copy that sorted them would begin with a.
    EXPECT_EQ(copy.begin()->first, "b");
    // Shared pointers compare by address, so equality means that both dictionaries hold the same
    // int.
    EXPECT_EQ(copy.at("a"), source.at("a")) << "shallow";

    // The null pointers are typed because the dictionary type has to be deduced from the argument.
    // Raw and shared null pointers both count as empty input.
    const std::map<std::string, int>* none = nullptr;
    EXPECT_TRUE(DE::Copy(none).empty());
    EXPECT_TRUE(DE::Copy(std::shared_ptr<std::unordered_map<int, int>>()).empty());
}

TEST(DictionaryCopyTest, MergeKeepsTheFirstValueOfEveryKey) {
    const std::map<std::string, int> a{{"a", 1}};
    const std::map<std::string, int> ab{{"a", 2}, {"b", 3}};
    const std::map<std::string, int> bc{{"b", 4}, {"c", 5}};
    // Earlier arguments win: a keeps 1 over the 2 in ab, and b keeps 3 over the 4 in bc.
    EXPECT_THAT(DE::Merge(a, ab, bc), ElementsAre(Entry{"a", 1}, Entry{"b", 3}, Entry{"c", 5}));

    const std::vector<const std::map<std::string, int>*> list{&ab, nullptr, &bc};
    EXPECT_THAT(DE::Merge(a, list), ElementsAre(Entry{"a", 1}, Entry{"b", 3}, Entry{"c", 5}))
        << "missing dictionaries are skipped";

    const std::map<std::string, int>* none = nullptr;
    const std::vector<std::map<std::string, int>>* noList = nullptr;
    EXPECT_TRUE(DE::Merge(none).empty());
    // A null first dictionary and a null list are both passed over, so only the entries of bc
    // remain.
    EXPECT_THAT(DE::Merge(none, noList, bc), ElementsAre(Entry{"b", 4}, Entry{"c", 5}));
}

// Keys that differ by id, so a map holds both, but share one text, so they collide when converted
// to string keys.
struct SameText {
    int id;
    std::string ToString() const { return "same"; }
    bool operator<(const SameText& other) const { return id < other.id; }
};

TEST(DictionaryConvertTest, ToGenericAndToStringVals) {
    const std::map<int, std::shared_ptr<std::string>> source{{7, std::make_shared<std::string>("x")},
                                                             {8, nullptr}};
    auto generic = DE::ToGeneric(source);
    ASSERT_TRUE(generic.contains("7"));
    // The value is stored as the shared pointer itself, not as the string it points to.
    EXPECT_EQ(*std::any_cast<std::shared_ptr<std::string>>(generic.at("7")), "x");
    // A null pointer becomes an empty any, so has_value is enough to test for it.
    EXPECT_FALSE(generic.at("8").has_value()) << "none stays none";

    auto texts = DE::ToStringVals(source);
    // Here the pointer is followed and the text itself is stored. A null pointer becomes nullopt,
    // which stays distinct from an empty string.
    EXPECT_EQ(texts.at("7"), "x");
    EXPECT_EQ(texts.at("8"), std::nullopt);

    const std::map<SameText, int> clash{{{1}, 1}, {{2}, 2}};
    EXPECT_THROW(DE::ToGeneric(clash), Engine::DuplicateKeyException);
    EXPECT_THROW(DE::ToStringVals(clash), Engine::DuplicateKeyException);
}

TEST(DictionaryConvertTest, TryGetString) {
    Dictionary<std::string, std::any> source;
    source.Add("n", 7);
    source.Add("t", std::string("x"));
    source.Add("b", true);
    source.Add("none", std::any());
    EXPECT_EQ(DE::TryGetString(source, "n"), "7");
    EXPECT_EQ(DE::TryGetString(source, "t"), "x");
    EXPECT_EQ(DE::TryGetString(source, "b"), "True");
    // A key with an empty value and an absent key give the same answer, so a caller who must tell
    // them apart has to look the key up.
    EXPECT_EQ(DE::TryGetString(source, "none"), std::nullopt);
    EXPECT_EQ(DE::TryGetString(source, "missing"), std::nullopt);
}

TEST(DictionaryConvertTest, ToDebugString) {
    Dictionary<int, std::shared_ptr<std::string>> pairs;
    pairs.Add(1, std::make_shared<std::string>("x"));
    pairs.Add(2, nullptr);
    // A null value prints as nothing after the equals sign, and no comma follows the last pair.
    EXPECT_EQ(DE::ToDebugString(pairs), "{1=x,2=}");
    EXPECT_EQ(DE::ToDebugString(std::map<std::string, double>{}), "{}");
    EXPECT_EQ(DE::ToDebugString(std::map<std::string, double>{{"a", 0.5}, {"b", 2}}), "{a=0.5,b=2}");
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
