/*
 * Drives the connectivity and world-time service with a hand-set device state, a manual clock and
 * a loopback HTTP server. The connectivity flag is fed by the reachability in SystemInfo and moves
 * on only as frames are stepped after Initialize. The time calls need no Initialize: they fetch
 * JSON from the server, and the result is turned into the local time of the manual clock's zone,
 * UTC+2. The day rule is tested both on two given times and on one given time against the fetched
 * one. Clock, device facts and service address are set through static calls, so they have to be in
 * place before the service is used.
 */
#include "template/Scripts/Services/InternetService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Device/SystemInfo.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/TimeSpan.h"
#include "engine/Kernel/WallClock.h"
#include "framework/Utilities/LogService/LogService.h"
#include "template/TemplateTypes.h"
#include "tests/framework/Utilities/Http/LoopbackServer.h"
#include "tests/support/RuntimeFixture.h"

namespace Lorvane::Panekit::Panekit::Services {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::NetworkReachability;
using Engine::TimeSpan;
using Engine::Testing::LoopbackServer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = 0.125;  // sums of frame times stay exact

// What a world-time service answers for a caller in UTC+7, at 02:30:15.123456 UTC.
const std::string kAnswer =
    R"({"abbreviation":"+07","client_ip":"203.0.113.5","datetime":"2024-03-10T09:30:15.123456+07:00",)"
    R"("day_of_week":0,"dst":false,"timezone":"Asia/Ho_Chi_Minh","unixtime":1710037815,)"
    R"("utc_datetime":"2024-03-10T02:30:15.123456+00:00","utc_offset":"+07:00"})";

// That instant on a device whose clock runs at UTC+2.
DateTime DeviceLocal(int hour, int minute, int second, int64_t extraTicks = 0) {
    return DateTime(2024, 3, 10, hour, minute, second, DateTimeKind::Local).AddTicks(extraTicks);
}
// 02:30:15 UTC is 04:30:15 at UTC+2. A tick is 100 ns, so the fraction .123456 s is 1,234,560
// ticks.
const DateTime kAnswerOnDevice = DeviceLocal(4, 30, 15, 1'234'560);

class InternetServiceTest : public Engine::Testing::RuntimeFixture {
protected:
    InternetServiceTest() {
        Engine::WallClock::Set(clock);
        InternetService::SetTimeServiceUrl(server.Url("/api"));
    }
    // The destructor body runs before the members are destroyed, so the address is put back while
    // the server still exists.
    ~InternetServiceTest() override { InternetService::SetTimeServiceUrl(savedUrl); }

