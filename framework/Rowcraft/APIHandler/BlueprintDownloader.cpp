/*
 * Fetches a table package and lets it take the local file's place only after two checks on what
 * was received. The address is tested before a client is made; the checks then travel into the
 * download as a callback, and a throw from either one fails the task.
 */
#include "framework/Rowcraft/APIHandler/BlueprintDownloader.h"

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "framework/Utilities/Extension/MD5Utils.h"
#include "framework/Utilities/Http/HttpClient.h"

namespace Rowcraft::APIHandler {

namespace {

using Grundwerk::Scripts::Utilities::Http::HttpClient;

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

BlueprintDownloader::BlueprintDownloader(
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> log)
    : logService(std::move(log)) {
    if (!logService) throw Engine::ArgumentNullException("logService");
}

void BlueprintDownloader::VerifyHash(const std::filesystem::path& file, const std::string& expectedHash) {
    const std::string actual = Grundwerk::Scripts::Utilities::Extension::MD5Utils::GetMD5HashFromFile(file);
    // Only the expected hash is raised to upper case, so "9ab0" matches a computed "9AB0". An
    // empty computed hash is refused first, or an empty expectedHash would match it.
    if (actual.empty() || actual != Upper(expectedHash))
        throw BlueprintReader::InvalidDataException(
            "The downloaded blueprint package does not match its hash: expected '" + expectedHash +
            "', got '" + actual + "'.");
}

Engine::Task<> BlueprintDownloader::DownloadBlueprintAsync(
    std::string url, std::filesystem::path filePath, Progress progress, std::string expectedHash,
    Grundwerk::Scripts::Utilities::Http::HttpOptions options, std::string fileType,
    BlueprintPackage::PackageLimits limits) {
    if (!HttpClient::IsHttpUrl(url)) {
        Engine::ArgumentException error(
            "The blueprint address '" + url + "' is not an http or https address.", "url");
        logService->Exception(error);
        throw error;
    }
    // Lives in the coroutine's frame, so it outlasts the transfer awaited below.
    HttpClient client(options);
    Engine::Task<> download =
        client.DownloadFile(url, std::move(filePath), std::move(progress),
                            // A package that matches its hash but does not read would replace a good one.
                            [expectedHash, fileType, limits](const std::filesystem::path& file) {
                                // The hash goes first, so a damaged transfer is turned down before
                                // the zip reader opens it.
                                VerifyHash(file, expectedHash);
                                BlueprintPackage::Verify(file, fileType, limits);
                            });
    co_await download;
}

}  // namespace Rowcraft::APIHandler
