/*
 * Lays out a string: markup is parsed into plain text with spans, the text is decoded into
 * characters, shaped into glyphs by HarfBuzz, broken into lines, aligned, and turned into textured
 * quads from the font's atlas. Characters are the common currency: glyphs, lines, quads and caret
 * positions refer to them by index, and byte offsets tie them to the parsed text. Each stage fills
 * what the next one reads, so their order in Layout is fixed. The result is cached against text,
 * settings and atlas generation. Coordinates are in pixels with y pointing up and the first line
 * starting near 0. TextMesh answers caret, hit and selection queries from the finished layout.
 */
#include "engine/ui/text_layout.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/ui/font_impl.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_bidi.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace Engine {
namespace text_layout_cpp {

constexpr char32_t objectReplacement = 0xFFFC;

/// One code point from `text` at `at`, moving `at` on; a bad byte reads as U+FFFD and moves one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& at)
{
    // Bytes are read as unsigned, since a signed char would make lead bytes from 0x80 up negative
    // and break the comparisons.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // A length of 0 marks a byte that cannot start a sequence: a stray continuation byte, 0xC0,
    // 0xC1, or anything above 0xF4.
    int length = 1;
    char32_t value = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 0;
        value = lead & 0x0Fu;
    } else if (lead >= 0xC2) {
        length = lead <= 0xDF ? 2 : 0;
        value = lead & 0x1Fu;
    } else if (lead >= 0x80) {
        length = 0;
    }
    // A sequence cut off by the end of the text is treated like a bad byte, so nothing past the
    // end is read.
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0u) != 0x80u) {
            // Only the lead is consumed, so the byte that broke the sequence is decoded afresh as
            // a possible start.
            ++at;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        value = (value << 6) | (next & 0x3Fu);
    }
    at += static_cast<std::size_t>(length);
    return value;
}

/// Break opportunities follow these; a no-break space is no break.
bool IsSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000;
}

/// Ideographs, kana and hangul break between any two characters.
bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

/// The hyphen-minus, the hyphen and the en dash: a line may end after one inside a word.
bool IsBreakingHyphen(char32_t c)
{
    return c == U'-' || c == U'\u2010' || c == U'\u2013';
}

// Names already warned about, so a text laid out many times logs a missing sprite once until the
// process reset.
std::set<std::string>& MissingSprites()
{
    static std::set<std::string> names;
    return names;
}

[[maybe_unused]] const bool registered = [] {
    ProcessReset::Register("text missing sprites", [] { MissingSprites().clear(); });
    return true;
}();

int ClampSize(float size)
{
    // The float is clamped before rounding, so a huge size from markup cannot overflow the integer
    // conversion.
    return std::clamp(static_cast<int>(std::lround(std::clamp(size, 1.0f, 512.0f))), 1, 512);
}

}  // namespace text_layout_cpp

TextGenerator::TextGenerator() = default;
TextGenerator::~TextGenerator() = default;

