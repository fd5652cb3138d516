/*
 * Gives table readers their shared options, converter lookup, cell access and member lists. A
 * typed cell read takes the cell's text from the row, finds the converter for the member type in
 * the shared cache and returns what it makes of the text. The member list merges the kernel's
 * members with the inheritance depths recorded in the cell type registry.
 */
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"

#include <algorithm>
#include <numeric>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"

namespace Rowcraft::BlueprintReader {

const CsvReaderOptions& CsvHelper::Options() {
    static const CsvReaderOptions options;
    return options;
}

Converter::TypeConverterCache& CsvHelper::Cache() {
    // Built on the first call, so converters can be registered during static initialisation
    // whatever order the source files start in.
    static Converter::TypeConverterCache cache;
    return cache;
}

void CsvHelper::RegisterTypeConverter(Engine::Type type,
                                      std::shared_ptr<const Converter::ITypeConverter> converter) {
    Cache().AddConverter(type, std::move(converter));
}

std::shared_ptr<const Converter::ITypeConverter> CsvHelper::GetTypeConverter(Engine::Type type) {
    return Cache().GetConverter(type);
}

std::string CsvHelper::GetField(const ICsvReader& row, std::string_view name) {
    try {
        return std::string(row.GetField(row.GetFieldIndex(name)));
    } catch (const std::exception& e) {
        // A row shorter than the header also ends here: the name resolves, but reading the cell
        // throws. Callers cannot tell a failure from an empty cell.
        Engine::Debug::LogError("GetField - " + std::string(name) + ":" + Engine::ExceptionKindName(e) +
                                ": " + e.what());
        return {};
    }
}

Converter::Value CsvHelper::GetField(const ICsvReader& row, Engine::Type memberType, int index) {
    std::string_view text = row.GetField(index);
    return GetTypeConverter(memberType)->ConvertFromString(text, memberType);
}

std::vector<MemberInfo> CsvHelper::GetAllFieldAndProperties(Engine::Type type) {
    if (!type) throw Engine::ArgumentNullException("type");
    const auto& members = type->Members();
    // The kernel lists inherited members first; the order tables use puts the type's own
    // first, then those of its base, and so on. Properties stay after the fields.
    std::vector<int> depth(members.size(), 0);
    if (const Converter::CellType* cell = Converter::CellTypeRegistry::Find(type)) {
        const auto& declared = cell->DeclaredMembers();
        // When the counts differ, names cannot be paired reliably; every depth stays 0 and the
        // kernel's order survives within fields and within properties.
        if (declared.size() == members.size()) {
            // Properties were moved after the fields keeping their order, so the first unused
            // declaration of the same name is the member's own.
            std::vector<bool> used(declared.size(), false);
            for (size_t i = 0; i < members.size(); ++i) {
                for (size_t k = 0; k < declared.size(); ++k) {
                    if (used[k] || declared[k].first != members[i].Name) continue;
                    used[k] = true;
                    depth[i] = declared[k].second;
                    break;
                }
            }
        }
    }
    std::vector<size_t> order(members.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Fields A (depth 1) and B (depth 0) with property P (depth 0) come out as B, A, P. Stability
    // keeps declaration order among equals.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (members[a].IsProperty != members[b].IsProperty) return !members[a].IsProperty;
        return depth[a] < depth[b];
    });
    std::vector<MemberInfo> out;
    for (size_t i : order)
        if (members[i].IsPublic) out.emplace_back(members[i]);
    return out;
}

}  // namespace Rowcraft::BlueprintReader
