/*
 * Turns enumeration text into a number and back. ConvertFromString and Writer both use Parse,
 * which gives a 64-bit number, then store it and read it back to learn whether the underlying type
 * can hold it. A refused text goes on to the JSON conversion in the first and gives false in the
 * second.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/EnumConverter.h"

#include <typeinfo>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

EnumConverter::EnumConverter(Engine::Type enumType) : enumType_(enumType) {
    // The null test must stand before Kind() is called. The other methods use enumType_ without
    // checking it again.
    if (!enumType || enumType->Kind() != Engine::TypeKind::Enum)
        throw Engine::ArgumentException("type is not an enumeration.", "type");
}

std::optional<int64_t> EnumConverter::Parse(Engine::Type enumType, std::string_view text) {
    std::string_view trimmed = TrimWhiteSpace(text);
    if (trimmed.empty()) return std::nullopt;
    // A member name cannot begin with a digit or a sign, so the first character settles the form.
    // The whole text must then be a number; it is not tried as names afterwards.
    if (trimmed[0] == '-' || trimmed[0] == '+' || (trimmed[0] >= '0' && trimmed[0] <= '9'))
        return ParseInteger<int64_t>(trimmed);
    // Names with the values 1 and 4 combine to 5. One unknown name refuses the whole text,
    // whatever was combined before it.
    int64_t combined = 0;
    bool allNamed = ForEachPart(trimmed, ',', [&](std::string_view name) {
        auto member = enumType->EnumValueOf(TrimWhiteSpace(name));
        if (member) combined |= *member;
        return member.has_value();
    });
    if (!allNamed) return std::nullopt;
    return combined;
}

Value EnumConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    if (auto value = Parse(enumType_, text)) {
        auto object = enumType_->Create();
        enumType_->EnumWrite(object.get(), *value);
        // A number past the enumeration's underlying type does not survive the write.
        if (enumType_->EnumRead(object.get()) == *value) return Value::Shared(std::move(object), enumType_);
    }
    // Reached for a text Parse refuses and for a number that does not fit, such as 300 for a
    // one-byte enumeration.
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

class EnumConverter::Writer final : public CellWriter {
public:
    explicit Writer(Engine::Type type) : type_(type) {}
    bool Write(std::string_view text, void* target) const override {
        auto value = Parse(type_, text);
        if (!value) return false;
        Engine::Type type = type_;
        // The write tells whether the number fits the underlying type; one that does not is
        // undone, so that the converter reports it.
        int64_t before = type->EnumRead(target);
        type->EnumWrite(target, *value);
        if (type->EnumRead(target) == *value) return true;
        type->EnumWrite(target, before);
        return false;
    }

private:
    Engine::Type type_;
};

CellWriterPtr EnumConverter::MakeWriter(Engine::Type memberType) const {
    // Writer treats its target as an object of enumType_, so another member type must not get one.
    if (typeid(*this) != typeid(EnumConverter) || memberType != enumType_) return nullptr;
    return std::make_unique<Writer>(enumType_);
}

std::string EnumConverter::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!value.HasValue()) return {};
    if (value.GetType() != enumType_) return DefaultTypeConverter::ConvertToString(value, memberType);
    int64_t raw = enumType_->EnumRead(value.Address());
    // A combined value such as 5 may have no name of its own; it is then written as "5", which
    // Parse reads back as a number.
    if (auto name = enumType_->EnumNameOf(raw)) return *name;
    return FormatInteger<int64_t>(raw);
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
