#pragma once
// What the table loader calls on every table class.
#include <string>

#include "engine/Kernel/Task.h"

namespace Rowcraft::BlueprintReader {

class IGenericBlueprintReader {
public:
    virtual ~IGenericBlueprintReader() = default;
    // Fills the table from a whole CSV text; a bad row fails the task with its error.
    virtual Engine::Task<> DeserializeFromCsv(std::string rawCsv) = 0;
};

}  // namespace Rowcraft::BlueprintReader
