/*
 * Makes, reads and writes 128-bit identifiers. A new one comes from the current runtime's source,
 * called under one process-wide mutex; both generators here pass two 64-bit draws through
 * Version4. Parse and TryParse share ParseGuid and differ only in how they report bad text. JSON
 * uses the "D" text in both directions, so a value written by to_json reads back equal.
 */
#include "engine/Kernel/Guid.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

namespace {

// Byte 0 takes the top 8 bits of `high` and byte 8 those of `low`, so the text shows both numbers
// from their most significant digit down.
Guid Version4(uint64_t high, uint64_t low) {
    Guid::Bytes b{};
    for (int i = 0; i < 8; ++i) {
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(high >> (56 - 8 * i));
        b[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(low >> (56 - 8 * i));
    }
    // Six bits are fixed and 122 stay random. For example, 0xAB in byte 6 becomes 0x4B, and 0xFF
    // in byte 8 becomes 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(b);
}

// Sources need not be thread-safe: every call goes through here.
std::mutex g_sourceMutex;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads 32 hexadecimal digits, skipping dashes at the D-form positions when `dashed`.
std::optional<Guid> ReadDigits(std::string_view s, bool dashed) {
    // The indexing below is unchecked: `s` must hold exactly 32 characters, or 36 when `dashed`.
    // ParseGuid checks the length first.
    Guid::Bytes b{};
    size_t pos = 0;
    for (size_t i = 0; i < 16; ++i) {
        // A dash stands before bytes 4, 6, 8 and 10, which are text positions 8, 13, 18 and 23.
        if (dashed && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (s[pos] != '-') return std::nullopt;
            ++pos;
        }
        const int hi = HexValue(s[pos]);
        const int lo = HexValue(s[pos + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b[i] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return Guid(b);
}

std::optional<Guid> ParseGuid(std::string_view text) {
    size_t start = 0, end = text.size();
    while (start < end && IsSpace(text[start])) ++start;
    while (end > start && IsSpace(text[end - 1])) --end;
    const std::string_view s = text.substr(start, end - start);
    if (s.size() == 32) return ReadDigits(s, false);
    if (s.size() == 36) return ReadDigits(s, true);
    // 38 characters are the dashed 36 plus a pair of brackets, and the pair must match: "{...)" is
    // refused.
    if (s.size() == 38 && ((s.front() == '{' && s.back() == '}') || (s.front() == '(' && s.back() == ')')))
        return ReadDigits(s.substr(1, 36), true);
    return std::nullopt;
}

}  // namespace

RandomGuidSource::RandomGuidSource() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    engine_.seed(seed);
}

Guid RandomGuidSource::Next() {
    const uint64_t high = engine_();
    return Version4(high, engine_());
}

// The local shared_ptr keeps the source alive if another thread replaces it meanwhile. The mutex
// is not recursive, so a source's Next must not call NewGuid.
Guid Guid::NewGuid() {
    std::shared_ptr<IGuidSource> source = Runtime::Current().GuidSource();
    std::lock_guard lock(g_sourceMutex);
    return source->Next();
}

void Guid::SetSource(std::shared_ptr<IGuidSource> source) {
    Runtime::Current().SetGuidSource(std::move(source));
}

Guid Guid::Parse(std::string_view text) {
    if (auto g = ParseGuid(text)) return *g;
    throw FormatException("Unrecognized Guid format: '" + std::string(text) +
                          "'. Expected 32 hexadecimal digits, optionally as "
                          "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, in {} or ().");
}

// On failure `result` keeps its old value.
bool Guid::TryParse(std::string_view text, Guid& result) {
    auto g = ParseGuid(text);
    if (!g) return false;
    result = *g;
    return true;
}

std::string Guid::ToString() const {
    return ToString("D");
}

std::string Guid::ToString(std::string_view format) const {
    char form = format.empty() ? 'D' : format[0];
    if (form >= 'a' && form <= 'z') form = static_cast<char>(form - 'a' + 'A');
    if (format.size() > 1 || (form != 'D' && form != 'N' && form != 'B' && form != 'P'))
        throw FormatException(
            "Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\" or \"b\".");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // 38 is the longest form: 32 digits, 4 dashes and 2 brackets.
    out.reserve(38);
    if (form == 'B') out += '{';
    if (form == 'P') out += '(';
    for (size_t i = 0; i < 16; ++i) {
        if (form != 'N' && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += kDigits[bytes_[i] >> 4];
        out += kDigits[bytes_[i] & 0x0F];
    }
    if (form == 'B') out += '}';
    if (form == 'P') out += ')';
    return out;
}

Guid SeededGuidSource::Next() {
    // The first draw gets its own statement because C++ leaves the evaluation order of arguments
    // open; with both calls in one argument list, the same seed could give different identifiers
    // on different compilers.
    const uint64_t high = engine_();
    return Version4(high, engine_());
}

void to_json(nlohmann::json& j, const Guid& value) {
    j = value.ToString();
}

// A value that is not a string fails in nlohmann's get; a string of the wrong form throws
// FormatException from Parse.
void from_json(const nlohmann::json& j, Guid& value) {
    value = Guid::Parse(j.get<std::string>());
}

}  // namespace Engine

size_t std::hash<Engine::Guid>::operator()(const Engine::Guid& g) const noexcept {
    // FNV-1a over the bytes: cheap and spreads every byte.
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : g.ToBytes()) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}
