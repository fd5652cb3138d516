// Cells of the kernel's value and maths types: identifiers, "o" dates, vectors and colours.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Guid.h"
#include "engine/Kernel/WallClock.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "framework/Rowcraft/BlueprintReader/RegisterBlueprintType.h"
#include "tests/framework/Rowcraft/CellCases.h"
#include "tests/support/RuntimeFixture.h"

namespace ValueCellProbe {

// One member per kind of cell under test, plus the string key. Offset is the only optional one, so
// its cell can be left empty and still be told apart from a zero vector.
struct Placement {
    std::string Id;
    Engine::Vector2 Position;
    std::optional<Engine::Vector3> Offset;
    Engine::Color Tint;
    Engine::DateTime Opens;
    Engine::Guid Owner;
};
// Boost.Describe exposes just the members listed here, under these names. The CSV headers in the
// table tests use the same spelling, so a renamed or added member has to be changed in the struct,
// in this list and in those texts.
BOOST_DESCRIBE_STRUCT(Placement, (), (Id, Position, Offset, Tint, Opens, Owner))

class PlacementBlueprint
    : public Rowcraft::BlueprintReader::GenericBlueprintReaderByRow<std::string, Placement> {
    using Base = Rowcraft::BlueprintReader::GenericBlueprintReaderByRow<std::string, Placement>;
    BOOST_DESCRIBE_CLASS(PlacementBlueprint, (Base), (), (), ())
};

}  // namespace ValueCellProbe

