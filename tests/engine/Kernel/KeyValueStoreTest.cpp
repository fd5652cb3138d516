/*
 * Checks a key-value store kept in one JSON file: typed values in memory, Save to disk, and
 * recovery when the file cannot be used. A store loads its file on construction, moves a bad one
 * aside as ".corrupt", logs one error and goes on from ".bak" or empty; changes reach the disk
 * through Save. Later tests look at savers competing for the ".lock" file and at child processes
 * killed in the middle of a save. The fixture gives a test its own temporary folder, and the
 * inherited log shows what the store reported.
 */
#include "engine/Kernel/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "engine/Kernel/Paths.h"
#include "engine/Runtime/Runtime.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RecordProbe.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace StoreProbe {

// An empty polymorphic base for saved records; described and registered so that the records
// deriving from it can name it as their base.
struct ILocalData {
    virtual ~ILocalData() = default;
};
BOOST_DESCRIBE_STRUCT(ILocalData, (), ())

using RecordProbe::IPart;
using RecordProbe::Wheel;

// Declared ahead because Car and Garage point at each other.
struct Garage;
// A saved record with a part held through its interface and a link back to its owner.
struct Car : ILocalData {
    std::string name;
    std::shared_ptr<IPart> part;
    // Leads back to the garage that owns this car. Writing leaves the link out while that garage
    // is being written, so it is empty after a load.
    std::shared_ptr<Garage> owner;
};
BOOST_DESCRIBE_STRUCT(Car, (ILocalData), (name, part, owner))
struct Garage : ILocalData {
    std::vector<std::shared_ptr<Car>> cars;
};
BOOST_DESCRIBE_STRUCT(Garage, (ILocalData), (cars))

}  // namespace StoreProbe

