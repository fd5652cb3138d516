#pragma once
// The error of a resolve the container cannot satisfy: nothing bound, more than one binding
// where one was expected, or a circular dependency. The message names the type that was asked
// for, the type that needed it and the chain of objects being made.
#include "engine/Kernel/Errors.h"

namespace Engine {

class ResolveException : public InvalidOperationException {
public:
    using InvalidOperationException::InvalidOperationException;
    const char* KindName() const noexcept override { return "ResolveException"; }
};

}  // namespace Engine
