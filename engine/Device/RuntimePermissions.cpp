/*
 * Plays the system's permission dialog from scripted answers. RequestUserPermission picks an
 * answer, stores a record in requests_ and a Pending entry that refers to it by index, then
 * Schedule posts the delivery to the frame loop. Deliver, reached from that post or directly from
 * Answer, removes the entry, updates the permission sets and calls the matching callback. Indexes
 * stay valid because requests_ only grows until Reset.
 */
#include "engine/Device/RuntimePermissions.h"

#include <algorithm>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"

namespace Engine {

const char* ToString(PermissionAnswer answer) {
    switch (answer) {
        case PermissionAnswer::Granted:
            return "Granted";
        case PermissionAnswer::Denied:
            return "Denied";
        case PermissionAnswer::DeniedAndDontAskAgain:
            return "DeniedAndDontAskAgain";
        case PermissionAnswer::NoAnswer:
            return "NoAnswer";
    }
    return "?";
}

bool RuntimePermissions::HasUserAuthorizedPermission(const std::string& permission) const {
    return authorized_.count(permission) != 0;
}

void RuntimePermissions::RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) {
    if (permission.empty()) throw ArgumentException("The permission cannot be empty.", "permission");
    const FrameLoop& loop = loop_;
    PermissionRequestRecord record;
    record.permission = permission;
    record.time = loop.UnscaledTimeAsDouble();
    record.frame = loop.FrameCount();

    PermissionAnswer answer;
    // Granted is tested first: a permission in both sets, such as one refused for good and then
    // granted through SetAuthorized, answers Granted.
    if (authorized_.count(permission)) {
        answer = PermissionAnswer::Granted;
    } else if (dontAskAgain_.count(permission)) {
        answer = PermissionAnswer::DeniedAndDontAskAgain;
    } else {
        record.dialogShown = true;
        auto it = script_.find(permission);
        answer = it != script_.end() ? it->second : defaultAnswer_;
    }
    requests_.push_back(std::move(record));
    const size_t index = requests_.size() - 1;
    pending_.push_back(Pending{index, std::move(callbacks), false, PermissionAnswer::NoAnswer});
    // NoAnswer posts nothing, so the entry stays in pending_ unscheduled, which is what Answer
    // looks for.
    if (answer != PermissionAnswer::NoAnswer) Schedule(index, answer);
}

int RuntimePermissions::SdkLevel() const {
    if (!sdkLevel_) throw NotSupportedException("The bridge to Android classes is not available.");
    return *sdkLevel_;
}

void RuntimePermissions::SetAnswer(const std::string& permission, PermissionAnswer answer) {
    script_[permission] = answer;
}

void RuntimePermissions::SetAuthorized(const std::string& permission, bool authorized) {
    if (authorized) {
        authorized_.insert(permission);
    } else {
        authorized_.erase(permission);
        dontAskAgain_.erase(permission);
    }
}

bool RuntimePermissions::Answer(const std::string& permission, PermissionAnswer answer) {
    if (answer == PermissionAnswer::NoAnswer)
        throw ArgumentException("NoAnswer does not answer a request.", "answer");
    // Entries are in request order, so the first match is the oldest. Scheduled ones are skipped,
    // as their answer is already posted. Deliver erases from pending_, so the loop must return
    // right after it.
    for (const auto& p : pending_)
        if (!p.scheduled && requests_[p.record].permission == permission) {
            Deliver(p.record, answer);
            return true;
        }
    return false;
}

void RuntimePermissions::Schedule(size_t record, PermissionAnswer answer) {
    for (auto& p : pending_)
        if (p.record == record) {
            p.scheduled = true;
            p.answer = answer;
        }
    const uint64_t generation = generation_;
    // The generation is captured by value: a post made at 0 is dropped once Reset has raised the
    // counter to 1. Without the test, its record index 0 could match the first new request.
    loop_.Post([this, generation, record, answer] {
        if (generation == generation_) Deliver(record, answer);
    });
}

void RuntimePermissions::Deliver(size_t record, PermissionAnswer answer) {
    auto it =
        std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.record == record; });
    if (it == pending_.end()) return;
    // Callbacks are moved out and the entry erased before one runs, so a callback can make a new
    // request without disturbing this delivery.
    PermissionCallbacks callbacks = std::move(it->callbacks);
    pending_.erase(it);
    PermissionRequestRecord& request = requests_[record];
    request.answer = answer;
    // A copy, since a callback that requests again can grow requests_ and leave `request`
    // dangling.
    const std::string permission = request.permission;
    switch (answer) {
        case PermissionAnswer::Granted:
            // Inserted before the callback so that HasUserAuthorizedPermission is already true
            // inside it.
            authorized_.insert(permission);
            if (callbacks.granted) callbacks.granted(permission);
            break;
        case PermissionAnswer::Denied:
            if (callbacks.denied) callbacks.denied(permission);
            break;
        case PermissionAnswer::DeniedAndDontAskAgain:
            dontAskAgain_.insert(permission);
            if (callbacks.deniedAndDontAskAgain) callbacks.deniedAndDontAskAgain(permission);
            break;
        case PermissionAnswer::NoAnswer:
            break;
    }
}

void RuntimePermissions::Reset() {
    ++generation_;
    authorized_.clear();
    dontAskAgain_.clear();
    script_.clear();
    defaultAnswer_ = PermissionAnswer::Denied;
    sdkLevel_ = kDefaultSdkLevel;
    requests_.clear();
    pending_.clear();
}

}  // namespace Engine
