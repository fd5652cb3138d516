#pragma once
// Android runtime permissions, headless: the "user" is a script that tests set per permission.
//
// A request is answered at the start of the next frame (the system dialog never answers in the
// same call), through the one callback that matches the answer. A permission already granted
// answers granted, and one denied with "don't ask again" answers that way, both without a
// dialog. A scripted NoAnswer leaves the request open until Answer() is called. Unscripted
// permissions are denied: no one is there to tap the dialog.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class FrameLoop;

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain, NoAnswer };

const char* ToString(PermissionAnswer answer);

struct PermissionCallbacks {
    std::function<void(const std::string&)> granted;
    std::function<void(const std::string&)> denied;
    std::function<void(const std::string&)> deniedAndDontAskAgain;
};

struct PermissionRequestRecord {
    std::string permission;
    double time = 0.0;  // the main loop's unscaled time of the request
    int64_t frame = 0;
    bool dialogShown = false;
    // The answer given, once it has been delivered.
    std::optional<PermissionAnswer> answer;
};

class IRuntimePermissions {
public:
    virtual ~IRuntimePermissions() = default;
    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // An empty permission throws ArgumentException.
    virtual void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) = 0;
    // The device's Android SDK level (Build.VERSION.SDK_INT); throws NotSupportedException when
    // the bridge to Android classes is not available.
    virtual int SdkLevel() const = 0;
};

class RuntimePermissions : public IRuntimePermissions {
public:
    // Times its records on `loop`.
    explicit RuntimePermissions(FrameLoop& loop) : loop_(loop) {}
    static constexpr int kDefaultSdkLevel = 33;

    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) override;
    int SdkLevel() const override;

    // --- the script ---------------------------------------------------------------------------
    void SetAnswer(const std::string& permission, PermissionAnswer answer);
    // The answer for permissions without their own (Denied at first).
    void SetDefaultAnswer(PermissionAnswer answer) { defaultAnswer_ = answer; }
    // Grants or takes back a permission outside any request (the settings screen); taking it
    // back also forgets "don't ask again".
    void SetAuthorized(const std::string& permission, bool authorized);
    // Answers the oldest open request for the permission now; false when none is open.
    // NoAnswer is not an answer (ArgumentException).
    bool Answer(const std::string& permission, PermissionAnswer answer);
    // None: the bridge to Android classes fails.
    void SetSdkLevel(std::optional<int> level) { sdkLevel_ = level; }

    const std::vector<PermissionRequestRecord>& Requests() const { return requests_; }
    // Requests not answered yet (those waiting for the next frame included).
    size_t PendingCount() const { return pending_.size(); }
    void Reset();

private:
    struct Pending {
        size_t record = 0;  // index into requests_
        PermissionCallbacks callbacks;
        bool scheduled = false;  // an answer is on its way for the next frame
        PermissionAnswer answer = PermissionAnswer::NoAnswer;
    };
    void Schedule(size_t record, PermissionAnswer answer);
    void Deliver(size_t record, PermissionAnswer answer);

    std::set<std::string> authorized_;
    std::set<std::string> dontAskAgain_;
    std::map<std::string, PermissionAnswer> script_;
    PermissionAnswer defaultAnswer_ = PermissionAnswer::Denied;
    std::optional<int> sdkLevel_ = kDefaultSdkLevel;
    std::vector<PermissionRequestRecord> requests_;
    std::vector<Pending> pending_;
    // Answers posted before a Reset must not reach the requests made after it.
    uint64_t generation_ = 0;
    FrameLoop& loop_;
};

}  // namespace Engine
