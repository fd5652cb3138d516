#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/EnumConverter.h"

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

EnumConverter::EnumConverter(Engine::Type enumType) : enumType_(enumType) {
    if (!enumType || enumType->Kind() != Engine::TypeKind::Enum)
        throw Engine::ArgumentException("type is not an enumeration.", "type");
}

Value EnumConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    std::string_view trimmed = TrimWhiteSpace(text);
    std::optional<int64_t> value;
    if (!trimmed.empty() &&
        (trimmed[0] == '-' || trimmed[0] == '+' || (trimmed[0] >= '0' && trimmed[0] <= '9'))) {
        value = ParseInteger<int64_t>(trimmed);
    } else if (!trimmed.empty()) {
        int64_t combined = 0;
        bool allNamed = true;
        for (std::string_view name : Split(trimmed, ',')) {
            auto member = enumType_->EnumValueOf(TrimWhiteSpace(name));
            if (!member) {
                allNamed = false;
                break;
            }
            combined |= *member;
        }
        if (allNamed) value = combined;
    }
    if (value) {
        auto object = enumType_->Create();
        enumType_->EnumWrite(object.get(), *value);
        // A number past the enumeration's underlying type does not survive the write.
        if (enumType_->EnumRead(object.get()) == *value) return Value::Shared(std::move(object), enumType_);
    }
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

std::string EnumConverter::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!value.HasValue()) return {};
    if (value.GetType() != enumType_) return DefaultTypeConverter::ConvertToString(value, memberType);
    int64_t raw = enumType_->EnumRead(value.Address());
    if (auto name = enumType_->EnumNameOf(raw)) return *name;
    return FormatInteger<int64_t>(raw);
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
