/*
 * Drives the load from start to finish. LoadBlueprint takes the gate, clears leftovers, gets a map
 * of package texts (an empty one in resource mode) and hands it to ReadAllBlueprint, which calls
 * OpenReadBlueprint for each table it can resolve. In remote mode LoadRemoteBlueprint runs the
 * info request, cache check, download, saving of the info and unpacking in that order; a failed
 * download or unpacking makes it settle for less, not stop. The tables share the map read-only,
 * and their workers share the progress counter under its lock.
 */
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintReaderManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Format.h"
#include "engine/Kernel/Paths.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Utilities/Extension/MD5Utils.h"
#include "framework/Utilities/Extension/ReflectionUtils.h"
#include "framework/Utilities/Http/HttpClient.h"

namespace Rowcraft::BlueprintControlFlow {

namespace {

using APIHandler::BlueprintInfoData;
using APIHandler::RawBlueprintMap;
using BlueprintReader::IGenericBlueprintReader;
using Grundwerk::Scripts::Utilities::Http::HttpClient;
using Grundwerk::Scripts::Utilities::Http::HttpOptions;
using Grundwerk::Scripts::Utilities::LogService::LogLevel;

// Ends when `task` ends, whether it failed or not.
Engine::Task<> Settle(Engine::Task<> task) {
    // The failure is dropped here only; the caller keeps its own copy of the task and can still
    // ask it for the exception.
    try {
        co_await task;
    } catch (...) {
    }
}

// The error_code form does not throw: a missing path, a folder or a path that cannot be examined
// gives false.
bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

BlueprintReaderManager::BlueprintReaderManager(
    std::shared_ptr<Engine::SignalBus> bus,
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> log,
    std::weak_ptr<Engine::DiContainer> owner,
    std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userData,
    std::shared_ptr<BlueprintConfig> config, std::shared_ptr<APIHandler::FetchBlueprintInfo> fetch,
    std::shared_ptr<APIHandler::BlueprintDownloader> downloader)
    : signalBus(std::move(bus)),
      logService(std::move(log)),
      container(std::move(owner)),
      userDataServices(std::move(userData)),
      blueprintConfig(std::move(config)),
      fetchBlueprintInfo(std::move(fetch)),
      blueprintDownloader(std::move(downloader)),
      readBlueprintProgressSignal(std::make_shared<ReadProgress>()) {
    // The arguments have been moved from by now, so the members are tested. The container has no
    // test: it is weak, and ReadAllBlueprint copes with one that is gone.
    if (!signalBus) throw Engine::ArgumentNullException("signalBus");
    if (!logService) throw Engine::ArgumentNullException("logService");
    if (!userDataServices) throw Engine::ArgumentNullException("userDataServices");
    if (!blueprintConfig) throw Engine::ArgumentNullException("blueprintConfig");
    if (!fetchBlueprintInfo) throw Engine::ArgumentNullException("fetchBlueprintInfo");
    if (!blueprintDownloader) throw Engine::ArgumentNullException("blueprintDownloader");
}

// `error` must not be null, as rethrowing a null exception_ptr is undefined; the callers test it
// first. Rethrowing is the way to reach the exception object and to tell a std::exception from
// anything else, which has no text to log.
void BlueprintReaderManager::LogFailure(const std::exception_ptr& error, const std::string& message) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (message.empty())
            logService->Exception(e);
        else
            logService->Exception(e, message);
    } catch (...) {
        logService->Error(message.empty() ? std::string("[BlueprintReader] Unknown error") : message);
    }
}

// ---- The whole load ----

