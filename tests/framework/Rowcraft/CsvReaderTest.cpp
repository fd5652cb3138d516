/*
 * Feeds small in-memory texts to CsvReader and checks the header, the rows, the error texts and
 * the column lookups. In the table-driven part a CsvCase goes through ReadAll, which drains the
 * reader, and then both the header and the collected rows are compared as exact strings. Broken
 * quoting is tested apart because there the reading itself must end in a FormatException. Lookups
 * by name or index are made with a row loaded by Read.
 */
#include "framework/Rowcraft/BlueprintReader/CsvReader.h"

#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"

namespace Rowcraft::BlueprintReader {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows ReadAll(CsvReader& csv) {
    Rows rows;
    while (csv.Read()) {
        rows.emplace_back();
        // The width comes from the current row, not from the header: under the header a,b,c the
        // row "1," gives two cells, "1" and "".
        for (int i = 0; i < csv.FieldCount(); ++i) rows.back().emplace_back(csv.GetField(i));
    }
    return rows;
}

struct CsvCase {
    const char* name;
    std::string text;
    std::vector<std::string> header;
    Rows rows;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvReaderCases : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReaderCases, ReadsHeaderAndRows) {
    const CsvCase& c = GetParam();
    CsvReader csv(c.text);
    Rows rows = ReadAll(csv);
    EXPECT_EQ(csv.HeaderRecord(), c.header);
    EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Format, CsvReaderCases,
    ::testing::Values(
        CsvCase{"HeaderAndRows", "a,b\n1,2\n3,4\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        CsvCase{"AnyLineEnd", "a,b\r\n1,2\r3,4", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        CsvCase{"QuotedDelimiterQuoteAndLineBreak",
                "a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",z",
                {"a", "b"},
                {{"x,y", "say \"hi\""}, {"two\r\nlines", "z"}}},
        CsvCase{"EscapedQuotesOnly", "a\n\"\"\"\"\"\"\n", {"a"}, {{"\"\""}}},
        CsvCase{"CommentsAndBlankLinesAnywhere", "#c\na\n#x\n\n1\n\r\n#y,z\n2", {"a"}, {{"1"}, {"2"}}},
        CsvCase{"HashInsideRowIsText", "a,b\n1,#2", {"a", "b"}, {{"1", "#2"}}},
        CsvCase{"QuotedHashIsNoComment",
                "a\n\"#1\"\n\"x\n#not a comment\"",
                {"a"},
                {{"#1"}, {"x\n#not a comment"}}},
        CsvCase{
            "EmptyCellsAndTrailingDelimiter", "a,b,c\n,,\n1,\n", {"a", "b", "c"}, {{"", "", ""}, {"1", ""}}},
        CsvCase{"NothingTrimmedInnerQuoteKept", "a\n x \"y\" ", {"a"}, {{" x \"y\" "}}},
        CsvCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFId\n1", {"Id"}, {{"1"}}},
        CsvCase{"HeaderOnly", "a,b\n", {"a", "b"}, {}}, CsvCase{"EmptyText", "", {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CsvReaderTest, BrokenQuotingNamesTheLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"a\n1\n\"x", "Line 3: a quoted field is not closed."},
        {"a\n\"x\"y", "Line 2: unexpected text after the closing quote of a field."},
        {"a\r1\r\n\"x\"y", "Line 3: unexpected text after the closing quote of a field."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        CsvReader csv(c.text);
        try {
            ReadAll(csv);
            ADD_FAILURE() << "no error";
        } catch (const Engine::FormatException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CsvReaderTest, ColumnsByNameAndIndexWithIndexErrors) {
    CsvReader csv("Id,Name,Id\nx,y,z\n");
    ASSERT_TRUE(csv.Read());
    EXPECT_EQ(csv.GetFieldIndex("Name"), 1);
    EXPECT_EQ(csv.GetFieldIndex("Id"), 0);  // the first of equal names
    EXPECT_THROW(csv.GetFieldIndex("name"), Engine::IndexOutOfRangeException);
    // The row has three fields, so 0 to 2 are valid and 3 is the first index past the end.
    EXPECT_THROW(csv.GetField(3), Engine::IndexOutOfRangeException);
    EXPECT_THROW(csv.GetField(-1), Engine::IndexOutOfRangeException);
    csv.Dispose();
    EXPECT_FALSE(csv.Read());
}

}  // namespace
}  // namespace Rowcraft::BlueprintReader
