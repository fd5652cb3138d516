// Tables read by row and by column: continuation rows, sub-tables, nested records, custom
// converters, key columns, missing columns and keys, writing back.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <thread>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"
#include "framework/Rowcraft/BlueprintReader/CsvReader.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "framework/Rowcraft/BlueprintReader/RegisterBlueprintType.h"
#include "tests/support/RuntimeFixture.h"

namespace TableProbe {

using namespace Rowcraft::BlueprintReader;

// Cells hold the enumerator's name, so "Rare" in the Rank column becomes Rarity::Rare. The first
// enumerator is also the default of Item::Rank.
enum class Rarity { Common, Rare };
BOOST_DESCRIBE_ENUM(Rarity, Common, Rare)

struct Reward {
    // No key column is named for Reward, so its first plain member serves as the key. Putting
    // another field ahead of RewardId in the description below would change which column opens a
    // reward row.
    std::string RewardId;
    int Amount = 0;
};
BOOST_DESCRIBE_STRUCT(Reward, (), (RewardId, Amount))

struct Bonus {
    std::string BonusId;
    int Value = 0;
};
BOOST_DESCRIBE_STRUCT(Bonus, (), (BonusId, Value))

struct ItemStats {
    std::string StatsId;
    int Power = 0;
    // A sub-table inside a nested record. Its rows follow the nested record read last, not the
    // outer record of the same row.
    BlueprintByRow<std::string, Bonus> Bonuses;
};
BOOST_DESCRIBE_STRUCT(ItemStats, (), (StatsId, Power, Bonuses))

struct Item {
    std::string Id;
    std::string Name;
    int Price = 0;
    Rarity Rank = Rarity::Common;
    std::vector<std::string> Tags;
    // Being a pointer, this stays null when the row's StatsId cell is empty. Room::Where shows the
    // by-value case, where a default record stands in its place.
    std::shared_ptr<ItemStats> Stats;  // nested record
    BlueprintByRow<std::string, Reward> Rewards;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Id, Name, Price, Rank, Tags, Stats, Rewards))

class ItemBlueprint : public GenericBlueprintReaderByRow<std::string, Item> {
    using Base = GenericBlueprintReaderByRow<std::string, Item>;
    // The base is listed so that reflection can follow the table type up to
    // IGenericBlueprintReader, which the lookup in TablesAreFoundAsReaderImplementations needs.
    BOOST_DESCRIBE_CLASS(ItemBlueprint, (Base), (), (), ())
};

// Keyed by an integer column named by the table.
struct LevelRecord {
    // GameType comes first, so without the key attribute set in RegisterTables it would be the key
    // column, and its text does not fit the table's int key.
    std::string GameType;
    int ID = 0;
};
BOOST_DESCRIBE_STRUCT(LevelRecord, (), (GameType, ID))
class LevelBlueprint : public GenericBlueprintReaderByRow<int, LevelRecord> {
    using Base = GenericBlueprintReaderByRow<int, LevelRecord>;
    BOOST_DESCRIBE_CLASS(LevelBlueprint, (Base), (), (), ())
};

// A key named on the record type wins over the table type's.
struct CodeRecord {
    // Name is both the first member and the key named on the table type. A table keyed by Code
    // therefore proves that the record type's attribute beats both.
    std::string Name;
    std::string Code;
};
BOOST_DESCRIBE_STRUCT(CodeRecord, (), (Name, Code))
class CodeBlueprint : public GenericBlueprintReaderByRow<std::string, CodeRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, CodeRecord>;
    BOOST_DESCRIBE_CLASS(CodeBlueprint, (Base), (), (), ())
};

// Three levels of sub-tables, as the dialogue table.
struct AskRecord {
    std::string AskID;
    std::string AskDescr;
};
BOOST_DESCRIBE_STRUCT(AskRecord, (), (AskID, AskDescr))
struct QuestionRecord {
    std::string QuestionID;
    BlueprintByRow<std::string, AskRecord> AskRecords;
};
BOOST_DESCRIBE_STRUCT(QuestionRecord, (), (QuestionID, AskRecords))
struct DialogueRecord {
    int LevelID = 0;
    BlueprintByRow<std::string, QuestionRecord> QuestionRecords;
};
BOOST_DESCRIBE_STRUCT(DialogueRecord, (), (LevelID, QuestionRecords))
class DialogueBlueprint : public GenericBlueprintReaderByRow<int, DialogueRecord> {
    using Base = GenericBlueprintReaderByRow<int, DialogueRecord>;
    BOOST_DESCRIBE_CLASS(DialogueBlueprint, (Base), (), (), ())
};

// A whole record built by a converter of its own: Count is read doubled.
struct Packed {
    std::string Code;
    int Count = 0;
};
BOOST_DESCRIBE_STRUCT(Packed, (), (Code, Count))
class PackedConverter : public ICustomTypeConverter {
public:
    // The factor arrives through CustomTypeConverterAttribute::Of, whose argument in
    // RegisterTables is 2.
    explicit PackedConverter(int factor) : factor_(factor) {}
    // Takes the whole row rather than one cell and fetches both columns by name, so their order in
    // the text does not matter: a Count cell of 4 with factor 2 gives 8.
    Converter::Value ConvertFromCsv(ICsvReader& row) const override {
        return Converter::Value::Of(Packed{CsvHelper::GetField<std::string>(row, "Code"),
                                           CsvHelper::GetField<int>(row, "Count") * factor_});
    }
    std::string ConvertToString(const Converter::Value&) const override { return {}; }

private:
    int factor_;
};
class PackedBlueprint : public GenericBlueprintReaderByRow<std::string, Packed> {
    using Base = GenericBlueprintReaderByRow<std::string, Packed>;
    BOOST_DESCRIBE_CLASS(PackedBlueprint, (Base), (), (), ())
};

