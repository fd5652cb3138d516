#pragma once
// The errors of the table readers beyond the kernel's standard kinds.
#include "engine/Kernel/Errors.h"

namespace Rowcraft::BlueprintReader {

// A member whose column is missing, or a cell a converter indexed past the parts of.
class FieldDontExistInBlueprint : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* KindName() const noexcept override { return "FieldDontExistInBlueprint"; }
};

// A lookup of a key that a table does not hold.
class InvalidDataException : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* KindName() const noexcept override { return "InvalidDataException"; }
};

}  // namespace Rowcraft::BlueprintReader