    // Copies the current facts and changes one field, so the rest of the device description stays
    // as it was. The service is not told; it sees the change at its next poll.
    static void SetReachability(NetworkReachability reachability) {
        Engine::DeviceFacts facts = Engine::SystemInfo::Current();
        facts.internetReachability = reachability;
        Engine::SystemInfo::Set(facts);
    }
    template <class T>
    T Await(Engine::Task<T> task) {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns T. The result is read only after the loop has been
        // pumped.
        EXPECT_TRUE(Engine::Testing::PumpUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Takes the error lines and then empties the whole log, other kinds of message included. A
    // later call thus sees just what was logged since this one, which lets the tests demand
    // exactly one line per request.
    std::vector<std::string> Errors() {
        auto errors = log.Messages(Engine::LogType::Error);
        log.Clear();
        return errors;
    }

    // The device runs at UTC+2.
    std::shared_ptr<Engine::ManualWallClock> clock = std::make_shared<Engine::ManualWallClock>(
        DateTime(2024, 3, 10, 2, 0, 0, DateTimeKind::Utc), TimeSpan::FromHours(2));
    // Members are initialised before the constructor body runs, so this captures the address that
    // was in force before the fixture put in its own.
    const std::string savedUrl = InternetService::TimeServiceUrl();
    LoopbackServer server;
    std::shared_ptr<InternetService> service = std::make_shared<InternetService>(
        std::make_shared<Grundwerk::Scripts::Utilities::LogService::LogService>());
};

TEST_F(InternetServiceTest, TheFlagIsTrueUntilTheFirstPollWhichRunsAtStart) {
    SetReachability(NetworkReachability::NotReachable);
    EXPECT_TRUE(service->IsInternetAvailable());
    service->Initialize();
    // No frame runs between Initialize and this check, so the first poll has to happen inside
    // Initialize itself.
    EXPECT_FALSE(service->IsInternetAvailable());
}

TEST_F(InternetServiceTest, TheFlagFollowsTheDevicesReportEveryTwoSecondsOfUnscaledTime) {
    service->Initialize();
    EXPECT_TRUE(service->IsInternetAvailable());
    // A paused game does not stretch the poll.
    Loop().SetTimeScale(0.0f);

    SetReachability(NetworkReachability::NotReachable);
    // 15 frames of 0.125 s make 1.875 s, just short of the two-second period; the sixteenth frame
    // reaches 2.0 s exactly and the poll runs.
    Frames(15, kFrame);
    EXPECT_TRUE(service->IsInternetAvailable()) << "the flag is up to 2 s old";
    Frames(1, kFrame);
    EXPECT_FALSE(service->IsInternetAvailable());

    SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(15, kFrame);
    EXPECT_FALSE(service->IsInternetAvailable());
    Frames(1, kFrame);
    EXPECT_TRUE(service->IsInternetAvailable());

    // Two more whole periods, down and then up through the other kind of connection, show that the
    // poll keeps repeating and that either kind counts as internet.
    SetReachability(NetworkReachability::NotReachable);
    Frames(16, kFrame);
    SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Frames(16, kFrame);
    EXPECT_TRUE(service->IsInternetAvailable());
    EXPECT_EQ(server.Requests("/api/ip"), 0) << "polling makes no network traffic";
}

TEST_F(InternetServiceTest, DisposalAndDestructionEndThePoll) {
    service->Initialize();
    service->Dispose();
    SetReachability(NetworkReachability::NotReachable);
    // 40 frames are 5 s, enough for two polls had they gone on. The flag keeps its last polled
    // value, true, although the device now reports no connection.
    Frames(40, kFrame);
    EXPECT_TRUE(service->IsInternetAvailable());

    auto other = std::make_shared<InternetService>(
        std::make_shared<Grundwerk::Scripts::Utilities::LogService::LogService>());
    other->Initialize();
    // Counted while the second service's poll is waiting. The service is then dropped without
    // Dispose, and after 5 s the count must be lower: the poll has to end by itself and not wait
    // on for a service that is gone.
    const size_t waiting = Loop().WaiterCount();
    other.reset();
    Frames(40, kFrame);
    EXPECT_LT(Loop().WaiterCount(), waiting);
    EXPECT_THAT(log.Messages(Engine::LogType::Exception), IsEmpty());
}

// Bound with its interfaces and made eagerly, the service polls from the container's start until
// the container is disposed.
TEST_F(InternetServiceTest, TheContainerStartsAndEndsThePoll) {
    Lorvane::Panekit::RegisterTemplateTypes();
    auto container = Engine::DiContainer::Create();
    container->Bind<Grundwerk::Scripts::Utilities::LogService::ILogService>()
        .To<Grundwerk::Scripts::Utilities::LogService::LogService>()
        .AsSingle();
    container->BindInterfacesAndSelfTo<InternetService>().AsSingle().NonLazy();
    // Set before Start, because the eager service polls for the first time during it. A service
    // that had not been initialised would still report true, so the false below proves that the
    // poll has run.
    SetReachability(NetworkReachability::NotReachable);
    container->Start();
    auto bound = container->Resolve<IInternetService>();
    EXPECT_FALSE(bound->IsInternetAvailable());

    container->Dispose();
    SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The test's own pointer keeps the service readable after the container is disposed. The
    // network is back for 5 s, yet the flag stays false because nothing polls any more.
    Frames(40, kFrame);
    EXPECT_FALSE(bound->IsInternetAvailable());
}

TEST_F(InternetServiceTest, ADayIsTwentyFourHoursNeverACalendarDateAndNeverNegative) {
    const DateTime ten(2024, 3, 10, 10, 0, 0);
    struct Case {
        const char* name;
        DateTime from;
        DateTime to;
        bool differentDay;
        int days;
    };
    // Days are whole 24-hour spans of elapsed time, with the rest cut off and a negative span
    // counted as 0. From 23:00 to 07:00 the date changes but only 8 hours pass, so 0 days; 49
    // hours give 2. The whole calendar is one tick short of 3,652,059 days and so gives 3,652,058.
    const Case cases[] = {
        {"one minute short of a day", ten, DateTime(2024, 3, 11, 9, 59, 0), false, 0},
        {"exactly a day", ten, DateTime(2024, 3, 11, 10, 0, 0), true, 1},
        {"the date changed overnight", DateTime(2024, 3, 10, 23, 0, 0), DateTime(2024, 3, 11, 7, 0, 0), false,
         0},
        {"the same moment", ten, ten, false, 0},
        {"49 hours", ten, ten.AddHours(49), true, 2},
        {"three days back", ten, ten.AddDays(-3), false, 0},
        {"one tick back", ten, ten.AddTicks(-1), false, 0},
        {"the whole calendar", DateTime::MinValue, DateTime::MaxValue, true, 3'652'058},
        {"the whole calendar back", DateTime::MaxValue, DateTime::MinValue, false, 0},
        // Kinds are not compared: the ticks alone count.
        {"kinds ignored", DateTime(2024, 3, 10, 10, 0, 0, DateTimeKind::Utc),
         DateTime(2024, 3, 11, 10, 0, 0, DateTimeKind::Local), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two methods have to agree: the day is different exactly when the count is at least
        // 1.
        EXPECT_EQ(service->IsDifferentDay(c.from, c.to), c.differentDay);
        EXPECT_EQ(service->ToTalDiffDay(c.from, c.to), c.days);
    }
}

TEST_F(InternetServiceTest, WorldTimeIsTheRegionsInstantInTheDevicesLocalTime) {
    struct Case {
        const char* name;
        std::string answer;
        DateTime local;
        DateTime utc;
    };
    // In the first case both fields name one instant: 09:30:15 at +07:00 and 02:30:15 at +00:00
    // are both 04:30:15 on the device. In the second, the text without a zone is kept as 09:30:15
    // with no shift, while the Z marks UTC and is converted to 04:30:15.
    const Case cases[] = {
        {"offsets", kAnswer, kAnswerOnDevice, kAnswerOnDevice},
        {"a Z and a text without a zone",
         R"({"datetime":"2024-03-10T09:30:15","utc_datetime":"2024-03-10T02:30:15Z"})",
         DateTime(2024, 3, 10, 9, 30, 15), DeviceLocal(4, 30, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/api/ip", LoopbackServer::Reply(c.answer));
        const DateTime local = Await(service->GetCurrentTimeAsync());
        const DateTime utc = Await(service->GetCurrentUTCTimeAsync());
        EXPECT_EQ(local, c.local) << local.ToString("o");
        EXPECT_EQ(utc, c.utc) << utc.ToString("o");
        // Even the UTC call returns a time of Local kind, so a caller must not take its hour for
        // the UTC hour.
        EXPECT_EQ(utc.Kind(), DateTimeKind::Local);
    }
    // Two cases with two calls each make four requests: an answer is not kept for the next call.
    EXPECT_EQ(server.Requests("/api/ip"), 4);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(InternetServiceTest, AnAnswerThatCannotBeHadIsNoInternetAndTheMinimumTime) {
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
    };
    // The first two replies carry a valid answer that is spoiled by the status or by the cut, so a
    // readable body alone is not enough. The others arrive intact but do not hold a JSON object.
    const Case cases[] = {
        {"a server error", LoopbackServer::Reply(kAnswer, LoopbackServer::Fault::Status500)},
        {"a body cut short", LoopbackServer::Reply(kAnswer, LoopbackServer::Fault::Truncated)},
        {"a body that is not JSON", LoopbackServer::Reply("<html>busy</html>")},
        {"JSON that is not an object", LoopbackServer::Reply(R"(["2024-03-10T09:30:15+07:00"])")},
        {"a JSON null", LoopbackServer::Reply("null")},
        {"an empty body", LoopbackServer::Reply("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/api/ip", c.reply);
        EXPECT_EQ(Await(service->GetCurrentTimeAsync()), DateTime::MinValue);
        // Reading the errors also clears them, so the second call has to log its own line.
        EXPECT_THAT(Errors(), ElementsAre("No internet!"));
        EXPECT_EQ(Await(service->GetCurrentUTCTimeAsync()), DateTime::MinValue);
        EXPECT_THAT(Errors(), ElementsAre("No internet!"));
    }
}

TEST_F(InternetServiceTest, AnUnreachableOrUnusableAddressIsNoInternetWithoutThrowing) {
    for (const char* url : {"http://127.0.0.1:1/api", "ftp://127.0.0.1/api", ""}) {
        SCOPED_TRACE(url);
        // Setting the address does not fail here. A bad one shows only when a request is made, as
        // one error line and the minimum time.
        InternetService::SetTimeServiceUrl(url);
        EXPECT_EQ(Await(service->GetCurrentTimeAsync()), DateTime::MinValue);
        EXPECT_THAT(Errors(), ElementsAre("No internet!"));
    }
}

TEST_F(InternetServiceTest, TimesThatDoNotParseGiveTheMinimumTimeWithoutALogLine) {
    struct Case {
        const char* name;
        std::string answer;
        DateTime local;
        DateTime utc;
    };
    // Here the request succeeds and the body is an object, so it does not count as missing
    // internet. Each field stands alone: in the first case the empty datetime gives the minimum
    // time while utc_datetime is still read. The number 20240310 is not taken as a date.
    const Case cases[] = {
        {"an empty datetime", R"({"datetime":"","utc_datetime":"2024-03-10T02:30:15.123456+00:00"})",
         DateTime::MinValue, kAnswerOnDevice},
        {"no keys", "{}", DateTime::MinValue, DateTime::MinValue},
        {"words", R"({"datetime":"yesterday","utc_datetime":"soon"})", DateTime::MinValue,
         DateTime::MinValue},
        {"values that are not text", R"({"datetime":20240310,"utc_datetime":null})", DateTime::MinValue,
         DateTime::MinValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/api/ip", LoopbackServer::Reply(c.answer));
        EXPECT_EQ(Await(service->GetCurrentTimeAsync()), c.local);
        EXPECT_EQ(Await(service->GetCurrentUTCTimeAsync()), c.utc);
    }
    // No kind is given, so this covers every message from all four cases; nothing cleared the log
    // in between.
    EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(InternetServiceTest, TheDayRuleAgainstWorldTimeIsFalseWithoutIt) {
    server.Serve("/api/ip", LoopbackServer::Reply(kAnswer));
    // The served time is fixed, so the limit can be tested to the tick: exactly 24 hours earlier
    // is a different day, one tick less is not.
    EXPECT_TRUE(Await(service->IsDifferentDay(kAnswerOnDevice.AddHours(-24))));
    EXPECT_FALSE(Await(service->IsDifferentDay(kAnswerOnDevice.AddHours(-24).AddTicks(1))));
    // The device clock is not asked: a day by world time counts when the device's clock, set
    // back, says only an hour has passed.
    clock->Set(DateTime(2024, 3, 9, 3, 0, 0, DateTimeKind::Utc));
    // The device now reads 05:00 on 9 March, so the start is 04:00 that day. World time is
    // 04:30:15 on 10 March, which makes 24 h 30 min 15 s and thus a different day.
    EXPECT_TRUE(Await(service->IsDifferentDay(DateTime::Now().AddHours(-1))));
    EXPECT_THAT(Errors(), IsEmpty());

    server.Serve("/api/ip", LoopbackServer::Reply("", LoopbackServer::Fault::Status500));
    // Against any present-day time this start would be a different day, so the false comes from
    // the failed request.
    EXPECT_FALSE(Await(service->IsDifferentDay(DateTime::MinValue)));
    EXPECT_THAT(Errors(), ElementsAre("No internet!"));
}

TEST_F(InternetServiceTest, ARequestOutlivingItsServiceEndsQuietly) {
    server.Serve("/api/ip", LoopbackServer::Reply(kAnswer));
    // Both requests are started while the service is alive and are finished only after it is gone,
    // since the loop is not pumped until Await. The day question then answers false, although the
    // served time alone would make it true. The plain time request still delivers its answer.
    Engine::Task<bool> answer = service->IsDifferentDay(DateTime::MinValue);
    Engine::Task<DateTime> time = service->GetCurrentTimeAsync();
    service.reset();
    EXPECT_FALSE(Await(answer));
    EXPECT_EQ(Await(time), kAnswerOnDevice);
    EXPECT_THAT(log.Messages(Engine::LogType::Exception), IsEmpty());
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Services