// A nested record held by value, and a list sub-table.
struct Place {
    std::string PlaceId;
    int Floor = 0;
};
BOOST_DESCRIBE_STRUCT(Place, (), (PlaceId, Floor))
struct Room {
    std::string Id;
    std::vector<std::string> Tags;
    // Held by value, so it cannot be null. An empty PlaceId cell leaves it as constructed, with an
    // empty PlaceId and Floor 0, and that 0 is what gets written back.
    Place Where;
    // With a record type and no key type this is a list: rows with equal RewardId are all kept,
    // and they are reached by position.
    BlueprintByRow<Reward> Loot;
};
BOOST_DESCRIBE_STRUCT(Room, (), (Id, Tags, Where, Loot))
class RoomBlueprint : public GenericBlueprintReaderByRow<std::string, Room> {
    using Base = GenericBlueprintReaderByRow<std::string, Room>;
    BOOST_DESCRIBE_CLASS(RoomBlueprint, (Base), (), (), ())
};

// Name and value rows.
class SettingsBlueprint : public GenericBlueprintReaderByCol {
public:
    std::string PolicyAddress;
    std::string TermsAddress;
    // The initial value matters: a setting that no row names keeps what the object already holds.
    int Count = 3;
    std::vector<int> Steps;
    BOOST_DESCRIBE_CLASS(SettingsBlueprint, (GenericBlueprintReaderByCol),
                         (PolicyAddress, TermsAddress, Count, Steps), (), ())
};

// Member order: a type's own fields, then inherited ones, then properties.
struct BaseRecord {
    std::string Inherited;
};
BOOST_DESCRIBE_STRUCT(BaseRecord, (), (Inherited))
struct DerivedRecord : BaseRecord {
    // Declared and described first, but registered as a property, which moves it behind the
    // inherited field in member order and so keeps it from becoming the default key.
    std::string Marked;
    std::string Own;
};
BOOST_DESCRIBE_STRUCT(DerivedRecord, (BaseRecord), (Marked, Own))

// A record that holds itself as a nested record cannot be read from one row.
struct Cycle {
    std::string CycleId;
    // Marked as nested in RegisterTables. Laying out the columns of Cycle would need those of
    // Next, which is a Cycle again, without end.
    std::shared_ptr<Cycle> Next;
};
BOOST_DESCRIBE_STRUCT(Cycle, (), (CycleId, Next))

// Keyed by an enumeration, so that a converter of its own for that type serves both the member
// and the key.
enum class Grade { Low, High };
BOOST_DESCRIBE_ENUM(Grade, Low, High)
struct GradeRecord {
    // The first plain member, hence the key. One Grade cell is thus converted both for this field
    // and for the table's key.
    Grade Level = Grade::Low;
    std::string Name;
};
BOOST_DESCRIBE_STRUCT(GradeRecord, (), (Level, Name))
class GradeBlueprint : public GenericBlueprintReaderByRow<Grade, GradeRecord> {
    using Base = GenericBlueprintReaderByRow<Grade, GradeRecord>;
    BOOST_DESCRIBE_CLASS(GradeBlueprint, (Base), (), (), ())
};

// A cursor over a CSV text that cannot tell one header from another, as a cursor of the
// reader interface need not: readers then look every column up by name on every row.
class CursorWithoutHeaderId : public ICsvReader {
public:
    // The cursor wraps a real CsvReader and forwards to it, so quoting, comment lines and error
    // texts are the same as in a normal read and differences come down to how columns are found.
    explicit CursorWithoutHeaderId(std::string_view text) : csv_(text) {}
    bool Read() override { return csv_.Read(); }
    int GetFieldIndex(std::string_view name) const override { return csv_.GetFieldIndex(name); }
    std::string_view GetField(int index) const override { return csv_.GetField(index); }
    int FieldCount() const override { return csv_.FieldCount(); }
    void Dispose() override { csv_.Dispose(); }

private:
    CsvReader csv_;
};

void RegisterTables() {
    // A function-local static is initialised once, even though the fixture's constructor calls
    // this for each test. The returned true only gives the static a value.
    static const bool once = [] {
        RegisterBlueprintType<ItemBlueprint>().Attr(BlueprintReaderAttribute("Items"));
        // Without this mark Stats would be an ordinary member to be converted from one cell, not a
        // record spread over the StatsId and Power columns.
        Engine::Register<Item>().MemberAttr("Stats", NestedBlueprintAttribute());
        RegisterBlueprintType<LevelBlueprint>()
            .Attr(BlueprintReaderAttribute("Level", false, BlueprintScope::Both))
            .Attr(CsvHeaderKeyAttribute("ID"));
        // The next two registrations name different keys for the same table on purpose of
        // precedence: Code on the record type, Name on the table type.
        RegisterBlueprintType<CodeRecord>().Attr(CsvHeaderKeyAttribute("Code"));
        RegisterBlueprintType<CodeBlueprint>().Attr(CsvHeaderKeyAttribute("Name"));
        RegisterBlueprintType<DialogueBlueprint>();
        RegisterBlueprintType<Packed>().Attr(CustomTypeConverterAttribute::Of<PackedConverter>(2));
        RegisterBlueprintType<PackedBlueprint>();
        RegisterBlueprintType<RoomBlueprint>();
        Engine::Register<Room>().MemberAttr("Where", NestedBlueprintAttribute());
        RegisterBlueprintType<SettingsBlueprint>();
        // Turns the described field Marked into a property as far as member order is concerned.
        RegisterBlueprintType<DerivedRecord>().Properties({"Marked"});
        RegisterBlueprintType<Cycle>().MemberAttr("Next", NestedBlueprintAttribute());
        RegisterBlueprintType<GradeBlueprint>();
        return true;
    }();
    (void)once;
}

}  // namespace TableProbe

