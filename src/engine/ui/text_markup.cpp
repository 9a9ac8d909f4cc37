/*
 * Turns tagged text into shown text plus spans that say how byte ranges of it look and marks for
 * its inline sprites. A parser scans the source once, copying literal stretches to the output and
 * handing whatever stands between angle brackets to a tag handler that updates stacks of colors
 * and sizes and counters for bold and italic. A span is closed before each style change, so it
 * carries one look throughout. Tags that aren't understood stay in the shown text.
 */
#include "engine/ui/text_markup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace Engine {
namespace text_markup_cpp {

// Measured from '<' to '>', so a tag's content may have at most 127 bytes; beyond that the '<' is
// taken as literal text.
constexpr std::size_t maxTagLength = 128;
// One code point of three UTF-8 bytes that holds a sprite's place in the shown text.
constexpr std::string_view objectReplacement = "\xEF\xBF\xBC";

struct NamedColor {
    std::string_view name;
    Color color;
};

// Matched without regard to case by ColorByName. Some names share a value, such as lime and green
// or aqua and cyan.
constexpr std::array<NamedColor, 24> namedColors{{
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"orange", {1, 0.6470588f, 0, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"purple", {0.5019608f, 0, 0.5019608f, 1}},
    {"grey", {0.5019608f, 0.5019608f, 0.5019608f, 1}},
    {"gray", {0.5019608f, 0.5019608f, 0.5019608f, 1}},
    {"brown", {0.6470588f, 0.1647059f, 0.1647059f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"navy", {0, 0, 0.5019608f, 1}},
    {"teal", {0, 0.5019608f, 0.5019608f, 1}},
    {"maroon", {0.5019608f, 0, 0, 1}},
    {"olive", {0.5019608f, 0.5019608f, 0, 1}},
    {"silver", {0.7529412f, 0.7529412f, 0.7529412f, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"lightblue", {0.6784314f, 0.8470588f, 0.9019608f, 1}},
    {"darkblue", {0, 0, 0.627451f, 1}},
    {"pink", {1, 0.7529412f, 0.7960784f, 1}},
}};

char Lower(char c)
{
    // std::tolower is undefined for negative values other than EOF, which bytes of multi-byte
    // UTF-8 characters would be where char is signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameWord(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal takes no end for b and would read past it if b
    // were shorter.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Strips outer whitespace, then one pair of matching quotes. Whitespace inside the quotes stays,
// so "' red '" yields " red ", which names no color.
std::string_view Unquote(std::string_view value)
{
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::optional<Color> ParseColor(std::string_view value)
{
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::size_t digits = value.size() - 1;
        // Counts the digits without the '#': 3 or 4 for the short forms, 6 or 8 for the long ones.
        if (digits != 3 && digits != 4 && digits != 6 && digits != 8)
            return std::nullopt;
        return Color::FromHex(value);
    }
    return ColorByName(value);
}

/// The style state the tags push and pop, and the spans it writes.
class Parser {
public:
    // Clears the output at once, so the source given to Run must not be a view into out.text. The
    // style state starts empty here and Run doesn't reset it, so each parse needs a new Parser.
    explicit Parser(ParsedText& out) : _out(out)
    {
        _out.text.clear();
        _out.spans.clear();
        _out.sprites.clear();
    }

    void Run(std::string_view source)
    {
        std::size_t at = 0;
        while (at < source.size()) {
            const std::size_t open = source.find('<', at);
            if (open == std::string_view::npos) {
                Append(source.substr(at));
                break;
            }
            Append(source.substr(at, open - at));
            at = open;
            const std::size_t close = source.find('>', open + 1);
            const std::size_t nextOpen = source.find('<', open + 1);
            // A '<' with no '>' near enough, or with another '<' before it, is plain text. In "a <
            // b <b>x" the first '<' is followed by one at 6, before the '>' at 8, so it is shown
            // and the scan goes on to find the real tag.
            if (close == std::string_view::npos || close - open > maxTagLength ||
                (nextOpen != std::string_view::npos && nextOpen < close)) {
                Append("<");
                ++at;
                continue;
            }
            const std::string_view tag = source.substr(open + 1, close - open - 1);
            if (SameWord(tag, "noparse")) {
                // Tags up to the end marker are copied unread. Without an end marker the rest of
                // the source is literal.
                const std::size_t end = FindNoCase(source, "</noparse>", close + 1);
                Append(
                    source.substr(close + 1, end == std::string_view::npos ? std::string_view::npos : end - close - 1));
                // 10 is the length of "</noparse>".
                at = end == std::string_view::npos ? source.size() : end + 10;
                continue;
            }
            if (Apply(tag)) {
                at = close + 1;
            } else {
                // Only the '<' is emitted; the rest of the rejected tag is scanned again as
                // ordinary text.
                Append("<");
                ++at;
            }
        }
        // Writes the last span, so tags left open at the end of the source still take effect.
        Close();
    }

private:
    static std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from)
    {
        // Adding on the left avoids the unsigned wraparound that text.size() - word.size() would
        // give for a text shorter than the word.
        for (std::size_t at = from; at + word.size() <= text.size(); ++at)
            if (SameWord(text.substr(at, word.size()), word))
                return at;
        return std::string_view::npos;
    }

    // Returns false, with state and output untouched, when the tag isn't understood. Closing tags
    // with nothing to close are still consumed. Each kind of style has its own state, so tags of
    // different kinds may overlap without nesting.
    bool Apply(std::string_view tag)
    {
        if (tag.empty())
            return false;
        if (tag.front() == '#') {
            const auto color = ParseColor(tag);
            if (!color)
                return false;
            Restyle([&] { _colors.push_back(*color); });
            return true;
        }
        if (SameWord(tag, "b"))
            return Restyle([&] { ++_bold; });
        if (SameWord(tag, "/b"))
            return Restyle([&] { _bold = std::max(0, _bold - 1); });
        if (SameWord(tag, "i"))
            return Restyle([&] { ++_italic; });
        if (SameWord(tag, "/i"))
            return Restyle([&] { _italic = std::max(0, _italic - 1); });
        if (SameWord(tag, "/color") || SameWord(tag, "/#"))
            return Restyle([&] {
                if (!_colors.empty())
                    _colors.pop_back();
            });
        if (SameWord(tag, "/size"))
            return Restyle([&] {
                if (!_sizes.empty())
                    _sizes.pop_back();
            });
        if (SameWord(tag, "br") || SameWord(tag, "br/") || SameWord(tag, "br /")) {
            Append("\n");
            return true;
        }
        // Splitting at the first '=' makes "sprite name" the whole key in "sprite name=coin".
        const std::size_t equals = tag.find('=');
        if (equals == std::string_view::npos)
            return false;
        const std::string_view name = Trim(tag.substr(0, equals));
        const std::string_view value = tag.substr(equals + 1);
        if (SameWord(name, "color")) {
            const auto color = ParseColor(value);
            if (!color)
                return false;
            return Restyle([&] { _colors.push_back(*color); });
        }
        if (SameWord(name, "size"))
            return ApplySize(Unquote(value));
        if (SameWord(name, "sprite name"))
            return AddSprite(Unquote(value));
        if (SameWord(name, "sprite"))
            return AddSprite(Unquote(value));
        return false;
    }

    bool ApplySize(std::string_view value)
    {
        const bool percent = !value.empty() && value.back() == '%';
        if (percent)
            value.remove_suffix(1);
        float number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The number must fill the whole value. Writing !(number > 0) also turns away NaN, which
        // every comparison fails. The upper limit applies before the division, so percentages
        // reach a scale of 100 at most.
        if (error != std::errc() || end != value.data() + value.size() || !(number > 0) || number > 10000)
            return false;
        // The sign tells the two kinds apart on one stack: "150%" is pushed as -1.5 and "20" as
        // 20.
        return Restyle([&] { _sizes.push_back(percent ? -number / 100.0f : number); });
    }

    bool AddSprite(std::string_view name)
    {
        // Rejecting spaces, quotes and '=' leaves tags with further attributes, such as
        // "sprite=coin size=2", as text.
        if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '=';
            }))
            return false;
        // The mark takes the text's length before the placeholder is appended, so its offset is
        // that of the placeholder's first byte.
        _out.sprites.push_back(SpriteMark{_out.text.size(), std::string(name)});
        Append(objectReplacement);
        return true;
    }

