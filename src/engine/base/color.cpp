/*
 * Converts float colours to and from bytes, hue-saturation-value triples and hex text, and blends
 * them. Bytes are the meeting point for text: both hex writers go through ToColor32, and FromHex
 * fills a Color32 and widens it with ToColor, so text carries at most 256 steps per channel.
 * Channels are clamped only at the byte step; blending and the HSV arithmetic let values outside
 * [0, 1] through.
 */
#include "engine/base/color.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace Engine {

namespace color {

uint8_t ToByte(float channel)
{
    float clamped = std::clamp(channel, 0.0f, 1.0f);
    // std::clamp hands NaN back unchanged because its comparisons are false, and std::lround has
    // no usable result for it, so NaN becomes 0 here.
    if (std::isnan(channel))
        clamped = 0.0f;
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace color

Color32 Color::ToColor32() const
{
    return {color::ToByte(r), color::ToByte(g), color::ToByte(b), color::ToByte(a)};
}

Color Color32::ToColor() const
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

float Color::Grayscale() const
{
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

float Color::MaxComponent() const
{
    return std::max({r, g, b});
}

Color Color::Lerp(Color a, Color b, float t)
{
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Color Color::LerpUnclamped(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Color::ToHsv(float& h, float& s, float& v) const
{
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; leaving here also avoids dividing by zero below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    // The largest channel picks the base of the hue (0, 2 or 4 sixths) and the other two shift it
    // by up to one sixth. Reds that lean to blue come out negative and are wrapped: (1, 0, 0.5)
    // gives -0.5 / 6 = -0.083, then 0.917.
    if (max == r)
        sector = (g - b) / delta;
    else if (max == g)
        sector = 2.0f + (b - r) / delta;
    else
        sector = 4.0f + (r - g) / delta;
    h = sector / 6.0f;
    if (h < 0.0f)
        h += 1.0f;
}

Color Color::FromHsv(float h, float s, float v)
{
    if (s <= 0.0f)
        return {v, v, v, 1.0f};
    h = h - std::floor(h);
    float scaled = h * 6.0f;
    // For a tiny negative hue, h - floor(h) can round to exactly 1, making scaled 6; the cap keeps
    // that in the last sector.
    int sector = std::min(static_cast<int>(scaled), 5);
    float f = scaled - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

std::optional<Color> Color::FromHex(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;
    int digits[8] = {};
    for (size_t i = 0; i < n; ++i) {
        digits[i] = color::HexDigit(text[i]);
        if (digits[i] < 0)
            return std::nullopt;
    }
    // Alpha stays 255 when the text has only three or six digits.
    uint8_t channels[4] = {0, 0, 0, 255};
    bool shortForm = n <= 4;
    size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        // Multiplying by 17 repeats the digit: 8 becomes 136, the same as the pair "88".
        channels[i] = shortForm ? static_cast<uint8_t>(digits[i] * 17)
                                : static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    return Color32(channels[0], channels[1], channels[2], channels[3]).ToColor();
}

std::string Color::ToHexRgb() const
{
    Color32 c = ToColor32();
    return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string Color::ToHexRgba() const
{
    Color32 c = ToColor32();
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

}  // namespace Engine