namespace Rowcraft::BlueprintReader::Converter {
namespace {

using Engine::Color;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::Guid;
using Engine::TypeOf;
using Engine::Vector2;
using Engine::Vector3;

// The canonical form: lower case, with hyphens and no brackets. It serves both as input and as the
// exact text expected when a Guid is written.
const char* const kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

using Case = Testing::CellCase;
using Testing::Fails;
using Testing::Reads;
using Testing::ReadsNoValue;

const std::string kMissingPart = "Index was outside the bounds of the array.";
const std::string kBadNumber = "Input string was not in a correct format.";

// The rejected text is quoted inside the message, so an empty cell shows up as two adjacent
// quotes.
std::string BadGuid(const std::string& text) {
    return "Unrecognized Guid format: '" + text +
           "'. Expected 32 hexadecimal digits, optionally as xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, in {} or "
           "().";
}

// Bad input ends in one of two ways, and the cases pin down which. A malformed Guid, or a vector
// or colour with a missing or unreadable part, fails with an exception, while a date that is
// empty, unreadable or out of range gives no value. The accepted dates run from 1753-01-01 to
// 9999-12-31T23:59:59, and half a second later is already out. An offset is subtracted to reach
// universal time: 08:30 at +02:00 becomes 06:30. A tick is 100 ns, so the fraction .1234567 is
// 1234567 ticks.
std::vector<Case> Cases() {
    const Guid id = Guid::Parse(kGuid);
    return {
        Reads<Guid>("GuidD", kGuid, id),
        Reads<Guid>("GuidBracedUpperCase", "{0F8FAD5B-D9CB-469F-A165-70867728950E}", id),
        Reads<Guid>("GuidDigitsOnly", "0f8fad5bd9cb469fa16570867728950e", id),
        Fails<Guid>("GuidEmpty", "", "FormatException", BadGuid("")),
        Fails<Guid>("GuidShort", "0f8fad5b", "FormatException", BadGuid("0f8fad5b")),
        ReadsNoValue<std::optional<Guid>>("OptionalGuidEmpty", ""),

        Reads<DateTime>("DateUtc", "2024-05-01T08:30:00.0000000Z",
                        DateTime(2024, 5, 1, 8, 30, 0, DateTimeKind::Utc)),
        Reads<DateTime>("DateWithOffsetIsUniversal", "2024-05-01T08:30:00.0000000+02:00",
                        DateTime(2024, 5, 1, 6, 30, 0, DateTimeKind::Utc)),
        Reads<DateTime>("DateFraction", "2024-05-01T08:30:00.1234567Z",
                        DateTime(2024, 5, 1, 8, 30, 0, DateTimeKind::Utc).AddTicks(1234567)),
        Reads<DateTime>("DateLastWholeSecond", "9999-12-31T23:59:59.0000000Z",
                        DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc)),
        Reads<DateTime>("DateFirstAccepted", "1753-01-01T00:00:00.0000000Z",
                        DateTime(1753, 1, 1, 0, 0, 0, DateTimeKind::Utc)),
        ReadsNoValue<DateTime>("DateEmpty", ""),
        ReadsNoValue<DateTime>("DateNotInTheRoundTripForm", "2024-05-01"),
        ReadsNoValue<DateTime>("DateNoText", "yesterday"),
        ReadsNoValue<DateTime>("DateBefore1753", "1700-01-01T00:00:00.0000000Z"),
        ReadsNoValue<DateTime>("DatePastTheLastSecond", "9999-12-31T23:59:59.5000000Z"),
        ReadsNoValue<std::optional<DateTime>>("OptionalDateEmpty", ""),

        Reads<Vector2>("Vector2", "1.5|2", Vector2(1.5f, 2.0f)),
        Reads<Vector2>("Vector2ExtraPartIgnored", "1.5|2|3", Vector2(1.5f, 2.0f)),
        Reads<Vector2>("Vector2SpacesAndSigns", " -1.5 | +2e1 ", Vector2(-1.5f, 20.0f)),
        ReadsNoValue<Vector2>("Vector2Empty", ""),
        Fails<Vector2>("Vector2OnePart", "1.5", "IndexOutOfRangeException", kMissingPart),
        Fails<Vector2>("Vector2NotANumber", "1.5|x", "FormatException", kBadNumber),
        Fails<Vector2>("Vector2EmptyPart", "|2", "FormatException", kBadNumber),
        Reads<Vector3>("Vector3", "1|2|3", Vector3(1.0f, 2.0f, 3.0f)),
        Fails<Vector3>("Vector3TwoParts", "1|2", "IndexOutOfRangeException", kMissingPart),
        Reads<std::optional<Vector3>>("OptionalVector3", "0|0.5|1",
                                      std::optional<Vector3>(Vector3(0, 0.5f, 1))),

        Reads<Color>("ColorWithoutAlphaIsOpaque", "1|0.5|0", Color(1.0f, 0.5f, 0.0f, 1.0f)),
        Reads<Color>("ColorWithAlpha", "1|0.5|0|0.25", Color(1.0f, 0.5f, 0.0f, 0.25f)),
        ReadsNoValue<Color>("ColorEmpty", ""),
        Fails<Color>("ColorTwoParts", "1|0", "IndexOutOfRangeException", kMissingPart),
        Fails<Color>("ColorBadAlpha", "1|0|0|half", "FormatException", kBadNumber),
    };
}

// A Case no longer carries the cell type as a template argument, so one fixture can run Guid,
// date, vector and colour cases alike.
class ValueCell : public ::testing::TestWithParam<Case> {};

TEST_P(ValueCell, FromText) {
    Testing::CheckCellCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kernel, ValueCell, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return param.param.name; });

template <class T>
void WritesAndReadsBack(T value, const std::string& text) {
    DescribeCellType<T>();
    auto converter = CsvHelper::GetTypeConverter(TypeOf<T>());
    // The two directions are checked independently: the written text is compared first, then the
    // expected text is parsed, not the one just produced. A wrong writer therefore does not hide
    // what the reader does.
    EXPECT_EQ(converter->ConvertToString(Value::Of<T>(value), TypeOf<T>()), text);
    Value back = converter->ConvertFromString(text, TypeOf<T>());
    // Stops before As is called on an empty value. ASSERT returns from this helper only, so the
    // calls that follow in the test still run.
    ASSERT_TRUE(back.HasValue()) << text;
    EXPECT_EQ(back.As<T>(), value) << text;
}

