// The table package's texts and the table service's info reply, from outside input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/APIHandler/BlueprintPackage.h"
#include "framework/Rowcraft/APIHandler/FetchBlueprintInfo.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "tests/framework/Rowcraft/PackageBuilder.h"
#include "tests/support/TempFolder.h"

namespace Rowcraft::APIHandler {
namespace {

using Engine::Testing::BuildPackage;
using Engine::Testing::TempFolder;

// Tables are keyed by bare file name, so tables/Item.CSV arrives as Item.CSV. The extension
// matches in either letter case, but the keys keep theirs: Level.csv and LEVEL.CSV stay two
// separate tables. The folder entry and notes.txt yield nothing.
TEST(BlueprintPackageTest, ReadsTheCsvEntriesByFileNameIntoMemoryOnly) {
    TempFolder folder;
    const auto archive = folder / "Blueprints_v1.zip";
    // The second entry starts with a UTF-8 byte order mark, which must be gone from the text;
    // otherwise it would stick to the first column name. The fifth entry's path climbs two folders
    // up, and of it only escape.csv may survive.
    BuildPackage(archive, {{"Level.csv", "a,b\n"},
                           {"tables/Item.CSV", "\xEF\xBB\xBFId\n"},
                           {"LEVEL.CSV", "upper\n"},
                           {"notes.txt", "not a table"},
                           {"../../escape.csv", "outside"},
                           {"folder/", ""}});
    RawBlueprintMap tables = BlueprintPackage::ReadTableTexts(archive, ".csv");
    EXPECT_EQ(tables, (RawBlueprintMap{{"Level.csv", "a,b\n"},
                                       {"Item.CSV", "Id\n"},
                                       {"LEVEL.CSV", "upper\n"},
                                       {"escape.csv", "outside"}}));
    // Nothing was written: only the archive is in the folder.
    std::vector<std::string> files;
    // The walk is recursive so that an unpacked tables/Item.CSV would show up too, not just files
    // at the top.
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Blueprints_v1.zip"});
    EXPECT_FALSE(
        std::filesystem::exists(folder.Path().parent_path().parent_path() / "escape.csv"));  // "../../"
}

// A missing package is no error for ReadTableTexts, which returns an empty map, while Verify
// throws for the same path. Callers that need the file to exist can't rely on reading alone.
TEST(BlueprintPackageTest, BadPackagesFailWithTheirReason) {
    TempFolder folder;
    EXPECT_TRUE(BlueprintPackage::ReadTableTexts(folder / "missing.zip", ".csv").empty());

    // Both entries shorten to the key Level.csv. The clash has to throw, since letting either one
    // win would silently drop a table.
    BuildPackage(folder / "twice.zip", {{"folder/Level.csv", "1"}, {"Level.csv", "2"}});
    EXPECT_THROW(BlueprintPackage::ReadTableTexts(folder / "twice.zip", ".csv"),
                 Engine::DuplicateKeyException);

    TempFolder::Write(folder / "garbage.zip", "this is not an archive");
    EXPECT_THROW(BlueprintPackage::ReadTableTexts(folder / "garbage.zip", ".csv"), Engine::IOException);

    // A damaged entry fails its checksum instead of giving damaged text.
    const std::string content = Engine::Testing::SeededBytes(4000, 12345);
    // BuildPackage runs first, as an argument: it writes the intact archive and also returns its
    // bytes. Damage alters those, and Write then replaces the file at the same path.
    TempFolder::Write(
        folder / "damaged.zip",
        Engine::Testing::Damage(BuildPackage(folder / "damaged.zip", {{"Level.csv", content}}), content));
    EXPECT_THROW(BlueprintPackage::ReadTableTexts(folder / "damaged.zip", ".csv"), Engine::IOException);
    EXPECT_THROW(BlueprintPackage::Verify(folder / "damaged.zip", ".csv"), Engine::IOException);
    EXPECT_THROW(BlueprintPackage::Verify(folder / "missing.zip", ".csv"), Engine::IOException);
}

// Damage in an entry surfaces only when that entry is unpacked. A reader that names its tables can
// therefore succeed on a package that Verify rejects.
TEST(BlueprintPackageTest, OnlyTheNamedTablesAreReadAndVerifyingReadsThemAll) {
    TempFolder folder;
    const auto archive = folder / "Blueprints_v1.zip";
    const std::string noise = Engine::Testing::SeededBytes(4000, 99);
    TempFolder::Write(archive, Engine::Testing::Damage(BuildPackage(archive, {{"Level.csv", "a,b\n"},
                                                                              {"tables/Item.csv", "Id\n"},
                                                                              {"Unused.csv", noise}}),
                                                       noise));
    // Names are matched without their folder, so Item.csv finds tables/Item.csv. Gone.csv is in no
    // entry and is simply left out of the result, with no exception. The empty braces keep the
    // default limits.
    EXPECT_EQ(
        BlueprintPackage::ReadTableTexts(archive, ".csv", {}, std::set<std::string>{"Item.csv", "Gone.csv"}),
        (RawBlueprintMap{{"Item.csv", "Id\n"}}));
    // Without a set of names every .csv entry is unpacked, including the damaged Unused.csv.
    EXPECT_THROW(BlueprintPackage::ReadTableTexts(archive, ".csv"), Engine::IOException);
    EXPECT_THROW(BlueprintPackage::Verify(archive, ".csv"), Engine::IOException);
}

// The limits hold for every entry, read or not: a package past them is no table package.
TEST(BlueprintPackageTest, APackagePastTheLimitsIsRefusedBeforeAnythingIsRead) {
    TempFolder folder;
    BlueprintPackage::PackageLimits limits;
    limits.MaxEntryBytes = 1000;
    limits.MaxTotalBytes = 2500;
    struct Case {
        const char* name;
        Engine::Testing::PackageEntries entries;
        const char* reason;
    };
    // Each case passes one limit narrowly: 1001 bytes against 1000 for a single entry, and 3 * 900
    // = 2700 against 2500 for the total. In the last case the two tables make only 1800, so x.txt
    // must be counted although it is no table.
    const Case cases[] = {
        {"an entry no table reads",
         {{"Level.csv", "a\n"}, {"notes.txt", std::string(1001, 'n')}},
         "entry notes.txt unpacks to 1001 bytes, more than the limit of 1000"},
        {"a table", {{"Level.csv", std::string(1001, 'l')}}, "entry Level.csv unpacks to 1001 bytes"},
        {"all together",
         {{"Level.csv", std::string(900, 'a')},
          {"Item.csv", std::string(900, 'b')},
          {"x.txt", std::string(900, 'c')}},
         "its entries unpack to more than the limit of 2500 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto archive = folder / "package.zip";
        BuildPackage(archive, c.entries);
        // Each lambda has its own type, so the list needs the std::function wrappers to hold them
        // together.
        for (auto check :
             {std::function<void()>([&] { BlueprintPackage::Verify(archive, ".csv", limits); }),
              std::function<void()>([&] { BlueprintPackage::ReadTableTexts(archive, ".csv", limits); }),
              std::function<void()>([&] {
                  // Naming only Level.csv must not narrow the limit check: notes.txt in the first
                  // case still gets the package refused.
                  BlueprintPackage::ReadTableTexts(archive, ".csv", limits,
                                                   std::set<std::string>{"Level.csv"});
              })}) {
            // A plain EXPECT_THROW would not look at the message. ADD_FAILURE doesn't throw, so
            // the remaining checks still run after a miss.
            try {
                check();
                ADD_FAILURE() << "not refused";
            } catch (const BlueprintReader::InvalidDataException& e) {
                EXPECT_THAT(e.what(), ::testing::HasSubstr(c.reason));
            }
        }
    }
    // Within them it reads.
    BuildPackage(folder / "package.zip", {{"Level.csv", std::string(1000, 'l')}});
    // Exactly 1000 bytes passes, so the limit itself is still allowed.
    EXPECT_EQ(BlueprintPackage::ReadTableTexts(folder / "package.zip", ".csv", limits).at("Level.csv").size(),
              1000u);
}

// An empty error marks a case that must parse; the test picks its branch by that alone.
struct ReplyCase {
    std::string name;
    std::string body;
    BlueprintInfoData expected;  // when it parses
    std::string error;           // a fragment of the FormatException otherwise
};

ReplyCase Parses(std::string name, std::string body, std::string version, std::string hash, std::string url) {
    BlueprintInfoData info;
    info.Version = std::move(version);
    info.Hash = std::move(hash);
    info.Url = std::move(url);
    return {std::move(name), std::move(body), std::move(info), ""};
}
// The error fragment must not be empty, or the case would be run as one that parses.
ReplyCase Refused(std::string name, std::string body, std::string error) {
    return {std::move(name), std::move(body), {}, std::move(error)};
}

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// one as ReplyCase.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class InfoReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(InfoReply, ParsesTheBlueprintObjectOrSaysWhyNot) {
    const ReplyCase& c = GetParam();
    // Parsed fields are compared one by one, so a failure names the field that differs.
    if (c.error.empty()) {
        BlueprintInfoData info = FetchBlueprintInfo::ParseReply(c.body);
        EXPECT_EQ(info.Version, c.expected.Version);
        EXPECT_EQ(info.Hash, c.expected.Hash);
        EXPECT_EQ(info.Url, c.expected.Url);
        return;
    }
    try {
        FetchBlueprintInfo::ParseReply(c.body);
        ADD_FAILURE() << "parsed";
    } catch (const Engine::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

// The case names become part of the test names, so they must be unique and free of spaces or
// punctuation. A null Version reads as empty text, whereas the number 1 is refused rather than
// converted. The body null is valid JSON and so fails later, at the missing data member. A missing
// Url gets the same refusal as a file address.
INSTANTIATE_TEST_SUITE_P(
    Replies, InfoReply,
    ::testing::Values(
        Parses("Plain",
               R"({"data":{"blueprint":{"Version":"1.0","Hash":"AB","Url":"https://cdn.test/p.zip"}}})",
               "1.0", "AB", "https://cdn.test/p.zip"),
        Parses(
            "AnyLetterCaseAndExtraMembers",
            R"({"status":"ok","DATA":{"Blueprint":{"version":"2","hash":"CD","URL":"http://cdn.test/q.zip","size":5}}})",
            "2", "CD", "http://cdn.test/q.zip"),
        Parses("NullVersion", R"({"data":{"blueprint":{"Version":null,"Hash":"EF","Url":"http://h/p"}}})", "",
               "EF", "http://h/p"),
        Refused("NotJson", "<html>maintenance</html>", "is not JSON"),
        Refused("JsonNull", "null", "\"data\""), Refused("NoBlueprint", R"({"data":{}})", "\"blueprint\""),
        Refused("NumberForText", R"({"data":{"blueprint":{"Version":1,"Hash":"A","Url":"http://h/p"}}})",
                "\"Version\" is not text"),
        Refused("FileAddress",
                R"({"data":{"blueprint":{"Version":"1","Hash":"A","Url":"file:///etc/passwd"}}})",
                "not http or https"),
        Refused("NoAddress", R"({"data":{"blueprint":{"Version":"1","Hash":"A"}}})", "not http or https")),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace Rowcraft::APIHandler