Engine::Task<> BlueprintReaderManager::LoadBlueprint() {
    // Kept alive until the load ends, even if its container goes first.
    std::shared_ptr<BlueprintReaderManager> self = weak_from_this().lock();
    // Held as a local until the coroutine ends, so the gate opens again on every way out, an
    // exception included.
    std::shared_ptr<Engine::SemaphoreSlim::Releaser> gate = co_await loadGate_.LockAsync();

    logService->Log("[BlueprintReader] Start loading");
    // Behind the gate: no download of this manager is running now.
    SweepPartialDownloads();
    std::shared_ptr<const RawBlueprintMap> rawBlueprints;
    if (blueprintConfig->IsResourceMode()) {
        signalBus->Fire(Signals::LoadBlueprintDataProgressSignal(1.0f));
        rawBlueprints = std::make_shared<const RawBlueprintMap>();
    } else {
        rawBlueprints = co_await LoadRemoteBlueprint();
    }

    // A failed table is logged and the success signal below still fires; listeners must not take
    // it as proof that every table was read.
    std::exception_ptr readError;
    try {
        Engine::Task<> reading = ReadAllBlueprint(std::move(rawBlueprints));
        co_await reading;
    } catch (...) {
        readError = std::current_exception();
    }
    if (readError) LogFailure(readError);

    logService->Log("[BlueprintReader] All blueprint are loaded");
    signalBus->Fire(Signals::LoadBlueprintDataSucceedSignal{});
}

// A download killed midway leaves its temporary file; every later load would keep it for good.
void BlueprintReaderManager::SweepPartialDownloads() {
    const std::filesystem::path folder = blueprintConfig->BlueprintZipFilepath().parent_path();
    std::error_code ec;
    // The walk reports through `ec`, so a folder that does not exist yet just ends the loop.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<std::string> destination =
            HttpClient::PartialFileDestination(it->path().filename().string());
        // Matches any version, so leftovers from before a version change go too, while partial
        // files with another destination stay.
        if (!destination || !destination->starts_with("Blueprints_v") || !destination->ends_with(".zip"))
            continue;
        // Separate error codes, because the loop stops once `ec` is set: one file that cannot be
        // checked or removed must not end the sweep.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
    }
}

// ---- Remote mode ----

Engine::Task<std::shared_ptr<const RawBlueprintMap>> BlueprintReaderManager::LoadRemoteBlueprint() {
    const std::filesystem::path package = blueprintConfig->BlueprintZipFilepath();
    // The whole remote step ends by then: a slow server must not hold the package at hand back.
    // Kept within a day, which no duration overflows; none or below zero leaves no time.
    const double seconds = std::clamp(blueprintConfig->remoteDeadlineSeconds, 0.0, 86400.0);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(std::isnan(seconds) ? 0.0 : seconds));
    // Cuts a request's timeouts to the time left, or gives nothing below a millisecond. With the
    // default 60 s deadline and 25 s gone, 35 s are left: the download's 600 s becomes 35 s, and
    // its connect limit stays at 30 s. It is called right before each request, so that time spent
    // on earlier steps, hashing included, is taken off.
    auto within = [deadline](HttpOptions options) -> std::optional<HttpOptions> {
        const double left =
            std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left < 0.001) return std::nullopt;
        options.TimeoutSeconds = std::min(options.TimeoutSeconds, left);
        options.ConnectTimeoutSeconds = std::min(options.ConnectTimeoutSeconds, left);
        return options;
    };

    std::shared_ptr<BlueprintInfoData> info;
    if (std::optional<HttpOptions> options = within(blueprintConfig->InfoRequestOptions())) {
        info = co_await fetchBlueprintInfo->GetBlueprintInfo(blueprintConfig->FetchBlueprintUri(), *options);
    } else {
        // No time for the request: the saved info, as when the request fails.
        std::shared_ptr<BlueprintInfoData> saved = co_await userDataServices->Load<BlueprintInfoData>();
        info = saved ? std::make_shared<BlueprintInfoData>(*saved) : std::make_shared<BlueprintInfoData>();
    }
    // After a failed request `info` is a copy of the saved record, so the address matches itself
    // and the file's hash decides. With nothing saved the answer is false.
    const bool upToDate = co_await IsCachedBlueprintUpToDate(info->Url, info->Hash);
    // Whether the package on the device is the one the info describes.
    bool current = upToDate;
    if (!upToDate) {
        std::exception_ptr downloadError;
        try {
            std::optional<HttpOptions> options = within(blueprintConfig->DownloadOptions());
            if (!options)
                throw Grundwerk::Scripts::Utilities::Http::HttpRequestException(
                    "No time is left for the download.", 0, true);
            Engine::Task<> download = DownloadBlueprint(info->Url, info->Hash, *options);
            co_await download;
            // Reached only when the download ended without an exception. Otherwise a package
            // already on the device is still read below, but the new info is not saved for it.
            current = true;
        } catch (...) {
            downloadError = std::current_exception();
        }
        if (downloadError) {
            const bool late = std::chrono::steady_clock::now() >= deadline;
            LogFailure(downloadError,
                       "[BlueprintReader] Unable to download blueprint from " + info->Url +
                           (late ? " within the remote deadline of " +
                                       Engine::Format("{0}", blueprintConfig->remoteDeadlineSeconds) + " s"
                                 : std::string()) +
                           ", continue with the blueprint at hand");
        }
    }

    // No package at all: every table comes from the resource folder (ReadAllBlueprint says so).
    if (!IsFile(package)) co_return std::make_shared<const RawBlueprintMap>();

    // Saving the info for a package that was not replaced would make the record describe a file
    // the device does not have. A failed save is only logged; the tables are read all the same.
    if (current) {
        std::exception_ptr saveError;
        try {
            Engine::Task<> saving = SaveBlueprintInfo(*info);
            co_await saving;
        } catch (...) {
            saveError = std::current_exception();
        }
        if (saveError) LogFailure(saveError, "[BlueprintReader] Unable to save the blueprint info");
    }

    std::exception_ptr unzipError;
    std::shared_ptr<const RawBlueprintMap> tables;
    try {
        Engine::Task<std::shared_ptr<const RawBlueprintMap>> unzipping = UnzipBlueprint();
        tables = co_await unzipping;
    } catch (...) {
        unzipError = std::current_exception();
    }
    // An empty map sends the tables to the resource folder. UnzipBlueprint is virtual, so a null
    // result is handled like an unreadable package.
    if (unzipError || !tables) {
        if (unzipError)
            LogFailure(unzipError, "[BlueprintReader] Unable to read " + package.string() +
                                       ", continue load from resource");
        co_return std::make_shared<const RawBlueprintMap>();
    }
    co_return tables;
}

