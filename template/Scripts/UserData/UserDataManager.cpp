/*
 * Merges loaded records into objects that already exist, so code holding those objects sees the
 * saved values without fetching anything again. LoadUserData works on three lists matched by
 * index: the record types, what the service loaded for them, and the live target of each. It must
 * finish before the saved values can be relied on.
 */
#include "template/Scripts/UserData/UserDataManager.h"

#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/Utilities/Extension/ReflectionUtils.h"
#include "framework/Utilities/UserData/BaseHandleUserDataServices.h"
#include "framework/Utilities/UserData/UserDataLoadedSignal.h"

namespace Lorvane::Panekit::Panekit::UserData {

namespace {
using Grundwerk::Scripts::Interfaces::ILocalData;
namespace UserDataNs = Grundwerk::Scripts::Utilities::UserData;
namespace Reflection = Grundwerk::Scripts::Utilities::Extension::ReflectionUtils;
}  // namespace

UserDataManager::UserDataManager(std::weak_ptr<Engine::DiContainer> container,
                                 std::shared_ptr<Engine::SignalBus> signalBus,
                                 std::shared_ptr<UserDataNs::IHandleUserDataServices> handleUserDataServices,
                                 std::shared_ptr<LocalDataInstances> localDataInstances)
    : container_(std::move(container)),
      signalBus_(std::move(signalBus)),
      handleUserDataServices_(std::move(handleUserDataServices)),
      localDataInstances_(std::move(localDataInstances)) {
    if (!signalBus_) throw Engine::ArgumentNullException("signalBus");
    if (!handleUserDataServices_) throw Engine::ArgumentNullException("handleUserDataServices");
    if (!localDataInstances_) throw Engine::ArgumentNullException("localDataInstances");
}

Engine::Task<> UserDataManager::LoadUserData() {
    std::vector<Engine::Type> types;
    for (Engine::Type type : Reflection::GetAllDerivedTypes<ILocalData>()) types.push_back(type);
    std::vector<std::shared_ptr<ILocalData>> records = co_await handleUserDataServices_->Load(types);

    // Locked only after the await, so a pending load does not keep the container alive; once
    // locked, it stays alive until the work below is done.
    auto container = container_.lock();
    if (!container) throw Engine::InvalidOperationException("The container of the user data is gone.");
    const Engine::Type recordBase = Engine::TypeOf<ILocalData>();
    // Targets first: a record that has no bound instance fails the load before anything changed.
    std::vector<std::shared_ptr<ILocalData>> targets;
    targets.reserve(types.size());
    for (Engine::Type type : types) {
        std::shared_ptr<void> target = localDataInstances_->Find(type);
        if (!target) target = container->Resolve(type);
        // The erased pointer refers to the concrete type, so it is first moved to its ILocalData
        // base; a direct cast from void would be wrong for a base at a non-zero offset.
        targets.push_back(std::static_pointer_cast<ILocalData>(type->Upcast(target, recordBase)));
    }
    for (size_t i = 0; i < types.size(); ++i) {
        // The service may return fewer records than types, or null ones: with 3 types and 2
        // records, index 2 becomes null and nothing is copied.
        const std::shared_ptr<ILocalData>& loaded = i < records.size() ? records[i] : nullptr;
        if (loaded && loaded != targets[i]) Reflection::CopyTo(*loaded, *targets[i]);
        // Runs for records that were not loaded too, so their first-run objects are also the ones
        // in the cache.
        handleUserDataServices_->ReplaceCachedData(UserDataNs::BaseHandleUserDataServices::KeyOf(types[i]),
                                                   targets[i]);
    }
    // Comes last so that a listener finds every record filled.
    signalBus_->Fire(UserDataNs::UserDataLoadedSignal{});
}

}  // namespace Lorvane::Panekit::Panekit::UserData
