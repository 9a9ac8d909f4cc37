/*
 * Turns record text into pieces, numbers, flags and data ids. The number parsers share one
 * pattern: trim, drop a leading plus, convert, then demand that the whole text was used, so a
 * half-readable number is refused instead of cut short. Bad input comes back as an empty optional,
 * which ReadDataId uses to fall back from a number to a hash.
 */
#include "game/character/record_text.h"

#include "game/core/generic_utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace Korvane::RecordText {

namespace record_text {

// Narrows the view without copying, so the result lives only as long as the caller's text.
std::string_view Trim(std::string_view text)
{
    // The cast matters: std::isspace is undefined for negative char values, which bytes above 127
    // can be.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text)
{
    text = Trim(text);
    // std::from_chars accepts a minus but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Both tests are needed: "12a" converts to 12 without an error but stops early, while "256" as
    // uint8_t reports a range error.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace record_text

// Gives at least one piece: "a;;b" split at ';' yields "a", "" and "b", and empty text yields one
// empty piece. The pieces point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int32_t> ParseInt32(std::string_view text)
{
    return record_text::ParseInteger<int32_t>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text)
{
    return record_text::ParseInteger<int64_t>(text);
}

std::optional<uint8_t> ParseUInt8(std::string_view text)
{
    return record_text::ParseInteger<uint8_t>(text);
}

std::optional<float> ParseFloat(std::string_view text)
{
    std::string copy(record_text::Trim(text));
    // "1,5" reads as 1.5, but "1,234.5" becomes "1.234.5" and is refused, so thousands separators
    // are not supported.
    std::replace(copy.begin(), copy.end(), ',', '.');
    std::string_view view = copy;
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    if (view.empty())
        return std::nullopt;
    float value = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value, std::chars_format::general);
    if (error != std::errc{} || end != view.data() + view.size())
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text)
{
    std::string lower(record_text::Trim(text));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    return std::nullopt;
}

}  // namespace Korvane::RecordText

namespace Korvane::RecordText {

int32_t ReadDataId(std::string_view text)
{
    if (auto number = ParseInt32(text))
        return *number;
    // The text is hashed untrimmed. Digits too large for int32, such as "9999999999", also end up
    // here and are hashed like a name.
    return GenericUtils::GenerateHashId(text);
}

}  // namespace Korvane::RecordText