// Returns true when a new layout was made and false when the cached one still holds. The atlas
// generation is part of the check because the quads hold texture coordinates, which are void once
// the atlas changes.
bool TextGenerator::Populate(std::string_view text, const TextSettings& settings)
{
    if (_valid && text == _source && settings == _settings &&
        (!settings.font || settings.font->Atlas().Generation() == _atlasGeneration))
        return false;
    _source.assign(text);
    _settings = settings;
    _valid = true;
    ++_layouts;
    if (settings.richText)
        ParseMarkup(_source, _parsed);
    else
        ParsePlain(_source, _parsed);
    if (!settings.font) {
        // Without a font there is nothing to measure, so the mesh is emptied and lines is empty
        // too; the TextMesh queries allow for that.
        _mesh = TextMesh{};
        return true;
    }
    if (!settings.bestFit) {
        Layout(settings, settings.fontSize);
        return true;
    }
    // The largest size that fits, by halving the range.
    int low = std::max(1, std::min(settings.bestFitMinSize, settings.bestFitMaxSize));
    // Swapped or non-positive limits still give a valid range, with low at least 1.
    int high = std::max(low, settings.bestFitMaxSize);
    int best = low;
    // Each probe is a full layout. For 10 to 40 where 27 is the largest that fits, the probes are
    // 25, 33, 29, 27 and 28. If none fits, best stays at the lower limit.
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (Layout(settings, middle)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // The last probe may have been a size that failed, as 28 in that case, so the mesh is laid out
    // again at the best size.
    if (_mesh.fontSize != best)
        Layout(settings, best);
    return true;
}

bool TextGenerator::Stale() const
{
    // True when the atlas changed after the quads were made, for example because another text
    // added glyphs that made it start over.
    return _valid && _settings.font && _settings.font->Atlas().Generation() != _atlasGeneration;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextSettings& settings)
{
    // Measuring uses a generator of its own, so it neither disturbs the drawn mesh nor evicts its
    // cache entry.
    if (!_unwrapped)
        _unwrapped = std::make_unique<TextGenerator>();
    TextSettings unwrapped = settings;
    unwrapped.horizontalOverflow = HorizontalWrapMode::Overflow;
    unwrapped.verticalOverflow = VerticalWrapMode::Overflow;
    unwrapped.bestFit = false;
    unwrapped.maxVisibleCharacters = -1;
    unwrapped.alignment = TextAnchor::UpperLeft;
    // Overflow in both directions makes the extents irrelevant to the width; zeroing them keeps
    // the cached measurement valid while the rectangle is resized.
    unwrapped.extents = glm::vec2(0.0f);
    _unwrapped->Populate(text, unwrapped);
    return _unwrapped->Mesh().width;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextSettings& settings)
{
    if (!_wrapped)
        _wrapped = std::make_unique<TextGenerator>();
    TextSettings wrapped = settings;
    // The width is kept because it decides the wrapping. Height must not limit the result, so no
    // line is truncated and the vertical extent is taken out of the cache key.
    wrapped.verticalOverflow = VerticalWrapMode::Overflow;
    wrapped.bestFit = false;
    wrapped.maxVisibleCharacters = -1;
    wrapped.alignment = TextAnchor::UpperLeft;
    wrapped.extents.y = 0;
    _wrapped->Populate(text, wrapped);
    return _wrapped->Mesh().height;
}

// Runs all stages at one size and tells whether the text fits, which the best fit search relies
// on. Shape needs the characters from Decode, BreakLines the advances from Shape, and Place the
// finished lines.
bool TextGenerator::Layout(const TextSettings& settings, int fontSize)
{
    fontSize = text_layout_cpp::ClampSize(static_cast<float>(fontSize));
    // The clamped size is stored, as this is what the glyphs are made with.
    _mesh.fontSize = fontSize;
    Decode(fontSize, settings);
    Shape(settings, fontSize);
    const bool fits = BreakLines(settings, fontSize);
    Place(settings);
    return fits;
}

// Makes one character per code point of the parsed text. Byte offsets come out ascending, which
// the binary searches in Shape, ShapeRange and AddSprite depend on. The metrics entered here are
// for the base size; Shape replaces them for characters inside a span.
void TextGenerator::Decode(int fontSize, const TextSettings& settings)
{
    _mesh.characters.clear();
    _characterMetrics.clear();
    const std::string_view text = _parsed.text;
    const FontMetrics base = settings.font->MetricsAt(fontSize);
    std::size_t at = 0;
    while (at < text.size()) {
        TextCharacter character;
        character.byteOffset = at;
        const char32_t codepoint = text_layout_cpp::DecodeUtf8(text, at);
        _mesh.characters.push_back(character);
        _characterMetrics.push_back(CharacterMetrics{codepoint, base});
    }
}

// Turns each span into glyphs and then sums glyph advances into character advances. Line feeds and
// sprites cut a span into separately shaped pieces; a line feed gets no glyph and so has no width.
void TextGenerator::Shape(const TextSettings& settings, int fontSize)
{
    _glyphs.clear();
    _spriteImages.clear();
    Font& font = *settings.font;
    std::size_t nextSprite = 0;
    const std::string_view text = _parsed.text;
    for (const TextSpan& span : _parsed.spans) {
        // An absolute span size wins over a relative one: with font size 20, a scale of 0.5 gives
        // 10.
        const int size =
            text_layout_cpp::ClampSize(span.size > 0 ? span.size : static_cast<float>(fontSize) * span.sizeScale);
        // Styles combine as bits, so an italic span in a bold text comes out bold and italic.
        const auto style = static_cast<FontStyle>(static_cast<int>(settings.fontStyle) | static_cast<int>(span.style));
        // White leaves the text's own colour unchanged when EmitQuads multiplies the two.
        const Color color = span.color.value_or(Color::White());
        const FontMetrics metrics = font.MetricsAt(size);
        std::size_t runStart = span.begin;
        std::size_t at = span.begin;
        while (at < span.end) {
            const std::size_t here = at;
            const char32_t codepoint = text_layout_cpp::DecodeUtf8(text, at);
            // The sprite cursor only moves forward across spans, which requires marks and spans in
            // ascending order of offset.
            while (nextSprite < _parsed.sprites.size() && _parsed.sprites[nextSprite].offset < here)
                ++nextSprite;
            // The replacement character alone is not enough: one typed into the text has no mark
            // at its offset and is shaped like any other character.
            const bool sprite = codepoint == text_layout_cpp::objectReplacement &&
                                nextSprite < _parsed.sprites.size() && _parsed.sprites[nextSprite].offset == here;
            if (codepoint == '\n' || sprite) {
                ShapeRange(font, size, style, color, runStart, here);
                runStart = at;
                if (sprite)
                    AddSprite(settings, here, size, color);
            }
        }
        ShapeRange(font, size, style, color, runStart, span.end);
        // Every character of the span measures its lines with the span's size.
        auto first = std::lower_bound(_mesh.characters.begin(), _mesh.characters.end(), span.begin,
                                      [](const TextCharacter& c, std::size_t offset) { return c.byteOffset < offset; });
        for (auto it = first; it != _mesh.characters.end() && it->byteOffset < span.end; ++it)
            _characterMetrics[static_cast<size_t>(it - _mesh.characters.begin())].metrics = metrics;
    }
    for (TextCharacter& character : _mesh.characters)
        character.advance = 0;
    // A character may own several glyphs, such as a letter and its combining marks, so advances
    // add up.
    for (const Glyph& glyph : _glyphs)
        _mesh.characters[static_cast<size_t>(glyph.character)].advance += glyph.advance;
    // Characters merged into one cluster (a ligature) share its advance, so the caret can stop between them.
    const std::size_t count = _mesh.characters.size();
    std::vector<bool> hasGlyph(count, false);
    for (const Glyph& glyph : _glyphs)
        hasGlyph[static_cast<size_t>(glyph.character)] = true;
    for (std::size_t i = 0; i < count;) {
        if (!hasGlyph[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // Line feeds and sprite placeholders lack glyphs for other reasons and must not take a
        // share of the preceding character's width.
        while (end < count && !hasGlyph[end] && _characterMetrics[end].codepoint != '\n' &&
               _characterMetrics[end].codepoint != text_layout_cpp::objectReplacement)
            ++end;
        if (end > i + 1) {
            // A ligature 18 pixels wide that stands for three characters gives each of them 6. The
            // glyph keeps its own advance.
            const float share = _mesh.characters[i].advance / static_cast<float>(end - i);
            for (std::size_t j = i; j < end; ++j)
                _mesh.characters[j].advance = share;
        }
        i = end;
    }
}

// Shapes the bytes from begin to end with one size, style and colour, and appends the glyphs to
// _glyphs. The range is cut where the script changes, as a HarfBuzz buffer holds one script and
// direction.
void TextGenerator::ShapeRange(Font& font, int size, FontStyle style, Color color, std::size_t begin, std::size_t end)
{
    if (begin >= end)
        return;
    Font::Sized& sized = font.AtSize(size);
    hb_buffer_t* buffer = ShapingBuffer(font);
    const float bold = (static_cast<int>(style) & static_cast<int>(FontStyle::Bold)) != 0 ? sized.boldStrength : 0.0f;
    const std::string_view text = _parsed.text;
    // One shaping call per script, so each run gets its own script's shaping rules.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::size_t runStart = begin;
    hb_script_t runScript = HB_SCRIPT_COMMON;
    const auto shapeRun = [&](std::size_t from, std::size_t to, hb_script_t script) {
        if (from >= to)
            return;
        hb_buffer_clear_contents(buffer);
        // The whole text is passed with the run as a window into it, so HarfBuzz sees the
        // surrounding characters for joining, and cluster values are byte offsets into the whole
        // text.
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(from),
                           static_cast<int>(to - from));
        // The script is set before guessing, which fills in only properties that are still unset,
        // here direction and language.
        if (script != HB_SCRIPT_COMMON)
            hb_buffer_set_script(buffer, script);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(sized.shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            Glyph glyph;
            glyph.glyph = infos[i].codepoint;
            // Finds the last character starting at or before the cluster: with offsets 0, 1 and 4,
            // cluster 1 gives index 2 from the search and character 1 after the subtraction.
            auto owner = std::upper_bound(
                _mesh.characters.begin(), _mesh.characters.end(), static_cast<std::size_t>(infos[i].cluster),
                [](std::size_t offset, const TextCharacter& c) { return offset < c.byteOffset; });
            glyph.character = static_cast<int>(std::max<std::ptrdiff_t>(0, owner - _mesh.characters.begin() - 1));
            // HarfBuzz positions are in 64ths of a pixel here, so 640 means 10. Bold glyphs are
            // widened by the emboldening strength, except glyph 0, which stands for a missing one.
            glyph.advance = static_cast<float>(positions[i].x_advance) / 64.0f + (glyph.glyph != 0 ? bold : 0.0f);
            glyph.offset = glm::vec2(static_cast<float>(positions[i].x_offset) / 64.0f,
                                     static_cast<float>(positions[i].y_offset) / 64.0f);
            glyph.size = size;
            glyph.style = style;
            glyph.color = color;
            _glyphs.push_back(glyph);
        }
    };
    std::size_t at = begin;
    while (at < end) {
        const std::size_t here = at;
        const char32_t codepoint = text_layout_cpp::DecodeUtf8(text, at);
        const hb_script_t script = hb_unicode_script(unicode, codepoint);
        // Punctuation, spaces and combining marks take on the script of the run they are in.
        if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN)
            continue;
        // Neutral characters at the start join the first real script, so an opening quote is
        // shaped together with its word.
        if (runScript == HB_SCRIPT_COMMON) {
            runScript = script;
        } else if (script != runScript) {
            shapeRun(runStart, here, runScript);
            runStart = here;
            runScript = script;
        }
    }
    // The last run has no script change behind it to trigger it. If no real script was found, it
    // is still COMMON and HarfBuzz guesses.
    shapeRun(runStart, end, runScript);
}

// Adds a pseudo-glyph for the sprite mark at offset. The caller has checked that such a mark
// exists, so the search result is used directly.
void TextGenerator::AddSprite(const TextSettings& settings, std::size_t offset, int size, Color color)
{
    auto owner = std::lower_bound(_mesh.characters.begin(), _mesh.characters.end(), offset,
                                  [](const TextCharacter& c, std::size_t at) { return c.byteOffset < at; });
    const int character = static_cast<int>(owner - _mesh.characters.begin());
    const std::string& name = std::find_if(_parsed.sprites.begin(), _parsed.sprites.end(), [&](const SpriteMark& mark) {
                                  return mark.offset == offset;
                              })->name;
    std::optional<InlineSpriteImage> image;
    if (settings.sprites)
        image = settings.sprites->FindInlineSprite(name);
    if (!image || !image->texture) {
        if (text_layout_cpp::MissingSprites().insert(name).second)
            Log::Warning("Text", "No inline sprite is named \"{}\"; it shows nothing", name);
        // With no glyph the placeholder keeps an advance of 0 and takes no room in the line.
        return;
    }
    const FontMetrics metrics = settings.font->MetricsAt(size);
    Glyph glyph;
    glyph.character = character;
    // The sprite is as tall as the font's ascent plus descent: ascender 16, descender -4 and
    // aspect 1.5 give a height of 20 and an advance of 30.
    glyph.advance = (metrics.ascender - metrics.descender) * std::max(0.0f, image->aspect);
    glyph.size = size;
    // Of the span's colour only the alpha is taken, so markup can fade a sprite but not tint it.
    glyph.color = Color(1, 1, 1, color.a);
    // The index is taken before the image is appended and refers to that new entry.
    glyph.sprite = static_cast<int>(_spriteImages.size());
    _spriteImages.push_back(std::move(*image));
    _glyphs.push_back(glyph);
}

// Cuts the characters into lines, gives each its x within the line, stacks the lines downwards and
// hides those that Truncate drops. The result says whether the text fits the extents, also in the
// overflow modes.
bool TextGenerator::BreakLines(const TextSettings& settings, int fontSize)
{
    _mesh.lines.clear();
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float width = settings.extents.x;
    auto& characters = _mesh.characters;
    const int count = static_cast<int>(characters.size());
    bool fits = true;
    // Closes a line over characters first to end, end excluded, measuring its width, height and
    // baseline.
    const auto finish = [&](int first, int end) {
        TextLine line;
        line.firstCharacter = first;
        line.characterCount = end - first;
        float x = 0;
        float visibleWidth = 0;
        int visibleEnd = first;
        // An empty line has no character to take metrics from and uses the base font size, so
        // blank lines keep their height.
        FontMetrics tallest =
            first < end ? _characterMetrics[static_cast<size_t>(first)].metrics : settings.font->MetricsAt(fontSize);
        for (int i = first; i < end; ++i) {
            characters[static_cast<size_t>(i)].x = x;
            characters[static_cast<size_t>(i)].line = static_cast<int>(_mesh.lines.size());
            x += characters[static_cast<size_t>(i)].advance;
            const char32_t c = _characterMetrics[static_cast<size_t>(i)].codepoint;
            // Trailing spaces and the line feed do not count towards the width: four characters of
            // 10 pixels, the last two spaces, make a width of 20. Right-aligned and centred lines
            // therefore line up by their visible text.
            if (c != '\n' && !text_layout_cpp::IsSpace(c)) {
                visibleWidth = x;
                visibleEnd = i + 1;
            }
            const FontMetrics& m = _characterMetrics[static_cast<size_t>(i)].metrics;
            tallest.ascender = std::max(tallest.ascender, m.ascender);
            // Descenders are negative, so the deepest one is the minimum.
            tallest.descender = std::min(tallest.descender, m.descender);
            tallest.lineHeight = std::max(tallest.lineHeight, m.lineHeight);
        }
        // Only the visible part is reordered; trailing spaces keep their places behind it.
        ReorderVisually(first, visibleEnd);
        line.width = visibleWidth;
        line.height = tallest.lineHeight * std::max(0.0f, settings.lineSpacing);
        line.baseline = tallest.ascender;  // below the line's top, made absolute in Place
        if (wrap && visibleWidth > width + 0.01f)
            fits = false;
        _mesh.lines.push_back(line);
    };
    int lineStart = 0;
    // Index of the character that would start the next line, or -1 if the current line has no
    // break yet.
    int lastBreak = -1;
    float x = 0;
    for (int i = 0; i < count; ++i) {
        const char32_t c = _characterMetrics[static_cast<size_t>(i)].codepoint;
        if (c == '\n') {
            // The line feed belongs to the line it ends, so each character stays in exactly one
            // line.
            finish(lineStart, i + 1);
            lineStart = i + 1;
            lastBreak = -1;
            x = 0;
            continue;
        }
        // Allows a break in front of an ideograph even when a Latin word precedes it.
        if (text_layout_cpp::IsCjk(c) && i > lineStart)
            lastBreak = i;
        const float advance = characters[static_cast<size_t>(i)].advance;
        // Spaces may hang over the edge without causing a wrap. The test against lineStart leaves
        // at least one character on each wrapped line, however narrow the rectangle, so the loop
        // moves on.
        if (wrap && !text_layout_cpp::IsSpace(c) && x + advance > width + 0.01f && i > lineStart) {
            const int at = lastBreak > lineStart ? lastBreak : i;
            // A word cut in two does not fit: best fit tries a smaller size first.
            fits = fits && at != i;
            finish(lineStart, at);
            lineStart = at;
            lastBreak = -1;
            x = 0;
            // Characters between the break and i have moved to the new line and are measured
            // again. With 10-pixel characters, width 50 and "abc defg", "e" overflows, the break
            // falls before "d", and x restarts at 10.
            for (int j = at; j < i; ++j)
                x += characters[static_cast<size_t>(j)].advance;
        }
        x += advance;
        if (text_layout_cpp::IsSpace(c) || text_layout_cpp::IsCjk(c))
            lastBreak = i + 1;
        // A compound joined by hyphens ("9-mm-Patronen") may break after a hyphen that has a word on both sides.
        else if (text_layout_cpp::IsBreakingHyphen(c) && i > lineStart && i + 1 < count &&
                 !text_layout_cpp::IsSpace(_characterMetrics[static_cast<size_t>(i) + 1].codepoint) &&
                 !text_layout_cpp::IsSpace(_characterMetrics[static_cast<size_t>(i) - 1].codepoint))
            lastBreak = i + 1;
    }
    // Runs even when nothing is left, so an empty text has one line and a final line feed opens an
    // empty one for the caret.
    finish(lineStart, count);
    // Stack the lines and drop those below the rectangle (never the first).
    float down = 0;
    // Equal to the line count as long as no line has been dropped.
    std::size_t kept = _mesh.lines.size();
    for (std::size_t i = 0; i < _mesh.lines.size(); ++i) {
        TextLine& line = _mesh.lines[i];
        // Half a pixel of slack absorbs rounding. With height 50 and lines of 20, the third would
        // reach 60, so Truncate keeps two.
        if (down + line.height > settings.extents.y + 0.5f) {
            fits = false;
            if (settings.verticalOverflow == VerticalWrapMode::Truncate && i > 0 && kept == _mesh.lines.size())
                kept = i;
        }
        line.top = -down;
        // The field held the ascent until now: with 20 pixels of lines above and an ascent of 15,
        // the baseline lies at -35.
        line.baseline = -down - line.baseline;
        down += line.height;
    }
    if (kept < _mesh.lines.size()) {
        const int hiddenFrom = _mesh.lines[kept].firstCharacter;
        for (int i = hiddenFrom; i < count; ++i) {
            characters[static_cast<size_t>(i)].visible = false;
            // Hidden characters point at the last kept line, as their own is about to be removed
            // and the index is used for lookups later.
            characters[static_cast<size_t>(i)].line = static_cast<int>(kept) - 1;
            characters[static_cast<size_t>(i)].x = _mesh.lines[kept - 1].width;
        }
        _mesh.lines.resize(kept);
    }
    // Wrapped lines had their width checked as they were finished; unwrapped ones are checked
    // here, so best fit also shrinks a single long line.
    if (!wrap) {
        for (const TextLine& line : _mesh.lines)
            if (line.width > width + 0.01f)
                fits = false;
    }
    return fits;
}

// Replaces logical x positions with visual ones for the characters from first to end, end
// excluded. The members serve as scratch buffers so that their memory is reused from line to line.
void TextGenerator::ReorderVisually(int first, int end)
{
    const auto count = static_cast<std::size_t>(end - first);
    _bidiCodepoints.resize(count);
    _bidiAdvances.resize(count);
    _bidiX.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        _bidiCodepoints[i] = _characterMetrics[static_cast<std::size_t>(first) + i].codepoint;
        _bidiAdvances[i] = _mesh.characters[static_cast<std::size_t>(first) + i].advance;
    }
    // False leaves the x values from BreakLines in place, which are already right for
    // left-to-right text.
    if (!VisualPositions(_bidiCodepoints, _bidiAdvances, _bidiX))
        return;
    for (std::size_t i = 0; i < count; ++i)
        _mesh.characters[static_cast<std::size_t>(first) + i].x = _bidiX[i];
}

