// The table package's texts and the table service's info reply, from outside input.
#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/APIHandler/BlueprintPackage.h"
#include "framework/Rowcraft/APIHandler/FetchBlueprintInfo.h"
#include "tests/framework/Rowcraft/PackageBuilder.h"
#include "tests/support/TempFolder.h"

namespace Rowcraft::APIHandler {
namespace {

using Engine::Testing::BuildPackage;
using Engine::Testing::TempFolder;

TEST(BlueprintPackageTest, ReadsTheCsvEntriesByFileNameIntoMemoryOnly) {
    TempFolder folder;
    const auto archive = folder / "Blueprints_v1.zip";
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
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Blueprints_v1.zip"});
    EXPECT_FALSE(
        std::filesystem::exists(folder.Path().parent_path().parent_path() / "escape.csv"));  // "../../"
}

TEST(BlueprintPackageTest, BadPackagesFailWithTheirReason) {
    TempFolder folder;
    EXPECT_TRUE(BlueprintPackage::ReadTableTexts(folder / "missing.zip", ".csv").empty());

    BuildPackage(folder / "twice.zip", {{"folder/Level.csv", "1"}, {"Level.csv", "2"}});
    EXPECT_THROW(BlueprintPackage::ReadTableTexts(folder / "twice.zip", ".csv"),
                 Engine::DuplicateKeyException);

    TempFolder::Write(folder / "garbage.zip", "this is not an archive");
    EXPECT_THROW(BlueprintPackage::ReadTableTexts(folder / "garbage.zip", ".csv"), Engine::IOException);

    // A damaged entry fails its checksum instead of giving damaged text. Seeded bytes that do not
    // compress, so that the entry's data shows as it is in the archive.
    std::string content;
    uint32_t state = 12345;
    for (int i = 0; i < 4000; ++i) {
        state = state * 1664525u + 1013904223u;
        content += static_cast<char>(state >> 24);
    }
    std::string bytes = BuildPackage(folder / "damaged.zip", {{"Level.csv", content}});
    const size_t at = bytes.find(content.substr(1000, 32));
    ASSERT_NE(at, std::string::npos);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    TempFolder::Write(folder / "damaged.zip", bytes);
    EXPECT_THROW(BlueprintPackage::ReadTableTexts(folder / "damaged.zip", ".csv"), Engine::IOException);
}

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
ReplyCase Refused(std::string name, std::string body, std::string error) {
    return {std::move(name), std::move(body), {}, std::move(error)};
}

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class InfoReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(InfoReply, ParsesTheBlueprintObjectOrSaysWhyNot) {
    const ReplyCase& c = GetParam();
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
