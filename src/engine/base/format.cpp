/*
 * Turns a run-time pattern with numbered placeholders into text. FormatPattern walks the pattern
 * once from left to right, copying plain characters and folding doubled braces. At an opening
 * brace it has ParsePlaceholder read index, alignment and format, then ToText renders the chosen
 * argument and Align pads the result. Nothing is kept between calls.
 */
#include "engine/base/format.h"

#include "engine/base/number_format.h"

#include <cstdlib>

namespace Engine {

std::string FormatArg::ToText(std::string_view format) const
{
    switch (_kind) {
        case Kind::Signed:
            return Strings::FormatInteger(_signed, _bits, format);
        case Kind::Unsigned:
            return Strings::FormatNumber(_unsigned, format);
        // The float was stored widened to double; casting back restores it exactly, so it is
        // formatted as a float and 0.1f does not bring along the extra digits of its double form.
        case Kind::Float:
            return Strings::FormatNumber(static_cast<float>(_double), format);
        case Kind::Double:
            return Strings::FormatNumber(_double, format);
        case Kind::Bool:
            return Strings::ToText(_signed != 0);
        case Kind::Text:
            return _text;
    }
    return _text;
}

namespace Strings {

namespace format {

// One parsed "{index[,alignment][:format]}"; end is one past the closing brace.
struct Placeholder {
    size_t index = 0;
    int alignment = 0;
    std::string_view format;
    size_t end = 0;
};

// Writes out only on success, so a false return leaves it untouched. For "{1,-8:D2}" with open at
// 0 it gives index 1, alignment -8, format "D2" and end 9.
bool ParsePlaceholder(std::string_view pattern, size_t open, Placeholder& out)
{
    size_t i = open + 1;
    size_t n = pattern.size();
    auto isDigit = [&](size_t at) { return at < n && pattern[at] >= '0' && pattern[at] <= '9'; };
    if (!isDigit(i))
        return false;
    size_t index = 0;
    while (isDigit(i)) {
        index = index * 10 + static_cast<size_t>(pattern[i] - '0');
        // Checked after each digit, so a long run of digits is refused before the index can
        // overflow.
        if (index > 1000000)
            return false;
        ++i;
    }
    while (i < n && pattern[i] == ' ')
        ++i;
    int alignment = 0;
    if (i < n && pattern[i] == ',') {
        ++i;
        while (i < n && pattern[i] == ' ')
            ++i;
        bool left = i < n && pattern[i] == '-';
        if (left)
            ++i;
        if (!isDigit(i))
            return false;
        while (isDigit(i)) {
            alignment = alignment * 10 + (pattern[i] - '0');
            if (alignment > 100000)
                return false;
            ++i;
        }
        while (i < n && pattern[i] == ' ')
            ++i;
        if (left)
            alignment = -alignment;
    }
    std::string_view specifier;
    if (i < n && pattern[i] == ':') {
        // The format runs to the first closing brace, so it cannot contain one itself.
        size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos)
            return false;
        specifier = pattern.substr(i + 1, close - i - 1);
        i = close;
    }
    if (i >= n || pattern[i] != '}')
        return false;
    out = {index, alignment, specifier, i + 1};
    return true;
}

// Positive alignment pads on the left, negative on the right: "abc" becomes "  abc" with 5 and
// "abc  " with -5. Width counts bytes, and longer text is never cut.
std::string Align(std::string text, int alignment)
{
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    if (text.size() >= width)
        return text;
    std::string pad(width - text.size(), ' ');
    return alignment < 0 ? text + pad : pad + text;
}

}  // namespace format

std::string FormatPattern(std::string_view pattern, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            out += '}';
            // A single closing brace outside a placeholder is copied like a doubled one; neither
            // is an error.
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        format::Placeholder placeholder;
        if (!format::ParsePlaceholder(pattern, i, placeholder) || placeholder.index >= args.size()) {
            // Kept as written: a missing argument shows where it went missing instead of vanishing.
            size_t close = pattern.find('}', i);
            // Without a closing brace the whole rest of the pattern is copied, which ends the
            // loop.
            size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
            out.append(pattern.substr(i, end - i));
            i = end;
            continue;
        }
        out += format::Align(args[placeholder.index].ToText(placeholder.format), placeholder.alignment);
        i = placeholder.end;
    }
    return out;
}

}  // namespace Strings

}  // namespace Engine
