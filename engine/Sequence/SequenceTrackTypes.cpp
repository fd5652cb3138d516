/*
 * Keeps track kinds by name: construction fills in the built-in ones, Register adds under the lock
 * and refuses a repeated name, and Find returns shared ownership, or null for an unknown name.
 */
#include "engine/Sequence/SequenceTrackTypes.h"

#include "engine/Sequence/BuiltinTracks.h"

namespace Engine {

SequenceTrackTypes::SequenceTrackTypes() {
    detail::RegisterBuiltinTracks(*this);
}

SequenceTrackKind& SequenceTrackTypes::Register(SequenceTrackKind kind) {
    if (kind.name.empty()) throw ArgumentException("A track kind needs a name.", "kind");
    if (kind.makeTemplate && !kind.clone && !kind.makePlayable)
        throw ArgumentException("A track kind with clip templates needs a way to copy them.", "kind");
    std::lock_guard lock(mutex_);
    if (kinds_.count(kind.name)) throw DuplicateKeyException(kind.name);
    auto stored = std::make_shared<SequenceTrackKind>(std::move(kind));
    // The key is read from `stored`, since `kind` has already been moved from.
    kinds_.emplace(stored->name, stored);
    return *stored;
}

std::shared_ptr<const SequenceTrackKind> SequenceTrackTypes::Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : it->second;
}

}  // namespace Engine
