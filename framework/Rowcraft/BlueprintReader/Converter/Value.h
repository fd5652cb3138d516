#pragma once
// A converted cell value: an object of one described type, or no value.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/TypeRegistry.h"

namespace Rowcraft::BlueprintReader::Converter {

class Value {
public:
    // No value: the member that receives it takes its type's empty value.
    Value() = default;

    template <class T>
    static Value Of(T value) {
        using U = std::remove_cvref_t<T>;
        return Value(std::make_shared<U>(std::move(value)), Engine::TypeOf<U>());
    }
    // Shares ownership of an object of `type`.
    static Value Shared(std::shared_ptr<void> object, Engine::Type type) {
        return Value(std::move(object), type);
    }
    // Refers to an object without owning it: valid only while that object lives.
    static Value View(const void* object, Engine::Type type) {
        return Value(std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<void*>(object)), type);
    }
    template <class T>
    static Value View(const T& object) {
        return View(&object, Engine::TypeOf<T>());
    }

    bool HasValue() const { return object_ != nullptr; }
    Engine::Type GetType() const { return type_; }
    const void* Address() const { return object_.get(); }
    // True when this value alone owns its object, which may then be moved from.
    bool IsSoleOwner() const { return object_.use_count() == 1; }
    void* MutableAddress() const { return object_.get(); }
    // True for a value made by View, which owns nothing.
    bool IsView() const { return object_ && object_.use_count() == 0; }
    // The owning pointer (of a value that is not a view).
    const std::shared_ptr<void>& Owner() const { return object_; }

    template <class T>
    const T& As() const {
        CheckType(Engine::TypeOf<T>());
        return *static_cast<const T*>(object_.get());
    }

private:
    Value(std::shared_ptr<void> object, Engine::Type type)
        : object_(std::move(object)), type_(object_ ? type : nullptr) {}
    void CheckType(Engine::Type wanted) const {
        if (!object_) throw Engine::InvalidCastException("No value to read as " + wanted->FullName() + ".");
        if (type_ != wanted)
            throw Engine::InvalidCastException("A value of type " + type_->FullName() +
                                               " cannot be read as " + wanted->FullName() + ".");
    }

    std::shared_ptr<void> object_;
    Engine::Type type_ = nullptr;
};

}  // namespace Rowcraft::BlueprintReader::Converter
