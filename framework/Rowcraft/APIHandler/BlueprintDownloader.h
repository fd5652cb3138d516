#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Kernel/Task.h"
#include "framework/Rowcraft/APIHandler/BlueprintPackage.h"
#include "framework/Utilities/Http/HttpOptions.h"
#include "framework/Utilities/LogService/ILogService.h"

namespace Rowcraft::APIHandler {

// Downloads the table package.
class BlueprintDownloader {
public:
    // Bytes received and the total to receive (-1 while unknown), on the main thread.
    using Progress = std::function<void(int64_t bytesReceived, int64_t totalBytesToReceive)>;

    explicit BlueprintDownloader(
        std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService);

    // Downloads `url` and puts it at `filePath` only once it is complete, its MD5 equals
    // `expectedHash` (hexadecimal, letter case ignored) and it is a package whose table entries
    // (ending with `fileType`) all read within `limits`; until then the file already there stays
    // as it was, and a failure leaves nothing behind. An address that is not http or https is
    // logged and fails the task with an ArgumentException; a transfer failure fails it with an
    // HttpRequestException, a package that does not match its hash or is past the limits with an
    // InvalidDataException, one that cannot be read with the package reader's error.
    Engine::Task<> DownloadBlueprintAsync(std::string url, std::filesystem::path filePath, Progress progress,
                                          std::string expectedHash,
                                          Grundwerk::Scripts::Utilities::Http::HttpOptions options = {},
                                          std::string fileType = ".csv",
                                          BlueprintPackage::PackageLimits limits = {});

    // Throws InvalidDataException unless the file's MD5 is `expectedHash` in any letter case.
    static void VerifyHash(const std::filesystem::path& file, const std::string& expectedHash);

private:
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService;
};

}  // namespace Rowcraft::APIHandler