Engine::Task<bool> BlueprintReaderManager::IsCachedBlueprintUpToDate(std::string url, std::string hash) {
    std::shared_ptr<BlueprintInfoData> saved = co_await userDataServices->Load<BlueprintInfoData>();
    // The cheap tests come first: the file is hashed only when the address matches and the file is
    // there. A new address alone counts as outdated, even for the same bytes.
    if (!saved || saved->Url != url) co_return false;
    const std::filesystem::path package = blueprintConfig->BlueprintZipFilepath();
    if (!IsFile(package)) co_return false;
    Engine::Task<std::string> hashing = Engine::RunOnWorker([package] {
        return Grundwerk::Scripts::Utilities::Extension::MD5Utils::GetMD5HashFromFile(package);
    });
    std::string md5 = co_await hashing;
    // An empty digest never matches, not even an empty `hash`.
    co_return !md5.empty() && md5 == hash;
}

Engine::Task<> BlueprintReaderManager::DownloadBlueprint(std::string url, std::string hash) {
    // Uses the full configured timeouts; LoadRemoteBlueprint calls the other overload with what
    // its deadline leaves.
    return DownloadBlueprint(std::move(url), std::move(hash), blueprintConfig->DownloadOptions());
}

Engine::Task<> BlueprintReaderManager::DownloadBlueprint(std::string url, std::string hash,
                                                         HttpOptions options) {
    auto signal = std::make_shared<Signals::LoadBlueprintDataProgressSignal>(0.0f);
    signalBus->Fire(*signal);
    // The callback holds the bus and the signal and not `this`, so it does not depend on the
    // manager being alive.
    std::shared_ptr<Engine::SignalBus> bus = signalBus;
    Engine::Task<> download = blueprintDownloader->DownloadBlueprintAsync(
        std::move(url), blueprintConfig->BlueprintZipFilepath(),
        [bus, signal](int64_t received, int64_t total) {
            // Without a known total there is no fraction to tell.
            if (total <= 0 || received < 0) return;
            // 32 MiB of 128 MiB gives 0.25; the cap keeps the fraction at 1 when more arrives than
            // was announced.
            const double fraction = std::min(1.0, static_cast<double>(received) / static_cast<double>(total));
            signal->SetPercent(static_cast<float>(fraction));
            bus->Fire(*signal);
        },
        std::move(hash), options, blueprintConfig->BlueprintFileType(), blueprintConfig->PackageLimits());
    co_await download;
}

