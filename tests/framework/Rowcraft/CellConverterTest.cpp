// The cell conversion rules: cell texts with the values or the exact errors they give, the
// write-back form, and the order in which the cache picks a converter.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ByteArrayConverter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CollectionConverters.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/EnumConverter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/JsonConverter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/NullableConverter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ScalarConverters.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/TupleConverters.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"
#include "tests/framework/Rowcraft/CellCases.h"

namespace ConverterProbe {

// Feeds tables of cell texts to converters and compares the values, error texts and written forms
// exactly. The parameter rows come from CellCases and RoundTrips and are built before any test
// body runs; a row hides its value type behind std::function members, so one fixture runs rows of
// many types. Row builders describe their cell type as they build, and the shapes are registered
// ahead of the rows that name them. Rows find converters through CsvHelper, while the cache tests
// register on a TypeConverterCache local to the test. The writer tests cover the direct route from
// text to member: which converters offer it, and that a refused text changes nothing.
enum class Colour : uint8_t { Red = 1, Green = 2, Blue = 4 };
// The values are separate bits, so "Red, Blue" reads as 1 | 4 = 5, a value without a name of its
// own. Giving 5 a name here would change what the EnumWithoutNameAsNumber row has to expect.
BOOST_DESCRIBE_ENUM(Colour, Red, Green, Blue)

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};
// at() throws on a missing key and get<int>() on a value that is no number, which is what
// JsonWrongShape relies on with "x":"one". Keys other than x and y are ignored, so the refusal of
// a "$type" key on a Point member has to come from outside this function.
inline void from_json(const nlohmann::json& j, Point& p) {
    p.x = j.at("x").get<int>();
    p.y = j.at("y").get<int>();
}
// The nested braces make a JSON object, since each inner pair starts with a string. nlohmann's
// default object keeps its keys sorted, so the text is {"x":1,"y":2} whatever the order here. Both
// hooks are found by argument-dependent lookup and must stay in Point's namespace.
inline void to_json(nlohmann::json& j, const Point& p) {
    j = {{"x", p.x}, {"y", p.y}};
}

struct Shape {
    virtual ~Shape() = default;
    // Being pure, it keeps a Shape from being created by itself. A cell therefore has to name a
    // concrete subtype in "$type", and {"r":3} alone must fail.
    virtual int Size() const = 0;
};
struct Circle : Shape {
    int r = 0;
    // Gives back the field read from JSON, so a test holding just a Shape pointer can tell that a
    // Circle was made and filled: "r":3 must give Size() == 3.
    int Size() const override { return r; }
};
// The second argument lists the bases. Circle and Square name Shape there, and Stranger leaves it
// empty.
BOOST_DESCRIBE_STRUCT(Circle, (Shape), (r))
struct Square : Shape {
    int side = 0;
    int Size() const override { return side; }
};
BOOST_DESCRIBE_STRUCT(Square, (Shape), (side))
struct Stranger {
    int r = 0;
};
// Has the same field r as Circle but no base, so a cell naming it for a Shape member must fail on
// the missing relation and not on its fields.
BOOST_DESCRIBE_STRUCT(Stranger, (), (r))

// Types only the lookup-order tests register converters for.
enum class Mood { Calm };
BOOST_DESCRIBE_ENUM(Mood, Calm)
struct Opaque {};

}  // namespace ConverterProbe

