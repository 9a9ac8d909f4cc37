/*
 * Holds a text's settings, turns them into a laid-out mesh through its generator, and feeds that
 * mesh to the canvas as triangles. Setters only mark the graphic dirty; the layout itself is made
 * when OnPopulateMesh or Layout asks for it. Settings go to the generator in screen pixels, and
 * whatever comes back is divided by the same scale to reach local units. LateUpdate watches for a
 * changed canvas scale or glyph atlas, which no setter reports.
 */
#include "engine/ui/text_graphic.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

DESCRIBE_ENUM(Engine::FontStyle, Normal, Bold, Italic, BoldItalic);
DESCRIBE_ENUM(Engine::HorizontalWrapMode, Wrap, Overflow);
DESCRIBE_ENUM(Engine::VerticalWrapMode, Truncate, Overflow);
// The properties wrapping and horizontalOverflow write the same field, so the one set last wins.
DESCRIBE(Engine::TextGraphic, Engine::Graphic,
         PROPERTIES((text, GetText, SetText), (font, Font, SetFont), (fontSize, FontSize, SetFontSize),
                    (fontStyle, GetFontStyle, SetFontStyle), (alignment, Alignment, SetAlignment),
                    (horizontalOverflow, HorizontalOverflow, SetHorizontalOverflow),
                    (verticalOverflow, VerticalOverflow, SetVerticalOverflow), (wrapping, Wrapping, SetWrapping),
                    (richText, SupportRichText, SetSupportRichText), (lineSpacing, LineSpacing, SetLineSpacing),
                    (bestFit, ResizeTextForBestFit, SetResizeTextForBestFit),
                    (bestFitMinSize, ResizeTextMinSize, SetResizeTextMinSize),
                    (bestFitMaxSize, ResizeTextMaxSize, SetResizeTextMaxSize),
                    (maxVisibleCharacters, MaxVisibleCharacters, SetMaxVisibleCharacters)));
DESCRIBE(Engine::Text, Engine::TextGraphic);
DESCRIBE(Engine::RichText, Engine::TextGraphic);

