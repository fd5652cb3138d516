#pragma once
// The record instances that the local-data installer bound for their controllers alone, by
// record type: the user-data manager copies the stored values into them.
#include <memory>
#include <utility>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"

namespace Lorvane::Panekit::Panekit::UserData {

class LocalDataInstances {
public:
    // `instance` points at an object of exactly `type`.
    void Add(Engine::Type type, std::shared_ptr<void> instance) {
        entries_.emplace_back(type, std::move(instance));
    }
    // The instance bound for `type`, or null when it is not a controller's record.
    std::shared_ptr<void> Find(Engine::Type type) const {
        for (const auto& [t, instance] : entries_)
            if (t == type) return instance;
        return nullptr;
    }

private:
    std::vector<std::pair<Engine::Type, std::shared_ptr<void>>> entries_;
};

}  // namespace Lorvane::Panekit::Panekit::UserData
