#pragma once
// The table settings: resource or remote mode, the package version, the info endpoint and where
// table texts are found. One of the kit configuration's game configurations.
#include <boost/describe.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/Models/IGameConfig.h"
#include "framework/Rowcraft/APIHandler/BlueprintPackage.h"
#include "framework/Utilities/Http/HttpOptions.h"

namespace Rowcraft::BlueprintControlFlow {

class BlueprintConfig : public Models::IGameConfig {
public:
    // Asked for, and part of the package's file name.
    std::string currentBlueprintVersion = "0.0.1";
    bool isResourceMode = true;
    // {0} stands for the version.
    std::string fetchBlueprintUri =
        "https://blueprints.snapfolk.example/api/v1/projects/duskhollow-development/blueprints/{0}/info";
    std::string resourceBlueprintPath = "BlueprintData/";
    std::string blueprintFileType = ".csv";
    // The persistent storage folder, set when the asset is loaded (the engine's data folder when
    // empty).
    std::string persistentDataPath;
    // The info request as a whole; also how long a download may go without a byte.
    double requestTimeoutSeconds = 30.0;
    // A package download as a whole.
    double downloadTimeoutSeconds = 600.0;
    // The whole remote step (info request, cache check and download): once it has passed, the
    // package at hand is used. Generous: a minute.
    double remoteDeadlineSeconds = 60.0;
    // The info reply is a few hundred bytes: 64 KiB is plenty.
    int64_t maxInfoReplyBytes = int64_t{64} << 10;
    // A downloaded package; a larger one stops downloading at this size and is refused.
    int64_t maxPackageBytes = int64_t{128} << 20;
    // A package's entries unpacked: any one of them, and all together.
    int64_t maxTableBytes = int64_t{64} << 20;
    int64_t maxUnpackedPackageBytes = int64_t{256} << 20;

    BlueprintConfig() = default;
    BlueprintConfig(const BlueprintConfig&) = default;
    BlueprintConfig& operator=(const BlueprintConfig&) = default;
    ~BlueprintConfig() override = default;

    // fetchBlueprintUri with every {0} replaced by the version.
    std::string FetchBlueprintUri() const;
    // persistentDataPath + "/Blueprints_v" + version + ".zip".
    virtual std::filesystem::path BlueprintZipFilepath() const;
    bool IsResourceMode() const { return isResourceMode; }
    const std::string& ResourceBlueprintPath() const { return resourceBlueprintPath; }
    const std::string& BlueprintFileType() const { return blueprintFileType; }
    std::filesystem::path PersistentDataPath() const;

    Grundwerk::Scripts::Utilities::Http::HttpOptions InfoRequestOptions() const;
    Grundwerk::Scripts::Utilities::Http::HttpOptions DownloadOptions() const;
    APIHandler::BlueprintPackage::PackageLimits PackageLimits() const;

    // Called by the JSON layer once the asset is read.
    void OnAfterDeserialize();

    BOOST_DESCRIBE_CLASS(BlueprintConfig, (Models::IGameConfig),
                         (currentBlueprintVersion, isResourceMode, fetchBlueprintUri, resourceBlueprintPath,
                          blueprintFileType, persistentDataPath, requestTimeoutSeconds,
                          downloadTimeoutSeconds, remoteDeadlineSeconds, maxInfoReplyBytes, maxPackageBytes,
                          maxTableBytes, maxUnpackedPackageBytes),
                         (), ())
};

}  // namespace Rowcraft::BlueprintControlFlow
