#pragma once
// The shared pieces every table reads with: the reader options, the one converter cache, cell
// access by column name or index, and the member list of a type.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Converter/ITypeConverter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConverterCache.h"
#include "framework/Rowcraft/BlueprintReader/CsvReader.h"
#include "framework/Rowcraft/BlueprintReader/MemberInfo.h"

namespace Rowcraft::BlueprintReader {

class CsvHelper {
public:
    CsvHelper() = delete;

    // Header row, ',' between cells, '"' quoting, '#' comments.
    static const CsvReaderOptions& Options();
    // The one converter cache, made on first use and shared by every table and thread.
    static Converter::TypeConverterCache& Cache();

    static void RegisterTypeConverter(Engine::Type type,
                                      std::shared_ptr<const Converter::ITypeConverter> converter);
    static std::shared_ptr<const Converter::ITypeConverter> GetTypeConverter(Engine::Type type);

    // The text of the cell under the header `name`. Any failure (no such column included) is
    // written to the log as "GetField - " + name + ":" + the error and answers empty text.
    static std::string GetField(const ICsvReader& row, std::string_view name);
    static std::string GetField(const ICsvReader& row, int) = delete;
    // The cell at `index` converted for a member of `memberType`; errors pass through.
    static Converter::Value GetField(const ICsvReader& row, Engine::Type memberType, int index);
    template <class T>
    static T GetField(const ICsvReader& row, int index) {
        return Take<T>(GetField(row, Engine::TypeOf<T>(), index));
    }
    // By header name; a name without a column raises the reader's IndexOutOfRangeException.
    template <class T>
    static T GetField(const ICsvReader& row, std::string_view name) {
        return GetField<T>(row, row.GetFieldIndex(name));
    }

    // The public members of a type: its fields, its own before inherited ones, then its
    // properties (members marked by Register<T>().Properties) in the same way.
    static std::vector<MemberInfo> GetAllFieldAndProperties(Engine::Type type);

private:
    template <class T>
    static T Take(const Converter::Value& value) {
        if (!value.HasValue()) return T{};
        return value.As<T>();
    }
};

}  // namespace Rowcraft::BlueprintReader
