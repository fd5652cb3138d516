#pragma once
// One public data member of a record or table type, readable and writable by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Converter/Value.h"

namespace Rowcraft::BlueprintReader {

namespace Converter {
class CellType;
}

class MemberInfo {
public:
    explicit MemberInfo(const Engine::MemberInfo& member);

    // `object` is the address of an object of the type whose member list this came from.
    // An owning copy of the member's value.
    Converter::Value GetValue(const void* object) const;
    std::string MemberName;
    Engine::Type MemberType;
    // Stores a value of the member's type; no value gives the member its type's empty value.
    void SetValue(void* object, Converter::Value value) const;
    // Whether the member itself carries an attribute of type A.
    template <class A>
    bool IsDefined() const {
        for (auto& a : attributes_)
            if (dynamic_cast<const A*>(a.get())) return true;
        return false;
    }

    void* Address(void* object) const { return address_(object); }
    const void* Address(const void* object) const { return address_(const_cast<void*>(object)); }
    // A view of the member's value inside `object`.
    Converter::Value View(const void* object) const;
    // How the member's type is stored and built; null when it was never described.
    const Converter::CellType* Cell() const { return cell_; }

private:
    std::function<void*(void*)> address_;
    std::vector<std::shared_ptr<const Engine::Attribute>> attributes_;
    const Converter::CellType* cell_;
};

}  // namespace Rowcraft::BlueprintReader
