/*
 * Turns text into the number behind a described enum. Text starting with a digit or a sign is read
 * as one number; anything else is split at commas, each name is looked up and the values are
 * or'ed.
 */
#include "game/core/enum_ext.h"

#include "engine/base/text.h"

#include <charconv>

namespace Korvane::EnumExt::Detail {

namespace enum_ext {

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace enum_ext

std::optional<int64_t> Parse(const Engine::EnumInfo& info, std::string_view text)
{
    text = enum_ext::Trim(text);
    if (text.empty())
        return std::nullopt;
    const char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        // std::from_chars accepts a minus sign but not a plus, so the plus is cut off first.
        std::string_view digits = first == '+' ? text.substr(1) : text;
        int64_t number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole text must be used up: "12x" and "1,2" are refused, as is a number too large
        // for 64 bits.
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return number;
    }
    int64_t combined = 0;
    for (const std::string& piece : Engine::Strings::Split(text, ',')) {
        const std::string_view name = enum_ext::Trim(piece);
        const std::optional<int64_t> value = info.ValueOfIgnoreCase(name);
        // One unknown name refuses the whole text. With names worth 1 and 4, "A, b" gives 5.
        if (!value)
            return std::nullopt;
        combined |= *value;
    }
    return combined;
}

}  // namespace Korvane::EnumExt::Detail