// Aligns the finished lines in the extents, records the total size, applies the visible character
// limit and makes the quads.
void TextGenerator::Place(const TextSettings& settings)
{
    _mesh.quads.clear();
    _mesh.textures.clear();
    // Anchors count row by row from the upper left: 5 gives row 1 and column 2, the middle right.
    const int anchor = static_cast<int>(settings.alignment) % 9;
    const int column = anchor % 3;
    const int row = anchor / 3;
    float total = 0;
    float widest = 0;
    for (const TextLine& line : _mesh.lines) {
        total += line.height;
        widest = std::max(widest, line.width);
    }
    _mesh.width = widest;
    _mesh.height = total;
    // Space above the first line: 100 pixels of height and 40 of text give 30 when centred. Text
    // taller than the rectangle gives a negative value and sticks out equally on both sides.
    const float down = row == 0 ? 0.0f : (row == 1 ? (settings.extents.y - total) * 0.5f : settings.extents.y - total);
    for (TextLine& line : _mesh.lines) {
        // Each line is aligned by its own width, not by that of the widest line.
        const float across =
            column == 0 ? 0.0f
                        : (column == 1 ? (settings.extents.x - line.width) * 0.5f : settings.extents.x - line.width);
        line.top -= down;
        line.baseline -= down;
        line.x = across;
        for (int i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i)
            _mesh.characters[static_cast<size_t>(i)].x += across;
    }
    // Hiding comes after line breaking and alignment, so revealing characters one by one does not
    // move the text.
    if (settings.maxVisibleCharacters >= 0)
        for (std::size_t i = static_cast<std::size_t>(settings.maxVisibleCharacters); i < _mesh.characters.size(); ++i)
            _mesh.characters[i].visible = false;
    _mesh.textures.push_back(settings.font->Atlas().Page());
    EmitQuads(settings);
}

