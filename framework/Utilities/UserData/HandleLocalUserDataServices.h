#pragma once
#include <memory>

#include "engine/Kernel/KeyValueStore.h"
#include "framework/Utilities/UserData/BaseHandleUserDataServices.h"

namespace Grundwerk::Scripts::Utilities::UserData {

// The saved user data service over the engine's key-value store. Its operations complete at
// once, so a save started without awaiting has finished storing when the call returns. A number
// stored under a record's key is read as its text, so it is refused and kept aside like any
// unreadable record.
class HandleLocalUserDataServices final : public BaseHandleUserDataServices {
public:
    // Over the current runtime's store.
    explicit HandleLocalUserDataServices(std::shared_ptr<LogService::ILogService> log);
    // Over another store (tests, tools).
    static std::shared_ptr<HandleLocalUserDataServices> Create(std::shared_ptr<LogService::ILogService> log,
                                                               std::shared_ptr<Engine::KeyValueStore> store);

protected:
    // Sets every pair in order, then writes the store to disk once.
    Engine::Task<> SaveJsons(std::vector<std::pair<std::string, std::string>> values) override;
    Engine::Task<std::vector<std::string>> LoadJsons(std::vector<std::string> keys) override;

private:
    // Private: the container must pick the constructor above.
    HandleLocalUserDataServices(std::shared_ptr<LogService::ILogService> log,
                                std::shared_ptr<Engine::KeyValueStore> store);

    std::shared_ptr<Engine::KeyValueStore> store_;
};

}  // namespace Grundwerk::Scripts::Utilities::UserData
