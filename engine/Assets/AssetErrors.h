#pragma once
// The errors of the asset catalogue.
#include <string>

#include "engine/Kernel/Errors.h"

namespace Engine {

// A key (address, GUID or label) that the catalogue cannot find for the requested asset type.
class InvalidKeyException : public Exception {
public:
    using Exception::Exception;
    const char* KindName() const noexcept override { return "InvalidKeyException"; }
};

// A prefab or scene document that cannot be made: unknown component type, unknown field, a
// value of the wrong kind or a broken reference. The message names the document, the object
// path and the field.
class PrefabException : public FormatException {
public:
    using FormatException::FormatException;
    const char* KindName() const noexcept override { return "PrefabException"; }
};

}  // namespace Engine