// The cached record is updated in place, so that a later SaveAll writes this info and not the
// one loaded before.
Engine::Task<> BlueprintReaderManager::SaveBlueprintInfo(BlueprintInfoData info) {
    std::shared_ptr<BlueprintInfoData> cached = co_await userDataServices->Load<BlueprintInfoData>();
    if (!cached) cached = std::make_shared<BlueprintInfoData>();
    cached->Version = info.Version;
    cached->Hash = info.Hash;
    cached->Url = info.Url;
    Engine::Task<> saving = userDataServices->Save(cached, true);
    co_await saving;
}

// Only the entries a table would take from the package are read: the others may be large.
Engine::Task<std::shared_ptr<const RawBlueprintMap>> BlueprintReaderManager::UnzipBlueprint() {
    std::set<std::string> wanted;
    for (Engine::Type type : Grundwerk::Scripts::Utilities::Extension::ReflectionUtils::GetAllDerivedTypes<
             IGenericBlueprintReader>()) {
        const auto* attribute = type->GetAttribute<BlueprintReader::BlueprintReaderAttribute>();
        // The same tests as in OpenReadBlueprint, and they must stay in step: a table left out of
        // `wanted` finds no entry in the map and falls back to the resource folder, even if the
        // package has its text.
        if (!attribute || attribute->BlueprintScope == BlueprintReader::BlueprintScope::Server ||
            attribute->IsLoadFromResource)
            continue;
        wanted.insert(attribute->DataPath + blueprintConfig->BlueprintFileType());
    }
    // Everything the worker needs is copied or moved into the lambda here, so it touches neither
    // the config nor the manager while running.
    return Engine::RunOnWorker([package = blueprintConfig->BlueprintZipFilepath(),
                                fileType = blueprintConfig->BlueprintFileType(),
                                limits = blueprintConfig->PackageLimits(), wanted = std::move(wanted)] {
        return std::make_shared<const RawBlueprintMap>(
            APIHandler::BlueprintPackage::ReadTableTexts(package, fileType, limits, wanted));
    });
}

// ---- Reading ----

Engine::Task<> BlueprintReaderManager::ReadAllBlueprint(
    std::shared_ptr<const RawBlueprintMap> rawBlueprints) {
    const std::filesystem::path package = blueprintConfig->BlueprintZipFilepath();
    if (!IsFile(package))
        logService->Warning("[BlueprintReader] " + package.string() +
                            " is not exists!!!, Continue load from resource");

    std::vector<Engine::Type> types;
    for (Engine::Type type : Grundwerk::Scripts::Utilities::Extension::ReflectionUtils::GetAllDerivedTypes<
             IGenericBlueprintReader>())
        types.push_back(type);
    Signals::ReadBlueprintProgressSignal first;
    {
        std::lock_guard lock(readBlueprintProgressSignal->lock);
        // Counts every type found, before those that cannot be resolved or are skipped drop out;
        // CurrentProgress rises only for tables read to the end.
        readBlueprintProgressSignal->signal.MaxBlueprint = static_cast<int32_t>(types.size());
        readBlueprintProgressSignal->signal.CurrentProgress = 0;
        first = readBlueprintProgressSignal->signal;
    }
    signalBus->Fire(first);

    // Locked once and held until all tables are done; with the container gone, each table is
    // logged as not resolvable and none is read.
    std::shared_ptr<Engine::DiContainer> owner = container.lock();
    std::vector<Engine::Task<>> tables;
    for (Engine::Type type : types) {
        std::shared_ptr<void> object = owner ? owner->TryResolve(type) : nullptr;
        if (!object) {
            logService->Log("Can not resolve blueprint " + type->Name());
            continue;
        }
        // A void pointer carries no type, so the registry has to adjust it to where the interface
        // sits in the object; a plain cast could point at the wrong base.
        auto table = std::static_pointer_cast<IGenericBlueprintReader>(
            type->Upcast(object, Engine::TypeOf<IGenericBlueprintReader>()));
        tables.push_back(OpenReadBlueprint(type, std::move(table), rawBlueprints));
    }

    std::vector<Engine::Task<>> ended;
    ended.reserve(tables.size());
    // Wrapped so that no failure can end the wait early: all tables have ended before the first
    // error is rethrown, and none is still being read when LoadBlueprint opens the gate.
    for (const auto& task : tables) ended.push_back(Settle(task));
    co_await Engine::WhenAll(std::move(ended));
    // The first error in the declared order, whichever table failed first in time.
    for (const auto& task : tables)
        if (std::exception_ptr error = task.Exception()) std::rethrow_exception(error);
}

