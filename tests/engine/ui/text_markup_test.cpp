/*
 * Checks markup parsing on its own, with no font or layout. Parse turns a source string into the
 * shown text, a list of spans carrying colour, style and size, and a list of sprites. Spans and
 * sprites are placed by byte offset in the shown text, after tags are removed, and SpanAt and
 * ColorAt look up what applies at such an offset.
 */
#include "engine/ui/text_markup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace UiTextTest {

using Engine::Color;
using Engine::FontStyle;
using Engine::ParsedText;

const Color red{1, 0, 0, 1};
const Color green{0, 1, 0, 1};
const Color blue{0, 0, 1, 1};

ParsedText Parse(const std::string& source)
{
    ParsedText parsed;
    Engine::ParseMarkup(source, parsed);
    return parsed;
}

/// The span that holds byte `at`; checks the spans are in order and inside the text.
const Engine::TextSpan* SpanAt(const ParsedText& parsed, std::size_t at)
{
    // Spans may touch, since one may begin where the last ended, but they may not overlap or be
    // empty.
    std::size_t previous = 0;
    const Engine::TextSpan* found = nullptr;
    for (const auto& span : parsed.spans) {
        EXPECT_LE(previous, span.begin);
        EXPECT_LT(span.begin, span.end);
        EXPECT_LE(span.end, parsed.text.size());
        previous = span.end;
        // The end is exclusive, so a byte on the border of two touching spans belongs to the later
        // one. The pointer returned lives only as long as `parsed`.
        if (span.begin <= at && at < span.end)
            found = &span;
    }
    return found;
}

std::optional<Color> ColorAt(const ParsedText& parsed, std::size_t at)
{
    const auto* span = SpanAt(parsed, at);
    // An empty result means either that no span covers the byte or that its span sets no colour.
    return span != nullptr ? span->color : std::nullopt;
}

// Two missing colours match; a missing one never matches a present one. The tolerance absorbs
// eight-bit steps: hex 80 is 128 / 255 = 0.50196, while the case says 0.502.
bool Near(const std::optional<Color>& a, const std::optional<Color>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return std::abs(a->r - b->r) < 0.01f && std::abs(a->g - b->g) < 0.01f && std::abs(a->b - b->b) < 0.01f &&
           std::abs(a->a - b->a) < 0.01f;
}

struct ColourCase {
    std::string source;
    std::string shown;
    std::vector<std::optional<Color>> colours;  ///< One per byte of the shown text.
};

TEST(TextMarkup, ColoursInEveryFormIncludingUnclosedAndAcrossLines)
{
    const std::optional<Color> none;
    // Colours nest: after the inner </color> in the blue-in-red case, "c" is red again and only
    // the second closing tag clears it. A closing tag with nothing to close vanishes from the
    // text.
    const std::vector<ColourCase> cases{
        {"<color=red>A</color>B", "AB", {red, none}},
        {"<color=white>w", "w", {Color{1, 1, 1, 1}}},
        {"<color=green>g", "g", {green}},
        {"<color=cyan>c", "c", {Color{0, 1, 1, 1}}},
        {"<color=blue>b", "b", {blue}},
        {"<color=orange>o", "o", {Color{1, 0.647f, 0, 1}}},
        {"<color=yellow>y<color=grey>z", "yz", {Color{1, 1, 0, 1}, Color{0.502f, 0.502f, 0.502f, 1}}},
        {"<COLOR=Red>x</COLOR>", "x", {red}},
        {"<color=\"blue\">q", "q", {blue}},
        {"<color=#00FF00>x", "x", {green}},
        {"<color=#ff000080>x", "x", {Color{1, 0, 0, 0.502f}}},
        {"<#0000ff>x</color>y", "xy", {blue, none}},
        {"<#f00>x", "x", {red}},
        {"<color=red>a\nb</color>c", "a\nbc", {red, red, red, none}},
        {"<color=red>a<color=blue>b</color>c</color>d", "abcd", {red, blue, red, none}},
        {"</color>a", "a", {none}},
    };
    for (const auto& c : cases) {
        const ParsedText parsed = Parse(c.source);
        EXPECT_EQ(parsed.text, c.shown) << c.source;
        // The lengths must agree first, or the loop would skip bytes or ask for some beyond the
        // text.
        ASSERT_EQ(c.colours.size(), parsed.text.size()) << c.source;
        for (std::size_t i = 0; i < c.colours.size(); ++i)
            EXPECT_TRUE(Near(ColorAt(parsed, i), c.colours[i])) << c.source << " at " << i;
    }
}

