/*
 * Expands a composite format string in one pass from left to right. Plain text and doubled braces
 * are copied, while each item is parsed into index, alignment and format, then its argument is
 * rendered and padded. Syntax errors go through Fail, which reports a byte position and throws, so
 * no partial result is returned.
 */
#include "engine/Kernel/Format.h"

namespace Engine {

namespace {

// Both limits are exclusive and tested after each digit, so a long run of digits is rejected
// before size_t can overflow.
constexpr size_t kMaxIndex = 1'000'000;
constexpr size_t kMaxWidth = 1'000'000;

[[noreturn]] void Fail(std::string_view format, size_t position, std::string_view what) {
    throw FormatException("Input string was not in a correct format: " + std::string(what) + " at position " +
                          std::to_string(position) + " in \"" + std::string(format) + "\".");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Characters, not bytes, decide the padding of UTF-8 text.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: the two bytes C3 A9 count
    // as one character.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void detail::ThrowBadEnumFormat(std::string_view format) {
    throw FormatException("Enum format '" + std::string(format) + "' is invalid: use G, D or X.");
}

std::string FormatWith(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    // Sixteen bytes per argument is only a capacity estimate; longer output still grows the
    // string.
    out.reserve(format.size() + 16 * args.size());
    const size_t n = format.size();
    size_t i = 0;
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail(format, i, "a '}' that closes nothing (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // Keeps the position of the opening brace, so later errors can point at the start of the
        // item.
        const size_t open = i++;
        auto skipSpaces = [&] {
            while (i < n && format[i] == ' ') ++i;
        };
        // Spaces are accepted after the index but not before it: "{0 }" parses and "{ 0}" fails.
        if (i >= n || !IsDigit(format[i])) Fail(format, open, "a '{' not followed by an argument index");
        size_t index = 0;
        while (i < n && IsDigit(format[i])) {
            index = index * 10 + static_cast<size_t>(format[i++] - '0');
            if (index >= kMaxIndex) Fail(format, open, "an argument index that is too large");
        }
        skipSpaces();
        size_t width = 0;
        bool leftAlign = false;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces();
            if (i < n && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !IsDigit(format[i])) Fail(format, open, "an alignment without a number");
            while (i < n && IsDigit(format[i])) {
                width = width * 10 + static_cast<size_t>(format[i++] - '0');
                if (width >= kMaxWidth) Fail(format, open, "an alignment that is too large");
            }
            skipSpaces();
        }
        std::string itemFormat;
        if (i < n && format[i] == ':') {
            ++i;
            while (true) {
                if (i >= n) Fail(format, open, "a '{' that is never closed");
                const char f = format[i];
                if (f == '}') {
                    // A doubled brace is taken as a literal before a single one can close the
                    // item. So "{0:X}}" reads the format "X}" and then fails as never closed.
                    if (i + 1 < n && format[i + 1] == '}') {
                        itemFormat += '}';
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (f == '{') {
                    if (i + 1 < n && format[i + 1] == '{') {
                        itemFormat += '{';
                        i += 2;
                        continue;
                    }
                    Fail(format, i, "a '{' inside a format item");
                }
                itemFormat += f;
                ++i;
            }
        }
        if (i >= n) Fail(format, open, "a '{' that is never closed");
        if (format[i] != '}') Fail(format, i, "an unexpected character in a format item");
        ++i;
        // Tested after the whole item is parsed, so a syntax error in the item is reported ahead
        // of a missing argument.
        if (index >= args.size())
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size "
                "of the argument list: {" +
                std::to_string(index) + "} with " + std::to_string(args.size()) + " argument(s) in \"" +
                std::string(format) + "\".");
        const std::string text = args[index].Text(itemFormat);
        const size_t length = CodePoints(text);
        // With width 5, "42" gets three spaces, before it or after it when left aligned. Text
        // longer than the width is not cut, and the comparison keeps the unsigned subtraction from
        // wrapping.
        if (width > length && !leftAlign) out.append(width - length, ' ');
        out += text;
        if (width > length && leftAlign) out.append(width - length, ' ');
    }
    return out;
}

}  // namespace Engine