Engine::Task<> BlueprintReaderManager::OpenReadBlueprint(
    Engine::Type type, std::shared_ptr<IGenericBlueprintReader> table,
    std::shared_ptr<const RawBlueprintMap> rawBlueprints) {
    const auto* attribute = type->GetAttribute<BlueprintReader::BlueprintReaderAttribute>();
    if (!attribute) {
        logService->Warning("[BlueprintReader] Class " + type->FullName() +
                            " does not have BlueprintReaderAttribute yet");
        co_return;
    }
    if (attribute->BlueprintScope == BlueprintReader::BlueprintScope::Server) co_return;
    const std::string dataPath = attribute->DataPath;
    const bool fromResource = attribute->IsLoadFromResource;

    std::string text;
    if (blueprintConfig->IsResourceMode() || fromResource) {
        text = LoadRawCsvFromResourceFolder(dataPath);
    } else if (auto found = rawBlueprints->find(dataPath + blueprintConfig->BlueprintFileType());
               found != rawBlueprints->end()) {
        // Copied, not moved: the map is const and shared by the tables being read at the same
        // time.
        text = found->second;
    } else {
        logService->Warning("[BlueprintReader] Blueprint " + dataPath +
                            " is not exists at the local folder, try to load from resource folder");
        text = LoadRawCsvFromResourceFolder(dataPath);
    }
    // Empty covers a failed resource load as well as a file with nothing in it; DeserializeFromCsv
    // is not called for either.
    if (text.empty()) {
        logService->Warning("[BlueprintReader] Unable to load " + dataPath + " from " +
                            (fromResource ? "resource folder" : "local folder") + "!!!");
        co_return;
    }

    Engine::Task<> reading = Engine::RunOnWorker([table = std::move(table), text = std::move(text),
                                                  progress = readBlueprintProgressSignal, bus = signalBus,
                                                  name = type->FullName()]() mutable {
        Engine::Task<> read = table->DeserializeFromCsv(std::move(text));
        // The lambda is no coroutine and cannot await, so a read that is still pending when the
        // call returns is an error.
        if (!read.IsCompleted())
            throw Engine::InvalidOperationException("Blueprint " + name +
                                                    " did not finish reading on its worker thread.");
        // Comes before the count, so that an exception thrown here leaves the table uncounted.
        read.Result();
        // Held through Fire, so the counts go out one at a time and in rising order.
        std::lock_guard lock(progress->lock);
        ++progress->signal.CurrentProgress;
        bus->Fire(progress->signal);
    });
    co_await reading;
}

std::string BlueprintReaderManager::LoadRawCsvFromResourceFolder(const std::string& dataPath) {
    try {
        // No file type is appended, unlike the package key: "BlueprintData/" and "Items" give
        // "BlueprintData/Items".
        const std::string path = blueprintConfig->ResourceBlueprintPath() + dataPath;
        std::optional<std::string> text = Engine::Resources::ReadText(path);
        // Thrown to the catch below, so a missing resource and a failed read are logged alike, and
        // the caller gets an empty text.
        if (!text) throw Engine::IOException("There is no resource " + path + ".");
        return std::move(*text);
    } catch (const std::exception& e) {
        logService->Log("Load " + dataPath + " blueprint error!!!", LogLevel::ERROR);
        logService->Exception(e);
    }
    return {};
}

}  // namespace Rowcraft::BlueprintControlFlow
