/*
 * Checks how the notification centre of a runtime keeps its channels, its schedule and a log of
 * operations. Sending needs a registered channel, returns a rising id, and adds to both the
 * schedule and the log. Cancelling empties the schedule but does not make the centre forget a
 * notification, so it can still be opened by id. The fixture registers one channel before a test
 * body runs, so the log starts with that entry and sends are found from index 1 on.
 */
#include "engine/Device/LocalNotifications.h"

#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

class LocalNotificationsTest : public Testing::RuntimeFixture {
protected:
    // center is declared further down but is initialized before the constructor body runs, so it
    // can be used here.
    LocalNotificationsTest() {
        center.RegisterChannel(
            {"default_channel_id", "Snapfolk", "Reminders", NotificationImportance::Default});
    }
    // Builds reminders that differ in title and hour and have no repeat interval, which tests add
    // themselves when they need one.
    static LocalNotification Reminder(std::string title, int hour) {
        LocalNotification n;
        n.title = std::move(title);
        n.text = "Come back";
        n.fireTime = DateTime(2024, 5, 2, hour, 15, 0, DateTimeKind::Local);
        n.smallIcon = "icon_0";
        n.largeIcon = "icon_1";
        return n;
    }
    // Keeps the order of the list, so comparisons also check the order of the schedule.
    static std::vector<int> Ids(const std::vector<ScheduledNotification>& list) {
        std::vector<int> ids;
        for (const auto& s : list) ids.push_back(s.id);
        return ids;
    }
    LocalNotifications& center = Runtime::Current().Notifications();
};

TEST_F(LocalNotificationsTest, NotificationsAreScheduledAndCancelledAsRecorded) {
    const int a = center.SendNotification(Reminder("A", 10), "default_channel_id");
    Frames(1);
    const int b = center.SendNotification(Reminder("B", 11), "default_channel_id");
    const int c = center.SendNotification(Reminder("C", 12), "default_channel_id");
    EXPECT_EQ(Ids(center.Scheduled()), (std::vector<int>{1, 2, 3}));
    const ScheduledNotification& first = center.Scheduled()[0];
    EXPECT_EQ(first.channelId, "default_channel_id");
    EXPECT_EQ(first.notification.title, "A");
    EXPECT_EQ(first.notification.fireTime, DateTime(2024, 5, 2, 10, 15, 0));
    EXPECT_EQ(first.notification.smallIcon, "icon_0");
    EXPECT_EQ(first.notification.largeIcon, "icon_1");
    EXPECT_FALSE(first.notification.repeatInterval.has_value());

    center.CancelNotification(b);
    // An unknown id is ignored: nothing is thrown, and the log below holds a Cancelled entry for
    // id 2 but none for 99.
    center.CancelNotification(99);
    EXPECT_EQ(Ids(center.Scheduled()), (std::vector<int>{a, c}));
    center.CancelAllNotifications();
    EXPECT_TRUE(center.Scheduled().empty());
    // Ids 1 to 3 were handed out before, and the counter goes on to 4 even though the schedule is
    // empty.
    const int d = center.SendNotification(Reminder("D", 13), "default_channel_id");
    EXPECT_EQ(d, 4) << "ids are not reused";

    std::vector<std::pair<NotificationOperation, int>> ops;
    for (const auto& e : center.Log()) ops.emplace_back(e.operation, e.id);
    using Op = NotificationOperation;
    // Operations that concern no single notification, such as registering a channel or cancelling
    // all, are logged with id 0.
    EXPECT_EQ(ops, (std::vector<std::pair<Op, int>>{{Op::ChannelRegistered, 0},
                                                    {Op::Sent, 1},
                                                    {Op::Sent, 2},
                                                    {Op::Sent, 3},
                                                    {Op::Cancelled, 2},
                                                    {Op::CancelledAll, 0},
                                                    {Op::Sent, 4}}));
    // Entry 0 is the fixture's channel, so entry 1 is the send before Frames(1) and entry 2 the
    // first send after it. Entry 4 is the cancellation of B, which carries the title as well as
    // the id.
    EXPECT_EQ(center.Log()[1].frame, 0);
    EXPECT_EQ(center.Log()[2].frame, 1);
    EXPECT_EQ(center.Log()[4].title, "B");
}

TEST_F(LocalNotificationsTest, ChannelsMustBeNamedAndKnown) {
    EXPECT_THROW(center.SendNotification(Reminder("A", 10), "other"), InvalidOperationException);
    EXPECT_THROW(center.RegisterChannel({"", "name", "", NotificationImportance::Low}), ArgumentException);
    EXPECT_THROW(center.RegisterChannel({"id", "", "", NotificationImportance::Low}), ArgumentException);
    // Registering a known id replaces the channel's name and importance instead of adding a second
    // channel.
    center.RegisterChannel({"default_channel_id", "Renamed", "", NotificationImportance::High});
    ASSERT_EQ(center.Channels().size(), 1u);
    EXPECT_EQ(center.GetChannel("default_channel_id")->name, "Renamed");
    EXPECT_EQ(center.GetChannel("default_channel_id")->importance, NotificationImportance::High);
    EXPECT_FALSE(center.GetChannel("other").has_value());

    LocalNotification repeating = Reminder("R", 9);
    // An interval of zero is refused. A notification that should not repeat leaves the interval
    // unset.
    repeating.repeatInterval = TimeSpan::Zero;
    EXPECT_THROW(center.SendNotification(repeating, "default_channel_id"), ArgumentOutOfRangeException);
    repeating.repeatInterval = TimeSpan::FromHours(24);
    center.SendNotification(repeating, "default_channel_id");
    EXPECT_EQ(center.Scheduled().back().notification.repeatInterval, TimeSpan::FromHours(24));
    // The three entries are the fixture's channel, its renaming and the one valid send. The four
    // refused calls, one for an unknown channel, two for empty names or ids and one for the zero
    // interval, add nothing.
    EXPECT_EQ(center.Log().size(), 3u) << "refused calls leave no trace";
}

TEST_F(LocalNotificationsTest, TheNotificationThatOpenedTheAppIsHandedBack) {
    EXPECT_FALSE(center.GetLastNotificationIntent().has_value());
    LocalNotification reminder = Reminder("T", 10);
    reminder.intentData = "daily";
    const int id = center.SendNotification(reminder, "default_channel_id");
    // Cancelling first shows that OpenFrom looks among all sent notifications and not in the
    // schedule. An id that was not handed out, such as 42, still throws.
    center.CancelAllNotifications();
    center.OpenFrom(id);
    auto intent = center.GetLastNotificationIntent();
    ASSERT_TRUE(intent.has_value()) << "a shown notification may be tapped after it left the schedule";
    EXPECT_EQ(intent->id, id);
    EXPECT_EQ(intent->notification.title, "T");
    EXPECT_EQ(intent->notification.text, "Come back");
    EXPECT_EQ(intent->notification.intentData, "daily");
    EXPECT_THROW(center.OpenFrom(42), KeyNotFoundException);

    EXPECT_EQ(center.UserPermissionToPost(), NotificationPermissionStatus::NotRequested);
    center.SetUserPermissionToPost(NotificationPermissionStatus::Denied);
    center.SendNotification(Reminder("X", 10), "default_channel_id");
    // CancelAllNotifications emptied the schedule earlier, so the single entry is X, sent after
    // permission was denied.
    EXPECT_EQ(center.Scheduled().size(), 1u) << "a refused permission does not stop scheduling";
}

}  // namespace
}  // namespace Engine