TEST(TextMarkup, MalformedTagsShowAsText)
{
    const std::vector<std::string> literal{
        "<color=nosuch>x",
        "<colour=red>x",
        "a < b",
        "a <b",
        "<color=#12345>x",
        "<>",
        "<sprite name=>",
        "<size=big>x",
        "<size=-3>x",
        "<<b>",
        "x>y",
        "<sprite name=a b>",
        "<color=#GG0000>",
    };
    for (const auto& source : literal) {
        const ParsedText parsed = Parse(source);
        std::string expected = source;
        if (source == "<<b>")
            expected = "<";  // the second '<' opens a real bold tag
        EXPECT_EQ(parsed.text, expected) << source;
        // Matching text alone would not show a rejected tag that still coloured what follows.
        for (const auto& span : parsed.spans)
            EXPECT_FALSE(span.color.has_value()) << source;
    }
}

TEST(TextMarkup, StylesSizesBreaksAndSprites)
{
    // </i> comes before </b> here, so closing italic must leave bold running for "d".
    ParsedText parsed = Parse("<b>a</b><i>b<b>c</i>d</b>e<size=20>f</size><size=150%>g<br>h");
    EXPECT_EQ(parsed.text, "abcdefg\nh");
    EXPECT_EQ(SpanAt(parsed, 0)->style, FontStyle::Bold);
    EXPECT_EQ(SpanAt(parsed, 1)->style, FontStyle::Italic);
    EXPECT_EQ(SpanAt(parsed, 2)->style, FontStyle::BoldItalic);
    EXPECT_EQ(SpanAt(parsed, 3)->style, FontStyle::Bold);
    EXPECT_EQ(SpanAt(parsed, 4)->style, FontStyle::Normal);
    // A plain number sets an absolute size, while a percentage sets a scale: 150% gives 1.5.
    EXPECT_EQ(SpanAt(parsed, 5)->size, 20.0f);
    EXPECT_EQ(SpanAt(parsed, 6)->sizeScale, 1.5f);
    // The <br> became a newline at byte 7, so "h" is byte 8.
    EXPECT_EQ(SpanAt(parsed, 8)->sizeScale, 1.5f) << "an unclosed size runs to the end";

    parsed = Parse("Pay <sprite name=guild-coin> or <sprite name=\"zc\"><color=red><sprite name=dollar></color>!");
    // Each sprite is held in the text by this three-byte placeholder character. "Pay " takes 4
    // bytes, so the first sprite sits at 4 and the second at 4 + 3 + 4 = 11.
    const std::string mark = "\xEF\xBF\xBC";
    EXPECT_EQ(parsed.text, "Pay " + mark + " or " + mark + mark + "!");
    ASSERT_EQ(parsed.sprites.size(), 3u);
    EXPECT_EQ(parsed.sprites[0].name, "guild-coin");
    EXPECT_EQ(parsed.sprites[0].offset, 4u);
    EXPECT_EQ(parsed.sprites[1].name, "zc");
    EXPECT_EQ(parsed.sprites[2].name, "dollar");
    EXPECT_TRUE(Near(ColorAt(parsed, parsed.sprites[2].offset), red));
}

TEST(TextMarkup, OutsideTextShowsLiterally)
{
    // Several names try to end the escaping early or, like "trailing <", to merge with the
    // </color> that follows.
    const std::vector<std::string> names{
        "<color=red>Boss</color>", "</noparse><b>x", "a<noparse>b", "<<<>>>", "plain", "",
        "<sprite name=zc>",        "trailing <"};
    for (const auto& name : names) {
        const std::string source = "<color=green>" + Engine::EscapeMarkup(name) + "</color> says hi";
        const ParsedText parsed = Parse(source);
        EXPECT_EQ(parsed.text, name + " says hi") << name;
        EXPECT_TRUE(parsed.sprites.empty()) << name;
        // With an empty name, byte 0 already belongs to the uncoloured " says hi".
        if (!name.empty())
            EXPECT_TRUE(Near(ColorAt(parsed, 0), green)) << name;
        // Bold could only come from the <b> in the second name being read as a tag.
        for (const auto& span : parsed.spans)
            EXPECT_NE(span.style, FontStyle::Bold) << name;
    }
    EXPECT_EQ(Parse("<noparse><color=red>x").text, "<color=red>x") << "an unclosed noparse runs to the end";

    ParsedText plain;
    Engine::ParsePlain("<color=red>x", plain);
    EXPECT_EQ(plain.text, "<color=red>x");
}

}  // namespace UiTextTest
