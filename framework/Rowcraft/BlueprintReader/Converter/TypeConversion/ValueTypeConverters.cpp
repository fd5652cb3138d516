/*
 * Converts identifiers, instants, vectors and colours between cell text and kernel objects, and
 * registers the converters for them. The vector and colour converters share Components for reading
 * and Join for writing, so both directions use the same delimiter and number format. Dates are
 * brought to universal time and held to a fixed range when read. When writing, each converter
 * first tests the exact type held and leaves other values to the default conversion.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ValueTypeConverters.h"

#include <array>
#include <memory>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Guid.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConverterCache.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

namespace {

// Guards the As calls below, which throw for a missing value or one of another type. The match is
// exact, with no conversion between types.
template <class T>
bool Holds(const Value& value) {
    return value.HasValue() && value.GetType() == Engine::TypeOf<T>();
}

// The first N parts of the cell as floats.
template <size_t N>
std::array<float, N> Components(std::string_view text, char delimiter, size_t required = N) {
    auto parts = Split(text, delimiter);
    // A caller may ask for fewer parts than N. Places without a part keep the 0 set below, so N =
    // 4 with 3 required turns "1|0.5|0" into 1, 0.5, 0, 0.
    if (parts.size() < required)
        throw Engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
    std::array<float, N> out{};
    for (size_t i = 0; i < N && i < parts.size(); ++i) {
        auto number = ParseFloating<float>(parts[i]);
        // One unreadable part rejects the whole cell, so no partly filled result leaves this
        // function.
        if (!number) throw Engine::FormatException("Input string was not in a correct format.");
        out[i] = *number;
    }
    return out;
}

std::string Join(std::initializer_list<float> components, char delimiter) {
    std::string out;
    for (float c : components) {
        // Empty output marks the first component, so 0.5 and 2.5 with '|' become "0.5|2.5" without
        // a leading delimiter.
        if (!out.empty()) out += delimiter;
        out += FormatFloating<float>(c);
    }
    return out;
}

const Engine::DateTime& Earliest() {
    static const Engine::DateTime value(1753, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    return value;
}
// The limit is a whole second, so an instant half a second after 23:59:59 on the last day is
// already too late.
const Engine::DateTime& Latest() {
    static const Engine::DateTime value(9999, 12, 31, 23, 59, 59, Engine::DateTimeKind::Utc);
    return value;
}

}  // namespace

Value GuidConverter::ConvertFromString(std::string_view text, Engine::Type) const {
    return Value::Of(Engine::Guid::Parse(text));
}

std::string GuidConverter::ConvertToString(const Value& value, Engine::Type memberType) const {
    // The plain "D" text, which reads back; JSON would put quotes around it.
    if (Holds<Engine::Guid>(value)) return value.As<Engine::Guid>().ToString();
    return DefaultTypeConverter::ConvertToString(value, memberType);
}

Value DateConverter::ConvertFromString(std::string_view text, Engine::Type) const {
    if (text.empty()) return {};
    Engine::DateTime parsed;
    if (!Engine::DateTime::TryParseExact(text, dateFormat, parsed)) return {};
    // The range is tested after the change to universal time. Midnight on 1753-01-01 at an offset
    // two hours ahead is 22:00 on the day before in universal time, and so gives no value.
    const Engine::DateTime utc = parsed.ToUniversalTime();
    if (utc < Earliest() || utc > Latest()) return {};
    return Value::Of(utc);
}

std::string DateConverter::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!value.HasValue()) return {};
    // Formatted as it is: the general text would lose the fraction and the kind.
    if (Holds<Engine::DateTime>(value)) return value.As<Engine::DateTime>().ToString(dateFormat);
    // This class derives from ITypeConverter directly and has no default conversion to inherit, so
    // a temporary converter does the work.
    return DefaultTypeConverter().ConvertToString(value, memberType);
}

Value Vector2Converter::ConvertFromString(std::string_view text, Engine::Type) const {
    if (text.empty()) return {};
    auto c = Components<2>(text, delimiter);
    return Value::Of(Engine::Vector2(c[0], c[1]));
}

std::string Vector2Converter::ConvertToString(const Value& value, Engine::Type memberType) const {
    // A missing value also fails this test and goes to the default conversion, so As below has an
    // object of the right type to read.
    if (!Holds<Engine::Vector2>(value)) return DefaultTypeConverter::ConvertToString(value, memberType);
    const auto& v = value.As<Engine::Vector2>();
    return Join({v.x, v.y}, delimiter);
}

Value Vector3Converter::ConvertFromString(std::string_view text, Engine::Type) const {
    if (text.empty()) return {};
    auto c = Components<3>(text, delimiter);
    return Value::Of(Engine::Vector3(c[0], c[1], c[2]));
}

std::string Vector3Converter::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!Holds<Engine::Vector3>(value)) return DefaultTypeConverter::ConvertToString(value, memberType);
    const auto& v = value.As<Engine::Vector3>();
    return Join({v.x, v.y, v.z}, delimiter);
}

Value ColorConverter::ConvertFromString(std::string_view text, Engine::Type) const {
    if (text.empty()) return {};
    // Counted separately because Components fills an absent alpha with 0, which looks the same as
    // a written 0. "1|0|0" gets alpha 1, whereas "1|0|0|0" keeps alpha 0.
    const size_t given = Split(text, delimiter).size();
    auto c = Components<4>(text, delimiter, 3);
    return Value::Of(Engine::Color(c[0], c[1], c[2], given >= 4 ? c[3] : 1.0f));
}

std::string ColorConverter::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!Holds<Engine::Color>(value)) return DefaultTypeConverter::ConvertToString(value, memberType);
    const auto& c = value.As<Engine::Color>();
    return Join({c.r, c.g, c.b, c.a}, delimiter);
}

// AddConverter replaces what is stored, so running this again on a cache would put these
// converters back over others registered since for the same types.
void RegisterValueTypeConverters(TypeConverterCache& cache) {
    DescribeCellType<Engine::Guid>();
    DescribeCellType<Engine::DateTime>();
    DescribeCellType<Engine::Vector2>();
    DescribeCellType<Engine::Vector3>();
    DescribeCellType<Engine::Color>();
    cache.AddConverter(Engine::TypeOf<Engine::DateTime>(), std::make_shared<DateConverter>("o"));
    cache.AddConverter(Engine::TypeOf<Engine::Guid>(), std::make_shared<GuidConverter>());
    cache.AddConverter(Engine::TypeOf<Engine::Vector2>(), std::make_shared<Vector2Converter>('|'));
    cache.AddConverter(Engine::TypeOf<Engine::Vector3>(), std::make_shared<Vector3Converter>('|'));
    cache.AddConverter(Engine::TypeOf<Engine::Color>(), std::make_shared<ColorConverter>('|'));
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
