/*
 * Checks that C++ records turn into JSON text and back by way of Boost.Describe member lists,
 * nlohmann JSON values and the Engine type registry. The probe types cover the shapes a serializer
 * meets: inherited members, containers, interface pointers, cycles, hooks and types with their own
 * conversion functions. The fixture registers the probe types before a test body runs, since
 * "$type" markers and run-time Type values are resolved through that registry. Tests then compare
 * exact text, read it back and compare members, or feed in bad text and look for the path and the
 * expectation in the FormatException.
 */
#include "engine/Kernel/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace JsonProbe {

// The values are neither zero-based nor consecutive, so a number and a position cannot be mixed
// up: High has to appear as 5, while its position in the list would be 1.
enum class Rank : int { Low = 1, High = 5 };
BOOST_DESCRIBE_ENUM(Rank, Low, High)

struct Item {
    std::string id;
    int count = 0;
    Rank rank = Rank::Low;
};
// The first list is for base classes and the second for members. The members come out in this
// order, so an Item is written as id, count, rank.
BOOST_DESCRIBE_STRUCT(Item, (), (id, count, rank))

struct Versioned {
    int version = 1;
};
BOOST_DESCRIBE_STRUCT(Versioned, (), (version))

class Inventory : public Versioned {
public:
    // Defaults such as "nobody", 0.5 and true differ from the zero values, which lets a test tell
    // a member that the text left out from one that was cleared.
    std::string owner = "nobody";
    std::vector<Item> items;
    std::map<std::string, int> totals;
    std::map<int, Item> byLevel;
    std::optional<double> bonus;
    std::shared_ptr<Item> favourite;
    float volume = 0.5f;
    bool enabled = true;
    // Lets a test see the private member, which JSON must neither write nor change.
    int Secret() const { return secret; }

private:
    int secret = 7;
    // The macro stands inside the class so that it can name a private member. Its lists are the
    // bases, then public, protected and private members; secret is therefore described and still
    // has to stay out of the text.
    BOOST_DESCRIBE_CLASS(Inventory, (Versioned),
                         (owner, items, totals, byLevel, bonus, favourite, volume, enabled), (), (secret))
};

// A kit configuration: a polymorphic list of feature configurations.
struct IGameConfig {
    // The pure virtual destructor makes the type abstract without giving derived types anything to
    // override. Reading therefore cannot create an IGameConfig itself and needs a marker that
    // names a concrete type.
    virtual ~IGameConfig() = 0;
};
// A pure virtual destructor still needs a body, because the destructor of a derived object calls
// it; without this line the program would not link.
inline IGameConfig::~IGameConfig() = default;
BOOST_DESCRIBE_STRUCT(IGameConfig, (), ())

struct BlueprintConfig : IGameConfig {
    std::string sheetUrl;
    int version = 0;
};
BOOST_DESCRIBE_STRUCT(BlueprintConfig, (IGameConfig), (sheetUrl, version))

struct AnalyticsConfig : IGameConfig {
    bool enabled = false;
    std::vector<std::string> keys;
};
BOOST_DESCRIBE_STRUCT(AnalyticsConfig, (IGameConfig), (enabled, keys))

// Registered without the JSON hooks, and one the registry has only seen.
struct BareConfig : IGameConfig {
    int n = 0;
};
BOOST_DESCRIBE_STRUCT(BareConfig, (IGameConfig), (n))
struct UnseenConfig : IGameConfig {
    int n = 0;
};
BOOST_DESCRIBE_STRUCT(UnseenConfig, (IGameConfig), (n))

struct VMXConfig {
    std::string configVersion;
    std::string apiKey = "PRQZTWKLMNXBVC";
    std::string gameName;
    std::string gameId = "3f7c21e9-b5a0-4d6e-9c18-7a2e5b04d9f3";
    // The element type is abstract, so each object's concrete type has to travel in the text as
    // "$type" or it could not be recreated on reading.
    std::vector<std::shared_ptr<IGameConfig>> gameConfigs;
};
BOOST_DESCRIBE_STRUCT(VMXConfig, (), (configVersion, apiKey, gameName, gameId, gameConfigs))

struct Slots {
    // Declared through the interface, here and in byName, so the text carries a type marker. The
    // member exact names its concrete type and is written without one.
    std::shared_ptr<IGameConfig> main;
    std::map<std::string, std::shared_ptr<IGameConfig>> byName;
    std::shared_ptr<BlueprintConfig> exact;
};
BOOST_DESCRIBE_STRUCT(Slots, (), (main, byName, exact))

