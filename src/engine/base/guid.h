#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A 128-bit identifier. Text forms: "N" 32 hex digits, "D" with dashes (8-4-4-4-12, the default),
/// "B" the D form in braces, "P" the D form in parentheses; always lower case.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    /// A random version-4 identifier from the operating system's random source.
    static Guid New();
    /// Reads any of the four text forms, in either letter case; nothing on anything else.
    static std::optional<Guid> Parse(std::string_view text);

    bool IsEmpty() const;
    std::string ToString(char form = 'D') const;

    bool operator==(const Guid&) const = default;
    auto operator<=>(const Guid&) const = default;
};

}  // namespace Engine