namespace Rowcraft::BlueprintReader::Converter {
namespace {

using namespace ConverterProbe;
using namespace TypeConversion;
using namespace Testing;
using Engine::TypeOf;

// Circle is registered with a JSON hook, as the JSON glue gives described types; Square is
// registered without one, Stranger is registered but unrelated.
void RegisterShapes() {
    // The initializer of a function-local static runs once, even when several threads arrive
    // together, so repeated calls do not register the shapes again.
    static const bool once = [] {
        // The hook gets an untyped pointer and casts it without a check, so it must be handed the
        // address of a Circle. A missing "r" makes at() throw.
        Engine::Register<Circle>().Info().FromJson = [](const nlohmann::json& j, void* p) {
            static_cast<Circle*>(p)->r = j.at("r").get<int>();
        };
        // Related to Shape but left without a hook, so {"$type":"ConverterProbe.Square"} has to
        // fail the conversion and must not yield a Square with side 0.
        Engine::Register<Square>();
        Engine::Register<Stranger>();
        return true;
    }();
    (void)once;
}

// Rows compare the whole message, so the line breaks, the four-space indents and the final newline
// all count. The text stands between the quotes as it was given, untrimmed. The IntEmpty row
// spells the message out by hand and so pins this layout and the type name "int" independently of
// this helper.
std::string ConversionError(const std::string& text, Engine::Type type) {
    return "The conversion cannot be performed.\n    Text: '" + text +
           "'\n    MemberType: " + type->FullName() + "\n";
}

template <class T>
CellCase FailsToConvert(std::string name, std::string text) {
    // Built before the return statement, because text is moved from there and the message needs it
    // intact.
    std::string error = ConversionError(text, TypeOf<T>());
    return Fails<T>(std::move(name), std::move(text), "Exception", std::move(error));
}

// The conversion error of one part of a container cell.
template <class T>
CellCase FailsToConvertPart(std::string name, std::string text, const std::string& part,
                            Engine::Type partType) {
    // The message names the part and its type, not the cell: "1,,2" read as a list of int reports
    // the text '' and the type int. Since part is a string separate from text, moving text in the
    // same call does not disturb it.
    return Fails<T>(std::move(name), std::move(text), "Exception", ConversionError(part, partType));
}

using IntArray = std::optional<std::vector<int>>;
using Bytes = std::optional<std::vector<uint8_t>>;

// The shapes are registered first, since the "$type" rows depend on them. A row's name becomes
// part of a test name, so a new row needs one that is unique and made of letters, digits or
// underscores.
std::vector<CellCase> CellCases() {
    RegisterShapes();
    // The adjacent literals join into a single string that is compared in full, so the spaces at
    // their ends belong to the expected message.
    const std::string enumerableError =
        "Converting IEnumerable types is not supported for a single field. If you want to do this, create "
        "your own "
        "ITypeConverter and register it in the TypeConverterFactory by calling AddConverter.";
    // Integer rows sit on both sides of a limit: uint8_t reads "255" and refuses "256", int32_t
    // reads "-2147483648" and refuses "2147483648". Floating point does not refuse there: "1e400"
    // lies past the largest double, about 1.8e308, and reads as infinity, while "-1e-400" reads as
    // negative zero. That row needs signbit, because -0.0 == 0 holds, and the NaN row needs isnan,
    // because NaN equals nothing, itself included.
    return {
        // Booleans: the word in any case, else 1 or 0 as a 16-bit integer, else JSON.
        Reads<bool>("BoolOne", "1", true),
        Reads<bool>("BoolWordAnyCaseTrimmed", " TRUE ", true),
        Reads<bool>("BoolZero", "0", false),
        Reads<bool>("BoolFalseWord", "False", false),
        FailsToConvert<bool>("BoolOtherNumber", "12"),
        // Integers of every width: white space and sign, range checked, else JSON.
        Reads<int32_t>("IntTrimmed", " 42 ", 42),
        Reads<int32_t>("IntPlusSign", "+7", 7),
        Reads<int32_t>("IntSmallest", "-2147483648", INT32_MIN),
        Fails<int32_t>("IntEmpty", "", "Exception",
                       "The conversion cannot be performed.\n    Text: ''\n    MemberType: int\n"),
        FailsToConvert<int32_t>("IntTooLarge", "2147483648"),
        FailsToConvert<int32_t>("IntFraction", "1.5"),
        FailsToConvert<int32_t>("IntExponentIsNoInteger", "1e3"),
        Reads<uint8_t>("ByteLargest", "255", uint8_t{255}),
        FailsToConvert<uint8_t>("BytePastRange", "256"),
        Reads<uint32_t>("UnsignedMinusZero", "-0", 0u),
        FailsToConvert<uint32_t>("UnsignedNegative", "-1"),
        Reads<int64_t>("LongSmallest", "-9223372036854775808", INT64_MIN),
        Reads<uint64_t>("ULongLargest", "18446744073709551615", UINT64_MAX),
        Reads<int8_t>("SByte", "-128", int8_t{-128}),
        Reads<int16_t>("Short", "-32768", int16_t{-32768}),
        Reads<uint16_t>("UShort", "65535", uint16_t{65535}),
        // Floating point: decimal point, exponent, group separators, symbols; past range infinite.
        Reads<double>("DoubleFraction", "0.1", 0.1),
        Reads<double>("DoubleGroupsAndSpace", " 1,000.5 ", 1000.5),
        Reads<double>("DoubleExponent", "-2.5e-3", -0.0025),
        Reads<double>("DoubleOverflowIsInfinite", "1e400", INFINITY),
        ReadsWhere<double>("DoubleUnderflowIsZero", "-1e-400",
                           [](const double& d) { return d == 0 && std::signbit(d); }),
        Reads<double>("DoubleInfinityWord", "-infinity", -INFINITY),
        ReadsWhere<double>("DoubleNaN", "NaN", [](const double& d) { return std::isnan(d); }),
        FailsToConvert<double>("DoubleShortInfinity", "inf"),
        FailsToConvert<double>("DoubleGroupInFraction", "1.000,5"),
        FailsToConvert<double>("DoubleHex", "0x10"),
        Reads<float>("FloatOverflowIsInfinite", "1e39", INFINITY),
        Reads<float>("Float", "3.5", 3.5f),
        // Characters and text.
        Reads<char16_t>("CharTrimmed", " x ", u'x'),
        Reads<char16_t>("CharOneSpace", " ", u' '),
        Reads<char16_t>("CharUtf8", "\xC3\xA9", u'\u00E9'),
        FailsToConvert<char16_t>("CharTwo", "ab"),
        FailsToConvert<char16_t>("CharEmpty", ""),
        Reads<std::string>("TextAsItIs", " a, b ", std::string(" a, b ")),
        Reads<std::string>("TextEmpty", "", std::string()),
        // Enumerations: names with case, names joined by ',', numbers in range.
        Reads<Colour>("EnumName", "Red", Colour::Red),
        Reads<Colour>("EnumNameTrimmed", " Green ", Colour::Green),
        Reads<Colour>("EnumNames", "Red, Blue", static_cast<Colour>(5)),
        Reads<Colour>("EnumNumber", "2", Colour::Green),
        Reads<Colour>("EnumUndefinedNumber", "3", static_cast<Colour>(3)),
        FailsToConvert<Colour>("EnumNameCase", "red"),
        FailsToConvert<Colour>("EnumOneUnknownName", "Red, Pink"),
        FailsToConvert<Colour>("EnumPastUnderlyingRange", "300"),
        // Optionals: empty is none, else the value type's converter.
        Reads<std::optional<int>>("OptionalValue", "5", std::optional<int>(5)),
        ReadsNoValue<std::optional<int>>("OptionalEmpty", ""),
        FailsToConvert<std::optional<int>>("OptionalBadValue", "x"),
        Reads<std::optional<Colour>>("OptionalEnum", "Blue", std::optional<Colour>(Colour::Blue)),
        Reads<std::optional<std::string>>("OptionalText", " x", std::optional<std::string>(" x")),
        // The value's converter is handed the optional type, which a pair cannot be read into.
        Fails<std::optional<std::pair<int, int>>>(
            "OptionalPair", "1:2", "InvalidOperationException",
            "Type " + TypeOf<std::optional<std::pair<int, int>>>()->FullName() +
                " is not a tuple of 2 items."),
        // Arrays (optional lists): empty is no array.
        Reads<IntArray>("ArrayValues", "1,2", IntArray(std::vector<int>{1, 2})),
        ReadsNoValue<IntArray>("ArrayEmpty", ""),
        FailsToConvertPart<IntArray>("ArrayEmptyPart", "1,", "", TypeOf<int>()),
        // Dictionaries: items ',' and key ':' value; extra parts ignored.
        Reads<std::map<std::string, int>>("MapItems", "a:1,b:2",
                                          std::map<std::string, int>{{"a", 1}, {"b", 2}}),
        Reads<std::map<std::string, int>>("MapExtraPartsIgnored", "a:1:9",
                                          std::map<std::string, int>{{"a", 1}}),
        Reads<std::map<std::string, int>>("MapEmpty", "", std::map<std::string, int>{}),
        Fails<std::map<std::string, int>>("MapRepeatedKey", "a:1,a:2", "DuplicateKeyException",
                                          "An item with the same key has already been added. Key: a"),
        Fails<std::map<std::string, int>>("MapItemWithoutPair", "a", "IndexOutOfRangeException",
                                          "Index was outside the bounds of the array."),
        // All parts are read before keys are added: a bad value after a repeated key fails as such.
        FailsToConvertPart<std::map<std::string, int>>("MapBadValueAfterRepeatedKey", "a:1,a:x", "x",
                                                       TypeOf<int>()),
        Reads<std::unordered_map<int, Colour>>("UnorderedMap", "1:Red",
                                               std::unordered_map<int, Colour>{{1, Colour::Red}}),
        // Lists: always a list, empty included; parts are not trimmed.
        Reads<std::vector<int>>("ListValues", "3,1,2", std::vector<int>{3, 1, 2}),
        Reads<std::vector<int>>("ListEmpty", "", std::vector<int>{}),
        FailsToConvertPart<std::vector<int>>("ListEmptyMiddlePart", "1,,2", "", TypeOf<int>()),
        Reads<std::vector<std::string>>("ListOfTextKeepsEmptyParts", "a, b,",
                                        std::vector<std::string>{"a", " b", ""}),
        Reads<std::vector<bool>>("ListOfBool", "1,false", std::vector<bool>{true, false}),
        Reads<std::vector<uint8_t>>("ListOfBytesIsNoByteArray", "10,255", std::vector<uint8_t>{10, 255}),
        Reads<std::vector<std::optional<int>>>("ListOfOptionals", "1,,2",
                                               std::vector<std::optional<int>>{1, std::nullopt, 2}),
        // Pairs and triples with ':'.
        Reads<std::pair<int, std::string>>("Pair", "3:x", std::pair<int, std::string>{3, "x"}),
        Reads<std::pair<int, std::string>>("PairExtraPartIgnored", "3:x:y",
                                           std::pair<int, std::string>{3, "x"}),
        ReadsNoValue<std::pair<int, std::string>>("PairEmpty", ""),
        Fails<std::pair<int, std::string>>("PairOnePart", "3", "IndexOutOfRangeException",
                                           "Index was outside the bounds of the array."),
        Reads<std::tuple<int, std::string>>("TwoItemTupleIsAPair", "4:y",
                                            std::tuple<int, std::string>{4, "y"}),
        Reads<std::tuple<int, int, int>>("Triple", "1:2:3", std::tuple<int, int, int>{1, 2, 3}),
        ReadsNoValue<std::tuple<int, int, int>>("TripleEmpty", ""),
        Fails<std::tuple<int, int, int>>("TripleTwoParts", "1:2", "IndexOutOfRangeException",
                                         "Index was outside the bounds of the array."),
        // Other containers are refused.
        Fails<std::set<std::string>>("SetWithoutConverter", "a", "Exception", enumerableError),
        // Byte arrays: hexadecimal with or without 0x.
        Reads<Bytes>("BytesHexWith0x", "0x0AFF", Bytes(std::vector<uint8_t>{10, 255})),
        Reads<Bytes>("BytesHexPlain", "0aff", Bytes(std::vector<uint8_t>{10, 255})),
        Fails<Bytes>("BytesHexOddDigit", "0AF", "ArgumentOutOfRangeException",
                     "Index and length must refer to a location within the string. (Parameter 'length')"),
        Fails<Bytes>("BytesHexBadDigit", "0AZZ", "FormatException",
                     "Could not find any recognizable digits."),
        // Anything else: JSON.
        Reads<Point>("JsonObject", R"({"x":1,"y":2})", Point{1, 2}),
        ReadsNoValue<Point>("JsonEmptyCellIsNoValue", ""),
        ReadsNoValue<Point>("JsonNull", "null"),
        FailsToConvert<Point>("JsonBroken", R"({"x":1)"),
        FailsToConvert<Point>("JsonWrongShape", R"({"x":"one","y":2})"),
        FailsToConvert<Point>("JsonTypeNameOnValueMember",
                              R"({"$type":"ConverterProbe.Circle","x":1,"y":2})"),
        ReadsWhere<std::shared_ptr<Shape>>(
            "JsonTypeNameOfRegisteredSubtype", R"({"$type":"ConverterProbe.Circle","r":3})",
            [](const std::shared_ptr<Shape>& s) { return s && s->Size() == 3; }),
        ReadsWhere<std::shared_ptr<Shape>>(
            "JsonTypeNameWithModule", R"({"$type":"ConverterProbe.Circle, Game","r":4})",
            [](const std::shared_ptr<Shape>& s) { return s && s->Size() == 4; }),
        FailsToConvert<std::shared_ptr<Shape>>("JsonTypeNameOfUnrelatedType",
                                               R"({"$type":"ConverterProbe.Stranger","r":3})"),
        FailsToConvert<std::shared_ptr<Shape>>("JsonTypeNameUnknown", R"({"$type":"Some.Other.Type","r":3})"),
        FailsToConvert<std::shared_ptr<Shape>>("JsonTypeNameNotText", R"({"$type":7})"),
        FailsToConvert<std::shared_ptr<Shape>>("JsonSubtypeWithoutJsonGlue",
                                               R"({"$type":"ConverterProbe.Square"})"),
        FailsToConvert<std::shared_ptr<Shape>>("JsonAbstractWithoutTypeName", R"({"r":3})"),
        ReadsNoValue<std::shared_ptr<Shape>>("JsonPointerEmpty", ""),
        ReadsWhere<std::shared_ptr<Point>>("JsonPointerToObject", R"({"x":5,"y":6})",
                                           [](const std::shared_ptr<Point>& p) {
                                               // The pointer is tested first, so a null result
                                               // fails the expectation instead of being
                                               // dereferenced.
                                               return p && *p == Point{5, 6};
                                           }),
        FailsToConvert<long long>("JsonNumberPastRange", "1e30"),
    };
}

// Carries no state of its own; what a test needs comes from its CellCase.
class CellConversion : public ::testing::TestWithParam<CellCase> {};

// A row with a check must read, and one without must throw with exactly the given kind and text.
// CheckCellCase tries the writer first, on a member created for that purpose, so the converter's
// result does not depend on what the writer did.
TEST_P(CellConversion, FromText) {
    CheckCellCase(GetParam());
}

// The lambda turns the row's name into the test's suffix, as in
// Rules/CellConversion.FromText/BoolOne, so a failing or filtered test can be found by its row.
INSTANTIATE_TEST_SUITE_P(Rules, CellConversion, ::testing::ValuesIn(CellCases()),
                         [](const auto& param) { return param.param.name; });

// What a value is written as, and that the text reads back as the same value.
struct RoundTrip {
    // Used as the test's suffix, so it has to be unique within the table and free of spaces and
    // punctuation.
    std::string name;
    // Holds the whole check with its value type hidden inside, which lets rows for int, Point or a
    // map share one vector.
    std::function<void()> run;
};

// Checks both directions with one converter: the value must give exactly text, and text must give
// the value again. The closure runs long after this function has returned, so it captures value
// and text by copy.
template <class T>
RoundTrip WritesAndReadsBack(std::string name, T value, std::string text) {
    // Done while the row is being built, so the type is described by the time the closure asks for
    // its converter.
    DescribeCellType<T>();
    return {std::move(name), [value, text] {
                auto converter = CsvHelper::GetTypeConverter(TypeOf<T>());
                EXPECT_EQ(converter->ConvertToString(Value::Of<T>(value), TypeOf<T>()), text);
                Value back = converter->ConvertFromString(text, TypeOf<T>());
                T read{};
                // Goes through a stored member instead of reading the Value directly, because some
                // texts give no value. For OptionalNone the empty text reads as no value, and the
                // check is that the member then equals std::nullopt.
                CellTypeRegistry::Require(TypeOf<T>()).Store(back, &read);
                EXPECT_EQ(read, value);
            }};
}

std::vector<RoundTrip> RoundTrips() {
    return {
        WritesAndReadsBack<int32_t>("Int", -5, "-5"),
        WritesAndReadsBack<uint64_t>("ULong", UINT64_MAX, "18446744073709551615"),
        WritesAndReadsBack<bool>("Bool", true, "true"),
        WritesAndReadsBack<double>("DoubleShortest", 0.1, "0.1"),
        WritesAndReadsBack<double>("DoubleLargest", DBL_MAX, "1.7976931348623157e+308"),
        WritesAndReadsBack<float>("FloatLargest", FLT_MAX, "3.4028235e+38"),
        WritesAndReadsBack<double>("DoubleInfinity", -INFINITY, "-Infinity"),
        WritesAndReadsBack<char16_t>("Char", u'\u00E9', "\xC3\xA9"),
        WritesAndReadsBack<std::string>("Text", std::string("a b"), "a b"),
        WritesAndReadsBack<std::string>("WhiteSpaceTextIsWrittenEmpty", std::string(), ""),
        WritesAndReadsBack<Colour>("EnumName", Colour::Green, "Green"),
        WritesAndReadsBack<Colour>("EnumWithoutNameAsNumber", static_cast<Colour>(5), "5"),
        WritesAndReadsBack<std::optional<int>>("OptionalNone", std::nullopt, ""),
        WritesAndReadsBack<std::optional<int>>("OptionalValue", 5, "5"),
        WritesAndReadsBack<IntArray>("Array", IntArray(std::vector<int>{1, 2}), "1,2"),
        WritesAndReadsBack<IntArray>("ArrayNone", std::nullopt, ""),
        WritesAndReadsBack<std::vector<std::string>>("List", std::vector<std::string>{"a", "b"}, "a,b"),
        WritesAndReadsBack<std::vector<int>>("ListEmpty", std::vector<int>{}, ""),
        WritesAndReadsBack<std::map<std::string, int>>("Map", std::map<std::string, int>{{"a", 1}, {"b", 2}},
                                                       "a:1,b:2"),
        WritesAndReadsBack<std::pair<int, std::string>>("Pair", std::pair<int, std::string>{3, "x"}, "3:x"),
        WritesAndReadsBack<std::tuple<int, int, int>>("Triple", std::tuple<int, int, int>{1, 2, 3}, "1:2:3"),
        WritesAndReadsBack<Bytes>("Bytes", Bytes(std::vector<uint8_t>{10, 255}), "0x0AFF"),
        WritesAndReadsBack<Point>("Json", Point{1, 2}, R"({"x":1,"y":2})"),
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in RoundTrip's namespace.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class CellWriting : public ::testing::TestWithParam<RoundTrip> {};
// The expectations sit inside the row's closure, so a failure is reported at a line of
// WritesAndReadsBack and the test's suffix tells which row it was.
TEST_P(CellWriting, RoundTrips) {
    GetParam().run();
}
// The prefix Rules can be used again because the fixture differs, which gives names such as
// Rules/CellWriting.RoundTrips/Int.
INSTANTIATE_TEST_SUITE_P(Rules, CellWriting, ::testing::ValuesIn(RoundTrips()),
                         [](const auto& param) { return param.param.name; });

TEST(CellConverterTest, WritingNoValueGivesEmptyText) {
    // The types are chosen to reach different converters: a scalar, a list, an enumeration, JSON,
    // a pair and an optional. A Value() that holds nothing must give "" from each, not "0", "null"
    // or an error.
    for (Engine::Type type : {TypeOf<int>(), TypeOf<std::vector<int>>(), TypeOf<Colour>(), TypeOf<Point>(),
                              TypeOf<std::pair<int, std::string>>(), TypeOf<std::optional<int>>()}) {
        // The type's name is added because the loop runs one expectation for several types.
        EXPECT_EQ(CsvHelper::GetTypeConverter(type)->ConvertToString(Value(), type), "") << type->FullName();
    }
}

TEST(CellConverterTest, FloatingPointFormatIsShortestRoundTrip) {
    // Checks the default format alone; the digits it leads to are covered by the DoubleShortest,
    // DoubleLargest and FloatLargest rows.
    EXPECT_EQ(DoubleConverter().DefaultFormat(), "R");
    EXPECT_EQ(SingleConverter().DefaultFormat(), "R");
}

TEST(CellConverterTest, ByteArrayOptions) {
    // The options are flags, joined as ints because a scoped enum has no built-in | operator.
    // HexInclude0x is left out here, so the text is expected without the 0x that the cached
    // converter writes.
    ByteArrayConverter dashes(static_cast<int>(ByteArrayConverterOptions::Hexadecimal) |
                              static_cast<int>(ByteArrayConverterOptions::HexDashes));
    Engine::Type bytes = TypeOf<Bytes>();
    Value value = Value::Of(Bytes(std::vector<uint8_t>{10, 255, 0}));
    // Two digits per byte, with a dash between bytes but not at the ends: 10, 255, 0 gives 0A, FF,
    // 00.
    EXPECT_EQ(dashes.ConvertToString(value, bytes), "0A-FF-00");
    EXPECT_EQ(dashes.ConvertFromString("0A-FF-00", bytes).As<Bytes>(), value.As<Bytes>());

    ByteArrayConverter base64(static_cast<int>(ByteArrayConverterOptions::Base64));
    // The bytes 0A FF 00 are 24 bits, split into four groups of six: 2, 47, 60 and 0, which stand
    // for C, v, 8 and A. Three bytes fill the groups exactly, so no '=' padding appears.
    EXPECT_EQ(base64.ConvertToString(value, bytes), "Cv8A");
    EXPECT_EQ(base64.ConvertFromString("Cv8A", bytes).As<Bytes>(), value.As<Bytes>());
    // Three characters do not make a full group of four, so the text is refused and not read as a
    // shorter array.
    EXPECT_THROW(base64.ConvertFromString("Cv8", bytes), Engine::FormatException);
    // The length is right this time, but '=' is padding and may stand only at the end of the text.
    EXPECT_THROW(base64.ConvertFromString("C=8A", bytes), Engine::FormatException);

    try {
        // The constructor itself must throw, before anything is converted. The message ends with
        // the options that were passed, here Base64 and HexInclude0x.
        ByteArrayConverter conflicting(static_cast<int>(ByteArrayConverterOptions::Base64) |
                                       static_cast<int>(ByteArrayConverterOptions::HexInclude0x));
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(
            e.what(),
            "ByteArrayConverter must be configured exclusively with HexDecimal options, or exclusively "
            "with Base64 options.  Was Base64, HexInclude0x");
    }
}

// Both checks are about construction: a wrong type is refused when the object is made, not when
// the first cell is read. An exception other than ArgumentException is not caught here and fails
// the test by itself.
TEST(CellConverterTest, ConvertersRefuseTypesOfAnotherShape) {
    try {
        NullableConverter notOptional(TypeOf<int>());
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "type is not a nullable type.");
    }
    try {
        CustomTypeConverterAttribute notAConverter(TypeOf<Point>());
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentException& e) {
        // The type name is expected with a dot between namespace and type, the same form that
        // "$type" uses in the JSON rows.
        EXPECT_STREQ(e.what(), "Type 'ConverterProbe.Point' does not implement ITypeConverter");
    }
}

// A converter that marks what it read, to tell which one the cache picked.
class MarkConverter : public DefaultTypeConverter {
public:
    // Gives a string whatever type is asked for, so it suits tests that look at which converter
    // was picked and not at a value converted for the requested type.
    Value ConvertFromString(std::string_view, Engine::Type) const override {
        return Value::Of(std::string("mark"));
    }
};

template <class C>
bool Is(const std::shared_ptr<const ITypeConverter>& converter) {
    // A null pointer gives false. A class derived from C also counts as C, so
    // Is<DefaultTypeConverter> would accept a MarkConverter; the Json row below compares typeid
    // for that reason.
    return dynamic_cast<const C*>(converter.get()) != nullptr;
}

// The steps share one cache and build on what earlier ones left in it, so their order matters: the
// loop fills the cache, and the later registrations are judged against those entries.
TEST(TypeConverterCacheTest, LookupOrder) {
    TypeConverterCache cache;
    DescribeCellType<std::set<int>>();
    DescribeCellType<std::set<std::string>>();
    DescribeCellType<Opaque>();
    struct Case {
        const char* name;
        Engine::Type type;
        std::function<bool(const std::shared_ptr<const ITypeConverter>&)> picked;
        // Whether a second lookup must return the same object. The two fallbacks, for other
        // sequences and for JSON, are expected to give a different object each time.
        bool kept;
    } cases[] = {
        {"Exact", TypeOf<int>(), Is<Int32Converter>, true},
        {"Enum", TypeOf<Mood>(), Is<EnumConverter>, true},
        {"Optional", TypeOf<std::optional<int>>(), Is<NullableConverter>, true},
        {"Array", TypeOf<IntArray>(), Is<ArrayGenericConverter>, true},
        {"ByteArrayIsExact", TypeOf<Bytes>(), Is<ByteArrayConverter>, true},
        {"Dictionary", TypeOf<std::map<int, int>>(), Is<DictionaryGenericConverter>, true},
        {"List", TypeOf<std::vector<std::string>>(), Is<ListGenericConverter>, true},
        {"Pair", TypeOf<std::pair<int, int>>(), Is<PairGenericConverter>, true},
        {"Triple", TypeOf<std::tuple<int, int, int>>(), Is<Tuple3GenericConverter>, true},
        {"OtherSequence", TypeOf<std::set<int>>(), Is<EnumerableConverter>, false},
        {"Json", TypeOf<Opaque>(), [](auto& c) { return typeid(*c) == typeid(DefaultTypeConverter); }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = cache.GetConverter(c.type);
        EXPECT_TRUE(c.picked(first));
        // Compares pointers. The variable first still owns its converter here, so a new one cannot
        // land on the same address and pass for it.
        EXPECT_EQ(cache.GetConverter(c.type) == first, c.kept);
    }

    // An exact registration wins over every rule; removing it brings the rule back.
    auto mark = std::make_shared<MarkConverter>();
    // The loop has already made the cache keep a ListGenericConverter for this type, so the
    // registration has to replace a kept entry and not just fill a gap.
    cache.AddConverter(TypeOf<std::vector<std::string>>(), mark);
    EXPECT_EQ(cache.GetConverter(TypeOf<std::vector<std::string>>()), mark);
    cache.RemoveConverter(TypeOf<std::vector<std::string>>());
    EXPECT_TRUE(Is<ListGenericConverter>(cache.GetConverter(TypeOf<std::vector<std::string>>())));

    // One converter for every enumeration without its own; exact ones still win.
    cache.AddConverter(TypeOf<AnyEnum>(), mark);
    EXPECT_TRUE(Is<EnumConverter>(cache.GetConverter(TypeOf<Mood>())));  // kept from before
    // Colour has not been looked up on this cache before, so no kept entry stands in the way and
    // the converter registered for AnyEnum is taken. Looking Colour up earlier in this test would
    // change the outcome, as it does for Mood.
    EXPECT_EQ(cache.GetConverter(TypeOf<Colour>()), mark);

    // A generic converter serves every instance of its template that no earlier rule takes.
    cache.AddGenericConverter(TypeOf<std::set<int>>(), mark);
    // The converter was registered with a set of int and is found for a set of strings, so the
    // type given at registration serves only to name the template. It also has to come before
    // EnumerableConverter, which the loop got for a set when nothing was registered.
    EXPECT_EQ(cache.GetConverter(TypeOf<std::set<std::string>>()), mark);
    // The name leaves the item type out, which is what lets the two set types share one
    // registration.
    EXPECT_EQ(TypeConverterCache::GenericDefinitionOf(TypeOf<std::set<std::string>>()), "std.set");

    // Null is refused for the type and for the converter alike, and in lookup and removal as well
    // as in registration.
    EXPECT_THROW(cache.AddConverter(nullptr, mark), Engine::ArgumentNullException);
    EXPECT_THROW(cache.AddConverter(TypeOf<int>(), nullptr), Engine::ArgumentNullException);
    EXPECT_THROW(cache.GetConverter(nullptr), Engine::ArgumentNullException);
    EXPECT_THROW(cache.RemoveConverter(nullptr), Engine::ArgumentNullException);
}

TEST(TypeConverterCacheTest, RegisteringReplacesForLaterLookups) {
    TypeConverterCache cache;
    auto first = std::make_shared<MarkConverter>();
    auto second = std::make_shared<MarkConverter>();
    cache.AddConverter(TypeOf<Opaque>(), first);
    cache.AddConverter(TypeOf<Opaque>(), second);
    // Both objects are of the same class, so only comparing pointers can show that the second
    // registration replaced the first.
    EXPECT_EQ(cache.GetConverter(TypeOf<Opaque>()), second);
}

TEST(TypeConverterCacheTest, ConcurrentLookupsAndInsertsKeepEveryEntry) {
    // Worker threads read tables at once: they look converters up, make them on first use
    // and register their own, all on one cache.
    TypeConverterCache cache;
    // Described on the main thread before any worker starts, so the workers' lookups find the
    // types ready.
    DescribeCellType<std::vector<Colour>>();
    DescribeCellType<std::map<std::string, Colour>>();
    DescribeCellType<std::optional<Colour>>();
    constexpr int kThreads = 8;
    // Sized up front, so the vector does not reallocate while workers read their element through
    // the reference.
    std::vector<std::shared_ptr<MarkConverter>> own(kThreads);
    std::vector<std::thread> threads;
    // A worker writes just its own element and the total is read after the join, so no lock is
    // needed. This would not hold for std::vector<bool>, where neighbouring elements can share a
    // byte.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        own[t] = std::make_shared<MarkConverter>();
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and therefore has to outlive the threads.
        threads.emplace_back([&, t] {
            // The first rounds make threads meet on converters not made yet; the later ones mix
            // lookups of kept entries with registrations that keep replacing the one for Opaque.
            for (int i = 0; i < 200; ++i) {
                auto list = cache.GetConverter(TypeOf<std::vector<Colour>>());
                if (list->ConvertFromString("Red,Blue", TypeOf<std::vector<Colour>>())
                        .As<std::vector<Colour>>() != std::vector<Colour>{Colour::Red, Colour::Blue})
                    ++failures[t];
                auto map = cache.GetConverter(TypeOf<std::map<std::string, Colour>>());
                if (map->ConvertFromString("a:Green", TypeOf<std::map<std::string, Colour>>())
                        .As<std::map<std::string, Colour>>()
                        .at("a") != Colour::Green)
                    ++failures[t];
                cache.GetConverter(TypeOf<std::optional<Colour>>());
                cache.AddConverter(TypeOf<Opaque>(), own[t]);
                // Checks the class and not own[t], since another thread may have registered its
                // converter between the two calls.
                if (!Is<MarkConverter>(cache.GetConverter(TypeOf<Opaque>()))) ++failures[t];
            }
        });
    }
    // Has to come before failures is read: joining makes the workers' writes visible here, and the
    // captured locals must not go away under a running thread.
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    // However many threads asked for this converter at first use, a single entry must remain
    // afterwards, so two lookups give the same pointer.
    EXPECT_EQ(cache.GetConverter(TypeOf<std::vector<Colour>>()),
              cache.GetConverter(TypeOf<std::vector<Colour>>()));
}

// A converter of its own derived from a built-in one: it reads differently, so it gets no
// writer from its base.
class ShoutingText : public StringConverter {
public:
    // Turns "x" into "x!". A writer taken over from StringConverter would store "x" instead, and
    // the result would depend on the route a cell took.
    Value ConvertFromString(std::string_view text, Engine::Type) const override {
        return Value::Of(std::string(text) + "!");
    }
};

// Where MakeWriter gives null, a cell has to go through ConvertFromString. The table pins both
// directions, so a writer that newly appears fails the test just as a lost one does.
TEST(CellWriterTest, WhichConvertersFillMembersStraightFromTheCell) {
    DescribeCellType<std::vector<bool>>();
    DescribeCellType<std::vector<Point>>();
    DescribeCellType<std::set<std::string>>();
    auto cached = [](Engine::Type type) { return CsvHelper::GetTypeConverter(type); };
    struct Case {
        const char* name;
        Engine::Type type;
        // Given apart from type because the two need not belong together: ConverterOfAnotherType
        // asks the int32_t converter for an int64_t writer and must get none.
        std::shared_ptr<const ITypeConverter> converter;
        // A container's answer does not simply follow from its items: bool has a writer while
        // std::vector<bool> has none. OptionalPair must have none either, as its conversion fails
        // even for a well-formed "1:2".
        bool writes;
    } cases[] = {
        {"Bool", TypeOf<bool>(), cached(TypeOf<bool>()), true},
        {"Int", TypeOf<int>(), cached(TypeOf<int>()), true},
        {"ULong", TypeOf<uint64_t>(), cached(TypeOf<uint64_t>()), true},
        {"Float", TypeOf<float>(), cached(TypeOf<float>()), true},
        {"Char", TypeOf<char16_t>(), cached(TypeOf<char16_t>()), true},
        {"Text", TypeOf<std::string>(), cached(TypeOf<std::string>()), true},
        {"Enum", TypeOf<Colour>(), cached(TypeOf<Colour>()), true},
        {"Optional", TypeOf<std::optional<int>>(), cached(TypeOf<std::optional<int>>()), true},
        {"Array", TypeOf<IntArray>(), cached(TypeOf<IntArray>()), true},
        {"List", TypeOf<std::vector<std::string>>(), cached(TypeOf<std::vector<std::string>>()), true},
        {"Map", TypeOf<std::map<std::string, int>>(), cached(TypeOf<std::map<std::string, int>>()), true},
        {"Pair", TypeOf<std::pair<int, std::string>>(), cached(TypeOf<std::pair<int, std::string>>()), true},
        {"Triple", TypeOf<std::tuple<int, int, int>>(), cached(TypeOf<std::tuple<int, int, int>>()), true},
        {"ListOfBool", TypeOf<std::vector<bool>>(), cached(TypeOf<std::vector<bool>>()), false},
        {"ListOfJson", TypeOf<std::vector<Point>>(), cached(TypeOf<std::vector<Point>>()), false},
        {"OptionalPair", TypeOf<std::optional<std::pair<int, int>>>(),
         cached(TypeOf<std::optional<std::pair<int, int>>>()), false},
        {"Set", TypeOf<std::set<std::string>>(), cached(TypeOf<std::set<std::string>>()), false},
        {"Json", TypeOf<Point>(), cached(TypeOf<Point>()), false},
        {"Bytes", TypeOf<Bytes>(), cached(TypeOf<Bytes>()), false},
        {"ConverterOfAnotherType", TypeOf<int64_t>(), cached(TypeOf<int32_t>()), false},
        {"DerivedConverter", TypeOf<std::string>(), std::make_shared<ShoutingText>(), false},
        {"OwnConverter", TypeOf<std::string>(), std::make_shared<MarkConverter>(), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.converter->MakeWriter(c.type) != nullptr, c.writes);
    }
}

// A refused text leaves the member as it was: the converter then reads it, and fails.
template <class T>
void ExpectRefusedKeeps(const std::string& text, const T& before) {
    SCOPED_TRACE(text);
    DescribeCellType<T>();
    CellWriterPtr writer = CsvHelper::GetTypeConverter(TypeOf<T>())->MakeWriter(TypeOf<T>());
    // Ends this helper before the null pointer is used; the calling test carries on with its next
    // text.
    ASSERT_NE(writer, nullptr);
    // A copy, so that before stays untouched as the value to compare with after the refused write.
    T member = before;
    EXPECT_FALSE(writer->Write(text, &member));
    EXPECT_EQ(member, before);
}

TEST(CellWriterTest, RefusedTextLeavesTheMemberAsItWas) {
    ExpectRefusedKeeps<Colour>("300", Colour::Blue);  // written, then found past the underlying type
    ExpectRefusedKeeps<int>("x", 7);
    // The optional must still hold 7; a writer that reset it to none before reading the text would
    // fail here.
    ExpectRefusedKeeps<std::optional<int>>("x", 7);
    // The first part is valid and the second is not, so the list must still be {5}, neither
    // emptied nor holding the 1 already read.
    ExpectRefusedKeeps<std::vector<int>>("1,x", {5});
    // Each item reads well by itself and only the repeated key spoils the cell. The map must keep
    // a:1 and gain no b.
    ExpectRefusedKeeps<std::map<std::string, int>>("b:2,b:3", {{"a", 1}});
    // The second part is missing, so the 3 must not reach the first item: the pair stays {1, "y"}.
    ExpectRefusedKeeps<std::pair<int, std::string>>("3", {1, "y"});
    ExpectRefusedKeeps<IntArray>("1,,2", IntArray(std::vector<int>{4}));
}

// Uses JsonConverter directly, without the cache. Where a broken JSON cell in the table gives the
// general conversion error, this converter lets nlohmann's own exception out.
TEST(CellConverterTest, JsonConverterPassesItsErrorsThrough) {
    JsonConverter<Point> json;
    // The extra parentheses around Point{3, 4} are needed because the macro would otherwise split
    // its arguments at the comma.
    EXPECT_EQ(json.ConvertFromString(R"({"x":3,"y":4})", TypeOf<Point>()).As<Point>(), (Point{3, 4}));
    EXPECT_EQ(json.ConvertToString(Value::Of(Point{3, 4}), TypeOf<Point>()), R"({"x":3,"y":4})");
    EXPECT_THROW(json.ConvertFromString("{", TypeOf<Point>()), nlohmann::json::parse_error);
}

}  // namespace
}  // namespace Rowcraft::BlueprintReader::Converter
