#pragma once
// A reference to a scene object or component that knows whether its target still exists.
//
// Keep a Handle, never a raw pointer, for anything that outlives the current call: Get() gives
// the object or null once it has been destroyed, and -> on a dead handle throws
// NullReferenceException instead of touching freed memory. T may also be an interface that a
// component implements. Handles compare by target identity and hash, so they can be map keys.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Object.h"

namespace Engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Bind(target); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Handle(const Handle<U>& other) {
        Bind(static_cast<T*>(other.Get()));
        Remap();
    }
    Handle(const Handle& other) : index_(other.index_), generation_(other.generation_) { Remap(); }
    Handle(Handle&& other) noexcept : index_(other.index_), generation_(other.generation_) { Remap(); }
    Handle& operator=(const Handle& other) {
        index_ = other.index_;
        generation_ = other.generation_;
        Remap();
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept { return *this = static_cast<const Handle&>(other); }
    ~Handle() = default;

    // The target, or null when it has been destroyed (or was never set).
    T* Get() const {
        if (generation_ == 0) return nullptr;
        Object* object = detail::ResolveSlot(index_, generation_);
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(object);
        else
            return dynamic_cast<T*>(object);
    }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void Reset() { index_ = generation_ = 0; }

    // Identity of the target (0 for an empty handle); stays the same after the target dies.
    uint64_t Id() const { return uint64_t{generation_} << 32 | index_; }

    template <class U>
    friend bool operator==(const Handle& a, const Handle<U>& b) {
        return a.Id() == b.Id();
    }
    friend bool operator==(const Handle& a, std::nullptr_t) { return !a.IsAlive(); }

private:
    template <class U>
    friend class Handle;

    void Bind(T* target) {
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else
            object = dynamic_cast<const Object*>(target);
        if (!object) throw InvalidCastException("A handle can only refer to a scene object or component.");
        const uint64_t id = object->InstanceId();
        index_ = static_cast<uint32_t>(id);
        generation_ = static_cast<uint32_t>(id >> 32);
    }
    void Remap() {
        if (detail::t_cloneMap && generation_ != 0) detail::RemapSlot(index_, generation_);
    }
    T& Checked() const {
        T* target = Get();
        if (!target) throw NullReferenceException("The object has been destroyed or was never set.");
        return *target;
    }

    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

template <class T>
Handle<T> HandleOf(T& target) {
    return Handle<T>(&target);
}

// A handle to the same target as another type, or an empty one when the target is not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& handle) {
    return Handle<U>(dynamic_cast<U*>(handle.Get()));
}

}  // namespace Engine

template <class T>
struct std::hash<Engine::Handle<T>> {
    size_t operator()(const Engine::Handle<T>& h) const noexcept { return std::hash<uint64_t>{}(h.Id()); }
};
