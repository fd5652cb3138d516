/*
 * Turns the plain settings into what the remote load works with: the request address, the package
 * path, the timeouts and size caps of both requests, and the unpacking limits. The answers are
 * computed anew from the fields, so a changed setting counts from the next call on.
 * OnAfterDeserialize has to run after the fields are read, since it replaces the data folder found
 * there.
 */
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintConfig.h"

#include <algorithm>

#include "engine/Kernel/Paths.h"

namespace Rowcraft::BlueprintControlFlow {

std::string BlueprintConfig::FetchBlueprintUri() const {
    std::string uri = fetchBlueprintUri;
    // The search goes on behind the inserted version, so a version that itself contains {0} cannot
    // loop for ever.
    for (size_t at = uri.find("{0}"); at != std::string::npos;
         at = uri.find("{0}", at + currentBlueprintVersion.size()))
        uri.replace(at, 3, currentBlueprintVersion);
    return uri;
}

std::filesystem::path BlueprintConfig::PersistentDataPath() const {
    return persistentDataPath.empty() ? Engine::Paths::PersistentDataPath()
                                      : std::filesystem::path(persistentDataPath);
}

std::filesystem::path BlueprintConfig::BlueprintZipFilepath() const {
    return PersistentDataPath() / ("Blueprints_v" + currentBlueprintVersion + ".zip");
}

Grundwerk::Scripts::Utilities::Http::HttpOptions BlueprintConfig::InfoRequestOptions() const {
    Grundwerk::Scripts::Utilities::Http::HttpOptions options;
    options.TimeoutSeconds = requestTimeoutSeconds;
    options.ConnectTimeoutSeconds = requestTimeoutSeconds;
    options.MaxBodyBytes = maxInfoReplyBytes;
    return options;
}

Grundwerk::Scripts::Utilities::Http::HttpOptions BlueprintConfig::DownloadOptions() const {
    Grundwerk::Scripts::Utilities::Http::HttpOptions options;
    options.TimeoutSeconds = downloadTimeoutSeconds;
    // Connecting gets no longer than the whole download: 30 and 600 give 30, 30 and 10 give 10.
    options.ConnectTimeoutSeconds = std::min(requestTimeoutSeconds, downloadTimeoutSeconds);
    options.StallTimeoutSeconds = requestTimeoutSeconds;
    options.MaxBodyBytes = maxPackageBytes;
    return options;
}

// A limit below one byte is taken as one: nothing then passes, which is what such a setting asks.
APIHandler::BlueprintPackage::PackageLimits BlueprintConfig::PackageLimits() const {
    APIHandler::BlueprintPackage::PackageLimits limits;
    // Raised to 1 before the cast, as -1 would turn into the largest uint64_t and lift the limit.
    limits.MaxEntryBytes = static_cast<uint64_t>(std::max<int64_t>(maxTableBytes, 1));
    limits.MaxTotalBytes = static_cast<uint64_t>(std::max<int64_t>(maxUnpackedPackageBytes, 1));
    return limits;
}

void BlueprintConfig::OnAfterDeserialize() {
    persistentDataPath = Engine::Paths::PersistentDataPath().string();
}

}  // namespace Rowcraft::BlueprintControlFlow
