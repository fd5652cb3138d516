#include "engine/Device/SystemInfo.h"

namespace Engine {

namespace {
DeviceFacts& Facts() {
    static DeviceFacts facts;
    return facts;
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
    return "?";
}

namespace SystemInfo {
const DeviceFacts& Current() {
    return Facts();
}

void Set(DeviceFacts facts) {
    Facts() = std::move(facts);
}

void Reset() {
    Facts() = DeviceFacts{};
}
}  // namespace SystemInfo

}  // namespace Engine
