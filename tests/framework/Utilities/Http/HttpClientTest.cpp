// GET over libcurl against a loopback server: replies, failures, refused addresses and downloads
// that replace their destination only when complete.
#include "framework/Utilities/Http/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/Kernel/Errors.h"
#include "tests/framework/Utilities/Http/LoopbackServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Grundwerk::Scripts::Utilities::Http {
namespace {

using Engine::Testing::LoopbackServer;
using Engine::Testing::PumpUntil;
using Engine::Testing::TempFolder;
using Fault = LoopbackServer::Fault;

// Half-second limits make the cases that get no reply fail quickly; the remaining options keep
// their defaults.
HttpOptions Short() {
    HttpOptions options;
    options.TimeoutSeconds = 0.5;
    options.ConnectTimeoutSeconds = 0.5;
    return options;
}

class HttpClientTest : public Engine::Testing::RuntimeFixture {
protected:
    // Completion needs main-loop frames, so the test steps them instead of blocking. The void
    // branch lets the same helper await a task that carries no value.
    template <class T>
    static T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // The error of a task that must fail.
    template <class T>
    static std::exception_ptr Failure(const Engine::Task<T>& task) {
        // A non-fatal check: when the wait runs out, the test is marked failed and the code below
        // still runs.
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        EXPECT_TRUE(task.IsFaulted());
        return task.Exception();
    }
    // Every file in the folder, by name.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before being compared. A
        // leftover temporary file would show up as an extra name.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Each test gets its own server and port, so request counts and scripted replies don't carry
    // over between tests.
    LoopbackServer server;
    TempFolder folder;
};

// One scripted reply and its expected outcome. `fails` selects which fields count: `body` on
// success, `status` and `timedOut` on failure.
struct GetCase {
    std::string name;
    LoopbackServer::Reply reply;
    std::string body;       // when it succeeds
    long status = 0;        // of the failure
    bool timedOut = false;  // of the failure
    bool fails = false;
};

GetCase Answers(std::string name, LoopbackServer::Reply reply, std::string body) {
    return {std::move(name), std::move(reply), std::move(body), 0, false, false};
}
GetCase FailsWith(std::string name, LoopbackServer::Reply reply, long status, bool timedOut = false) {
    return {std::move(name), std::move(reply), "", status, timedOut, true};
}

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const GetCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpGet : public HttpClientTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(HttpGet, AnswersTheBodyOrFailsWithWhy) {
    const GetCase& c = GetParam();
    server.Serve("/other", {"moved here"});
    LoopbackServer::Reply reply = c.reply;
    // The server's port is unknown when the parameter table is built, so the table holds the
    // marker "other" and the real address is filled in here.
    if (reply.location == "other") reply.location = server.Url("/other");
    server.Serve("/x", reply);
    auto task = HttpClient(Short()).GetText(server.Url("/x"));
    if (!c.fails) {
        EXPECT_EQ(Await(task), c.body);
        return;
    }
    try {
        // Only HttpRequestException is caught. An error of another type escapes and fails the
        // test.
        std::rethrow_exception(Failure(task));
    } catch (const HttpRequestException& e) {
        EXPECT_EQ(e.StatusCode(), c.status) << e.what();
        EXPECT_EQ(e.TimedOut(), c.timedOut) << e.what();
        // The message has to name the address that was asked for, also when the failure came after
        // a redirect.
        EXPECT_NE(std::string(e.what()).find(server.Url("/x")), std::string::npos) << e.what();
    }
}

// Status 0 means no status line arrived, as with the hanging reply. A cut body still reports 200,
// because the headers came before the break: 4000 bytes are announced and 2000 sent. The refused
// file redirect keeps its own 302. The chunked text has 15 characters, so the server sends three
// pieces of 5. The case names become part of the test names, which allow only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpGet,
    ::testing::Values(Answers("Ok", {"hello"}, "hello"),
                      Answers("UnknownLength", {"in three pieces", Fault::Chunked}, "in three pieces"),
                      Answers("RedirectToHttp", {"", Fault::None, "other"}, "moved here"),
                      FailsWith("ServerError", {"x", Fault::Status500}, 500),
                      FailsWith("NoReplyPastTheTimeout", {"x", Fault::Hang}, 0, true),
                      FailsWith("BodyCutShort", {std::string(4000, 'b'), Fault::Truncated}, 200),
                      FailsWith("RedirectToAFile", {"", Fault::None, "file:///etc/hostname"}, 302)),
    [](const auto& param) { return param.param.name; });

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreRequested) {
    server.Serve("/x", {"secret"});
    // The ftp address is the live server's own with the first four letters swapped, so a client
    // that ignored the scheme would reach /x and raise the request count checked below.
    for (std::string url :
         {std::string(), std::string("file:///etc/passwd"), server.Url("/x").replace(0, 4, "ftp"),
          std::string("127.0.0.1/x"), std::string("http://"), std::string("gopher://127.0.0.1/x"),
          std::string("not an address")}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(HttpClient::IsHttpUrl(url));
        // Called outside the try block: a refused address must be reported through the task, not
        // thrown from the call itself.
        auto task = HttpClient(Short()).GetText(url);
        try {
            std::rethrow_exception(Failure(task));
        } catch (const Engine::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "url");
        }
    }
    EXPECT_EQ(server.Requests("/x"), 0);
    // The scheme is matched without regard to case, and a path with a query is accepted.
    EXPECT_TRUE(HttpClient::IsHttpUrl("HTTPS://example.com/a?b=c"));
    EXPECT_TRUE(HttpClient::IsHttpUrl(server.Url("/x")));
}