namespace Engine {
namespace text_graphic_cpp {

Ref<IInlineSpriteSource>& DefaultSprites()
{
    static Ref<IInlineSpriteSource> source;
    return source;
}

// The constant exists for its initializer, which registers the reset; the sprite source would
// otherwise outlive it in a static.
[[maybe_unused]] const bool registered = [] {
    ProcessReset::Register("text default sprites", [] { DefaultSprites() = nullptr; });
    return true;
}();

glm::vec4 ToVec(Color c)
{
    return {c.r, c.g, c.b, c.a};
}

}  // namespace text_graphic_cpp

void TextGraphic::SetDefaultSpriteSource(Ref<IInlineSpriteSource> source)
{
    text_graphic_cpp::DefaultSprites() = std::move(source);
}

// Vertices are redone on any change; layout is asked for only when the preferred size may differ.
void TextGraphic::Changed(bool layout)
{
    SetVerticesDirty();
    if (layout)
        SetLayoutDirty();
}

void TextGraphic::SetText(std::string_view text)
{
    if (text == _text)
        return;
    _text.assign(text);
    Changed(true);
}

void TextGraphic::SetFont(Ref<Engine::Font> font)
{
    if (font == _font)
        return;
    _font = std::move(font);
    Changed(true);
    // The main texture is the font's atlas page, so a new font needs a new material as well.
    SetMaterialDirty();
}

// Generates setters that ignore an unchanged value. The last argument tells whether layout is
// affected: it is false for alignment and the visible character count, because the preferred size
// is measured with both overridden.
#define DRAVEL_TEXT_SETTER(Name, field, Type, layout) \
    void TextGraphic::Name(Type value)                \
    {                                                 \
        if (value == field)                           \
            return;                                   \
        field = value;                                \
        Changed(layout);                              \
    }

DRAVEL_TEXT_SETTER(SetFontSize, _fontSize, int, true)
DRAVEL_TEXT_SETTER(SetFontStyle, _fontStyle, FontStyle, true)
DRAVEL_TEXT_SETTER(SetAlignment, _alignment, TextAnchor, false)
DRAVEL_TEXT_SETTER(SetHorizontalOverflow, _horizontalOverflow, HorizontalWrapMode, true)
DRAVEL_TEXT_SETTER(SetVerticalOverflow, _verticalOverflow, VerticalWrapMode, true)
DRAVEL_TEXT_SETTER(SetSupportRichText, _richText, bool, true)
DRAVEL_TEXT_SETTER(SetLineSpacing, _lineSpacing, float, true)
DRAVEL_TEXT_SETTER(SetResizeTextForBestFit, _bestFit, bool, true)
DRAVEL_TEXT_SETTER(SetResizeTextMinSize, _bestFitMinSize, int, true)
DRAVEL_TEXT_SETTER(SetResizeTextMaxSize, _bestFitMaxSize, int, true)
DRAVEL_TEXT_SETTER(SetMaxVisibleCharacters, _maxVisibleCharacters, int, false)
#undef DRAVEL_TEXT_SETTER

void TextGraphic::SetSpriteSource(Ref<IInlineSpriteSource> source)
{
    if (source == _spriteSource)
        return;
    _spriteSource = std::move(source);
    Changed(true);
}

// Colours are keyed by character index and stay there when the text changes, until
// ClearCharacterColors. Setting the same colours again does not dirty the mesh.
void TextGraphic::SetCharacterColors(int character, const std::array<glm::vec4, 4>& colors)
{
    auto [at, added] = _characterColors.try_emplace(character, colors);
    if (!added) {
        if (at->second == colors)
            return;
        at->second = colors;
    }
    SetVerticesDirty();
}

void TextGraphic::ClearCharacterColors()
{
    if (_characterColors.empty())
        return;
    _characterColors.clear();
    SetVerticesDirty();
}

float TextGraphic::LayoutScale() const
{
    if (Ref<Canvas> canvas = GetCanvas())
        if (Ref<Canvas> root = canvas->RootCanvas()) {
            const float factor = root->ScaleFactor();
            // Factors outside this range count as 1, so callers can divide by the result without
            // meeting zero.
            if (factor > 0.01f && factor < 100.0f)
                return factor;
        }
    return 1.0f;
}

// Builds the generator's input in screen pixels: with a scale of 1.5, font size 14 becomes 21 and
// a 100 by 40 rectangle becomes 150 by 60. These settings are also the generator's cache key, so a
// change in any field compared there leads to a new layout.
TextSettings TextGraphic::Settings() const
{
    const float scale = LayoutScale();
    const auto scaled = [scale](int size) {
        // Rounding a small size at a small scale could give 0; 1 is the floor.
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    };
    TextSettings settings;
    settings.font = _font;
    settings.fontSize = scaled(_fontSize);
    settings.fontStyle = _fontStyle;
    const glm::vec4 colour = Color();
    settings.color = Engine::Color(colour.x, colour.y, colour.z, colour.w);
    settings.alignment = _alignment;
    settings.richText = _richText;
    settings.lineSpacing = _lineSpacing;
    settings.horizontalOverflow = _horizontalOverflow;
    settings.verticalOverflow = _verticalOverflow;
    settings.bestFit = _bestFit;
    settings.bestFitMinSize = scaled(_bestFitMinSize);
    settings.bestFitMaxSize = scaled(_bestFitMaxSize);
    settings.extents = GetRectTransform().GetRect().Size() * scale;
    settings.maxVisibleCharacters = _maxVisibleCharacters;
    // The component's own source wins; the shared default is read on each call, so replacing it
    // takes effect at the next layout.
    settings.sprites = _spriteSource ? _spriteSource : text_graphic_cpp::DefaultSprites();
    return settings;
}

// Populate returns at once when text, settings and atlas are unchanged, so repeated calls are
// cheap.
const TextMesh& TextGraphic::Layout()
{
    _generator.Populate(_text, Settings());
    return _generator.Mesh();
}

glm::vec2 TextGraphic::LayoutOrigin() const
{
    const RectTransform::Rect rect = GetRectTransform().GetRect();
    // Mesh y runs from 0 downwards into negative values, hence the origin at the top edge. A
    // scroll offset moves the origin left.
    return {rect.x - _horizontalScroll.value_or(0.0f), rect.y + rect.height};
}

void TextGraphic::SetHorizontalScroll(std::optional<float> offset)
{
    if (offset == _horizontalScroll)
        return;
    _horizontalScroll = offset;
    SetVerticesDirty();
}

std::shared_ptr<Texture> TextGraphic::MainTexture() const
{
    return _font ? _font->Atlas().Page() : nullptr;
}

float TextGraphic::PreferredWidth() const
{
    // Measured in screen pixels, then brought back to local units for the layout system.
    return _font ? _generator.PreferredWidth(_text, Settings()) / LayoutScale() : 0.0f;
}

float TextGraphic::PreferredHeight() const
{
    return _font ? _generator.PreferredHeight(_text, Settings()) / LayoutScale() : 0.0f;
}

void TextGraphic::LateUpdate()
{
    const float scale = LayoutScale();
    // A new scale changes glyph sizes and rounding, so the preferred size is reported again too. A
    // stale atlas only moves texture coordinates, and new vertices are enough.
    if (scale != _drawnScale) {
        _drawnScale = scale;
        Changed(true);
    } else if (_generator.Stale()) {
        SetVerticesDirty();
    }
}

void TextGraphic::OnPopulateMesh(UIMeshBuilder& mesh)
{
    if (!_font)
        return;
    const TextMesh& laid = Layout();
    const glm::vec2 origin = LayoutOrigin();
    const float scale = LayoutScale();
    // Recorded here so that the next LateUpdate does not take this scale for a change.
    _drawnScale = scale;
    const RectTransform::Rect rect = GetRectTransform().GetRect();
    // Half a local unit of slack keeps rounding from dropping a glyph that sits exactly on the
    // edge.
    const float clipTolerance = 0.5f;
    for (const TextQuad& quad : laid.quads) {
        if (_horizontalScroll && !laid.characters.empty()) {
            // By the character's advance, not its ink, so a glyph that leans past its box still shows.
            const TextCharacter& character = laid.characters[static_cast<std::size_t>(
                std::clamp(quad.character, 0, static_cast<int>(laid.characters.size()) - 1))];
            // Character positions are in screen pixels: at scale 2, x 30 and advance 10 become 15
            // and 5 local units.
            const float left = origin.x + character.x / scale;
            const float right = left + character.advance / scale;
            if (left < rect.x - clipTolerance || right > rect.x + rect.width + clipTolerance)
                continue;
        }
        // Same corner order as quad.corners and the colour arrays: bottom-left, top-left,
        // top-right, bottom-right.
        const std::array<glm::vec2, 4> uvs{glm::vec2(quad.uv.x, quad.uv.y), glm::vec2(quad.uv.x, quad.uv.w),
                                           glm::vec2(quad.uv.z, quad.uv.w), glm::vec2(quad.uv.z, quad.uv.y)};
        const auto tint = _characterColors.find(quad.character);
        const std::uint32_t first = mesh.VertexCount();
        for (std::size_t i = 0; i < 4; ++i) {
            glm::vec4 colour = text_graphic_cpp::ToVec(quad.colors[i]);
            if (tint != _characterColors.end())
                colour *= tint->second[i];
            mesh.AddVertex(glm::vec3(origin + quad.corners[i] / scale, 0.0f), colour, uvs[i]);
        }
        // The two triangles share the diagonal from bottom-left to top-right.
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first + 2, first + 3, first);
    }
}

}  // namespace Engine