struct Node {
    std::string name;
    // An owning pointer upwards makes a reference cycle with children. A test that links nodes
    // both ways has to cut the links itself, or the nodes are never freed.
    std::shared_ptr<Node> parent;
    std::vector<std::shared_ptr<Node>> children;
};
BOOST_DESCRIBE_STRUCT(Node, (), (name, parent, children))

struct INode {
    // Unlike IGameConfig this base is not abstract. It is polymorphic, which is what lets the
    // object behind an INode pointer be identified at run time.
    virtual ~INode() = default;
};
BOOST_DESCRIBE_STRUCT(INode, (), ())
struct LinkNode : INode {
    int id = 0;
    std::shared_ptr<INode> next;
};
BOOST_DESCRIBE_STRUCT(LinkNode, (INode), (id, next))

// Keeps a map the way it is stored: a list of keys written from it, the map rebuilt on read.
struct Indexed {
    std::vector<std::string> keys;
    // Described like keys, so the count lands in the text and shows that the hook ran before the
    // members were written: a first write gives 1, not 0.
    int beforeCalls = 0;
    std::map<std::string, size_t> index;  // not described: derived data
    void OnBeforeSerialize() {
        ++beforeCalls;
        // Without the clear, a second write would append the same keys again. The map is walked in
        // key order, so keys comes out sorted whatever positions the map held.
        keys.clear();
        for (auto& [k, v] : index) keys.push_back(k);
    }
    void OnAfterDeserialize() {
        // The map is rebuilt from positions alone: keys ["a","b"] gives a=0 and b=1. Entries held
        // before the read are dropped.
        index.clear();
        for (size_t i = 0; i < keys.size(); ++i) index[keys[i]] = i;
    }
};
BOOST_DESCRIBE_STRUCT(Indexed, (), (keys, beforeCalls))
struct IndexedHolder {
    std::vector<Indexed> parts;
};
BOOST_DESCRIBE_STRUCT(IndexedHolder, (), (parts))

// A value wrapper with its own ADL functions, as a reactive value has.
template <class T>
struct Box {
    T value{};
};
// A template over the JSON type, so it fits whichever value type the serializer passes in and does
// not tie Box to nlohmann::json.
template <class J, class T>
void to_json(J& j, const Box<T>& box) {
    j = box.value;
}
template <class J, class T>
void from_json(const J& j, Box<T>& box) {
    // The word template is required because the type of j depends on J; without it, the < after
    // get would be parsed as a comparison.
    box.value = j.template get<T>();
}
// The same with functions written for nlohmann::json only.
struct Legacy {
    int raw = 0;
};
// Takes exactly nlohmann::json, so it cannot bind directly to another JSON value type as the Box
// functions can. Wrapped::legacy checks that such a type still works as a member.
inline void to_json(nlohmann::json& j, const Legacy& l) {
    j = l.raw;
}
inline void from_json(const nlohmann::json& j, Legacy& l) {
    l.raw = j.get<int>();
}

// Puts self-converting types beside each other as a number, as a record inside a wrapper and as
// list elements, so that error paths can be checked through each of them.
struct Wrapped {
    Box<int> level;
    Box<Item> item;
    std::vector<Box<int>> history;
    Legacy legacy;
};
BOOST_DESCRIBE_STRUCT(Wrapped, (), (level, item, history, legacy))

struct Numbers {
    float f = 0;
    double d = 0;
    std::vector<float> list;
};
BOOST_DESCRIBE_STRUCT(Numbers, (), (f, d, list))

void RegisterProbeTypes() {
    using namespace Engine;
    // Plain Register makes a type known by name, while Json::RegisterRecord also makes it readable
    // and writable through a pointer. The two base types and BareConfig get only the former, and
    // the marker tests rely on that difference.
    Register<IGameConfig>();
    Json::RegisterRecord<BlueprintConfig>();
    Json::RegisterRecord<AnalyticsConfig>();
    Register<BareConfig>();
    (void)TypeOf<UnseenConfig>();
    // Item does not derive from IGameConfig. Registering it gives the marker test a name that is
    // found but not assignable.
    Json::RegisterRecord<Item>();
    Register<INode>();
    Json::RegisterRecord<LinkNode>();
}

}  // namespace JsonProbe