TEST_F(HttpClientTest, TimeoutsMustBePositiveAndFinite) {
    // Being finite is not enough: 1e12 is refused as well, so the accepted range has an upper
    // bound.
    for (double bad : {0.0, -1.0, static_cast<double>(NAN), static_cast<double>(INFINITY), 1e12}) {
        HttpOptions options;
        options.TimeoutSeconds = bad;
        EXPECT_THROW(HttpClient{options}, Engine::ArgumentOutOfRangeException) << bad;
        // Back to defaults, so that the bad overall timeout set above can't be what makes the
        // second constructor throw.
        options = {};
        options.StallTimeoutSeconds = bad;
        // Zero is left out for the stall timeout; this test demands its refusal only for
        // TimeoutSeconds.
        if (bad != 0.0) {
            EXPECT_THROW(HttpClient{options}, Engine::ArgumentOutOfRangeException) << bad;
        }
    }
}

TEST_F(HttpClientTest, DownloadReplacesTheFileOnceCompleteWithProgressOnTheMainThread) {
    const std::string body(100000, 'n');
    server.Serve("/file", {body});
    const auto destination = folder / "package.zip";
    // The old content makes a real replacement visible, as opposed to the creation of a new file.
    TempFolder::Write(destination, "old");
    std::vector<std::pair<int64_t, int64_t>> reports;
    bool offMain = false;
    const auto main = std::this_thread::get_id();
    auto task = HttpClient(Short()).DownloadFile(server.Url("/file"), destination,
                                                 [&](int64_t received, int64_t total) {
                                                     // Accumulated with |=, so a single report from
                                                     // another thread is enough to fail the check after
                                                     // the download.
                                                     offMain |= std::this_thread::get_id() != main;
                                                     reports.emplace_back(received, total);
                                                 });
    Await(task);
    EXPECT_EQ(TempFolder::Read(destination), body);
    EXPECT_EQ(Files(), std::vector<std::string>{"package.zip"});
    EXPECT_FALSE(offMain);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<int64_t, int64_t>(100000, 100000)));
    // Received counts may repeat but must not go down.
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1].first, reports[i].first);
}