// Looks up each visible glyph in the atlas, which may draw it there first, and builds its
// rectangle. Until the end, quad.uv holds x, y, width and height in atlas pixels.
void TextGenerator::EmitQuads(const TextSettings& settings)
{
    Font& font = *settings.font;
    GlyphAtlas& atlas = font.Atlas();
    // A full atlas that starts over drops the glyphs placed before in this pass: place them all once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        _mesh.quads.clear();
        // Read before the first lookup, so that a change made by any lookup in this pass is
        // noticed.
        const std::uint64_t generation = atlas.Generation();
        int lastCharacter = -1;
        float pen = 0;
        for (const Glyph& glyph : _glyphs) {
            // The pen adds up glyphs within one character only; the character's own x already
            // contains everything before it.
            if (glyph.character != lastCharacter) {
                lastCharacter = glyph.character;
                pen = 0;
            }
            const TextCharacter& character = _mesh.characters[static_cast<size_t>(glyph.character)];
            const float x = character.x + pen;
            pen += glyph.advance;
            if (!character.visible)
                continue;
            const float baseline = _mesh.lines[static_cast<size_t>(character.line)].baseline;
            TextQuad quad;
            quad.character = glyph.character;
            quad.colors.fill(glyph.color * settings.color);
            float left = x;
            float bottom = 0;
            if (glyph.sprite >= 0) {
                const FontMetrics metrics = font.MetricsAt(glyph.size);
                const int height = static_cast<int>(std::lround(metrics.ascender - metrics.descender));
                const AtlasGlyph& placed = atlas.Sprite(_spriteImages[static_cast<size_t>(glyph.sprite)], height);
                // Glyphs without an image, such as spaces, need no quad; their advance is already
                // counted.
                if (!placed.drawn)
                    continue;
                // The sprite's lower edge sits on the descender, so it spans the full height of
                // the text beside it.
                bottom = baseline + metrics.descender;
                quad.uv = glm::vec4(placed.x, placed.y, placed.width, placed.height);
            } else {
                const AtlasGlyph& placed = atlas.Glyph(font, glyph.size, glyph.glyph, glyph.style);
                if (!placed.drawn)
                    continue;
                left = x + glyph.offset.x + placed.left;
                // The atlas gives the top edge above the baseline: baseline -15, top 12 and height
                // 10 put the bottom at -13.
                bottom = baseline + glyph.offset.y + placed.top - static_cast<float>(placed.height);
                quad.uv = glm::vec4(placed.x, placed.y, placed.width, placed.height);
            }
            const float w = quad.uv.z;
            const float h = quad.uv.w;
            quad.corners = {glm::vec2(left, bottom), glm::vec2(left, bottom + h), glm::vec2(left + w, bottom + h),
                            glm::vec2(left + w, bottom)};
            _mesh.quads.push_back(quad);
        }
        if (atlas.Generation() == generation || attempt == 1)
            break;
    }
    // Pixel rectangles become texture coordinates at the atlas's final size.
    const float size = static_cast<float>(atlas.Size());
    for (TextQuad& quad : _mesh.quads)
        quad.uv = glm::vec4(quad.uv.x / size, quad.uv.y / size, (quad.uv.x + quad.uv.z) / size,
                            (quad.uv.y + quad.uv.w) / size);
    _atlasGeneration = atlas.Generation();
}

