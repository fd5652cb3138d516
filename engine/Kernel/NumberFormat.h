#pragma once
// Number texts in the invariant culture with the C# runtime's format strings.
//
// Standard formats: D[n], X[n]/x[n] (integers only), F[n], N[n] (group separators), P[n]
// ("45.60 %"), E[n] ("1.234568E+003"), G[n], R. Custom formats: '0', '#', '.', ',' (grouping, or
// scaling by 1000 just before the point), '%', '\u2030', E+0 exponents, quoted or '\'-escaped
// literals and up to three ';' sections (positive; negative; zero).
//
// Rounding is half away from zero on the exact decimal value of the binary number, so 2.675 (just
// below 2.675 in binary) is "2.67" with F2 while 0.125 is "0.13". A value that rounds to zero is
// written without a minus sign. The default text of a float or double (no format, G or R) is the
// shortest one that reads back to the same value: 0.1f "0.1", 1e20 "1E+20", 1.5e-7 "1.5E-07".
// NaN and the infinities are "NaN", "Infinity" and "-Infinity" whatever the format.
// A format the value's type does not take is a FormatException.
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::NumberFormat {

// `bits` is the width of the value's type (8, 16, 32 or 64); X writes negative values in
// two's complement of that width.
std::string FormatSigned(int64_t value, int bits, std::string_view format);
std::string FormatUnsigned(uint64_t value, int bits, std::string_view format);
std::string FormatDouble(double value, std::string_view format);
std::string FormatFloat(float value, std::string_view format);

}  // namespace Engine::NumberFormat