    // Closes the open span before the change, since Close reads the current state and would
    // otherwise give the new look to text already written. Always returns true so that Apply can
    // return the call directly.
    template <class Change>
    bool Restyle(Change change)
    {
        Close();
        change();
        return true;
    }

    void Append(std::string_view text)
    {
        if (text.empty())
            return;
        // Opens a span lazily, so tags with no text between them leave no empty span.
        if (_spanStart == std::string::npos)
            _spanStart = _out.text.size();
        _out.text.append(text);
    }

    /// Ends the open span at the current end of the text, merging it with the last one when they look the same.
    void Close()
    {
        if (_spanStart == std::string::npos)
            return;
        TextSpan span;
        span.begin = _spanStart;
        span.end = _out.text.size();
        if (!_colors.empty())
            span.color = _colors.back();
        // Bit 1 is bold and bit 2 italic, giving 3 for both; the cast relies on FontStyle using
        // these values.
        span.style = static_cast<FontStyle>((_bold > 0 ? 1 : 0) | (_italic > 0 ? 2 : 0));
        // Only the innermost size counts: a percentage inside another replaces it and doesn't
        // multiply.
        if (!_sizes.empty()) {
            if (_sizes.back() < 0)
                span.sizeScale = -_sizes.back();
            else
                span.size = _sizes.back();
        }
        _spanStart = std::string::npos;
        if (!_out.spans.empty()) {
            TextSpan& last = _out.spans.back();
            // "a<b></b>b" closes a span at 0..1 and then an equal one at 1..2, which become a
            // single 0..2.
            if (last.end == span.begin && last.color == span.color && last.style == span.style &&
                last.size == span.size && last.sizeScale == span.sizeScale) {
                last.end = span.end;
                return;
            }
        }
        _out.spans.push_back(span);
    }