// Gives the caret in front of the character at index as x, line top and line height. An index out
// of range is clamped, and the character count itself means the end of the text.
glm::vec3 TextMesh::Caret(int index) const
{
    if (lines.empty())
        return glm::vec3(0.0f);
    index = std::clamp(index, 0, static_cast<int>(characters.size()));
    if (index < static_cast<int>(characters.size())) {
        const TextCharacter& c = characters[static_cast<size_t>(index)];
        const TextLine& line = lines[static_cast<size_t>(std::clamp(c.line, 0, static_cast<int>(lines.size()) - 1))];
        return glm::vec3(c.x, line.top, line.height);
    }
    // After the last character: on the empty line a final line feed opens, else behind that character.
    const TextLine& line = lines.back();
    // An empty last line comes from empty text or a final line feed; the caret belongs at its
    // start.
    if (characters.empty() || line.characterCount == 0)
        return glm::vec3(line.x, line.top, line.height);
    const TextCharacter& last = characters.back();
    const TextLine& at = lines[static_cast<size_t>(std::clamp(last.line, 0, static_cast<int>(lines.size()) - 1))];
    return glm::vec3(last.x + last.advance, at.top, at.height);
}

// Gives the caret index nearest to a point in mesh coordinates. Points above the text fall on the
// first line and points below it on the last.
int TextMesh::CharacterIndexAt(glm::vec2 point) const
{
    if (lines.empty())
        return 0;
    std::size_t lineIndex = lines.size() - 1;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (point.y > lines[i].top - lines[i].height) {
            lineIndex = i;
            break;
        }
    const TextLine& line = lines[lineIndex];
    const int first = line.firstCharacter;
    int end = first + line.characterCount;
    // The caret never lands after the line feed or wrap point that ends a line, except on the last line.
    const bool last = lineIndex + 1 == lines.size();
    if (!last && end > first)
        --end;
    for (int i = first; i < end; ++i) {
        const TextCharacter& c = characters[static_cast<size_t>(i)];
        // The middle of the character decides: with x 10 and advance 8, a point left of 14 puts
        // the caret in front of it.
        if (point.x < c.x + c.advance * 0.5f)
            return i;
    }
    return last ? std::max(end, first) : end;
}

// Writes one rectangle for each line the selection touches, as left, bottom, width and height. The
// ends may come in either order, so a selection dragged backwards works too.
void TextMesh::SelectionRects(int begin, int end, std::vector<glm::vec4>& out) const
{
    out.clear();
    if (begin > end)
        std::swap(begin, end);
    begin = std::clamp(begin, 0, static_cast<int>(characters.size()));
    end = std::clamp(end, 0, static_cast<int>(characters.size()));
    for (const TextLine& line : lines) {
        const int first = std::max(begin, line.firstCharacter);
        // The selection is cut to the line's own characters; lines outside it come out empty and
        // are skipped.
        const int stop = std::min(end, line.firstCharacter + line.characterCount);
        if (first >= stop)
            continue;
        const TextCharacter& a = characters[static_cast<size_t>(first)];
        const TextCharacter& b = characters[static_cast<size_t>(stop - 1)];
        out.emplace_back(a.x, line.top - line.height, b.x + b.advance - a.x, line.height);
    }
}

}  // namespace Engine
