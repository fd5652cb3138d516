/*
 * Checks how permission requests are answered when scripted answers stand in for the system
 * dialog. A test scripts an answer for one permission or sets a default, makes a request and steps
 * frames. The callbacks append to `calls`, which is compared with the request history and the
 * pending count. A scripted answer arrives with a later frame, while an open request is settled by
 * calling Answer.
 */
#include "engine/Device/RuntimePermissions.h"

#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

constexpr const char* kCamera = "android.permission.CAMERA";

class RuntimePermissionsTest : public Testing::RuntimeFixture {
protected:
    // Requests the permission and writes which callback ran into `calls`.
    void Request(const std::string& permission) {
        // The callbacks capture this and run after Request has returned, so the fixture must
        // outlive the frames that deliver them.
        permissions.RequestUserPermission(
            permission, PermissionCallbacks{[this](const std::string& p) { calls.push_back("granted " + p); },
                                            [this](const std::string& p) { calls.push_back("denied " + p); },
                                            [this](const std::string& p) { calls.push_back("never " + p); }});
    }
    RuntimePermissions& permissions = Runtime::Current().Permissions();
    std::vector<std::string> calls;
};

TEST_F(RuntimePermissionsTest, ARequestIsAnsweredAsScriptedOnTheNextFrame) {
    struct Case {
        const char* name;
        std::optional<PermissionAnswer> script;
        const char* call;
        bool authorized;
        bool dialogAgain;  // whether a second request shows the dialog again
    };
    // dialogAgain is true only for the two cases that end in a plain denial. A grant and a denial
    // for good are both final, so a second request is answered without a dialog.
    const Case cases[] = {
        {"granted", PermissionAnswer::Granted, "granted", true, false},
        {"denied", PermissionAnswer::Denied, "denied", false, true},
        {"denied for good", PermissionAnswer::DeniedAndDontAskAgain, "never", false, false},
        {"unscripted permissions are denied", std::nullopt, "denied", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the decision and the history left by the previous case; otherwise Requests()
        // would not hold exactly two entries below.
        permissions.Reset();
        calls.clear();
        if (c.script) permissions.SetAnswer(kCamera, *c.script);
        Request(kCamera);
        EXPECT_TRUE(calls.empty()) << "the dialog never answers within the request";
        EXPECT_EQ(permissions.PendingCount(), 1u);
        Frames(1);
        EXPECT_EQ(calls, std::vector<std::string>{std::string(c.call) + " " + kCamera});
        EXPECT_EQ(permissions.HasUserAuthorizedPermission(kCamera), c.authorized);
        EXPECT_EQ(permissions.PendingCount(), 0u);

        // A script that differs from a first grant shows which source answers: the second callback
        // is still "granted", so the earlier decision outranks the script.
        permissions.SetAnswer(kCamera, PermissionAnswer::Denied);
        Request(kCamera);
        Frames(1);
        ASSERT_EQ(permissions.Requests().size(), 2u);
        EXPECT_TRUE(permissions.Requests()[0].dialogShown);
        EXPECT_EQ(permissions.Requests()[1].dialogShown, c.dialogAgain);
        EXPECT_EQ(calls.back().substr(0, calls.back().find(' ')), c.dialogAgain ? "denied" : c.call)
            << "without a dialog the earlier decision answers";
    }
}

TEST_F(RuntimePermissionsTest, AnOpenRequestWaitsForAnAnswer) {
    permissions.SetDefaultAnswer(PermissionAnswer::NoAnswer);
    Request(kCamera);
    Request("android.permission.RECORD_AUDIO");
    Frames(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(permissions.PendingCount(), 2u);
    // A permission with no open request gives false and runs no callback.
    EXPECT_FALSE(permissions.Answer("android.permission.POST_NOTIFICATIONS", PermissionAnswer::Granted));
    EXPECT_TRUE(permissions.Answer(kCamera, PermissionAnswer::Granted));
    // Answer runs the callback within the call, with no frame in between.
    EXPECT_EQ(calls, std::vector<std::string>{std::string("granted ") + kCamera});
    EXPECT_FALSE(permissions.Answer(kCamera, PermissionAnswer::Granted)) << "answered already";
    EXPECT_EQ(permissions.Requests()[0].answer, PermissionAnswer::Granted);
    EXPECT_FALSE(permissions.Requests()[1].answer.has_value());
    // NoAnswer can be scripted to keep a request open, but it cannot be given as an answer.
    EXPECT_THROW(permissions.Answer(kCamera, PermissionAnswer::NoAnswer), ArgumentException);
    EXPECT_THROW(Request(""), ArgumentException);

    permissions.SetAuthorized(kCamera, false);
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kCamera));
}

TEST_F(RuntimePermissionsTest, AnAnswerOnItsWayIsDroppedByAReset) {
    permissions.SetAnswer(kCamera, PermissionAnswer::Granted);
    Request(kCamera);
    permissions.Reset();
    // The second request stays open, so a callback in the next two frames could only come from the
    // grant that was on its way before the reset.
    permissions.SetAnswer(kCamera, PermissionAnswer::NoAnswer);
    Request(kCamera);
    Frames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kCamera));
    EXPECT_EQ(permissions.PendingCount(), 1u);
}

TEST_F(RuntimePermissionsTest, TheSdkLevelIsSettableAndItsBridgeCanFail) {
    EXPECT_EQ(permissions.SdkLevel(), RuntimePermissions::kDefaultSdkLevel);
    permissions.SetSdkLevel(27);
    EXPECT_EQ(permissions.SdkLevel(), 27);
    // With no level set, reading it throws instead of falling back to the default.
    permissions.SetSdkLevel(std::nullopt);
    EXPECT_THROW(permissions.SdkLevel(), NotSupportedException);
}

}  // namespace
}  // namespace Engine