TEST_F(HttpClientTest, UnknownLengthIsReportedAsMinusOneUntilTheEnd) {
    // The server cuts this body into pieces of 3000 / 3 = 1000 bytes and sends no total length.
    server.Serve("/file", {std::string(3000, 'c'), Fault::Chunked});
    std::vector<std::pair<int64_t, int64_t>> reports;
    auto task = HttpClient(Short()).DownloadFile(server.Url("/file"), folder / "f",
                                                 [&](int64_t r, int64_t t) { reports.emplace_back(r, t); });
    Await(task);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<int64_t, int64_t>(3000, 3000)));
    // Stops one short of the end, because the last report has the real total, 3000, in place of
    // -1.
    for (size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_EQ(reports[i].second, -1);
}

TEST_F(HttpClientTest, AFailedOrRefusedDownloadLeavesTheFileAsItWasAndNothingBehind) {
    server.Serve("/error", {"x", Fault::Status500});
    server.Serve("/short", {std::string(5000, 's'), Fault::Truncated});
    server.Serve("/hang", {"x", Fault::Hang});
    server.Serve("/good", {"new content"});
    const auto destination = folder / "package.zip";
    TempFolder::Write(destination, "old");
    struct Case {
        const char* name;
        std::string path;
        HttpClient::FileCheck check;
    };
    const Case cases[] = {
        {"ServerError", "/error", {}},
        {"BodyCutShort", "/short", {}},
        {"NoReply", "/hang", {}},
        {"RefusedByTheCheck", "/good",
         [](const std::filesystem::path& file) {
             // The check sees the complete new content while the destination still holds "old", so
             // it runs before the replacement and its exception can prevent it.
             EXPECT_EQ(TempFolder::Read(file), "new content");
             throw Engine::InvalidOperationException("not this one");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = HttpClient(Short()).DownloadFile(server.Url(c.path), destination, {}, c.check);
        EXPECT_NE(Failure(task), nullptr);
        EXPECT_EQ(TempFolder::Read(destination), "old");
        // The destination must be the only file left, so partial or rejected data has to be
        // removed by the time the task fails.
        EXPECT_EQ(Files(), std::vector<std::string>{"package.zip"});
    }
    try {
        auto task = HttpClient(Short()).DownloadFile(
            server.Url("/good"), destination, {},
            [](const std::filesystem::path&) { throw Engine::InvalidOperationException("not this one"); });
        std::rethrow_exception(Failure(task));
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "not this one");  // the check's own error reaches the caller
    }
}

TEST_F(HttpClientTest, ABodyPastTheLimitFailsTheRequestAndNothingIsKept) {
    // The two oversized replies differ in when the size is known: this one announces 5000 bytes up
    // front, while the chunked one can only be measured as it arrives. Its first piece, 5000 / 3 =
    // 1666 bytes, is already past the limit of 1000.
    server.Serve("/announced", {std::string(5000, 'a')});
    server.Serve("/unannounced", {std::string(5000, 'u'), Fault::Chunked});
    server.Serve("/fits", {std::string(1000, 'f')});
    HttpOptions options = Short();
    options.MaxBodyBytes = 1000;
    const auto destination = folder / "package.zip";
    TempFolder::Write(destination, "old");
    // Kept as a lambda returning void because ASSERT_NE returns from the function it stands in.
    // That ends only this helper, and the loop below goes on.
    auto refused = [](const std::exception_ptr& error) {
        ASSERT_NE(error, nullptr);
        try {
            std::rethrow_exception(error);
        } catch (const HttpRequestException& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("the reply is larger than the limit of 1000 bytes"));
        }
    };
    for (const std::string path : {"/announced", "/unannounced"}) {
        SCOPED_TRACE(path);
        refused(Failure(HttpClient(options).GetText(server.Url(path))));
        refused(Failure(HttpClient(options).DownloadFile(server.Url(path), destination)));
        EXPECT_EQ(TempFolder::Read(destination), "old");
        EXPECT_EQ(Files(), std::vector<std::string>{"package.zip"});
    }
    // Exactly 1000 bytes pass, so the limit itself is still allowed.
    EXPECT_EQ(Await(HttpClient(options).GetText(server.Url("/fits"))), std::string(1000, 'f'));
    // A limit of zero is refused at construction and does not mean "no limit".
    options.MaxBodyBytes = 0;
    EXPECT_THROW(HttpClient{options}, Engine::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Http
