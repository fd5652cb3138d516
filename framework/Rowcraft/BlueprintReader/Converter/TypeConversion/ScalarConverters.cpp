/*
 * Reads and writes booleans, numbers, characters and text. One small function per type turns the
 * text into an optional result, and it serves both ConvertFromString and the writer, so the two
 * accept the same cells. When it refuses, ConvertFromString goes on to the JSON conversion of the
 * base class, while the writer returns false and leaves its target alone. Text is the exception,
 * as it is not refused.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ScalarConverters.h"

#include <limits>
#include <typeinfo>

#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

namespace {

// Only `a` is lowered, so `b` must already be in lower case. Letters outside ASCII are compared
// byte for byte.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// How many code points a UTF-8 text holds, and its first; false when it is not well formed.
bool DecodeUtf8(std::string_view text, size_t& count, char32_t& first) {
    count = 0;
    first = 0;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xC3 shifted right by 5 is 6,
        // so one follows. A byte that cannot lead, such as 0x80, gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Refuses a sequence cut off by the end of the text before its bytes are read. The
        // subtraction cannot wrap, since i is below the size.
        if (extra < 0 || static_cast<size_t>(extra) > text.size() - 1 - i) return false;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: 0xC3 0xA9 starts as 3 and becomes (3 << 6) |
            // 0x29, which is 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point that needs each length, indexed by the number of following
        // bytes. 0xC0 0x80 decodes to 0, below 0x80, and is refused.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF) return false;  // overlong or past Unicode
        if (count++ == 0) first = cp;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Three bytes are the most it writes, which covers code points up to 0xFFFF; its caller passes a
// char16_t, which cannot go beyond that. 0xE9 becomes 0xC3 0xA9.
std::string EncodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::optional<bool> ReadBoolean(std::string_view text) {
    std::string_view word = TrimWhiteSpace(text);
    if (EqualsIgnoreCase(word, "true")) return true;
    if (EqualsIgnoreCase(word, "false")) return false;
    // Numbers are tried after the words. Any number but 1 and 0, such as 2, is refused here.
    if (auto number = ParseInteger<int16_t>(text)) {
        if (*number == 1) return true;
        if (*number == 0) return false;
    }
    return std::nullopt;
}

// A text of two or more code points is trimmed first, and `text` is left trimmed then: the
// JSON conversion gets what was tried.
std::optional<char16_t> ReadChar(std::string_view& text) {
    size_t count;
    char32_t first;
    bool wellFormed = DecodeUtf8(text, count, first);
    // A single space has one code point and stays a space, while " a " has three and is trimmed to
    // "a". Trimming before counting would lose the space character.
    if (wellFormed && count >= 2) {
        text = TrimWhiteSpace(text);
        wellFormed = DecodeUtf8(text, count, first);
    }
    // An empty text fails on the count. A code point above 0xFFFF fails too, because it does not
    // fit into one char16_t.
    if (wellFormed && count == 1 && first <= 0xFFFF) return static_cast<char16_t>(first);
    return std::nullopt;
}

// For the writer, which must not change the cell's view.
std::optional<char16_t> ReadCharOf(std::string_view text) {
    return ReadChar(text);
}

// Returns a view and not a string, so the characters are copied just once, when the writer assigns
// them to the member.
std::optional<std::string_view> ReadText(std::string_view text) {
    return text;
}

// Stores what `Read` makes of the text; a text it refuses goes to the converter.
template <class T, auto Read>
class ReadWriter final : public CellWriter {
public:
    // The target must point to a living T, because the value is assigned to it and not constructed
    // there.
    bool Write(std::string_view text, void* target) const override {
        auto value = Read(text);
        if (!value) return false;
        *static_cast<T*>(target) = *value;
        return true;
    }
};

// Only for the converter's own member type, and not for a class derived from the converter,
// which may read differently.
template <class T, auto Read, class C>
CellWriterPtr WriterOf(const C& converter, Engine::Type memberType) {
    // typeid gives the real class of the object, while C is the class whose MakeWriter made the
    // call. The member type must match exactly because the writer casts its target to T without a
    // check.
    if (typeid(converter) != typeid(C) || memberType != Engine::TypeOf<T>()) return nullptr;
    return std::make_unique<ReadWriter<T, Read>>();
}

}  // namespace

Value BooleanConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    if (auto value = ReadBoolean(text)) return Value::Of(*value);
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

CellWriterPtr BooleanConverter::MakeWriter(Engine::Type memberType) const {
    return WriterOf<bool, ReadBoolean>(*this, memberType);
}

template <class T>
Value IntegerConverter<T>::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    // An empty cell for an integer member is refused by the fallback, as an integer cannot be
    // absent.
    if (auto number = ParseInteger<T>(text)) return Value::Of<T>(*number);
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

template <class T>
CellWriterPtr IntegerConverter<T>::MakeWriter(Engine::Type memberType) const {
    return WriterOf<T, ParseInteger<T>>(*this, memberType);
}

template <class T>
Value FloatingConverter<T>::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    if (auto number = ParseFloating<T>(text)) return Value::Of<T>(*number);
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

template <class T>
CellWriterPtr FloatingConverter<T>::MakeWriter(Engine::Type memberType) const {
    return WriterOf<T, ParseFloating<T>>(*this, memberType);
}

template <class T>
const std::string& FloatingConverter<T>::DefaultFormat() const {
    // Worked out at first use and then kept; call_once lets several threads share one converter in
    // this const method.
    std::call_once(formatOnce_, [this] {
        constexpr T largest = std::numeric_limits<T>::max();
        auto back = ParseFloating<T>(FormatFloating<T>(largest));
        // Tests whether the largest finite value survives being formatted and parsed again. If
        // not, 9 digits for float and 17 for double are enough to tell any two values apart.
        defaultFormat_ = back && *back == largest ? "R" : std::is_same_v<T, float> ? "G9" : "G17";
    });
    return defaultFormat_;
}

template <class T>
std::string FloatingConverter<T>::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!value.HasValue() || value.GetType() != Engine::TypeOf<T>())
        return DefaultTypeConverter::ConvertToString(value, memberType);
    const std::string& format = DefaultFormat();
    // "R" becomes precision 0; otherwise the digits after the letter count, so "G17" gives 17.
    int precision = format == "R" ? 0 : std::stoi(format.substr(1));
    return FormatFloating<T>(value.As<T>(), precision);
}

Value CharConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    if (auto character = ReadChar(text)) return Value::Of(*character);
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

CellWriterPtr CharConverter::MakeWriter(Engine::Type memberType) const {
    return WriterOf<char16_t, ReadCharOf>(*this, memberType);
}

std::string CharConverter::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!value.HasValue() || value.GetType() != Engine::TypeOf<char16_t>())
        return DefaultTypeConverter::ConvertToString(value, memberType);
    return EncodeUtf8(value.As<char16_t>());
}

// An empty cell gives an empty string, not an absent value, and the JSON conversion is not used
// for reading.
Value StringConverter::ConvertFromString(std::string_view text, Engine::Type) const {
    return Value::Of(std::string(text));
}

CellWriterPtr StringConverter::MakeWriter(Engine::Type memberType) const {
    return WriterOf<std::string, ReadText>(*this, memberType);
}

std::string StringConverter::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!value.HasValue()) return {};
    if (value.GetType() != Engine::TypeOf<std::string>())
        return DefaultTypeConverter::ConvertToString(value, memberType);
    const std::string& text = value.As<std::string>();
    // A text of white space alone is written as empty; any other keeps its outer spaces, so " a"
    // stays " a".
    return TrimWhiteSpace(text).empty() ? std::string() : text;
}

// The template bodies are in this source file, so other files can link only against the types
// instantiated here. A further number type needs its own line.
template class IntegerConverter<uint8_t>;
template class IntegerConverter<int8_t>;
template class IntegerConverter<int16_t>;
template class IntegerConverter<int32_t>;
template class IntegerConverter<int64_t>;
template class IntegerConverter<uint16_t>;
template class IntegerConverter<uint32_t>;
template class IntegerConverter<uint64_t>;
template class FloatingConverter<float>;
template class FloatingConverter<double>;

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
