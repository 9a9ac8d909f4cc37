/*
 * Turns a whole string into a number or a boolean, whatever the process locale. The TryParse
 * overloads choose a type and pass the work to the shared integer or floating reader, or compare
 * words for bool. Text must match from end to end, with no spaces around it, and `value` is
 * written only on success, so a caller's default survives a failure.
 */
#include "engine/base/parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Engine::Strings {

namespace parse {

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

template <typename T>
bool ParseInteger(std::string_view text, T& value)
{
    // The library reader takes no leading plus, so it is removed by hand.
    bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // Once its plus is gone, "+-5" would read as -5, so a minus after a plus is refused here.
    if (text.front() == '-' && (plus || !std::numeric_limits<T>::is_signed))
        return false;
    T parsed{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    // The error covers overflow, such as "2147483648" for int32_t; the end check catches
    // leftovers, such as the "x" in "12x".
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

template <typename T>
bool ParseFloating(std::string_view text, T& value)
{
    bool negative = false;
    std::string_view body = text;
    // The sign is taken off first, so that the words below match with or without it and the digits
    // are read as a positive number.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.empty())
        return false;
    if (EqualsIgnoreCase(body, "infinity") || EqualsIgnoreCase(body, "inf")) {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(body, "nan")) {
        // The sign is dropped: "-nan" gives the same value as "nan".
        value = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    // Only digits, one point and an exponent get to the library reader, so that nothing it might accept
    // beyond that (hex, "nan(...)") slips through.
    char first = body.front();
    // A second sign stops here, so "--5" fails, while ".5" goes on.
    if (!((first >= '0' && first <= '9') || first == '.'))
        return false;
    T parsed{};
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), parsed, std::chars_format::general);
    if (error != std::errc() || end != body.data() + body.size())
        return false;
    // Negating the parsed number keeps the sign of zero: "-0" gives -0.0.
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace parse

bool TryParse(std::string_view text, int32_t& value)
{
    return parse::ParseInteger(text, value);
}

bool TryParse(std::string_view text, int64_t& value)
{
    return parse::ParseInteger(text, value);
}

bool TryParse(std::string_view text, uint32_t& value)
{
    return parse::ParseInteger(text, value);
}

bool TryParse(std::string_view text, float& value)
{
    return parse::ParseFloating(text, value);
}

bool TryParse(std::string_view text, double& value)
{
    return parse::ParseFloating(text, value);
}

// Only the two words count, in any case; "1" and "0" are refused.
bool TryParse(std::string_view text, bool& value)
{
    if (parse::EqualsIgnoreCase(text, "true")) {
        value = true;
        return true;
    }
    if (parse::EqualsIgnoreCase(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

}  // namespace Engine::Strings
