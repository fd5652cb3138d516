/*
 * Holds one description per C++ type and answers questions about it: conversions along the base
 * links, enum and member lookups, and searches by id or name. Descriptions enter through GetOrAdd,
 * and MarkRegistered then appends them to the separate order list, which is what Registered and
 * ConcreteSubtypesOf read. One shared mutex guards the map and that list; the TypeInfo queries
 * themselves take no lock.
 */
#include "engine/Kernel/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "engine/Kernel/Errors.h"

namespace Engine {

std::shared_ptr<void> TypeInfo::Create() const {
    if (!create_)
        throw InvalidOperationException("Type " + fullName_ + " cannot be created without arguments.");
    return create_();
}

// Depth-first walk over the base links; a null `other` matches nothing and gives false.
bool TypeInfo::IsAssignableTo(Type other) const {
    if (other == this) return true;
    for (auto& b : bases_)
        if (b.Base->IsAssignableTo(other)) return true;
    return false;
}

// Converts one link at a time, because a base subobject may lie at a different address than the
// object holding it. If several bases reach the target, the first in `bases_` order is taken. A
// null target is reached by none and ends in the exception.
std::shared_ptr<void> TypeInfo::Upcast(const std::shared_ptr<void>& object, Type target) const {
    if (target == this) return object;
    for (auto& b : bases_) {
        if (!b.Base->IsAssignableTo(target)) continue;
        return b.Base->Upcast(b.Upcast(object), target);
    }
    throw InvalidCastException("Type " + fullName_ + " cannot be converted to " +
                               (target ? target->FullName() : std::string("(none)")) + ".");
}

void* TypeInfo::UpcastRaw(void* object, Type target) const {
    if (target == this) return object;
    for (auto& b : bases_) {
        if (!b.Base->IsAssignableTo(target)) continue;
        return b.Base->UpcastRaw(b.UpcastRaw(object), target);
    }
    throw InvalidCastException("Type " + fullName_ + " cannot be converted to " +
                               (target ? target->FullName() : std::string("(none)")) + ".");
}

std::optional<int64_t> TypeInfo::EnumValueOf(std::string_view name) const {
    for (auto& e : enumEntries_)
        if (e.Name == name) return e.Value;
    return std::nullopt;
}

// When several enumerators share a value, the first entry's name is returned.
std::optional<std::string> TypeInfo::EnumNameOf(int64_t value) const {
    for (auto& e : enumEntries_)
        if (e.Value == value) return e.Name;
    return std::nullopt;
}

// The result points into `members_`, so it holds only while that vector is not changed.
const MemberInfo* TypeInfo::FindMember(std::string_view name) const {
    for (auto& m : members_)
        if (m.Name == name) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

Type TypeRegistry::Find(std::type_index id) const {
    std::shared_lock lock(mutex_);
    auto it = types_.find(id);
    return it == types_.end() ? nullptr : it->second.get();
}

Type TypeRegistry::FindByName(std::string_view name) const {
    std::shared_lock lock(mutex_);
    Type shortMatch = nullptr;
    int shortMatches = 0;
    for (auto& [id, info] : types_) {
        // A full-name match wins at once, even after short matches were counted. With "A.X" and
        // "B.X" present, "X" counts two and yields null.
        if (info->FullName() == name) return info.get();
        if (info->Name() == name) {
            shortMatch = info.get();
            ++shortMatches;
        }
    }
    return shortMatches == 1 ? shortMatch : nullptr;
}

std::vector<Type> TypeRegistry::Registered() const {
    std::shared_lock lock(mutex_);
    return {order_.begin(), order_.end()};
}

std::vector<Type> TypeRegistry::ConcreteSubtypesOf(Type base) const {
    std::vector<Type> out;
    // Registered returns a copy, so the filtering runs after the lock is released.
    for (Type t : Registered())
        if (!t->IsAbstract() && t->IsAssignableTo(base)) out.push_back(t);
    return out;
}

TypeInfo* TypeRegistry::GetOrAdd(std::type_index id, const std::function<void(TypeInfo&)>& init) {
    {
        std::shared_lock lock(mutex_);
        auto it = types_.find(id);
        if (it != types_.end()) return it->second.get();
    }
    std::unique_lock lock(mutex_);
    // Another thread may have added the entry between the two locks, so the slot is tested again.
    auto& slot = types_[id];
    if (!slot) {
        slot.reset(new TypeInfo(id));
        // Runs under the exclusive lock, which is not recursive: `init` must not call back into
        // the registry.
        init(*slot);
    }
    return slot.get();
}

void TypeRegistry::MarkRegistered(TypeInfo& info) {
    std::unique_lock lock(mutex_);
    // A repeated call keeps the type's first position in the order.
    if (info.registered_) return;
    info.registered_ = true;
    order_.push_back(&info);
}

std::string TypeRegistry::Demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after the copy; freeing
    // null is harmless.
    std::free(out);
    return result;
}

namespace detail {

void SplitTypeName(const std::string& demangled, std::string& fullName, std::string& shortName) {
    static const std::pair<const char*, const char*> kPlain[] = {
        {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "string"},
    };
    for (auto& [from, to] : kPlain) {
        if (demangled == from) {
            fullName = shortName = to;
            return;
        }
    }
    // "A::B::C<D::E>" becomes "A.B.C<D::E>" with the short name "C<D::E>".
    std::string full;
    int depth = 0;
    size_t lastSeparator = 0;
    for (size_t i = 0; i < demangled.size(); ++i) {
        char c = demangled[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < demangled.size() && demangled[i + 1] == ':') {
            full += '.';
            ++i;
            // In the example this ends at 4, just past "A.B."; without a separator it stays 0 and
            // both names are equal.
            lastSeparator = full.size();
            continue;
        }
        full += c;
    }
    fullName = full;
    shortName = full.substr(lastSeparator);
}

}  // namespace detail
}  // namespace Engine
