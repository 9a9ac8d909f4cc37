#pragma once

#include "engine/base/color.h"
#include "engine/ui/font.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Characters [begin, end) (bytes of ParsedText::text) drawn in one style.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::optional<Color> color;  ///< None: the text's own colour.
    FontStyle style = FontStyle::Normal;
    float size = 0;       ///< Pixels; 0 is the text's own size.
    float sizeScale = 1;  ///< From a percentage size.
};

/// An inline sprite: the U+FFFC at `offset` in the text stands for it.
struct SpriteMark {
    std::size_t offset = 0;
    std::string name;
};

/// Markup turned into the text shown and its styles. Reused between parses so steady use allocates nothing new.
struct ParsedText {
    std::string text;
    std::vector<TextSpan> spans;
    std::vector<SpriteMark> sprites;
};

/// Reads `<color=red>`, `<color=#RRGGBB>`, `<color=#RRGGBBAA>`, `<#rrggbb>`, `</color>`, `<b>`, `<i>`, `<size=20>`,
/// `<size=150%>` with their closing tags, `<br>`, `<sprite name=guild-coin>` (name may be quoted) and
/// `<noparse>`..`</noparse>`. Tag names ignore case. An unclosed tag runs to the end; a tag it does not know, or a bad
/// value, shows as text. Never throws on any input (beyond running out of memory).
void ParseMarkup(std::string_view source, ParsedText& out);
/// The whole source as plain text in one span.
void ParsePlain(std::string_view source, ParsedText& out);

/// Makes outside text (a player name, a chat line) show literally inside markup.
std::string EscapeMarkup(std::string_view text);

/// red, white, black, green, cyan, blue, orange, yellow, magenta, purple, grey / gray, brown, lime, navy, teal,
/// maroon, olive, silver, aqua, fuchsia, lightblue, darkblue, pink, clear; any case.
std::optional<Color> ColorByName(std::string_view name);

}  // namespace Engine
