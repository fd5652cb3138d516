#pragma once
// The phone's local notifications (Android style), headless: channels, scheduled notifications
// and the notification whose tap opened the app, all kept where tests read them. Nothing is
// ever shown and nothing fires by itself: a scheduled notification stays in the list until it
// is cancelled. A test plays "the player tapped it" with OpenFrom().
//
// Scheduling does not depend on the posting permission: the platform takes the notification
// and the system decides whether to show it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/TimeSpan.h"

namespace Engine {

class FrameLoop;

// Android's importance levels.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

// The platform's answer to "may this app post notifications?".
enum class NotificationPermissionStatus {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5,
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    DateTime fireTime;
    // Fires again after each interval; none for a one-shot notification.
    std::optional<TimeSpan> repeatInterval;
    std::string smallIcon;
    std::string largeIcon;
    // Handed back to the app when the notification opens it.
    std::string intentData;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

// What the app learns when a notification's tap opened it.
struct NotificationIntent {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

enum class NotificationOperation { ChannelRegistered, Sent, Cancelled, CancelledAll };

struct NotificationLogEntry {
    NotificationOperation operation = NotificationOperation::Sent;
    int id = 0;  // Sent and Cancelled
    std::string channelId;
    std::string title;
    double time = 0.0;  // the main loop's unscaled time
    int64_t frame = 0;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    // An empty id or name throws ArgumentException; registering an id again replaces the
    // channel's values.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::optional<NotificationChannel> GetChannel(const std::string& id) const = 0;
    // Schedules the notification on a registered channel (others throw
    // InvalidOperationException) and returns its id (1, 2, ... in sending order). A repeat
    // interval that is not positive throws ArgumentOutOfRangeException.
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    // An id that is not scheduled does nothing.
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual std::optional<NotificationIntent> GetLastNotificationIntent() const = 0;
    virtual NotificationPermissionStatus UserPermissionToPost() const = 0;
};

class LocalNotifications : public ILocalNotifications {
public:
    // Times its records on `loop`.
    explicit LocalNotifications(FrameLoop& loop) : loop_(loop) {}

    void RegisterChannel(const NotificationChannel& channel) override;
    std::optional<NotificationChannel> GetChannel(const std::string& id) const override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    std::optional<NotificationIntent> GetLastNotificationIntent() const override { return lastIntent_; }
    NotificationPermissionStatus UserPermissionToPost() const override { return permission_; }

    // --- what tests read and set ------------------------------------------------------------
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    // Scheduled and not cancelled, in sending order.
    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
    const std::vector<NotificationLogEntry>& Log() const { return log_; }
    void SetUserPermissionToPost(NotificationPermissionStatus status) { permission_ = status; }
    // The app was opened by a tap on notification `id` (any notification sent, cancelled or
    // not); an id never sent throws KeyNotFoundException.
    void OpenFrom(int id);
    void SetLastNotificationIntent(std::optional<NotificationIntent> intent) {
        lastIntent_ = std::move(intent);
    }
    void Reset();

private:
    void Record(NotificationOperation operation, int id, std::string channelId, std::string title);

    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    std::vector<ScheduledNotification> sent_;
    std::vector<NotificationLogEntry> log_;
    std::optional<NotificationIntent> lastIntent_;
    NotificationPermissionStatus permission_ = NotificationPermissionStatus::NotRequested;
    int nextId_ = 1;
    FrameLoop& loop_;
};

}  // namespace Engine