namespace Engine {
namespace {
using namespace JsonProbe;

// ADL finds a type's own functions and nothing of nlohmann's.
static_assert(!Json::detail::HasOwnJson<int>);
static_assert(!Json::detail::HasOwnJson<std::string>);
static_assert(!Json::detail::HasOwnJson<std::vector<Item>>);
static_assert(!Json::detail::HasOwnJson<Item>);
// The positive cases guard against a check that answers false for everything, which would let the
// assertions above pass.
static_assert(Json::detail::HasOwnJson<Box<int>>);
static_assert(Json::detail::HasOwnJson<Legacy>);

using ::testing::HasSubstr;

// The message of the FormatException that `f` throws.
template <class F>
std::string FormatErrorOf(F&& f) {
    // Only FormatException is caught. Another exception type leaves the lambda and fails the test
    // instead of being taken for the expected error.
    try {
        f();
    } catch (const FormatException& e) {
        return e.what();
    }
    // A text that none of the expected messages contain, so a call that wrongly succeeds shows up
    // in the matcher's output.
    return "(no error)";
}

class JsonTest : public ::testing::Test {
protected:
    // Runs before each test, so the same types are registered again and again within one process;
    // registration has to accept repeats.
    void SetUp() override { RegisterProbeTypes(); }
};

TEST_F(JsonTest, WritesPublicMembersInDeclarationOrderInheritedFirst) {
    Inventory inv;
    inv.items.push_back({"a", 2, Rank::High});
    inv.totals = {{"coin", 3}};
    inv.byLevel[10] = {"b", 1, Rank::Low};
    // The base member version comes first, and the integer key 10 becomes the text "10" as JSON
    // keys must be strings. An empty optional and an empty pointer are written as null rather than
    // left out, and secret does not appear.
    EXPECT_EQ(Json::Serialize(inv),
              R"({"version":1,"owner":"nobody","items":[{"id":"a","count":2,"rank":5}],"totals":{"coin":3},)"
              R"("byLevel":{"10":{"id":"b","count":1,"rank":1}},"bonus":null,"favourite":null,"volume":0.5,)"
              R"("enabled":true})");
    // The second argument is the indent width; without it the text has no spaces or line breaks.
    EXPECT_EQ(Json::Serialize(Item{"x", 1, Rank::Low}, 2),
              "{\n  \"id\": \"x\",\n  \"count\": 1,\n  \"rank\": 1\n}");
}

TEST_F(JsonTest, RoundTripsEveryMemberKind) {
    Inventory inv;
    inv.version = 4;
    inv.owner = "ann";
    // 2147483647 is the largest 32-bit int, and -3 covers the sign. A reader that went through
    // float would lose the last digits of the large one.
    inv.items = {{"a", -3, Rank::High}, {"b", 2147483647, Rank::Low}};
    inv.totals = {{"coin", 3}, {"gem", 0}};
    // The keys -1 and 7 are written as text and must be parsed back into integers, sign included.
    inv.byLevel = {{-1, {"n", 1, Rank::Low}}, {7, {"p", 2, Rank::High}}};
    inv.bonus = 0.25;
    inv.favourite = std::make_shared<Item>(Item{"fav", 9, Rank::High});
    inv.volume = 0.1f;
    inv.enabled = false;

    auto back = Json::Deserialize<Inventory>(Json::Serialize(inv));
    EXPECT_EQ(back.version, 4);
    EXPECT_EQ(back.owner, "ann");
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].count, -3);
    EXPECT_EQ(back.items[0].rank, Rank::High);
    EXPECT_EQ(back.items[1].count, 2147483647);
    EXPECT_EQ(back.totals, inv.totals);
    ASSERT_EQ(back.byLevel.size(), 2u);
    EXPECT_EQ(back.byLevel.at(-1).id, "n");
    EXPECT_EQ(back.byLevel.at(7).rank, Rank::High);
    EXPECT_EQ(back.bonus, 0.25);
    ASSERT_TRUE(back.favourite);
    EXPECT_EQ(back.favourite->id, "fav");
    EXPECT_EQ(back.volume, 0.1f);  // exact, not merely close
    EXPECT_FALSE(back.enabled);
}

TEST_F(JsonTest, NonFiniteNumbersAreKeptAsText) {
    Numbers n;
    // JSON has no literal for NaN or the infinities, so they travel as the strings "NaN",
    // "Infinity" and "-Infinity" and are accepted again where a number is expected.
    n.f = std::numeric_limits<float>::quiet_NaN();
    n.d = -std::numeric_limits<double>::infinity();
    n.list = {std::numeric_limits<float>::infinity(), 1.5f};
    std::string text = Json::Serialize(n);
    EXPECT_EQ(text, R"({"f":"NaN","d":"-Infinity","list":["Infinity",1.5]})");
    auto back = Json::Deserialize<Numbers>(text);
    // NaN compares unequal to itself, so isnan is needed here where the other members can use
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(back.f));
    EXPECT_EQ(back.d, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(back.list, n.list);
}