namespace Engine {
namespace {
using ::testing::HasSubstr;
using Testing::KillAndReap;
using Testing::Spawn;

class KeyValueStoreTest : public Testing::RuntimeFixture {
protected:
    KeyValueStoreTest() {
        // mkdtemp replaces the XXXXXX in the buffer it is given, hence a writable string and
        // data(). The unique name keeps tests that run at the same time out of each other's files.
        std::string pattern = (std::filesystem::temp_directory_path() / "snapfolk-kv-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        file_ = folder_ / "prefs.json";
    }
    ~KeyValueStoreTest() override {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the next line opens it. NUL bytes in the text are written too.
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that does not exist reads as empty text, so a comparison with the expected content
    // fails instead of throwing.
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path folder_, file_;
};

TEST_F(KeyValueStoreTest, ValuesAreVisibleAtOnceAndSurviveAReopen) {
    {
        // The block ends this store's life before the file is opened again, so the values below
        // can come from the disk alone.
        KeyValueStore store(file_);
        EXPECT_FALSE(store.HasKey("name"));
        store.SetString("name", "Ann \"the\" nurse\n\u00e9");
        // An empty key is an ordinary key and must survive the file as well.
        store.SetString("", "empty key");
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetFloat("volume", 0.1f);
        // JSON has no numbers for NaN and infinity; these two values check that the store keeps
        // them all the same.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("-inf", -std::numeric_limits<float>::infinity());
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        EXPECT_EQ(store.GetString("name"), "Ann \"the\" nurse\n\u00e9");
        EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_FALSE(std::filesystem::exists(file_));  // nothing written before Save
        store.Save();
    }
    KeyValueStore again(file_);
    EXPECT_EQ(again.GetString("name"), "Ann \"the\" nurse\n\u00e9");
    EXPECT_EQ(again.GetString(""), "empty key");
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetFloat("volume"), 0.1f);
    EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
    EXPECT_EQ(again.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(again.HasKey("gone"));
    // Loading a file that the store wrote itself must not report anything.
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // Clearing is a change in memory like the others and needs the Save to reach the file.
    again.DeleteAll();
    again.Save();
    EXPECT_FALSE(KeyValueStore(file_).HasKey("name"));
}

TEST_F(KeyValueStoreTest, AKeyOfAnotherKindReadsAsTheDefault) {
    KeyValueStore store(file_);
    store.SetString("text", "12");
    store.SetInt("int", 12);
    store.SetFloat("float", 1.5f);
    // Kinds are not converted: the text "12" is no int, and the int 12 does not read as a float.
    // The caller's default comes back as if the key were missing.
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    // Setting another kind replaces the value.
    store.SetInt("text", 3);
    EXPECT_EQ(store.GetInt("text"), 3);
    EXPECT_EQ(store.GetString("text", "d"), "d");
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsRefused) {
    KeyValueStore store(file_);
    // The checks happen when a value is set, for text and key alike, so bad bytes never get as far
    // as a save. A refused call leaves no key behind.
    EXPECT_THROW(store.SetString("k", "\xff"), ArgumentException);
    EXPECT_THROW(store.SetString("k", "\xed\xa0\x80"), ArgumentException);  // a surrogate
    EXPECT_THROW(store.SetInt("\xc0\xaf", 1), ArgumentException);           // an overlong '/'
    EXPECT_FALSE(store.HasKey("k"));
    // A valid four-byte sequence, to show that the check does not reject characters outside the
    // 16-bit range.
    store.SetString("k", "\xf0\x9f\x98\x80");
    store.Save();
    EXPECT_EQ(KeyValueStore(file_).GetString("k"), "\xf0\x9f\x98\x80");
}

struct BadFile {
    const char* name;
    std::string text;
    // Part of the logged error that names the cause. The tests of single malformed values leave it
    // empty, as their message does not depend on the case.
    const char* reason;
};

// A store file whose one value nests `depth` arrays deep.
std::string DeepStoreFile(int depth) {
    // For depth 2 the value is [[]]. Brackets and braces balance, so nothing but the depth can be
    // the reason for refusing it.
    return R"({"format":1,"values":{"a":{"string":)" + std::string(depth, '[') + std::string(depth, ']') +
           "}}}";
}

TEST_F(KeyValueStoreTest, ABadFileIsReportedKeptAsideAndNeverOverwritten) {
    // The texts range from nothing at all to valid JSON of another shape or format number. In the
    // NUL case the part in front would load by itself, so the store has to look at the whole file.
    const BadFile cases[] = {
        {"empty", "", "it is not JSON"},
        {"torn", R"({"format":1,"values":{"a":{"int":1})", "it is not JSON"},
        {"other shape", "[1,2]", "not a key-value store"},
        {"other format", R"({"format":2,"values":{}})", "not a key-value store"},
        {"a second document after a NUL",
         std::string(R"({"format":1,"values":{}})") + '\0' + R"({"format":1,"values":{"a":{"int":1}}})",
         "it holds a NUL byte"},
        {"nested 100000 deep", DeepStoreFile(100000), "it nests deeper than"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log outlives a case, and the check below expects exactly one error from this one.
        log.Clear();
        std::filesystem::path file = folder_ / (std::string(c.name) + ".json");
        WriteFile(file, c.text);
        // Construction does the work: it reads the file, finds it bad, moves it to ".corrupt" and
        // starts empty, without throwing.
        KeyValueStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        auto errors = log.Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(file.string()));
        EXPECT_THAT(errors[0], HasSubstr(c.reason));
        EXPECT_THAT(errors[0], HasSubstr("kept as " + file.string() + ".corrupt"));
        EXPECT_THAT(errors[0], HasSubstr("the store starts empty"));
        store.SetInt("a", 5);
        store.Save();
        // Saving new content must leave the kept file byte for byte as it was.
        EXPECT_EQ(ReadFile(file.string() + ".corrupt"), c.text);
        EXPECT_EQ(KeyValueStore(file).GetInt("a"), 5);
    }

    // A second bad file does not replace the first one kept.
    WriteFile(file_, "first");
    // Opening moves "first" to ".corrupt", and Save puts a fresh store in its place. The next bad
    // file then finds that name taken and becomes ".corrupt-2".
    KeyValueStore(file_).Save();
    WriteFile(file_, "second");
    KeyValueStore third(file_);
    EXPECT_EQ(ReadFile(file_.string() + ".corrupt"), "first");
    EXPECT_EQ(ReadFile(file_.string() + ".corrupt-2"), "second");
}

TEST_F(KeyValueStoreTest, AMalformedValueIsKeptAsideAndEveryOtherValueLoads) {
    // 2147483648 is one more than the largest int. A value must have exactly one kind, so an
    // object with two is malformed, and so is bare text without a kind.
    const BadFile cases[] = {
        {"wrong kind of value", R"({"int":"x"})", ""},
        {"int out of range", R"({"int":2147483648})", ""},
        {"two kinds", R"({"float":1,"int":1})", ""},
        {"no kind", R"("plain")", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // The previous case saved a store here, so the file is removed before the new text goes
        // in.
        std::filesystem::remove(file_);
        // The file already has a value under "a.corrupt". The store must not overwrite it with the
        // text it sets aside, so that text goes under "a.corrupt-2".
        WriteFile(file_, std::string(R"({"format":1,"values":{"before":{"string":"kept"},"a":)") + c.text +
                             R"(,"a.corrupt":{"int":7},"after":{"float":0.5}}})");
        {
            KeyValueStore store(file_);
            EXPECT_EQ(store.GetString("before"), "kept");
            EXPECT_EQ(store.GetFloat("after"), 0.5f);
            EXPECT_EQ(store.GetInt("a.corrupt"), 7);
            EXPECT_FALSE(store.HasKey("a"));
            // The malformed value is kept as its JSON text in a string value, so nothing is lost
            // although "a" itself is gone.
            EXPECT_EQ(store.GetString("a.corrupt-2"), c.text);
            auto errors = log.Messages(LogType::Error);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], HasSubstr(file_.string()));
            EXPECT_THAT(errors[0], HasSubstr("the value of \"a\" is malformed"));
            EXPECT_THAT(errors[0], HasSubstr("kept as \"a.corrupt-2\""));
            store.Save();
        }
        // Nothing moved aside: the kept text is a value of the store from now on.
        EXPECT_FALSE(std::filesystem::exists(file_.string() + ".corrupt"));
        log.Clear();
        KeyValueStore again(file_);
        EXPECT_EQ(again.GetString("a.corrupt-2"), c.text);
        EXPECT_EQ(again.GetString("before"), "kept");
        // After the save the kept text is a normal string value, so a second load has nothing to
        // complain about.
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
}

// What the store's path may hold instead of a store: refused with the reason, moved aside, and
// the store goes on from the last good save.
TEST_F(KeyValueStoreTest, OnlyARegularFileWithinTheLimitIsRead) {
    struct Case {
        const char* name;
        // Puts the unusable thing at the store's path, which is empty by then.
        std::function<void(const std::filesystem::path&)> plant;
        const char* reason;
    };
    // A separate folder, because folder_ is wiped for each case and the link target has to outlast
    // that.
    Testing::TempFolder elsewhere;
    const auto outside = elsewhere / "outside.json";
    // The type of the file has to be checked before its content is read: opening a FIFO for
    // reading can block until a writer comes, and /dev/zero never ends.
    const Case cases[] = {
        {"a folder",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directory(at);
             WriteFile(at / "inside", "kept");
         },
         "it is not a regular file"},
        {"a FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a link to the zero device",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); },
         "it is a symbolic link"},
        {"a link to a store elsewhere",
         [&](const std::filesystem::path& at) {
             // A perfectly good store with a=9. If the link were followed, the test would read 9
             // instead of the 1 from the last good save.
             WriteFile(outside, R"({"format":1,"values":{"a":{"int":9}}})");
             std::filesystem::create_symlink(outside, at);
         },
         "it is a symbolic link"},
        {"a file past the limit",
         [](const std::filesystem::path& at) {
             WriteFile(at, R"({"format":1,"values":{"a":{"string":")" + std::string(5000, 'x') + R"("}}})");
         },
         "it is larger than the limit of 4096 bytes"},
    };
    KeyValueStore::Limits limits;
    // Small enough for a 5000-character value to pass it, while the small stores written here stay
    // well below.
    limits.MaxFileBytes = 4096;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directory(folder_);
        {
            KeyValueStore good(file_, limits);
            good.SetInt("a", 1);
            good.Save();
            good.Save();  // the first save is kept as the last good one
        }
        // Leaves ".bak" in place, so the store has something to fall back on once the planted
        // entry is refused.
        std::filesystem::remove(file_);
        c.plant(file_);
        log.Clear();
        KeyValueStore store(file_, limits);
        auto errors = log.Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(c.reason));
        EXPECT_THAT(errors[0], HasSubstr("the store starts from the last good save"));
        EXPECT_EQ(store.GetInt("a"), 1);
        // Moved aside as it was (a link stays a link), and the next save writes a regular file.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file_.string() + ".corrupt")));
        store.SetInt("a", 2);
        store.Save();
        // symlink_status looks at the entry itself. A plain status call would follow a link and
        // could report a regular file where a link still stands.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file_)));
        EXPECT_EQ(KeyValueStore(file_).GetInt("a"), 2);
    }
    // Neither reading, moving aside nor saving may touch the file that the link pointed to.
    EXPECT_EQ(ReadFile(outside), R"({"format":1,"values":{"a":{"int":9}}})");

    // A save that would not load again is refused.
    KeyValueStore store(file_, limits);
    store.SetString("big", std::string(5000, 'y'));
    // The value is accepted in memory, but the resulting file would exceed 4096 bytes and be
    // refused at the next load. Save throws before replacing anything, so a=2 is still on disk.
    EXPECT_THROW(store.Save(), IOException);
    EXPECT_EQ(KeyValueStore(file_).GetInt("a"), 2);
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeUsedFallsBackToTheLastGoodSave) {
    {
        KeyValueStore store(file_);
        store.SetInt("generation", 1);
        store.Save();
        // The second save moves generation 1 to ".bak" and makes generation 2 the current file.
        store.SetInt("generation", 2);
        store.Save();
    }
    EXPECT_EQ(KeyValueStore(file_.string() + ".bak").GetInt("generation"), 1);
    // Torn by something else than a save.
    const std::string torn = ReadFile(file_).substr(0, 20);
    WriteFile(file_, torn);

    KeyValueStore store(file_);
    // Going back costs the latest save: the store continues from 1, not from the 2 that the torn
    // file held.
    EXPECT_EQ(store.GetInt("generation"), 1);
    auto errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("it is not JSON"));
    EXPECT_THAT(errors[0], HasSubstr("kept as " + file_.string() + ".corrupt"));
    EXPECT_THAT(errors[0], HasSubstr("the store starts from the last good save, " + file_.string() + ".bak"));
    EXPECT_EQ(ReadFile(file_.string() + ".corrupt"), torn);
    store.SetInt("generation", 3);
    store.Save();
    EXPECT_EQ(KeyValueStore(file_).GetInt("generation"), 3);

    // The last good save unusable too: both are kept and the store starts empty.
    log.Clear();
    // ".corrupt" is still taken by the torn file from above, so this one becomes ".corrupt-2". The
    // bad backup is kept under a name of its own, ".bak.corrupt".
    WriteFile(file_, "not a store");
    WriteFile(file_.string() + ".bak", "not one either");
    KeyValueStore empty(file_);
    EXPECT_FALSE(empty.HasKey("generation"));
    errors = log.Messages(LogType::Error);
    // Two files failed, yet one message covers the whole recovery.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("could not be loaded either"));
    EXPECT_THAT(errors[0], HasSubstr("the store starts empty"));
    EXPECT_EQ(ReadFile(file_.string() + ".corrupt-2"), "not a store");
    EXPECT_EQ(ReadFile(file_.string() + ".bak.corrupt"), "not one either");
}

