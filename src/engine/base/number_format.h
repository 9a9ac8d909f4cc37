#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers as text, the same whatever the process locale: "." for decimals, "," for groups.
//
// Formats: D[n] digits with at least n of them (integers); N[n] grouped with n decimals (default 2);
// F[n] fixed n decimals (default 2); E[n] scientific; P[n] percent; X[n] hexadecimal (integers);
// G[n] n significant digits, G or R alone the shortest text that reads back the same. Anything else is a
// custom pattern of "0" (digit or zero), "#" (digit if any), "." "," "%" with literals in quotes or after
// "\", and up to three sections "positive;negative;zero". Halves round away from zero, on the number as
// its shortest text reads (so 2.675 to two decimals is 2.68).
namespace Engine::Strings {

std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(float value, std::string_view format);
std::string FormatNumber(int64_t value, std::string_view format);
std::string FormatNumber(uint64_t value, std::string_view format);
/// An integer of a given width, so that "X" shows negative values in that many bits.
std::string FormatInteger(int64_t value, int bits, std::string_view format);

/// The shortest text that reads back to the same value: "0.1", "1E+20", "1E-05", "Infinity", "NaN".
/// Exponent form is used from 1e15 (doubles) or 1e7 (floats) up and below 1e-4; zero reads "0" whatever its sign.
std::string ToText(double value);
std::string ToText(float value);
std::string ToText(bool value);  ///< "True" or "False".

}  // namespace Engine::Strings