TEST_F(JsonTest, ReadingFillsPresentMembersAndKeepsTheOthers) {
    // The keys unknown, rank and count have no member at the Inventory level and are skipped,
    // whatever they hold. The one item names just its id, so its count stays at the default 0.
    auto inv = Json::Deserialize<Inventory>(
        R"({"owner":"ann","unknown":{"deep":[1]},"items":[{"id":"a"}],"rank":"High","count":3.0})");
    EXPECT_EQ(inv.owner, "ann");
    EXPECT_EQ(inv.version, 1);
    EXPECT_EQ(inv.volume, 0.5f);
    EXPECT_TRUE(inv.enabled);
    ASSERT_EQ(inv.items.size(), 1u);
    EXPECT_EQ(inv.items[0].count, 0);
    EXPECT_EQ(inv.Secret(), 7);
    // The text's private-looking key is not a public member: ignored.
    Json::Populate(R"({"secret":1})", inv);
    EXPECT_EQ(inv.Secret(), 7);

    // Populating replaces what is present: collections are replaced, not appended to.
    Json::Populate(R"({"items":[{"id":"b","count":2}],"totals":{"x":1}})", inv);
    // One item already existed. A reader that appended would leave two, with "a" still in front.
    ASSERT_EQ(inv.items.size(), 1u);
    EXPECT_EQ(inv.items[0].id, "b");
    EXPECT_EQ(inv.totals, (std::map<std::string, int>{{"x", 1}}));
    EXPECT_EQ(inv.owner, "ann");
}

TEST_F(JsonTest, EnumsReadFromIntegersOrNamesAndIntegersFromWholeNumbers) {
    // Both the name "High" and the number 5 give the same value, so text that spells out names can
    // still be read although writing uses numbers.
    EXPECT_EQ(Json::Deserialize<Item>(R"({"rank":"High"})").rank, Rank::High);
    EXPECT_EQ(Json::Deserialize<Item>(R"({"rank":5})").rank, Rank::High);
    // 3.0 has no fraction and is taken as the integer 3; 2.5 is refused in the bad-text test
    // below.
    EXPECT_EQ(Json::Deserialize<Item>(R"({"count":3.0})").count, 3);
    using RankMap = std::map<Rank, int>;
    // Map keys follow the same rule as enum values, but a number arrives as text: "1" is read as
    // Rank::Low.
    EXPECT_EQ(Json::Deserialize<RankMap>(R"({"High":1,"1":2})"), (RankMap{{Rank::High, 1}, {Rank::Low, 2}}));
}

// Saved data is compared by its text: one content gives one text, however the map was filled.
TEST_F(JsonTest, AnUnorderedMapIsWrittenByKey) {
    std::unordered_map<int, int> ascending, descending;
    for (int i = 0; i < 40; ++i) ascending.emplace(i, i);
    // The larger bucket count and the reverse filling can give the two maps different iteration
    // orders, so equal text shows that the writer sorts.
    descending.reserve(1000);
    for (int i = 39; i >= 0; --i) descending.emplace(i, i);
    const std::string text = Json::Serialize(ascending);
    EXPECT_EQ(Json::Serialize(descending), text);
    // Keys are ordered as text, not as numbers: "10" and "11" come straight after "1" and before
    // "2". rfind with position 0 matches at the start alone, so a result of 0 means that the text
    // begins this way.
    EXPECT_EQ(text.rfind(R"({"0":0,"1":1,"10":10,"11":11,)", 0), 0u) << text;
    EXPECT_EQ((Json::Deserialize<std::unordered_map<int, int>>(text)), ascending);
}

struct BadText {
    const char* name;
    const char* text;
    // Path of the failing value, with / between levels. Empty means that the message has no path
    // to check, as for text that does not parse at all.
    const char* where;
    const char* what;
};

