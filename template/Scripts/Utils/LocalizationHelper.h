#pragma once
#include <string>

#include "engine/Kernel/Task.h"

namespace Lorvane::Panekit::Panekit::Utils {

// The game ships one language: every entry is its own text.
class LocalizationHelper {
public:
    static Engine::Task<std::string> GetLocalizationString(const std::string& tableName,
                                                           const std::string& entryKey) {
        (void)tableName;
        return Engine::FromResult(entryKey);
    }
};

}  // namespace Lorvane::Panekit::Panekit::Utils
