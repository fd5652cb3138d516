/*
 * Checks the round trip between a dictionary and the two parallel lists, keyData and valueData,
 * that stand for it in stored form. OnBeforeSerialize fills the lists from the entries, and
 * OnAfterDeserialize rebuilds the entries from the lists, pairing them by position. The last test
 * checks that both lists can be found through the type description.
 */
#include "framework/Utilities/Extension/SerializedPairDictionary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using ::testing::ElementsAre;

using ScoreTableBase = SerializedPairDictionary<std::string, int>;
class ScoreTable : public ScoreTableBase {
    // ScoreTable lists no members of its own, only its base, so the two names found in the last
    // test are inherited from there.
    BOOST_DESCRIBE_CLASS(ScoreTable, (ScoreTableBase), (), (), ())
};

using Entry = std::pair<const std::string, int>;

TEST(SerializedPairDictionaryTest, BeforeSerializeFlattensInEnumerationOrder) {
    ScoreTable table;
    table.Add("k2", 2);
    table.Add("k1", 1);
    // The old content must be replaced, not appended to. The keys are added as k2, k1 to tell
    // insertion order from sorted order.
    table.keyData = {"stale"};
    table.OnBeforeSerialize();
    EXPECT_THAT(table.keyData, ElementsAre("k2", "k1"));
    EXPECT_THAT(table.valueData, ElementsAre(2, 1));
}

TEST(SerializedPairDictionaryTest, AfterDeserializeRebuildsFromThePositionsBothListsHave) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int> values;
        std::vector<Entry> expected;
    };
    const Case cases[] = {
        {"LongerKeys", {"k1", "k2", "k3"}, {1, 2}, {{"k1", 1}, {"k2", 2}}},
        {"RepeatedKeyKeepsItsLastValue", {"k1", "k1"}, {1, 2}, {{"k1", 2}}},
        {"EmptyListsEmptyTheDictionary", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreTable table;
        // The entry "old" appears in no expected result, so a rebuild that merged into the
        // existing entries would fail in every case, including the one with empty lists.
        table.Add("old", 0);
        table.keyData = c.keys;
        table.valueData = c.values;
        table.OnAfterDeserialize();
        EXPECT_THAT(table, ::testing::ElementsAreArray(c.expected));
        EXPECT_EQ(table.keyData, c.keys) << "the lists keep their content";
    }
}

TEST(SerializedPairDictionaryTest, ANoneKeyStopsTheRebuildAfterTheEntriesBeforeIt) {
    struct Table : SerializedPairDictionary<std::shared_ptr<int>, int> {};
    Table table;
    auto one = std::make_shared<int>(1), three = std::make_shared<int>(3);
    // Position 0 is added, position 1 throws and position 2 is not reached, which leaves one
    // entry. The rebuild is not rolled back on failure.
    table.keyData = {one, nullptr, three};
    table.valueData = {1, 2, 3};
    EXPECT_THROW(table.OnAfterDeserialize(), Engine::ArgumentNullException);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.contains(one));
}

TEST(SerializedPairDictionaryTest, TheStoredListsAreDescribedMembers) {
    auto type = Engine::Register<ScoreTable>().Get();
    std::vector<std::string> names;
    for (const auto& member : type->Members()) names.push_back(member.Name);
    EXPECT_THAT(names, ElementsAre("keyData", "valueData"));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