TEST_F(KeyValueStoreTest, ASaveThatCannotWriteFailsAndKeepsTheOldFile) {
    KeyValueStore store(file_);
    store.SetInt("a", 1);
    store.Save();
    // A file at this path would stand in the way of creating the folder.
    std::filesystem::remove(file_.string() + ".lock");
    std::filesystem::create_directory(file_.string() + ".lock");  // the save cannot be locked
    store.SetInt("a", 2);
    EXPECT_THROW(store.Save(), IOException);
    // Loading still works with the lock path blocked, and shows the content from before the failed
    // save.
    EXPECT_EQ(KeyValueStore(file_).GetInt("a"), 1);
}

// Links planted where a save writes never lead it outside the folder, and the store stays a
// regular file.
TEST_F(KeyValueStoreTest, LinksPlantedBesideTheStoreNeverRedirectASave) {
    struct Case {
        const char* name;
        const char* suffix;
        bool refused;  // the save fails rather than follow it
    };
    const Case cases[] = {
        {"at the name older saves wrote through", ".tmp", false},
        {"at the last good save", ".bak", false},
        {"at the lock", ".lock", true},
    };
    // Inside folder_, so it is created anew for each case after the folder has been wiped.
    const auto target = folder_ / "elsewhere" / "target";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(target.parent_path());
        WriteFile(target, "untouched");
        {
            KeyValueStore first(file_);
            first.SetInt("a", 1);
            first.Save();
        }
        // Creating a link fails if its name exists, so whatever the first save left at the lock
        // and backup names is removed first.
        std::filesystem::remove(file_.string() + ".lock");
        std::filesystem::remove(file_.string() + ".bak");
        std::filesystem::create_symlink(target, file_.string() + c.suffix);
        KeyValueStore store(file_);
        store.SetString("secret", std::string(100, 's'));
        if (c.refused) {
            EXPECT_THROW(store.Save(), IOException);
        } else {
            // Saving twice also covers the save that starts from what the first one left at the
            // planted name.
            store.Save();
            store.Save();
        }
        EXPECT_EQ(ReadFile(target), "untouched");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file_)));
        // A refused save must leave the old content, which has no "secret" key; one that goes
        // through must have stored it.
        EXPECT_EQ(KeyValueStore(file_).HasKey("secret"), !c.refused);
    }
}

