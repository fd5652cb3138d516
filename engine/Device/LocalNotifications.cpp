/*
 * Keeps notifications in two lists: scheduled_ shrinks on cancel, while sent_ keeps each one until
 * Reset so that OpenFrom can still find it. SendNotification needs a channel registered earlier
 * and hands out ids from nextId_. Changes to channels and schedule go through Record, which stamps
 * them with loop time and frame; opening a notification is not logged.
 */
#include "engine/Device/LocalNotifications.h"

#include <algorithm>
#include <limits>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"

namespace Engine {

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) throw ArgumentException("A notification channel needs an id.", "channel");
    if (channel.name.empty()) throw ArgumentException("A notification channel needs a name.", "channel");
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    // A known id is overwritten in place, so channels_ holds one entry per id and keeps the order
    // of first registration.
    if (it != channels_.end())
        *it = channel;
    else
        channels_.push_back(channel);
    Record(NotificationOperation::ChannelRegistered, 0, channel.id, channel.name);
}

std::optional<NotificationChannel> LocalNotifications::GetChannel(const std::string& id) const {
    for (const auto& c : channels_)
        if (c.id == id) return c;
    return std::nullopt;
}

int LocalNotifications::SendNotification(const LocalNotification& notification,
                                         const std::string& channelId) {
    if (!GetChannel(channelId))
        throw InvalidOperationException("No notification channel with the id '" + channelId +
                                        "' is registered.");
    if (notification.repeatInterval && notification.repeatInterval->Ticks() <= 0)
        throw ArgumentOutOfRangeException("repeatInterval", notification.repeatInterval->ToString(),
                                          "A repeat interval must be positive.");
    // Stops one short of the int maximum, because nextId_++ on that value would overflow. The
    // checks come before the increment, so a rejected send uses up no id.
    if (nextId_ == std::numeric_limits<int>::max()) throw OverflowException("No notification id is left.");
    const int id = nextId_++;
    ScheduledNotification entry{id, channelId, notification};
    scheduled_.push_back(entry);
    sent_.push_back(std::move(entry));
    Record(NotificationOperation::Sent, id, channelId, notification.title);
    return id;
}

void LocalNotifications::CancelNotification(int id) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                           [id](const ScheduledNotification& s) { return s.id == id; });
    if (it == scheduled_.end()) return;
    // Copied out first because erase destroys the entry that `it` points to, and the log still
    // needs both strings.
    std::string channel = it->channelId;
    std::string title = it->notification.title;
    scheduled_.erase(it);
    Record(NotificationOperation::Cancelled, id, std::move(channel), std::move(title));
}

void LocalNotifications::CancelAllNotifications() {
    scheduled_.clear();
    // Logged even when nothing was scheduled, unlike CancelNotification, which returns without a
    // record for an unknown id.
    Record(NotificationOperation::CancelledAll, 0, {}, {});
}

void LocalNotifications::OpenFrom(int id) {
    for (const auto& s : sent_)
        if (s.id == id) {
            lastIntent_ = NotificationIntent{s.id, s.channelId, s.notification};
            return;
        }
    throw KeyNotFoundException("No notification with the id " + std::to_string(id) + " was sent.");
}

void LocalNotifications::Reset() {
    channels_.clear();
    scheduled_.clear();
    sent_.clear();
    log_.clear();
    lastIntent_.reset();
    permission_ = NotificationPermissionStatus::NotRequested;
    // Ids start at 1 again, so an id kept from before Reset may name a different notification
    // afterwards.
    nextId_ = 1;
}

void LocalNotifications::Record(NotificationOperation operation, int id, std::string channelId,
                                std::string title) {
    const FrameLoop& loop = loop_;
    log_.push_back(NotificationLogEntry{operation, id, std::move(channelId), std::move(title),
                                        loop.UnscaledTimeAsDouble(), loop.FrameCount()});
}

}  // namespace Engine
