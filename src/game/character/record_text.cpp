#include "game/character/record_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace Korvane::RecordText {

namespace record_text {

std::string_view Trim(std::string_view text)
{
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
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace record_text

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

namespace record_text {

/// The UTF-16 code units of UTF-8 text; a malformed byte stands for U+FFFD.
std::vector<uint16_t> Utf16Units(std::string_view text)
{
    std::vector<uint16_t> units;
    std::size_t i = 0;
    auto byte = [&](std::size_t at) { return static_cast<uint8_t>(text[at]); };
    while (i < text.size()) {
        uint8_t lead = byte(i);
        uint32_t code = 0xFFFD;
        std::size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
        }
        if (length > 1) {
            bool valid = i + length <= text.size();
            uint32_t value = lead & (0x7Fu >> length);
            for (std::size_t k = 1; valid && k < length; ++k) {
                if ((byte(i + k) & 0xC0) != 0x80)
                    valid = false;
                else
                    value = (value << 6) | (byte(i + k) & 0x3Fu);
            }
            if (valid) {
                code = value;
            } else {
                length = 1;
            }
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(code));
        }
        i += length;
    }
    return units;
}

}  // namespace record_text

int32_t DataIdOfText(std::string_view text)
{
    std::vector<uint16_t> units = record_text::Utf16Units(text);
    if (units.empty())
        return 0;
    uint32_t even = 5381;
    uint32_t odd = 5381;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == 0)
            break;
        if (i % 2 == 0)
            even = (even * 33u) ^ units[i];
        else
            odd = (odd * 33u) ^ units[i];
    }
    return static_cast<int32_t>(even + odd * 1566083941u);
}

int32_t ReadDataId(std::string_view text)
{
    if (auto number = ParseInt32(text))
        return *number;
    return DataIdOfText(text);
}

}  // namespace Korvane::RecordText