    ParsedText& _out;
    // Byte offset in the shown text, not the source; npos while no span is open.
    std::size_t _spanStart = std::string::npos;
    std::vector<Color> _colors;
    std::vector<float> _sizes;  ///< Pixels, or a negated scale for percentages.
    int _bold = 0;
    int _italic = 0;
};

}  // namespace text_markup_cpp

void ParseMarkup(std::string_view source, ParsedText& out)
{
    text_markup_cpp::Parser parser(out);
    parser.Run(source);
}

// Takes tags literally and gives the text one span with the default look, or none when it is
// empty, as ParseMarkup does.
void ParsePlain(std::string_view source, ParsedText& out)
{
    out.text.assign(source);
    out.spans.clear();
    out.sprites.clear();
    if (!source.empty())
        out.spans.push_back(TextSpan{0, source.size()});
}

// Wraps each '<' by itself, so even a "</noparse>" in the text can't end the wrapping early. The
// result is meant for ParseMarkup; ParsePlain would show the wrappers.
std::string EscapeMarkup(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            escaped += "<noparse><</noparse>";
        else
            escaped += c;
    }
    return escaped;
}

std::optional<Color> ColorByName(std::string_view name)
{
    for (const auto& named : text_markup_cpp::namedColors)
        if (text_markup_cpp::SameWord(named.name, name))
            return named.color;
    if (text_markup_cpp::SameWord(name, "clear"))
        return Color::Clear();
    return std::nullopt;
}

}  // namespace Engine
