/*
 * Facts() looks up the current runtime on each call and returns its record by reference, so
 * reading and replacing act on the same object.
 */
#include "engine/Device/SystemInfo.h"

#include "engine/Runtime/Runtime.h"

namespace Engine {

namespace {
DeviceFacts& Facts() {
    return Runtime::Current().Device();
}
}  // namespace

const char* ToString(ApplicationInstallMode mode) {
    switch (mode) {
        case ApplicationInstallMode::Unknown:
            return "Unknown";
        case ApplicationInstallMode::Store:
            return "Store";
        case ApplicationInstallMode::DeveloperBuild:
            return "DeveloperBuild";
        case ApplicationInstallMode::Adhoc:
            return "Adhoc";
        case ApplicationInstallMode::Enterprise:
            return "Enterprise";
        case ApplicationInstallMode::Editor:
            return "Editor";
    }
    // Reached only by a value outside the enumerators, such as a cast 9.
    return "?";
}

namespace SystemInfo {
const DeviceFacts& Current() {
    return Facts();
}

// Replaces the whole record; to change one field, copy Current(), edit the copy and pass it back.
void Set(DeviceFacts facts) {
    Facts() = std::move(facts);
}

}  // namespace SystemInfo

}  // namespace Engine
