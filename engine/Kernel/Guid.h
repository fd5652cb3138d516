#pragma once
// A 128-bit identifier with the text forms of the C# runtime. The bytes are kept in the order
// the "D" text shows them, so comparison is that of the texts' hexadecimal digits.
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Guid;

// Where new identifiers come from. Implementations need not be thread-safe: calls are serialised.
class IGuidSource {
public:
    virtual ~IGuidSource() = default;
    virtual Guid Next() = 0;
};

class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    constexpr Guid() = default;
    // The bytes in text order (the first byte is the first two hexadecimal digits).
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    static constexpr Guid Empty() { return Guid(); }
    // A new identifier from the current runtime's source (random version 4 by default).
    static Guid NewGuid();
    // Replaces the current runtime's source; null restores the default random one.
    static void SetSource(std::shared_ptr<IGuidSource> source);

    // Reads the "D", "N", "B" and "P" forms in any letter case, blanks around allowed.
    // Bad text: FormatException.
    static Guid Parse(std::string_view text);
    static bool TryParse(std::string_view text, Guid& result);

    const Bytes& ToBytes() const { return bytes_; }
    bool IsEmpty() const { return *this == Guid(); }

    // "D": 8-4-4-4-12 lower-case hexadecimal digits.
    std::string ToString() const;
    // "D", "N" (32 digits), "B" ({D}) or "P" ((D)) in either letter case; empty is "D".
    // Anything else: FormatException.
    std::string ToString(std::string_view format) const;

    constexpr auto operator<=>(const Guid&) const = default;

private:
    Bytes bytes_{};
};

// Random version 4 identifiers, seeded once from the system's entropy; identifiers need to be
// unique, not secret. The default source.
class RandomGuidSource : public IGuidSource {
public:
    RandomGuidSource();
    Guid Next() override;

private:
    std::mt19937_64 engine_;
};

// Random version 4 identifiers from a seeded generator: the same seed gives the same sequence.
class SeededGuidSource : public IGuidSource {
public:
    explicit SeededGuidSource(uint64_t seed) : engine_(seed) {}
    Guid Next() override;

private:
    std::mt19937_64 engine_;
};

// JSON: the "D" text.
void to_json(nlohmann::json& j, const Guid& value);
void from_json(const nlohmann::json& j, Guid& value);

}  // namespace Engine

template <>
struct std::hash<Engine::Guid> {
    size_t operator()(const Engine::Guid& g) const noexcept;
};
