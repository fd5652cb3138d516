#pragma once
// Facts about the device and the installed app that game code reads (analytics properties,
// region lookups, notification channel names, network checks). Headless, they are plain values
// with stable defaults that tests replace.
#include <string>

namespace Engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

enum class ApplicationInstallMode {
    Unknown = 0,
    Store = 1,
    DeveloperBuild = 2,
    Adhoc = 3,
    Enterprise = 4,
    Editor = 5
};

const char* ToString(ApplicationInstallMode mode);

struct DeviceFacts {
    std::string deviceModel = "Headless Linux";
    std::string deviceName = "headless";
    std::string deviceUniqueIdentifier = "5e1fc0de5e1fc0de5e1fc0de5e1fc0de";
    std::string operatingSystem = "Linux";
    // The system language's English name, as the platform names it ("English", "Catalan",
    // "ChineseSimplified").
    std::string systemLanguage = "English";
    // Two-letter country code of the device's region.
    std::string country = "US";
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The hardware, for performance tiers: processor cores, system and video memory in MB.
    int processorCount = 8;
    int systemMemorySize = 8192;
    int graphicsMemorySize = 2048;
    // The app.
    std::string productName = "Snapfolk";
    std::string version = "1.0.0";
    std::string identifier = "com.lorvane.snapfolk";
    ApplicationInstallMode installMode = ApplicationInstallMode::DeveloperBuild;
};

// The current runtime's facts (Runtime::Current().Device()). Main thread only.
namespace SystemInfo {
const DeviceFacts& Current();
void Set(DeviceFacts facts);
}  // namespace SystemInfo

}  // namespace Engine