namespace Rowcraft::BlueprintReader {
namespace {

using namespace TableProbe;

// Tests run in the namespace of the reader so that its types need no qualification. The static
// helpers turn a failed read into a value that can be compared as text.
class BlueprintTableTest : public Engine::Testing::RuntimeFixture {
protected:
    BlueprintTableTest() { RegisterTables(); }

    // Reads a table and answers its error, if any.
    static std::exception_ptr Read(IGenericBlueprintReader& table, std::string csv) {
        // The task must already be finished on return, since nothing here waits for it. A failed
        // read does not throw at this point: its error is stored in the task and is null on
        // success.
        Engine::Task<> task = table.DeserializeFromCsv(std::move(csv));
        EXPECT_TRUE(task.IsCompleted());
        return task.Exception();
    }
    // Reads a table row by row through a cursor without a header id; answers the error, if any.
    static std::exception_ptr ReadByName(IBlueprintCollection& table, std::string_view csv) {
        try {
            // Add appends to what the table holds, so it has to be emptied first to match a normal
            // read, which starts afresh.
            table.CleanUp();
            // Created inside the try block, so that an error raised while the text is opened is
            // reported in the same way as one from a later row.
            CursorWithoutHeaderId cursor(csv);
            while (cursor.Read()) table.Add(cursor);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    }
    // Gives an empty string for no error, so comparing with "" asserts success and prints the full
    // error when that fails. Otherwise the text is the exception's kind, a colon and its message.
    static std::string Message(const std::exception_ptr& e) {
        if (!e) return {};
        try {
            // An exception_ptr cannot be looked into directly; throwing it again is how its type
            // and text are reached.
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            return Engine::ExceptionKindName(ex) + ": " + ex.what();
        }
    }
};

// Covers the main row kinds. The second data row has an empty Id and so continues sword, adding
// only the gem reward; the comment line is skipped; shield has an empty StatsId and therefore no
// nested record.
const char* const kItems =
    "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\n"
    "sword,Sword,10,Rare,\"edge,steel\",s1,5,coin,10\n"
    ",ignored,,,,,,gem,2\n"
    "# a comment neither ends the record nor continues it\n"
    "shield,Shield,5,Common,,,,coin,5\n";

TEST_F(BlueprintTableTest, ContinuationRowsFillSubTablesAndNestedRecords) {
    ItemBlueprint items;
    ASSERT_EQ(Message(Read(items, kItems)), "");
    // Keys come back in reading order, and the continuation row has added none.
    ASSERT_EQ(items.Keys(), (std::vector<std::string>{"sword", "shield"}));

    auto sword = items["sword"];
    EXPECT_EQ(sword->Name, "Sword");  // the continuation row's own cells are not read
    EXPECT_EQ(sword->Price, 10);
    EXPECT_EQ(sword->Rank, Rarity::Rare);
    EXPECT_EQ(sword->Tags, (std::vector<std::string>{"edge", "steel"}));
    // The coin is on sword's own row and the gem on the continuation row, yet both end up in the
    // same sub-table.
    ASSERT_EQ(sword->Rewards.Keys(), (std::vector<std::string>{"coin", "gem"}));
    EXPECT_EQ(sword->Rewards["gem"]->Amount, 2);
    ASSERT_NE(sword->Stats, nullptr);
    EXPECT_EQ(sword->Stats->StatsId, "s1");
    EXPECT_EQ(sword->Stats->Power, 5);

    auto shield = items.GetDataById("shield");
    EXPECT_TRUE(shield->Tags.empty());
    EXPECT_EQ(shield->Stats, nullptr);  // empty nested key: no nested record
    ASSERT_EQ(shield->Rewards.Count(), 1u);
    EXPECT_EQ(shield->Rewards.ElementAt(0).second->Amount, 5);
}

TEST_F(BlueprintTableTest, RowsBeforeAnyRecordAreIgnored) {
    ItemBlueprint items;
    ASSERT_EQ(
        Message(Read(
            items, "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\n,,,,,,,gem,2\nx,X,1,Rare,,,,,\n")),
        "");
    ASSERT_EQ(items.Count(), 1u);
    // The gem row came before any record and was dropped. Row x has an empty RewardId itself, so a
    // count of 0 shows that the gem was not held back for x.
    EXPECT_EQ(items["x"]->Rewards.Count(), 0u);
}

TEST_F(BlueprintTableTest, ReReadingStartsWithoutTheLastRecordsSubTables) {
    ItemBlueprint items;
    ASSERT_EQ(Message(Read(items, kItems)), "");
    // Shield is the last record of the first read. Holding it keeps it alive after the table is
    // emptied, so the check below can tell whether the next read still appended to it.
    auto shield = items["shield"];
    // The new text starts with a continuation row: it belongs to no record of this read.
    ASSERT_EQ(
        Message(Read(
            items,
            "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\n,,,,,,,gem,9\nbow,Bow,3,Rare,,,,,\n")),
        "");
    // Had the reader remembered its last record between reads, the gem row of the new text would
    // have been added here as a second reward.
    EXPECT_EQ(shield->Rewards.Keys(), (std::vector<std::string>{"coin"}));
    EXPECT_EQ(items.Keys(), (std::vector<std::string>{"bow"}));
    EXPECT_EQ(items["bow"]->Rewards.Count(), 0u);
}

TEST_F(BlueprintTableTest, NestedRecordWithoutKeyStillFeedsItsTypesSubTables) {
    ItemBlueprint items;
    ASSERT_EQ(Message(Read(items,
                           "Id,StatsId,BonusId,Value,Name,Price,Rank,Tags,Power,RewardId,Amount\n"
                           "a,s1,x,1,,0,Rare,,0,,\n"
                           "b,,y,2,,0,Rare,,0,,\n")),
              "");
    // Row b has no nested record, yet its row goes on to the sub-tables of the nested record
    // read last.
    EXPECT_EQ(items["b"]->Stats, nullptr);
    // Bonus y stands on row b, but b has no Stats to hold it, so it joins x in the nested record
    // of a.
    EXPECT_EQ(items["a"]->Stats->Bonuses.Keys(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(BlueprintTableTest, SubTablesNestThreeLevels) {
    DialogueBlueprint dialogue;
    // An empty key cell means "same as above" at its own level. Row ",,2,bye" adds ask 2 to
    // question 0 of level 1, ",1,1,q1a" opens question 1 there, and the last row, with all keys
    // empty, adds nothing.
    ASSERT_EQ(Message(Read(dialogue,
                           "LevelID,QuestionID,AskID,AskDescr\n"
                           "1,0,1,hello\n"
                           ",,2,bye\n"
                           ",1,1,q1a\n"
                           "2,0,1,x\n"
                           ",,,\n")),
              "");
    auto level1 = dialogue[1];
    ASSERT_EQ(level1->QuestionRecords.Keys(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(level1->QuestionRecords["0"]->AskRecords.Keys(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(level1->QuestionRecords["0"]->AskRecords["2"]->AskDescr, "bye");
    EXPECT_EQ(level1->QuestionRecords["1"]->AskRecords["1"]->AskDescr, "q1a");
    // Question "0" occurs again under level 2 without being a duplicate, because keys need to be
    // unique only within their own sub-table.
    auto level2 = dialogue[2];
    ASSERT_EQ(level2->QuestionRecords.Count(), 1u);
    EXPECT_EQ(level2->QuestionRecords["0"]->AskRecords.Count(), 1u);
    // A sub-table reports an absent key with KeyNotFoundException, while a whole table uses
    // InvalidDataException, as MissingKeyLookupFailsWithItsFixedMessage shows.
    EXPECT_THROW(level2->QuestionRecords["9"], Engine::KeyNotFoundException);
}

TEST_F(BlueprintTableTest, NestedValueRecordAndListSubTable) {
    RoomBlueprint rooms;
    ASSERT_EQ(Message(Read(
                  rooms, "Id,Tags,PlaceId,Floor,RewardId,Amount\nr1,,hall,2,coin,1\n,,,,coin,3\nr2,,,,,\n")),
              "");
    EXPECT_EQ(rooms["r1"]->Where.PlaceId, "hall");
    EXPECT_EQ(rooms["r1"]->Where.Floor, 2);
    ASSERT_EQ(rooms["r1"]->Loot.Count(), 2u);  // a list keeps equal keys
    // The index is a position in the list, so 1 is the second coin row.
    EXPECT_EQ(rooms["r1"]->Loot[1]->Amount, 3);
    // The row's PlaceId is empty, which leaves the nested value at its defaults instead of failing
    // on the empty Floor cell.
    EXPECT_EQ(rooms["r2"]->Where.PlaceId, "");
    EXPECT_EQ(rooms["r2"]->Loot.Count(), 0u);
}

TEST_F(BlueprintTableTest, KeyColumns) {
    LevelBlueprint levels;  // named by the table: an integer key read from ' 7 '
    // The spaces around 7 must not keep the cell from converting; the record is then found under
    // the plain integer.
    ASSERT_EQ(Message(Read(levels, "GameType,ID\nWashEarGame, 7 \nSurgeryGame,8\n")), "");
    EXPECT_EQ(levels[7]->GameType, "WashEarGame");
    EXPECT_TRUE(levels.ContainsKey(8));

    CodeBlueprint codes;  // named on the record type, which wins over the table type
    ASSERT_EQ(Message(Read(codes, "Name,Code\nfirst,c1\nsecond,c2\n")), "");
    EXPECT_EQ(codes.Keys(), (std::vector<std::string>{"c1", "c2"}));

    DialogueBlueprint dialogue;  // none named: the first plain member
    // QuestionID is the first column of the text, but LevelID is the first member of the record.
    // The key follows the record, so the table holds 4.
    ASSERT_EQ(Message(Read(dialogue, "QuestionID,LevelID,AskID,AskDescr\n0,4,1,x\n")), "");
    EXPECT_TRUE(dialogue.ContainsKey(4));
}

TEST_F(BlueprintTableTest, DuplicateKeyEndsTheReadKeepingEarlierRows) {
    LevelBlueprint levels;
    // The third row repeats key 1 and ends the read there, so D with key 3 is not reached although
    // it would be valid. A and B stay in the table.
    auto error = Read(levels, "GameType,ID\nA,1\nB,2\nC,1\nD,3\n");
    EXPECT_EQ(Message(error),
              "DuplicateKeyException: An item with the same key has already been added. Key: 1");
    EXPECT_EQ(levels.Keys(), (std::vector<int>{1, 2}));
}

TEST_F(BlueprintTableTest, MissingKeyLookupFailsWithItsFixedMessage) {
    LevelBlueprint levels;
    ASSERT_EQ(Message(Read(levels, "GameType,ID\nA,1\n")), "");
    try {
        levels.GetDataById(99);
        // Without this line the test would pass silently if the lookup did not throw.
        ADD_FAILURE() << "no error";
    } catch (const InvalidDataException& e) {
        // This message carries the bare type name, whereas the column errors in
        // MissingColumnsAndBadCells carry the name with its namespace.
        EXPECT_STREQ(e.what(), "Blueprint LevelBlueprint doesn't contain Id 99");
    }
    EXPECT_THROW(levels[99], InvalidDataException);
    std::shared_ptr<LevelRecord> record;
    // TryGetValue is the lookup that reports an absent key by its result instead of an exception.
    EXPECT_FALSE(levels.TryGetValue(99, record));
    EXPECT_TRUE(levels.TryGetValue(1, record));
    EXPECT_EQ(record->GameType, "A");
}

TEST_F(BlueprintTableTest, MissingColumnsAndBadCells) {
    struct Case {
        const char* name;
        const char* csv;
        const char* error;
        // Records expected in the table after the failure. A record is added only once its
        // members, nested ones included, are converted: with the bad Price of y only x remains,
        // and with the bad Power of x nothing does.
        size_t kept;
    } cases[] = {
        {"MissingPlainColumn", "Id,Name,Rank,Tags,StatsId,Power,RewardId,Amount\nx,X,Rare,,,,,\n",
         "FieldDontExistInBlueprint: TableProbe.ItemBlueprint - Price- IndexOutOfRangeException: Field "
         "'Price' does "
         "not exist in the header record.",
         0},
        {"RowShorterThanHeader",
         "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\nx,X,1,Rare,,,,,\ny,Y\n",
         "FieldDontExistInBlueprint: TableProbe.ItemBlueprint - Price- IndexOutOfRangeException: Field index "
         "2 is "
         "out of range: the row has 2 fields.",
         1},
        {"BadCellAfterGoodRow",
         "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\nx,X,1,Rare,,,,,\ny,Y,lots,Rare,,,,,\n",
         "Exception: TableProbe.ItemBlueprint - Price- Exception: The conversion cannot be performed.\n    "
         "Text: "
         "'lots'\n    MemberType: int\n",
         1},
        {"BadCellInNestedRecord",
         "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\nx,X,1,Rare,,s,strong,,\n",
         "Exception: TableProbe.ItemStats - Power- Exception: The conversion cannot be performed.\n    Text: "
         "'strong'\n    MemberType: int\n",
         0},
        {"BrokenQuoting", "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\nx,X,1,Rare,,,,,\n\"y",
         "FormatException: Line 3: a quoted field is not closed.", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table per case, so that the count reflects this text alone.
        ItemBlueprint items;
        EXPECT_EQ(Message(Read(items, c.csv)), c.error);
        EXPECT_EQ(items.Count(), c.kept);
        // The same through a cursor whose columns are looked up by name on every row.
        ItemBlueprint byName;
        // The error text must match word for word, so finding columns by name may not change which
        // column fails first or how it is described.
        EXPECT_EQ(Message(ReadByName(byName, c.csv)), c.error);
        EXPECT_EQ(byName.Count(), c.kept);
    }
}

TEST_F(BlueprintTableTest, CursorWithoutHeaderIdReadsTheSame) {
    ItemBlueprint items, byName;
    ASSERT_EQ(Message(Read(items, kItems)), "");
    ASSERT_EQ(Message(ReadByName(byName, kItems)), "");
    // Comparing the written rows covers plain, nested and sub-table cells at once.
    EXPECT_EQ(byName.SerializeToRawData(), items.SerializeToRawData());
    // Guards against both tables being equal merely because neither read the nested record.
    EXPECT_EQ(byName["sword"]->Stats->Power, 5);
}

TEST_F(BlueprintTableTest, ReReadingWithColumnsInAnotherOrder) {
    // One table object, so one record reader for both texts, and one for its sub-tables' type.
    ItemBlueprint items;
    ASSERT_EQ(Message(Read(items, kItems)), "");
    // The columns are fully reversed: Id moves from index 0 to index 8. A reader that kept its
    // positions from the first header would take the Amount cell as the key. The second data row
    // ends in an empty Id and so continues axe.
    ASSERT_EQ(Message(Read(items,
                           "Amount,RewardId,Power,StatsId,Tags,Rank,Price,Name,Id\n"
                           "7,gem,3,s2,x,Common,4,Axe,axe\n"
                           "8,coin,,,,,,,\n")),
              "");
    ASSERT_EQ(items.Keys(), (std::vector<std::string>{"axe"}));
    auto axe = items["axe"];
    EXPECT_EQ(axe->Name, "Axe");
    EXPECT_EQ(axe->Price, 4);
    EXPECT_EQ(axe->Tags, (std::vector<std::string>{"x"}));
    EXPECT_EQ(axe->Stats->StatsId, "s2");
    // Order follows the rows, with gem first, and the continuation row is recognised by the Id
    // column's new place.
    ASSERT_EQ(axe->Rewards.Keys(), (std::vector<std::string>{"gem", "coin"}));
    EXPECT_EQ(axe->Rewards["coin"]->Amount, 8);
}

TEST_F(BlueprintTableTest, ConverterRegisteredBetweenReadsServesTheNextRead) {
    // Every table reader keeps the converters it looked up, for members and keys alike.
    struct HighOnly : Converter::TypeConversion::DefaultTypeConverter {
        // Ignores the text, so "Low" becomes High too and any use of this converter is easy to
        // tell from the default one.
        Converter::Value ConvertFromString(std::string_view, Engine::Type) const override {
            return Converter::Value::Of(Grade::High);
        }
    };
    struct Unregister {
        // The converter cache is shared by all tables, so the entry has to go even if a check
        // leaves the test early; otherwise later tests would read Grade cells as High.
        ~Unregister() { CsvHelper::Cache().RemoveConverter(Engine::TypeOf<Grade>()); }
    };
    const std::string csv = "Level,Name\nLow,a\nHigh,b\n";
    GradeBlueprint grades;
    // This first read makes the table look up and keep the default converters, which the next read
    // must then notice are out of date.
    ASSERT_EQ(Message(Read(grades, csv)), "");
    EXPECT_EQ(grades[Grade::Low]->Name, "a");
    {
        // Declared ahead of the registration, its destructor runs at the end of this block and so
        // before the last read below.
        Unregister later;
        CsvHelper::RegisterTypeConverter(Engine::TypeOf<Grade>(), std::make_shared<HighOnly>());
        // Both rows now key as High.
        const std::string duplicate =
            "DuplicateKeyException: An item with the same key has already been added. Key: High";
        EXPECT_EQ(Message(Read(grades, csv)), duplicate);
        // Row a was stored under High before row b collided with it.
        EXPECT_EQ(grades[Grade::High]->Name, "a");
        // A table that never held the old converters must behave exactly like the one that did.
        GradeBlueprint fresh;
        EXPECT_EQ(Message(Read(fresh, csv)), duplicate);
    }
    ASSERT_EQ(Message(Read(grades, csv)), "");
    // With the converter removed, Low and High are distinct again, so High finds b and no longer
    // a.
    EXPECT_EQ(grades[Grade::High]->Name, "b");
}

TEST_F(BlueprintTableTest, KeyedCollectionFindsEveryKeyAsItGrows) {
    // A thousand consecutive keys out of order, and tables of every size up to 64 with keys
    // spread over the whole range of int, which also land at the end of the slots and wrap.
    std::vector<std::vector<int>> keySets(1);
    // 7919 and 1000 share no factor, so the products run through all of 0 to 999 without repeats:
    // 0, 919, 838 and so on. The largest, 999 * 7919, still fits an int.
    for (int i = 0; i < 1000; ++i) keySets[0].push_back(i * 7919 % 1000);  // every key once
    // A fixed seed gives the same keys on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (size_t size = 1; size <= 64; ++size) {
        std::set<int> seen;
        auto& keys = keySets.emplace_back();
        while (keys.size() < size) {
            int key = static_cast<int>(random());
            // Repeated values are skipped, since adding one would throw DuplicateKeyException
            // before the lookups are tested.
            if (seen.insert(key).second) keys.push_back(key);
        }
    }
    for (const auto& keys : keySets) {
        // The sizes 1 to 64 and 1000 all differ, so the size alone identifies the key set in a
        // failure.
        SCOPED_TRACE(keys.size());
        BlueprintByRow<int, Reward> rewards;
        // Amount is the key itself, so a lookup that lands on the wrong slot shows up as a wrong
        // amount and not just as a missing key.
        for (int key : keys) rewards.Add(key, std::make_shared<Reward>(Reward{"r", key}));
        // The order of insertion must survive however the keys are spread over the slots.
        EXPECT_EQ(rewards.Keys(), keys);
        // Copied before the original is emptied, to check that the copy can find its keys as well.
        BlueprintByRow<int, Reward> copy = rewards;
        for (int key : keys) {
            ASSERT_TRUE(rewards.ContainsKey(key)) << key;
            EXPECT_EQ(rewards[key]->Amount, key);
            EXPECT_EQ(copy[key]->Amount, key);
        }
        // 1000 is just outside the first set. The loop moves on in case a random set happens to
        // contain it.
        int absent = 1000;
        while (std::find(keys.begin(), keys.end(), absent) != keys.end()) ++absent;
        EXPECT_FALSE(rewards.ContainsKey(absent));
        EXPECT_THROW(rewards[absent], Engine::KeyNotFoundException);
        // The refused Add must leave nothing behind, which the count on the next line checks.
        EXPECT_THROW(rewards.Add(keys.back(), std::make_shared<Reward>()), Engine::DuplicateKeyException);
        EXPECT_EQ(rewards.Count(), keys.size());
        rewards.CleanUp();
        EXPECT_FALSE(rewards.ContainsKey(keys[0]));
        // After CleanUp the key counts as new. A leftover slot would make this throw as a
        // duplicate or let the check above find it.
        rewards.Add(keys[0], std::make_shared<Reward>());
        EXPECT_TRUE(rewards.ContainsKey(keys[0]));
    }
}

TEST_F(BlueprintTableTest, MissingKeyColumnLogsEveryRowAndReadsNothing) {
    LevelBlueprint levels;
    // A missing key column is not fatal, unlike a missing plain column: the read finishes without
    // an error, the rows are skipped and the problem goes to the log.
    ASSERT_EQ(Message(Read(levels, "GameType,Level\nA,1\nB,2\n")), "");
    EXPECT_EQ(levels.Count(), 0u);
    auto errors = log.Messages(Engine::LogType::Error);
    // One message per data row, two here.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "GetField - ID:IndexOutOfRangeException: Field 'ID' does not exist in the header record.");
}

TEST_F(BlueprintTableTest, CustomConverterBuildsTheWholeRecord) {
    PackedBlueprint packed;
    // Count stands before Code in the text, so the converter's lookup by name is put to use. The
    // counts 4 and 5 come out as 8 and 10, which the default member-by-member reading would not
    // give.
    ASSERT_EQ(Message(Read(packed, "Count,Code\n4,a\n5,b\n")), "");
    EXPECT_EQ(packed["a"]->Count, 8);
    EXPECT_EQ(packed["b"]->Count, 10);
}

TEST_F(BlueprintTableTest, HeaderOnlyGivesAnEmptyTable) {
    ItemBlueprint items;
    ASSERT_EQ(Message(Read(items, kItems)), "");
    // The header lacks Price and other columns, yet nothing fails, because columns are missed only
    // when a row is read. The read still empties the table filled just before.
    ASSERT_EQ(Message(Read(items, "Id,Name\n")), "");
    EXPECT_EQ(items.Count(), 0u);
    // An empty table writes no rows at all, not even a header.
    EXPECT_TRUE(items.SerializeToRawData().empty());
}

// Writes rows as CSV text, quoting where needed.
std::string ToCsv(const RawRows& rows) {
    std::string out;
    for (auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ',';
            const std::string& cell = row[i];
            // Besides separators, quotes and line breaks, a leading '#' needs quoting, because a
            // line that starts with it would be read as a comment.
            if (cell.find_first_of(",\"\r\n") == std::string::npos && (cell.empty() || cell[0] != '#')) {
                out += cell;
                continue;
            }
            out += '"';
            // A quote inside a quoted cell is doubled: big,"old" is written as "big,""old""".
            for (char ch : cell) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            out += '"';
        }
        out += '\n';
    }
    return out;
}

TEST_F(BlueprintTableTest, WritingBackGivesRowsThatReadBackTheSame) {
    RoomBlueprint rooms;
    // The Tags cell of r1 holds a comma and quotes, so the round trip depends on correct quoting
    // in both directions. Three loot rows against a single record force continuation rows when
    // writing.
    ASSERT_EQ(Message(Read(rooms,
                           "Id,Tags,PlaceId,Floor,RewardId,Amount\n"
                           "r1,\"big,\"\"old\"\"\",hall,2,coin,1\n"
                           ",,,,gem,2\n"
                           ",,,,key,1\n"
                           "r2,,,,,\n")),
              "");
    RawRows rows = rooms.SerializeToRawData();
    // Header, r1 with its first loot row, two loot rows under empty cells for the record's
    // plain and nested columns, r2 without loot.
    RawRows expected = {
        {"Id", "Tags", "PlaceId", "Floor", "RewardId", "Amount"},
        {"r1", "big,\"old\"", "hall", "2", "coin", "1"},
        {"", "", "", "", "gem", "2"},
        {"", "", "", "", "key", "1"},
        {"r2", "", "", "0"},
    };
    // The row for r2 stops after Floor: with no loot, the loot columns are left off rather than
    // written empty. Floor is "0" because the nested value always exists.
    EXPECT_EQ(rows, expected);

    RoomBlueprint again;
    ASSERT_EQ(Message(Read(again, ToCsv(rows))), "");
    // Reading the written text again must be stable, including the short row of r2, whose missing
    // loot cells are taken as no loot.
    EXPECT_EQ(again.SerializeToRawData(), rows);
}

TEST_F(BlueprintTableTest, NestedRecordsWriteBack) {
    ItemBlueprint items;
    ASSERT_EQ(
        Message(Read(
            items,
            "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\nshield,Shield,5,Common,,,,coin,5\n")),
        "");
    // A nested record whose own sub-table has more rows than the record.
    auto sword = std::make_shared<Item>();
    // Add below takes the key separately from the record, so Id is set to match it by hand.
    sword->Id = "sword";
    sword->Stats = std::make_shared<ItemStats>();
    sword->Stats->StatsId = "s1";
    sword->Stats->Bonuses.Add("b1", std::make_shared<Bonus>(Bonus{"b1", 1}));
    sword->Stats->Bonuses.Add("b2", std::make_shared<Bonus>(Bonus{"b2", 2}));
    items.Add("sword", sword);

    // Sword's Price and Rank were not set, so they are written with their defaults, 0 and Common.
    RawRows rows = items.SerializeToRawData();
    // The header, shield, sword, and one more row for the second bonus.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Id", "Name", "Price", "Rank", "Tags", "StatsId", "Power",
                                                 "RewardId", "Amount"}));
    // No nested record: its columns are written empty.
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{"shield", "Shield", "5", "Common", "", "", "", "coin", "5"}));
    // The nested record's second bonus gets a row of its own, under empty cells.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"sword", "", "0", "Common", "", "s1", "0", "b1", "1"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"", "", "", "", "", "", "", "b2", "2"}));
}

TEST_F(BlueprintTableTest, RecordNestingItselfIsRefused) {
    // The refusal comes from the constructor, so such a type fails before any row is read.
    EXPECT_THROW(BlueprintRecordReader(Engine::TypeOf<Cycle>(), Engine::TypeOf<Cycle>()),
                 Engine::InvalidOperationException);
}

TEST_F(BlueprintTableTest, ColumnTableSetsNamedMembers) {
    SettingsBlueprint settings;
    // Names match members by exact case, so the policyaddress row changes nothing. Unknown and
    // empty names are passed over, a third cell is ignored, and a repeated name takes the later
    // value.
    ASSERT_EQ(Message(Read(settings,
                           "Key,Value\n"
                           "PolicyAddress,x\n"
                           "TermsAddress,y,ignored\n"
                           "Unknown,z\n"
                           ",w\n"
                           "policyaddress,case matters\n"
                           "Steps,\"1,2\"\n"
                           "TermsAddress,last wins\n")),
              "");
    EXPECT_EQ(settings.PolicyAddress, "x");
    EXPECT_EQ(settings.TermsAddress, "last wins");
    EXPECT_EQ(settings.Count, 3);  // named by no row
    // A setting's cell goes through the same list conversion as a table column, so the quoted
    // "1,2" gives two elements.
    EXPECT_EQ(settings.Steps, (std::vector<int>{1, 2}));

    ASSERT_EQ(Message(Read(settings, "Key,Value\n")), "");  // header only: unchanged
    EXPECT_EQ(settings.PolicyAddress, "x");

    // Rows take effect one by one. PolicyAddress is already new when "many" fails to convert, and
    // the TermsAddress row after it is not reached, so the old value remains.
    auto error = Read(settings, "Key,Value\nPolicyAddress,new\nCount,many\nTermsAddress,never\n");
    EXPECT_EQ(Message(error),
              "Exception: The conversion cannot be performed.\n    Text: 'many'\n    MemberType: int\n");
    EXPECT_EQ(settings.PolicyAddress, "new");
    EXPECT_EQ(settings.TermsAddress, "last wins");
}

TEST_F(BlueprintTableTest, MembersListOwnFieldsThenInheritedThenProperties) {
    std::vector<std::string> names;
    for (auto& m : CsvHelper::GetAllFieldAndProperties(Engine::TypeOf<DerivedRecord>()))
        names.push_back(m.MemberName);
    // Declared order is Marked, Own. As a property Marked goes to the end, and the inherited field
    // comes between.
    EXPECT_EQ(names, (std::vector<std::string>{"Own", "Inherited", "Marked"}));
    BlueprintRecordReader reader(Engine::TypeOf<DerivedRecord>(), Engine::TypeOf<DerivedRecord>());
    // With no key named, the first in member order is taken, so this result depends on the order
    // checked above.
    EXPECT_EQ(reader.RequireKey(), "Own");
}

TEST_F(BlueprintTableTest, TablesAreFoundAsReaderImplementations) {
    // Finds tables by their base type rather than by a list, which works only for types that are
    // registered and whose described bases lead to the interface.
    auto tables =
        Engine::TypeRegistry::Instance().ConcreteSubtypesOf(Engine::TypeOf<IGenericBlueprintReader>());
    auto has = [&](Engine::Type t) { return std::find(tables.begin(), tables.end(), t) != tables.end(); };
    EXPECT_TRUE(has(Engine::TypeOf<LevelBlueprint>()));
    EXPECT_TRUE(has(Engine::TypeOf<SettingsBlueprint>()));
    auto* attribute = Engine::TypeOf<LevelBlueprint>()->GetAttribute<BlueprintReaderAttribute>();
    ASSERT_NE(attribute, nullptr);
    // The path is the first argument given to the attribute in RegisterTables.
    EXPECT_EQ(attribute->DataPath, "Level");
}

TEST_F(BlueprintTableTest, TablesReadOnWorkerThreadsAtOnce) {
    // Each table on its own thread, all through the one converter cache.
    std::string itemsCsv = "Id,Name,Price,Rank,Tags,StatsId,Power,RewardId,Amount\n";
    std::string levelsCsv = "GameType,ID\n";
    for (int i = 0; i < 300; ++i) {
        // Each item is followed by a continuation row with a second reward, so threads also
        // exercise the state carried from one row to the next. That makes 300 items with two
        // rewards apiece.
        itemsCsv += "i" + std::to_string(i) + ",N,1,Rare,\"a,b\",s,2,coin,3\n,,,,,,,gem,4\n";
        levelsCsv += "G," + std::to_string(i) + "\n";
    }
    std::vector<std::unique_ptr<ItemBlueprint>> items;
    std::vector<std::unique_ptr<LevelBlueprint>> levels;
    std::vector<std::thread> threads;
    // Sized in advance: thread pairs write to slots 2t and 2t + 1, so no two threads share an
    // element and the vector never moves while they run.
    std::vector<std::exception_ptr> errors(8);
    for (int t = 0; t < 4; ++t) {
        // All tables are created before the first thread starts, so the vectors are not changed
        // while threads look into them.
        items.push_back(std::make_unique<ItemBlueprint>());
        levels.push_back(std::make_unique<LevelBlueprint>());
    }
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop goes on changing its own copy while the
        // thread runs. The rest is captured by reference and outlives the threads thanks to the
        // joins below.
        threads.emplace_back([&, t] { errors[2 * t] = Read(*items[t], itemsCsv); });
        threads.emplace_back([&, t] { errors[2 * t + 1] = Read(*levels[t], levelsCsv); });
    }
    // Results may be looked at only after all threads have ended.
    for (auto& th : threads) th.join();
    for (auto& e : errors) EXPECT_EQ(e, nullptr);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(items[t]->Count(), 300u);
        // The last item is checked because its second reward comes from the very last row of the
        // text.
        EXPECT_EQ(items[t]->GetDataById("i299")->Rewards.Count(), 2u);
        EXPECT_EQ(levels[t]->Count(), 300u);
    }
}

}  // namespace
}  // namespace Rowcraft::BlueprintReader