TEST_F(JsonTest, BadTextFailsNamingThePathAndWhatWasExpected) {
    // Paths are JSON pointers: list positions count from 0, so the third item is /items/2, and in
    // a key / becomes ~1 and ~ becomes ~0, turning a/b~ into a~1b~0. A failure of the whole value
    // is reported at "the root".
    const BadText cases[] = {
        {"does not parse", R"({"owner":)", "", "JSON text does not parse"},
        {"text for an int", R"({"items":[{},{},{"count":"x"}]})", "/items/2/count",
         "expected an integer from -2147483648 to 2147483647 but found a string"},
        {"int out of range", R"({"items":[{"count":3000000000}]})", "/items/0/count",
         "but found the number 3000000000"},
        {"fraction for an int", R"({"items":[{"count":2.5}]})", "/items/0/count", "expected an integer"},
        {"number for a record", R"({"items":[5]})", "/items/0", "expected an object for JsonProbe.Item"},
        {"object for a list", R"({"items":{}})", "/items", "expected an array but found an object"},
        {"text for a map key", R"({"byLevel":{"x":{}}})", "/byLevel/x", "expected an integer key"},
        {"number for a bool", R"({"enabled":1})", "/enabled", "expected true or false"},
        {"float out of range", R"({"volume":1e300})", "/volume", "within the range of a float"},
        {"number for text", R"({"owner":3})", "/owner", "expected a string"},
        {"unknown enum name", R"({"items":[{"rank":"Mid"}]})", "/items/0/rank", "a name of JsonProbe.Rank"},
        {"escaped key in path", R"({"totals":{"a/b~":"x"}})", "/totals/a~1b~0", "expected an integer"},
        {"null for a record", "null", "the root",
         "expected an object for JsonProbe.Inventory but found null"},
    };
    for (auto& c : cases) {
        // Names the case in the output of a failure, since the checks in the loop share the same
        // source lines.
        SCOPED_TRACE(c.name);
        std::string message = FormatErrorOf([&] { (void)Json::Deserialize<Inventory>(c.text); });
        if (*c.where) {
            EXPECT_THAT(message, HasSubstr(std::string("JSON at ") + c.where + ": "));
        }
        EXPECT_THAT(message, HasSubstr(c.what));
    }
}