// Two stores on one file stand for two processes: the advisory lock is taken per open file.
TEST_F(KeyValueStoreTest, TwoSaversOfOneStoreTakeTurns) {
    auto fill = [](KeyValueStore& store, char letter) {
        // Four values of 50000 equal letters make a content of about 200000 bytes, in which a mix
        // of two savers would show as differing letters.
        for (int i = 0; i < 4; ++i) store.SetString("k" + std::to_string(i), std::string(50000, letter));
    };
    // True if the file loads without an error and its four values all come from the same saver.
    // The capture is local, so earlier messages do not count.
    auto holds = [&](char letter) {
        LogCapture capture;
        KeyValueStore store(file_);
        for (int i = 0; i < 4; ++i)
            if (store.GetString("k" + std::to_string(i)) != std::string(50000, letter)) return false;
        return capture.Count(LogType::Error) == 0;
    };

    // One that cannot wait is refused while the other is in the middle of its save.
    KeyValueStore::Limits noWait;
    // With no waiting time, a save that finds the lock taken fails at once.
    noWait.LockWait = std::chrono::milliseconds(0);
    KeyValueStore first(file_), second(file_, noWait);
    fill(first, 'a');
    fill(second, 'b');
    bool refused = false;
    first.SetSaveObserver([&](KeyValueStore::SaveStep step) {
        // ChunkWritten falls in the middle of a save, while the first store holds the lock. Once
        // refused is set, later steps of that save do not try again.
        if (step != KeyValueStore::SaveStep::ChunkWritten || refused) return;
        try {
            second.Save();
        } catch (const IOException& e) {
            refused = true;
            EXPECT_THAT(e.what(), HasSubstr("another save of it held the lock"));
        }
    });
    // The refused attempt must not disturb the save it ran into, whose content is then expected
    // whole.
    EXPECT_NO_THROW(first.Save());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(holds('a'));

    // One that waits saves once the other is done.
    KeyValueStore patient(file_);
    fill(patient, 'c');
    std::thread waiting;
    first.SetSaveObserver([&](KeyValueStore::SaveStep step) {
        // Starts one thread as soon as the first store has its temporary file open; joinable keeps
        // later saves from starting another. Joining here instead of after Save would make the two
        // wait for each other, since the thread needs the lock this save holds.
        if (step == KeyValueStore::SaveStep::TempOpened && !waiting.joinable())
            waiting = std::thread([&] { EXPECT_NO_THROW(patient.Save()); });
    });
    EXPECT_NO_THROW(first.Save());
    waiting.join();
    // The waiting saver writes last, so its content replaces that of the first store.
    EXPECT_TRUE(holds('c'));
    // No temporary file is left behind.
    for (auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(KeyValueStoreTest, ConcurrentSetsGetsAndSavesKeepEveryValue) {
    KeyValueStore store(file_);
    // Four threads with 200 keys make 800 values. A key carries its thread number, as in "2/150",
    // so no two threads write the same one.
    constexpr int kThreads = 4, kKeys = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < kKeys; ++i) {
                std::string key = std::to_string(t) + "/" + std::to_string(i);
                store.SetInt(key, i);
                // A wrong read is recorded as a value in the store, and the main thread checks for
                // it after loading.
                if (store.GetInt(key, -1) != i) store.SetString("mismatch", key);
                // Saves at i = 0, 50, 100 and 150, in the middle of other threads' changes.
                if (i % 50 == 0) store.Save();
            }
        });
    }
    for (auto& th : threads) th.join();
    // The values set after a thread's last save are in memory alone until this call.
    store.Save();
    KeyValueStore loaded(file_);
    EXPECT_FALSE(loaded.HasKey("mismatch"));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(loaded.GetInt(std::to_string(t) + "/" + std::to_string(i), -1), i);
}

