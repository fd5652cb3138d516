/*
 * Turns a byte array into cell text and back, either as hexadecimal digits or as Base64. The
 * constructor checks the option bits and derives the hex layout from them once; both conversions
 * then only read those constant members. Writing puts the separator between bytes, while reading
 * steps over it by a fixed stride, so the two members that describe the layout must agree.
 * Unreadable text ends in an exception rather than in a value without content.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ByteArrayConverter.h"

#include <optional>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

namespace {

using Bytes = std::optional<std::vector<uint8_t>>;

// Passes the bits through unchanged, so it can sit in the constructor's initializer list and throw
// before any other member is set. Options 3, for example, fail with "Hexadecimal, Base64" at the
// end of the message.
int ValidateOptions(int options) {
    constexpr int hex = static_cast<int>(ByteArrayConverterOptions::Hexadecimal) |
                        static_cast<int>(ByteArrayConverterOptions::HexDashes) |
                        static_cast<int>(ByteArrayConverterOptions::HexInclude0x);
    if ((options & static_cast<int>(ByteArrayConverterOptions::Base64)) != 0 && (options & hex) != 0) {
        static const std::pair<int, const char*> kNames[] = {
            {1, "Hexadecimal"}, {2, "Base64"}, {4, "HexDashes"}, {8, "HexInclude0x"}};
        std::string names;
        for (auto [bit, name] : kNames) {
            if ((options & bit) == 0) continue;
            if (!names.empty()) names += ", ";
            names += name;
        }
        throw Engine::ArgumentException(
            "ByteArrayConverter must be configured exclusively with HexDecimal options, or exclusively with "
            "Base64 "
            "options.  Was " +
            names);
    }
    return options;
}

// The value 0 to 15 of a digit in either letter case, or -1, which the caller must test before
// combining two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four 6-bit digits. A short last group is
// filled with zero bits and '=': the single byte 0x4D gives "TQ==".
std::string ToBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
        out += kBase64[(chunk >> 18) & 63];
        out += kBase64[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[chunk & 63] : '=';
    }
    return out;
}

// Reverses ToBase64, ignoring white space anywhere in the text. Empty text gives an empty array; a
// digit count that is not a multiple of four fails.
std::vector<uint8_t> FromBase64(std::string_view text) {
    const Engine::FormatException bad(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two "
        "padding "
        "characters, or an illegal character among the padding characters.");
    std::string digits;
    for (char c : text)
        if (!IsWhiteSpace(c)) digits += c;
    if (digits.size() % 4 != 0) throw bad;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < digits.size(); i += 4) {
        uint32_t chunk = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = digits[i + k];
            int v;
            if (c == '=') {
                // Padding only in the last two places of the last group.
                if (i + 4 != digits.size() || k < 2) throw bad;
                ++padding;
                v = 0;
            } else {
                // Once an '=' was seen, only another '=' may follow, so "TQ=A" fails.
                if (padding > 0) throw bad;
                // The length 64 leaves out the literal's closing null, so a null character in the
                // cell does not count as a digit.
                const char* at = std::char_traits<char>::find(kBase64, 64, c);
                if (!at) throw bad;
                v = static_cast<int>(at - kBase64);
            }
            chunk = (chunk << 6) | static_cast<uint32_t>(v);
        }
        // A group without padding holds three bytes; each '=' takes one away, so "TQ==" yields
        // just 0x4D.
        out.push_back(static_cast<uint8_t>(chunk >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(chunk >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(chunk));
    }
    return out;
}

}  // namespace

// A byte takes two characters, or three with its dash. HexStringPrefix goes between bytes, not in
// front of the text.
ByteArrayConverter::ByteArrayConverter(int converterOptions)
    : options(ValidateOptions(converterOptions)),
      ByteLength((converterOptions & static_cast<int>(ByteArrayConverterOptions::HexDashes)) != 0 ? 3 : 2),
      HexStringPrefix((converterOptions & static_cast<int>(ByteArrayConverterOptions::HexDashes)) != 0 ? "-"
                                                                                                       : "") {
}

// A value of another type, or none, is left to the base class. An optional without an array gives
// empty text, while an empty array still gives "0x" when HexInclude0x is set.
std::string ByteArrayConverter::ConvertToString(const Value& value, Engine::Type memberType) const {
    if (!value.HasValue() || value.GetType() != Engine::TypeOf<Bytes>())
        return DefaultTypeConverter::ConvertToString(value, memberType);
    const Bytes& bytes = value.As<Bytes>();
    if (!bytes) return {};
    if (Has(ByteArrayConverterOptions::Base64)) return ToBase64(*bytes);
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = Has(ByteArrayConverterOptions::HexInclude0x) ? "0x" : "";
    for (size_t i = 0; i < bytes->size(); ++i) {
        if (i > 0) out += HexStringPrefix;
        out += kHex[(*bytes)[i] >> 4];
        out += kHex[(*bytes)[i] & 15];
    }
    return out;
}

Value ByteArrayConverter::ConvertFromString(std::string_view text, Engine::Type) const {
    if (Has(ByteArrayConverterOptions::Base64)) return Value::Of<Bytes>(FromBase64(text));
    // The prefix is recognized whatever the options say, but only with a small 'x'.
    bool prefixed = text.substr(0, 2) == "0x";
    size_t start = prefixed ? 2 : 0;
    // The last byte has no dash after it, hence the corrections by one: "AB-CD" gives (5 + 1) / 3
    // = 2 and "0xAB-CD" gives (7 - 1) / 3 = 2. The subtraction cannot wrap, as a prefixed text has
    // at least two characters.
    size_t count = prefixed ? (text.size() - 1) / ByteLength : (text.size() + 1) / ByteLength;
    std::vector<uint8_t> bytes;
    bytes.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        size_t at = start + k * ByteLength;
        // Without dashes, an odd digit count rounds up to one byte too many and ends here: "ABC"
        // gives a count of 2, and the second byte would need characters 2 and 3.
        if (at + 2 > text.size())
            throw Engine::ArgumentOutOfRangeException(
                "length", std::to_string(at), "Index and length must refer to a location within the string.");
        int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
        if (high < 0 || low < 0) throw Engine::FormatException("Could not find any recognizable digits.");
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return Value::Of<Bytes>(std::move(bytes));
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
