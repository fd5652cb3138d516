/*
 * Reads and writes one member of an object through an address function taken from the kernel's
 * description. Values pass through the member's cell type when there is one, and otherwise through
 * the kernel type's create and copy functions.
 */
#include "framework/Rowcraft/BlueprintReader/MemberInfo.h"

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"

namespace Rowcraft::BlueprintReader {

// The cell type is looked up once, so a type described later goes unnoticed by this object.
MemberInfo::MemberInfo(const Engine::MemberInfo& member)
    : MemberName(member.Name),
      MemberType(member.MemberType),
      address_(member.Address),
      attributes_(member.Attributes),
      cell_(Converter::CellTypeRegistry::Find(member.MemberType)) {}

Converter::Value MemberInfo::GetValue(const void* object) const {
    const void* address = Address(object);
    if (cell_) return cell_->Copy(address);
    if (!MemberType->CopyValue || !MemberType->CanCreate())
        throw Engine::NotSupportedException("Member " + MemberName + " cannot be read.");
    auto copy = MemberType->Create();
    MemberType->CopyValue(address, copy.get());
    return Converter::Value::Shared(std::move(copy), MemberType);
}

Converter::Value MemberInfo::View(const void* object) const {
    // Nothing is copied, so the object must outlive the view.
    return Converter::Value::View(Address(object), MemberType);
}

void MemberInfo::SetValue(void* object, Converter::Value value) const {
    void* address = Address(object);
    if (cell_) {
        cell_->Store(std::move(value), address);
        return;
    }
    // A type never described for cells: the kernel's copy still serves.
    if (!MemberType->CopyValue || !MemberType->CanCreate())
        throw Engine::NotSupportedException("Member " + MemberName + " cannot be set.");
    if (!value.HasValue()) {
        // Copying a freshly created object over the member resets it to the type's default state.
        auto empty = MemberType->Create();
        MemberType->CopyValue(empty.get(), address);
        return;
    }
    // Types must match exactly here; an int is refused for a float member.
    if (value.GetType() != MemberType)
        throw Engine::InvalidCastException("A value of type " + value.GetType()->FullName() +
                                           " cannot be stored in " + MemberName + " of type " +
                                           MemberType->FullName() + ".");
    MemberType->CopyValue(value.Address(), address);
}

}  // namespace Rowcraft::BlueprintReader
