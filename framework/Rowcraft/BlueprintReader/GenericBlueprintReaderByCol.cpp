/*
 * Fills a table object from name-value rows by looking up each first cell among the public members
 * of the object's runtime type. The member map is complete before the first row is read, so an
 * unregistered type or a repeated member name fails with nothing set.
 */
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByCol.h"

#include <map>
#include <typeindex>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"

namespace Rowcraft::BlueprintReader {

Engine::Task<> GenericBlueprintReaderByCol::DeserializeFromCsv(std::string rawCsv) {
    CsvReader csv(rawCsv, CsvHelper::Options());
    Engine::Type self = Engine::TypeRegistry::Instance().Find(std::type_index(typeid(*this)));
    if (!self || !self->IsRegistered())
        throw Engine::InvalidOperationException(
            "Table type " + Engine::TypeRegistry::Demangle(typeid(*this).name()) +
            " is not registered; register it with RegisterBlueprintType.");
    std::map<std::string, MemberInfo, std::less<>> members;
    for (MemberInfo& member : CsvHelper::GetAllFieldAndProperties(self)) {
        std::string name = member.MemberName;
        if (!members.try_emplace(name, std::move(member)).second) throw Engine::DuplicateKeyException(name);
    }
    // Yields the start of the most derived object, which the member addresses of its runtime type
    // are based on; a base pointer may sit at another offset.
    void* object = dynamic_cast<void*>(this);
    while (csv.Read()) {
        auto it = members.find(csv.GetField(0));
        if (it == members.end()) continue;
        const MemberInfo& member = it->second;
        auto converter = CsvHelper::GetTypeConverter(member.MemberType);
        member.SetValue(object, converter->ConvertFromString(csv.GetField(1), member.MemberType));
    }
    co_return;
}

}  // namespace Rowcraft::BlueprintReader
