#pragma once
// The app's local back-end of the SDKs: the stand-ins answer from a resources file and every
// call is appended as one JSON line to the data folder's call log (CallLogFile.h).
//
// The answers file ("GameConfigs/LocalSdkBackend"):
//   { "latencySeconds": 0.5,
//     "firebase": { "dependencyStatus": "Available", "remoteValues": { "key": "text", ... } },
//     "byteBrew": { "remoteValues": { "key": "text", ... } } }
// Firebase's dependency check and fetch answer from a worker thread after the latency; ByteBrew
// initialises on the next frame and its remote values arrive from a worker thread after the
// latency. A missing or broken file is an error on the engine log; the back-end then answers
// with no remote values.
#include <filesystem>
#include <string_view>

#include "engine/Kernel/Container/Installer.h"
#include "engine/Sdk/SdkStandIns.h"

namespace Engine::Sdk {

namespace LocalSdkBackend {
inline constexpr const char* kAnswersResource = "GameConfigs/LocalSdkBackend";

// The stand-ins, scripted from the answers text, writing their calls to `callLogFile`.
SdkStandIns Create(const std::filesystem::path& callLogFile, std::string_view answersResource = kAnswersResource);
// The same into the data folder's call log.
SdkStandIns Create();
}  // namespace LocalSdkBackend

// Binds the local back-end's stand-ins under the SDK interfaces.
class LocalSdkInstaller final : public Installer {
public:
    void InstallBindings() override;
};

}  // namespace Engine::Sdk