// Arrays or objects nested `depth` levels deep around a number.
std::string Nested(int depth, bool objects) {
    std::string text;
    // With depth 2 and objects set this gives {"a":{"a":1}}. The text is well formed at any depth,
    // so a refusal can only come from the depth.
    for (int i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
    text += "1";
    for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
    return text;
}

TEST_F(JsonTest, TextIsRefusedWhenItHoldsANulOrNestsTooDeep) {
    struct Case {
        const char* name;
        std::string text;
        const char* what;
    };
    // The explicit lengths 15 and 11 keep the bytes after the NUL, where a plain literal would end
    // at it. In both texts seven bytes come before it, hence offset 7.
    const Case cases[] = {
        {"a second document after a NUL", std::string("{\"a\":1}\0{\"b\":2}", 15), "a NUL byte at offset 7"},
        {"a NUL in a string", std::string("{\"a\":\"x\0y\"}", 11), "a NUL byte at offset 7"},
        {"arrays 100000 deep", Nested(100000, false), "it nests deeper than"},
        {"objects 100000 deep", Nested(100000, true), "it nests deeper than"},
        {"a record member 100000 deep", "{\"owner\":" + Nested(100000, false) + "}", "it nests deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parse and Deserialize are both tried, so the limits hold for a bare value as well as for
        // a record.
        EXPECT_THAT(FormatErrorOf([&] { (void)Json::Parse(c.text); }), HasSubstr("JSON text does not parse"));
        EXPECT_THAT(FormatErrorOf([&] { (void)Json::Deserialize<Inventory>(c.text); }), HasSubstr(c.what));
    }
    // The other side of the limit: 200 levels must still parse, and dump must give back the same
    // text.
    EXPECT_EQ(Json::Parse(Nested(200, true)).dump(), Nested(200, true)) << "real records nest far less";
}

// Members come in the order of the text; a repeated key keeps its first place and takes its last
// value, in small and in large objects alike.
TEST_F(JsonTest, ObjectsKeepTheOrderOfTheTextAndTheLastValueOfARepeatedKey) {
    // Two sizes, so that a lookup which changes its method for larger objects would have to keep
    // the same order and the same rule for repeats.
    for (int members : {3, 40}) {
        SCOPED_TRACE(members);
        std::string text = "{";
        std::vector<std::string> keys;
        // Keys are added from high to low, k3, k2, k1, so an object that sorted its keys would
        // fail the comparison.
        for (int i = members; i > 0; --i) {
            keys.push_back("k" + std::to_string(i));
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        }
        // k2 occurs a second time with another value. It must keep its earlier place in the order,
        // so it is not added to keys again, and read as "again".
        text += "\"k2\":\"again\",\"nested\":{\"z\":1,\"y\":[{\"b\":1,\"a\":2}]}}";
        const Json::Value value = Json::Parse(text);
        std::vector<std::string> order;
        for (auto it = value.begin(); it != value.end(); ++it) order.push_back(it.key());
        keys.push_back("nested");
        EXPECT_EQ(order, keys);
        EXPECT_EQ(value.at("k2"), "again");
        EXPECT_EQ(value.at("k1"), 1);
        EXPECT_EQ(value.at("nested").dump(), R"({"z":1,"y":[{"b":1,"a":2}]})");
    }
}

TEST_F(JsonTest, NullIsNoObjectWhereAPointerIsAsked) {
    // null is a valid answer where the result can be empty, as with a shared pointer or an
    // optional. A plain Item has no empty state, so there it is an error.
    EXPECT_EQ(Json::DeserializeShared<Item>("null"), nullptr);
    EXPECT_EQ(Json::DeserializeShared<Item>(R"({"id":"a"})")->id, "a");
    EXPECT_THROW(Json::Deserialize<Item>("null"), FormatException);
    EXPECT_EQ(Json::Deserialize<std::optional<Item>>("null"), std::nullopt);
    EXPECT_EQ(Json::Serialize(std::shared_ptr<Item>()), "null");
}

TEST_F(JsonTest, KitConfigurationListKeepsEachConcreteType) {
    VMXConfig config;
    config.configVersion = "1.2";
    config.gameName = "Care";
    auto blueprint = std::make_shared<BlueprintConfig>();
    blueprint->sheetUrl = "https://sheets/x";
    blueprint->version = 3;
    auto analytics = std::make_shared<AnalyticsConfig>();
    analytics->enabled = true;
    analytics->keys = {"k1", "k2"};
    config.gameConfigs = {blueprint, analytics};

    Json::Value written = Json::ToValue(config);
    const auto& first = written["gameConfigs"][0];
    // The marker has to be the first key, in front of the object's own members.
    EXPECT_EQ(first.begin().key(), "$type");
    EXPECT_EQ(first["$type"], "JsonProbe.BlueprintConfig");
    EXPECT_EQ(written["gameConfigs"][1]["$type"], "JsonProbe.AnalyticsConfig");

    auto back = Json::Deserialize<VMXConfig>(Json::Serialize(config));
    EXPECT_EQ(back.configVersion, "1.2");
    EXPECT_EQ(back.apiKey, "PRQZTWKLMNXBVC");
    ASSERT_EQ(back.gameConfigs.size(), 2u);
    auto* b = dynamic_cast<BlueprintConfig*>(back.gameConfigs[0].get());
    auto* a = dynamic_cast<AnalyticsConfig*>(back.gameConfigs[1].get());
    // Both casts are checked before use, since a wrongly recreated type would give a null pointer
    // here.
    ASSERT_TRUE(b && a);
    EXPECT_EQ(b->sheetUrl, "https://sheets/x");
    EXPECT_EQ(b->version, 3);
    EXPECT_EQ(a->keys, analytics->keys);
}

TEST_F(JsonTest, PolymorphicPointersAloneAndInMaps) {
    Slots slots;
    auto blueprint = std::make_shared<BlueprintConfig>();
    blueprint->version = 2;
    slots.main = std::make_shared<AnalyticsConfig>();
    // A null pointer in a map keeps its key: "none" is written as null and comes back as an entry
    // holding nullptr.
    slots.byName = {{"bp", blueprint}, {"none", nullptr}};
    slots.exact = blueprint;
    Json::Value written = Json::ToValue(slots);
    // The declared type is the concrete type: no marker.
    EXPECT_FALSE(written["exact"].contains("$type"));
    EXPECT_EQ(written["byName"]["bp"]["$type"], "JsonProbe.BlueprintConfig");

    auto back = Json::FromValue<Slots>(written);
    EXPECT_NE(dynamic_cast<AnalyticsConfig*>(back.main.get()), nullptr);
    ASSERT_NE(dynamic_cast<BlueprintConfig*>(back.byName.at("bp").get()), nullptr);
    EXPECT_EQ(dynamic_cast<BlueprintConfig*>(back.byName.at("bp").get())->version, 2);
    EXPECT_EQ(back.byName.at("none"), nullptr);
    EXPECT_EQ(back.exact->version, 2);
    // Without a marker a concrete declared type is created as itself.
    EXPECT_EQ(Json::Deserialize<Slots>(R"({"exact":{"version":5}})").exact->version, 5);

    // The requested type is the interface, so at the root as well the marker decides what is
    // created.
    auto root = Json::DeserializeShared<IGameConfig>(R"({"$type":"JsonProbe.BlueprintConfig","version":8})");
    ASSERT_NE(dynamic_cast<BlueprintConfig*>(root.get()), nullptr);
    EXPECT_EQ(dynamic_cast<BlueprintConfig*>(root.get())->version, 8);
}

TEST_F(JsonTest, TypeMarkerIsAcceptedOnlyForRegisteredCreatableAssignableTypes) {
    // The cases fail for different reasons: the name is unknown, it is known but unrelated to the
    // declared type, it is abstract, or it lacks JSON hooks. The text field is the raw JSON placed
    // after "$type":, quotes included.
    const BadText cases[] = {
        {"unknown type", R"("JsonProbe.Nope")", "/gameConfigs/0",
         "\"JsonProbe.Nope\" is not a registered type"},
        {"short name", R"("BlueprintConfig")", "/gameConfigs/0",
         "\"BlueprintConfig\" is not a registered type"},
        {"only seen, never registered", R"("JsonProbe.UnseenConfig")", "/gameConfigs/0",
         "is not a registered type"},
        {"not assignable", R"("JsonProbe.Item")", "/gameConfigs/0",
         "\"JsonProbe.Item\" is not assignable to it"},
        {"abstract", R"("JsonProbe.IGameConfig")", "/gameConfigs/0", "cannot be created"},
        {"no JSON hooks", R"("JsonProbe.BareConfig")", "/gameConfigs/0", "is not registered for JSON"},
        {"not text", "5", "/gameConfigs/0/$type", "expected a type name"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = std::string(R"({"gameConfigs":[{"$type":)") + c.text + "}]}";
        std::string message = FormatErrorOf([&] { (void)Json::Deserialize<VMXConfig>(text); });
        EXPECT_THAT(message, HasSubstr(std::string("JSON at ") + c.where + ": "));
        EXPECT_THAT(message, HasSubstr(c.what));
        // With 5 as the marker there is no type name to judge, so the error points at the marker
        // itself and this extra check does not apply.
        if (std::string_view(c.text) != "5") {
            EXPECT_THAT(message, HasSubstr("declared type JsonProbe.IGameConfig"));
        }
    }
    // An abstract declared type needs the marker.
    EXPECT_THAT(
        FormatErrorOf([] { (void)Json::Deserialize<VMXConfig>(R"({"gameConfigs":[{"version":1}]})"); }),
        HasSubstr("JSON at /gameConfigs/0: expected an object with \"$type\" naming a concrete type for "
                  "JsonProbe.IGameConfig"));
}

TEST_F(JsonTest, WritingATypeWithoutJsonHooksThroughABasePointerFails) {
    VMXConfig config;
    config.gameConfigs = {std::make_shared<BareConfig>()};
    // Writing raises InvalidOperationException and not FormatException: the fault is a missing
    // registration, not bad text.
    EXPECT_THROW(Json::Serialize(config), InvalidOperationException);
}

TEST_F(JsonTest, MembersLeadingBackToAnObjectBeingWrittenAreLeftOut) {
    auto root = std::make_shared<Node>();
    root->name = "root";
    auto child = std::make_shared<Node>();
    child->name = "child";
    child->parent = root;
    child->children = {root, nullptr};
    root->children = {child, child};  // the same object twice is no loop
    root->parent = root;
    // root is being written while child is visited, so child's parent member is dropped and so is
    // root in its children list; the null stays, giving [null]. child appears twice because its
    // first visit has ended before the second begins.
    EXPECT_EQ(
        Json::Serialize(root),
        R"({"name":"root","children":[{"name":"child","children":[null]},{"name":"child","children":[null]}]})");
    // Starting from child turns it round: root is written in full as parent, its own parent link
    // is dropped, and its children list is empty because both entries are child.
    EXPECT_EQ(
        Json::Serialize(*child),
        R"({"name":"child","parent":{"name":"root","children":[]},"children":[{"name":"root","children":[]},null]})");

    // Through a base pointer: identity is the whole object.
    auto a = std::make_shared<LinkNode>();
    auto b = std::make_shared<LinkNode>();
    a->id = 1;
    b->id = 2;
    a->next = b;
    b->next = a;
    EXPECT_EQ(Json::Serialize(std::shared_ptr<INode>(a)),
              R"({"$type":"JsonProbe.LinkNode","id":1,"next":{"$type":"JsonProbe.LinkNode","id":2}})");

    // The nodes own each other through shared pointers, so the links are cut by hand to let them
    // be freed.
    root->parent.reset();
    root->children.clear();
    child->children.clear();
    a->next.reset();
}

TEST_F(JsonTest, SerializationHooksRunBeforeWritingAndAfterReading) {
    IndexedHolder holder;
    holder.parts.resize(2);
    holder.parts[1].index = {{"b", 0}, {"a", 1}};
    std::string text = Json::Serialize(holder);
    // The first part has an empty index and the second is filled as b=0, a=1. Keys are written in
    // map order, which is why reading back gives a=0 and b=1 instead of the original numbers.
    EXPECT_EQ(text, R"({"parts":[{"keys":[],"beforeCalls":1},{"keys":["a","b"],"beforeCalls":1}]})");
    auto back = Json::Deserialize<IndexedHolder>(text);
    EXPECT_EQ(back.parts[1].index, (std::map<std::string, size_t>{{"a", 0}, {"b", 1}}));
}

TEST_F(JsonTest, TypesWithTheirOwnFunctionsAreWrittenThroughThem) {
    Wrapped w;
    w.level.value = 3;
    w.item.value = {"a", 2, Rank::High};
    w.history = {{1}, {2}};
    w.legacy.raw = 9;
    std::string text = Json::Serialize(w);
    // The wrappers leave no trace in the text: level is a bare 3 and the history a plain list of
    // numbers.
    EXPECT_EQ(text, R"({"level":3,"item":{"id":"a","count":2,"rank":5},"history":[1,2],"legacy":9})");
    auto back = Json::Deserialize<Wrapped>(text);
    EXPECT_EQ(back.level.value, 3);
    EXPECT_EQ(back.item.value.rank, Rank::High);
    EXPECT_EQ(back.history.size(), 2u);
    EXPECT_EQ(back.legacy.raw, 9);

    // Errors inside them still name the path, also when they read a record of ours.
    const BadText cases[] = {
        {"wrapped int", R"({"level":"x"})", "/level", "type must be number"},
        {"record inside a wrapper", R"({"item":{"count":"x"}})", "/item/count", "expected an integer"},
        {"wrapped list element", R"({"history":[1,"x"]})", "/history/1", "type must be number"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = FormatErrorOf([&] { (void)Json::Deserialize<Wrapped>(c.text); });
        EXPECT_THAT(message, HasSubstr(std::string("JSON at ") + c.where + ": "));
        EXPECT_THAT(message, HasSubstr(c.what));
    }
}

TEST_F(JsonTest, RunTimeTypesGoThroughTheRegistry) {
    Type type = TypeOf<Item>();
    Item item{"a", 4, Rank::High};
    std::string text = Json::SerializeObject(&item, type);
    EXPECT_EQ(text, Json::Serialize(item));
    // The result is untyped, so the caller has to cast it to the type it asked for.
    auto back = std::static_pointer_cast<Item>(Json::DeserializeObject(text, type));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 4);
    EXPECT_EQ(Json::DeserializeObject("null", type), nullptr);
    EXPECT_THROW(Json::DeserializeObject("[]", type), FormatException);
    // Inventory is described, but RegisterProbeTypes does not register it for JSON, so the
    // run-time route has no functions for it, although the template calls above can write it.
    EXPECT_THROW(Json::SerializeObject(&item, TypeOf<Inventory>()), InvalidOperationException);
    auto config = Json::DeserializeObject(R"({"$type":"JsonProbe.AnalyticsConfig","enabled":true})",
                                          TypeOf<IGameConfig>());
    // The untyped pointer is first cast to the type that was requested, and dynamic_cast then
    // finds the concrete one.
    auto* analytics = dynamic_cast<AnalyticsConfig*>(static_cast<IGameConfig*>(config.get()));
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(analytics->enabled);
}

TEST_F(JsonTest, TextThatIsNotUtf8CannotBeWritten) {
    // The byte 0xFF cannot occur in UTF-8, so there is no valid JSON string for it and writing has
    // to fail.
    EXPECT_THROW(Json::Serialize(Item{"\xff", 0, Rank::Low}), FormatException);
}

}  // namespace
}  // namespace Engine
