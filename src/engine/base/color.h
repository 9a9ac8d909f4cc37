#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Color32;

/// RGBA in floats, normally in [0, 1] but not clamped (HDR values pass through).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    Color32 ToColor32() const;  ///< Clamps each channel and rounds to the nearest step.
    float Grayscale() const;
    float MaxComponent() const;

    /// Every channel lerped, t clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t);
    static Color LerpUnclamped(Color a, Color b, float t);

    /// Hue, saturation and value in [0, 1]; alpha is left out of the conversion (and set to 1 on the way back).
    void ToHsv(float& h, float& s, float& v) const;
    static Color FromHsv(float h, float s, float v);

    /// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", with or without "#"; nothing on any other text.
    static std::optional<Color> FromHex(std::string_view text);
    /// Upper-case "RRGGBB" / "RRGGBBAA" without "#".
    std::string ToHexRgb() const;
    std::string ToHexRgba() const;

    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    bool operator==(const Color&) const = default;
};

/// RGBA in bytes.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}

    Color ToColor() const;
    bool operator==(const Color32&) const = default;
};

}  // namespace Engine
