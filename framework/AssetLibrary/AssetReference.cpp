/*
 * Checks that a reference's key has the form of a GUID and names the reference in the error if
 * not.
 */
#include "framework/AssetLibrary/AssetReference.h"

#include "engine/Assets/AssetErrors.h"
#include "engine/Kernel/Guid.h"

namespace Grundwerk::Scripts::AssetLibrary {

bool AssetReference::RuntimeKeyIsValid() const {
    // The parsed value is dropped: only the form is tested, not whether the catalogue has the
    // entry.
    Engine::Guid guid;
    return Engine::Guid::TryParse(m_AssetGUID, guid);
}

std::string AssetReference::ToString() const {
    return "[" + m_AssetGUID + "]";
}

void CheckRuntimeKey(const AssetReference& reference) {
    if (!reference.RuntimeKeyIsValid())
        throw Engine::InvalidKeyException("RuntimeKey is not valid for '" + reference.ToString() + "'.");
}

}  // namespace Grundwerk::Scripts::AssetLibrary