TEST(ValueCellWriting, TextsReadBackAsTheSameValue) {
    WritesAndReadsBack(Guid::Parse(kGuid), kGuid);
    // The fraction and the zone survive.
    WritesAndReadsBack(DateTime(2024, 5, 1, 8, 30, 0, DateTimeKind::Utc).AddTicks(1234567),
                       "2024-05-01T08:30:00.1234567Z");
    WritesAndReadsBack(Vector2(0.1f, -2.0f), "0.1|-2");
    WritesAndReadsBack(Vector3(1.0f, 1e-7f, 3.25f), "1|1e-07|3.25");
    WritesAndReadsBack(Color(1.0f, 0.5f, 0.0f, 1.0f), "1|0.5|0|1");
    // A missing value is written as an empty cell. For dates, vectors and colours that cell reads
    // back as no value, but a plain Guid refuses it, as the GuidEmpty case shows.
    for (Engine::Type type : {TypeOf<Guid>(), TypeOf<DateTime>(), TypeOf<Vector2>(), TypeOf<Color>()})
        EXPECT_EQ(CsvHelper::GetTypeConverter(type)->ConvertToString(Value(), type), "") << type->FullName();
}

class ValueCellTable : public Engine::Testing::RuntimeFixture {};

TEST_F(ValueCellTable, AZoneLessDateIsLocalTime) {
    // Fixes the local zone at three hours ahead of universal time, so the result does not depend
    // on the machine that runs the test.
    Engine::WallClock::Set(std::make_shared<Engine::ManualWallClock>(
        DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc), Engine::TimeSpan(3, 0, 0)));
    Value v = CsvHelper::GetTypeConverter(TypeOf<DateTime>())
                  ->ConvertFromString("2024-05-01T08:30:00.0000000", TypeOf<DateTime>());
    ASSERT_TRUE(v.HasValue());
    // The text has no zone and is taken as local: 08:30 minus the 3 hours of offset is 05:30
    // universal. The kind is checked separately below, so that a local time with the same digits
    // would not pass.
    EXPECT_EQ(v.As<DateTime>(), DateTime(2024, 5, 1, 5, 30, 0, DateTimeKind::Utc));
    EXPECT_EQ(v.As<DateTime>().Kind(), DateTimeKind::Utc);
}

TEST_F(ValueCellTable, RecordsTakeTheValuesAndAShortVectorIsAMissingField) {
    RegisterBlueprintType<ValueCellProbe::PlacementBlueprint>();
    ValueCellProbe::PlacementBlueprint table;
    // The empty third cell is Offset, and the Tint cell has three parts, so its alpha must come
    // out as 1. Calling Result makes a failed load surface here and not as a puzzling lookup error
    // below.
    table
        .DeserializeFromCsv(
            "Id,Position,Offset,Tint,Opens,Owner\n"
            "a,1.5|2,,1|0|0,2024-05-01T08:30:00.0000000Z," +
            std::string(kGuid) + "\n")
        .Result();
    auto a = table.GetDataById("a");
    EXPECT_EQ(a->Position, Vector2(1.5f, 2.0f));
    EXPECT_FALSE(a->Offset.has_value());
    EXPECT_EQ(a->Tint, Color(1, 0, 0, 1));
    EXPECT_EQ(a->Opens, DateTime(2024, 5, 1, 8, 30, 0, DateTimeKind::Utc));
    EXPECT_EQ(a->Owner, Guid::Parse(kGuid));

    // Position is "1.5" with no second part. The converter alone reports that as an index error,
    // but a table load must turn it into FieldDontExistInBlueprint. The call itself is outside
    // EXPECT_THROW, so the error has to be kept in the task until Result is called.
    auto bad = table.DeserializeFromCsv("Id,Position,Offset,Tint,Opens,Owner\nb,1.5,,1|0|0,," +
                                        std::string(kGuid) + "\n");
    EXPECT_THROW(bad.Result(), FieldDontExistInBlueprint);
}

}  // namespace
}  // namespace Rowcraft::BlueprintReader::Converter
