#pragma once
// Copies a table package shipped inside the application to persistent storage. Nothing starts
// the copy yet; the installer makes the object at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Kernel/Task.h"

namespace Rowcraft::BlueprintControlFlow {

class PreProcessBlueprintMobile {
public:
    static constexpr const char* FileName = "Blueprints_v1.0.zip";
    // The folder of files shipped unprocessed, under the application's data path.
    static constexpr const char* BundledFolder = "Bundled";

    PreProcessBlueprintMobile() = default;

    // FileName from the application's files (the desktop form: this platform has no
    // installed package) to persistent storage.
    Engine::Task<> LoadBundledAsset();
    // "jar:file://" + data path + "!/assets/" + name: a file inside an installed mobile package,
    // which this platform's requests cannot read (NotSupportedException).
    Engine::Task<std::vector<uint8_t>> LoadBundledAssetMobile(std::string fileName);
    // data path + "/Bundled/" + name, read on a worker; IOException when it cannot be read.
    Engine::Task<std::vector<uint8_t>> LoadBundledAssetDesktop(std::string fileName);
    // The bytes written to persistent storage + "/" + name, replacing any file there in one step.
    Engine::Task<> MoveBlueprintToDevice(std::string fileName, std::vector<uint8_t> bytes);
};

}  // namespace Rowcraft::BlueprintControlFlow