TEST_F(KeyValueStoreTest, TheMainStoreLivesInTheDataFolder) {
    // The path and the file are in place before the store is first asked for, so that it loads
    // this content.
    Paths::SetPersistentDataPath(folder_);
    WriteFile(folder_ / KeyValueStore::kFileName,
              R"({"format":1,"values":{"LD_StoreRating":{"string":"TRUE"}}})");
    KeyValueStore& main = Runtime::Current().Store();
    // Both calls must give the same object; two stores on one file would not see each other's
    // changes.
    EXPECT_EQ(&main, &Runtime::Current().Store());
    EXPECT_EQ(main.File(), folder_ / KeyValueStore::kFileName);
    EXPECT_EQ(main.GetString("LD_StoreRating"), "TRUE");
    // The path applies to the whole process, and this folder is deleted with the fixture. The
    // checks above do not end the test early, so this line is reached.
    Paths::Reset();
}

// Saved records: one JSON document per record type, written and read by run-time type.
TEST_F(KeyValueStoreTest, SavedRecordsRoundTripAsJsonDocuments) {
    using namespace StoreProbe;
    // The interface, the parts and both records must be registered before writing or reading by
    // run-time type.
    Register<ILocalData>();
    RecordProbe::RegisterParts();
    Json::RegisterRecord<Car>();
    Json::RegisterRecord<Garage>();

    auto garage = std::make_shared<Garage>();
    auto car = std::make_shared<Car>();
    car->name = "van";
    car->part = std::make_shared<Wheel>();
    std::static_pointer_cast<Wheel>(car->part)->size = 16;
    car->owner = garage;  // leads back to the record being written
    garage->cars = {car};
    {
        KeyValueStore store(file_);
        // The type is passed beside an untyped pointer. The top-level object gets no "$type",
        // because the caller names its type again when reading.
        store.SetString("LD-Garage", Json::SerializeObject(garage.get(), TypeOf<Garage>()));
        store.SetString("LD-Broken", "null");
        store.Save();
    }
    // garage owns car and car owns garage, so without this neither would be freed.
    car->owner.reset();

    KeyValueStore store(file_);
    // owner is missing as it leads back to the garage being written, while part has its marker
    // because it is declared as an interface.
    EXPECT_EQ(store.GetString("LD-Garage"),
              R"({"cars":[{"name":"van","part":{"$type":"RecordProbe.Wheel","size":16}}]})");
    auto loaded = Json::DeserializeObject(store.GetString("LD-Garage"), TypeOf<Garage>());
    // A plain view of the object that loaded owns; it is valid for as long as loaded lives.
    auto* back = static_cast<Garage*>(loaded.get());
    ASSERT_EQ(back->cars.size(), 1u);
    EXPECT_EQ(back->cars[0]->name, "van");
    ASSERT_NE(dynamic_cast<Wheel*>(back->cars[0]->part.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Wheel*>(back->cars[0]->part.get())->size, 16);
    // A stored null is no record.
    EXPECT_EQ(Json::DeserializeObject(store.GetString("LD-Broken"), TypeOf<Car>()), nullptr);
}

// ---- Crash safety: a child process saves in a loop and is killed with SIGKILL ----

constexpr int kRecords = 100;

std::string RecordText(int i, int generation) {
    // Both generations give the same length but another letter: record 0 is filled with a in
    // generation 0 and b in generation 1, and record 25 goes from z back to a. The size of a file
    // therefore never tells them apart.
    return "{\"gen\":" + std::to_string(generation) + ",\"t\":\"" +
           std::string(3000, static_cast<char>('a' + (i + generation) % 26)) + "\"}";
}

// Two complete contents of the same size, told apart by every value.
void Fill(KeyValueStore& store, int generation) {
    // A content has 100 records of a little over 3000 bytes, more than 300000 in all, plus the
    // generation number that GenerationOf compares them with.
    for (int i = 0; i < kRecords; ++i)
        store.SetString("LD-Record" + std::to_string(i), RecordText(i, generation));
    store.SetInt("generation", generation);
}

// Which generation a file holds; -1 when it is not exactly one complete content.
int GenerationOf(const std::filesystem::path& file) {
    LogCapture capture;
    KeyValueStore store(file);
    // A damaged file may still give good values through the fallback to ".bak". The logged error
    // shows that, so the file itself is not counted as complete.
    if (capture.Count(LogType::Error) != 0) return -1;
    int generation = store.GetInt("generation", -1);
    if (generation < 0) return -1;
    // One record from the other generation is enough for -1, so a mixture of two saves cannot
    // pass.
    for (int i = 0; i < kRecords; ++i)
        if (store.GetString("LD-Record" + std::to_string(i)) != RecordText(i, generation)) return -1;
    return generation;
}

// The child saves generations 1, 0, 1, 0 ... over a file that holds generation 0.
void SaveForever(const std::filesystem::path& file, KeyValueStore::SaveStep stopAt, int stopSave, int report,
                 bool stop) {
    // Runs in the child and does not return. The child ends when the parent kills it, or by _exit
    // if the report cannot be written.
    KeyValueStore store(file);
    int saves = 0;
    bool reporting = true;
    store.SetSaveObserver([&](KeyValueStore::SaveStep step) {
        // In free running each step sends one byte and the save goes on, so the parent can count
        // steps and choose when to kill.
        if (!stop) {
            char c = static_cast<char>(step);
            // The parent kills after a number of steps; later steps need not be read.
            if (reporting && ::write(report, &c, 1) != 1) reporting = false;
            return;
        }
        // Stops at the first matching step of the chosen save. For ChunkWritten that is the first
        // chunk.
        if (saves == stopSave && step == stopAt) {
            char c = static_cast<char>(step);
            if (::write(report, &c, 1) != 1) ::_exit(4);
            // The byte is sent first and the process then sleeps for good, so the files stay
            // exactly as this step left them until the kill. The loop is needed as pause returns
            // after a handled signal.
            for (;;) ::pause();
        }
    });
    for (;; ++saves) {
        // saves 0 writes generation 1, saves 1 writes 0 and so on, so each save replaces the other
        // content.
        Fill(store, (saves + 1) % 2);
        store.Save();
    }
}

TEST_F(KeyValueStoreTest, AKillAtAnyStepOfASaveLeavesTheOldOrTheNewContent) {
    using Step = KeyValueStore::SaveStep;
    {
        KeyValueStore store(file_);
        Fill(store, 0);
        store.Save();
    }
    ASSERT_EQ(GenerationOf(file_), 0);

    // Stopped exactly at each step of a save: before the rename the old content is there,
    // from the rename on the new one.
    const Step steps[] = {Step::TempOpened, Step::ChunkWritten, Step::TempSynced,
                          Step::BackupKept, Step::Renamed,      Step::FolderSynced};
    // Save 0 is the child's first on the file; save 1 replaces content that the child has written
    // itself.
    for (int save : {0, 1}) {
        for (Step step : steps) {
            SCOPED_TRACE("save " + std::to_string(save) + " step " + std::to_string(static_cast<int>(step)));
            {
                // The previous child left either generation behind, so the file is set back to 0.
                // This save also shows that a killed process does not keep the lock.
                KeyValueStore reset(file_);
                Fill(reset, 0);
                reset.Save();
            }
            int readEnd = -1;
            pid_t pid = Spawn(readEnd, [&](int report) { SaveForever(file_, step, save, report, true); });
            char reached = 0;
            // Blocks until the child reports that it has stopped at the step. A result of 0 means
            // that it ended without getting there.
            ssize_t got = ::read(readEnd, &reached, 1);
            ::close(readEnd);
            // Comes before the assertion, which would otherwise leave the test with a paused child
            // still running.
            KillAndReap(pid);
            ASSERT_EQ(got, 1) << "the child ended before the step";
            int before = save == 0 ? 0 : 1;  // save 0 writes generation 1 over 0; save 1 writes 0 over 1
            int after = 1 - before;
            // The rename is the one moment when the content changes. For save 1, BackupKept must
            // still show generation 1, while Renamed must show 0.
            bool renamed = step == Step::Renamed || step == Step::FolderSynced;
            EXPECT_EQ(GenerationOf(file_), renamed ? after : before);
        }
    }

    // Killed at seeded moments while it runs freely: always one complete content.
    std::mt19937 random(20240611);
    // The file is not reset between trials, so a child starts from whatever the last kill left,
    // leftover files included.
    for (int trial = 0; trial < 12; ++trial) {
        int stepsBeforeKill = std::uniform_int_distribution<int>(0, 40)(random);
        SCOPED_TRACE("kill after " + std::to_string(stepsBeforeKill) + " steps");
        int readEnd = -1;
        pid_t pid =
            Spawn(readEnd, [&](int report) { SaveForever(file_, Step::TempOpened, 0, report, false); });
        int read = 0;
        // The count is tested before the read, so a draw of 0 kills the child without waiting for
        // any step.
        for (char c = 0; read < stepsBeforeKill && ::read(readEnd, &c, 1) == 1;) ++read;
        KillAndReap(pid);
        ::close(readEnd);
        ASSERT_EQ(read, stepsBeforeKill) << "the child ended early";
        int generation = GenerationOf(file_);
        // Either generation is right, as the kill may fall on both sides of a rename; -1 would
        // mean a torn, mixed or unreadable file.
        EXPECT_TRUE(generation == 0 || generation == 1) << generation;
    }
}

}  // namespace
}  // namespace Engine
