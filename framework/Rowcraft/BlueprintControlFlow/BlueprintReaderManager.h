#pragma once
// Loads every data table once at start-up and announces progress and completion on the signal
// bus. Resource mode reads each table's CSV from the resource folder; remote mode asks the table
// service for the current package, downloads it when the copy on the device is missing or
// outdated, verifies it and reads the tables from it, each falling back to the resource folder.
//
// Whatever fails on the way (the info request, the download, the package), the load goes on with
// the best copy at hand: the package already on the device, else the resource folder; it logs why
// and always ends with LoadBlueprintDataSucceedSignal. A downloaded package replaces the one at
// hand only once it matches its hash and reads within the configured limits, and the remote steps
// together end by the configured deadline. Temporary files of killed downloads are removed when a
// load starts.
//
// Every table is read on a worker thread of its own, all at once; the tables are the concrete
// implementers of IGenericBlueprintReader in the type registry's order, resolved from the
// container. A table's DeserializeFromCsv runs on that worker and must finish there.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Task.h"
#include "engine/Kernel/Tasks.h"
#include "framework/Rowcraft/APIHandler/BlueprintDownloader.h"
#include "framework/Rowcraft/APIHandler/BlueprintPackage.h"
#include "framework/Rowcraft/APIHandler/FetchBlueprintInfo.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintConfig.h"
#include "framework/Rowcraft/BlueprintReader/IGenericBlueprintReader.h"
#include "framework/Rowcraft/Signals/BlueprintSignals.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "framework/Utilities/UserData/IHandleUserDataServices.h"

namespace Rowcraft::BlueprintControlFlow {

class BlueprintReaderManager : public std::enable_shared_from_this<BlueprintReaderManager> {
public:
    BlueprintReaderManager(
        std::shared_ptr<Engine::SignalBus> signalBus,
        std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
        std::weak_ptr<Engine::DiContainer> container,
        std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userData,
        std::shared_ptr<BlueprintConfig> blueprintConfig,
        std::shared_ptr<APIHandler::FetchBlueprintInfo> fetchBlueprintInfo,
        std::shared_ptr<APIHandler::BlueprintDownloader> blueprintDownloader);
    virtual ~BlueprintReaderManager() = default;
    BlueprintReaderManager(const BlueprintReaderManager&) = delete;
    BlueprintReaderManager& operator=(const BlueprintReaderManager&) = delete;

    // The whole load, on the main thread. A second call waits for a running one, then reads
    // every table again.
    virtual Engine::Task<> LoadBlueprint();
    // True when the saved package info names `url` and the package on the device has the MD5
    // `hash` (exactly: another letter case counts as different).
    virtual Engine::Task<bool> IsCachedBlueprintUpToDate(std::string url, std::string hash);
    // The table texts of the package on the device (empty without one) that a table reads from
    // it, read on a worker. Shared, so that nobody on the way copies them.
    virtual Engine::Task<std::shared_ptr<const APIHandler::RawBlueprintMap>> UnzipBlueprint();
    // Downloads the package from `url` in place of the one on the device once it matches `hash`
    // and reads, firing LoadBlueprintDataProgressSignal with 0 and then the fraction received.
    Engine::Task<> DownloadBlueprint(std::string url, std::string hash);

protected:
    struct ReadProgress {
        std::mutex lock;
        Signals::ReadBlueprintProgressSignal signal;
    };

    // Remote mode up to reading: the table texts of the best package at hand (empty when there
    // is none, so that every table comes from the resource folder).
    Engine::Task<std::shared_ptr<const APIHandler::RawBlueprintMap>> LoadRemoteBlueprint();
    Engine::Task<> DownloadBlueprint(std::string url, std::string hash,
                                     Grundwerk::Scripts::Utilities::Http::HttpOptions options);
    void SweepPartialDownloads();
    Engine::Task<> SaveBlueprintInfo(APIHandler::BlueprintInfoData info);
    Engine::Task<> ReadAllBlueprint(std::shared_ptr<const APIHandler::RawBlueprintMap> rawBlueprints);
    Engine::Task<> OpenReadBlueprint(Engine::Type type,
                                     std::shared_ptr<BlueprintReader::IGenericBlueprintReader> table,
                                     std::shared_ptr<const APIHandler::RawBlueprintMap> rawBlueprints);
    // The text of the resource at resourceBlueprintPath + dataPath; empty (and logged) when
    // there is none. Main thread.
    std::string LoadRawCsvFromResourceFolder(const std::string& dataPath);
    void LogFailure(const std::exception_ptr& error, const std::string& message = {});

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService;
    std::weak_ptr<Engine::DiContainer> container;
    std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userDataServices;
    std::shared_ptr<BlueprintConfig> blueprintConfig;
    std::shared_ptr<APIHandler::FetchBlueprintInfo> fetchBlueprintInfo;
    std::shared_ptr<APIHandler::BlueprintDownloader> blueprintDownloader;
    // The one reading-progress signal, changed and fired under its lock by the reading threads.
    std::shared_ptr<ReadProgress> readBlueprintProgressSignal;

private:
    // One load at a time: two would read the same tables on two threads at once.
    Engine::SemaphoreSlim loadGate_{1, 1};
};

}  // namespace Rowcraft::BlueprintControlFlow
