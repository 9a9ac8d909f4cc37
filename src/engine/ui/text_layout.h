#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/ui/font.h"
#include "engine/ui/layout_group.h"  // TextAnchor, shared with the layout groups
#include "engine/ui/text_markup.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture;

enum class HorizontalWrapMode : std::uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : std::uint8_t { Truncate, Overflow };

/// A picture drawn inside a line of text.
struct InlineSpriteImage {
    std::shared_ptr<Texture> texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0, u1, v1.
    float aspect = 1;                      ///< Width over height.
};

/// Finds the pictures `<sprite name=..>` names. Implemented by whoever holds the game's sprites.
class IInlineSpriteSource {
public:
    virtual ~IInlineSpriteSource() = default;
    virtual std::optional<InlineSpriteImage> FindInlineSprite(std::string_view name) = 0;
};

struct TextSettings {
    Ref<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;  ///< Shrinks from bestFitMaxSize down to bestFitMinSize until the text fits.
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    glm::vec2 extents{0.0f};        ///< The rectangle's size.
    int maxVisibleCharacters = -1;  ///< Below 0 all; the rest stay laid out but are not drawn.
    Ref<IInlineSpriteSource> sprites;

    bool operator==(const TextSettings&) const = default;
};

/// One drawn character: corners bottom-left, top-left, top-right, bottom-right, in the rectangle's space with the
/// origin at its top-left corner and y up (so lines lie at negative y).
struct TextQuad {
    std::array<glm::vec2, 4> corners{};
    glm::vec4 uv{0.0f};
    std::array<Color, 4> colors{};
    int texture = 0;    ///< Index into TextMesh::textures.
    int character = 0;  ///< Index of the character it draws.
};

struct TextLine {
    int firstCharacter = 0;
    int characterCount = 0;  ///< Including the line feed or trailing spaces that end it.
    float top = 0;           ///< Negative below the rectangle's top.
    float height = 0;
    float baseline = 0;
    float width = 0;  ///< Without trailing spaces.
    float x = 0;      ///< Left edge after alignment.
};

/// A character of the shown text (markup removed): a code point, or one inline sprite.
struct TextCharacter {
    std::size_t byteOffset = 0;  ///< In the shown text.
    float x = 0;                 ///< Caret before it.
    float advance = 0;
    int line = 0;
    bool visible = true;  ///< Within the maximum visible count.
};

struct TextMesh {
    std::vector<TextQuad> quads;
    std::vector<std::shared_ptr<Texture>> textures;  ///< The font's atlas (inline sprites are copied into it).
    std::vector<TextLine> lines;
    std::vector<TextCharacter> characters;
    int fontSize = 0;  ///< The size used (differs from the setting under best fit).
    float width = 0;   ///< Of the widest line.
    float height = 0;  ///< Of all lines.

    /// Caret before character `index` (clamped to 0..characters): x, and the top and height of its line.
    glm::vec3 Caret(int index) const;
    /// The caret nearest to a point in the rectangle's space.
    int CharacterIndexAt(glm::vec2 point) const;
    /// Rectangles (x, y bottom, width, height) covering characters [begin, end), one per line touched.
    void SelectionRects(int begin, int end, std::vector<glm::vec4>& out) const;
};

/// Lays text out into quads and keeps the result: given the same text and settings again it does no parsing,
/// shaping, layout or atlas work and allocates nothing. Main thread only.
class TextGenerator {
public:
    /// True when it laid the text out anew.
    bool Populate(std::string_view text, const TextSettings& settings);
    /// Lays out again on the next Populate (after a sprite source changed what it hands out).
    void Invalidate() { _valid = false; }
    /// The atlas moved its glyphs since this text was laid out: the next Populate lays it out again.
    bool Stale() const;

    const TextMesh& Mesh() const { return _mesh; }
    const ParsedText& Parsed() const { return _parsed; }
    /// Width of the text unwrapped, and its height when wrapped at the settings' width.
    float PreferredWidth(std::string_view text, const TextSettings& settings);
    float PreferredHeight(std::string_view text, const TextSettings& settings);
    std::uint64_t LayoutCount() const { return _layouts; }

    TextGenerator();
    ~TextGenerator();
    TextGenerator(const TextGenerator&) = delete;
    TextGenerator& operator=(const TextGenerator&) = delete;

private:
    struct Glyph {
        std::uint32_t glyph = 0;
        int character = 0;
        float advance = 0;
        glm::vec2 offset{0.0f};
        int size = 0;
        FontStyle style = FontStyle::Normal;
        Color color = Color::White();
        int sprite = -1;  ///< Index into _spriteImages for an inline sprite.
    };
    struct CharacterMetrics {
        char32_t codepoint = 0;
        FontMetrics metrics;
    };

    /// False when the text overflowed the rectangle (for best fit).
    bool Layout(const TextSettings& settings, int fontSize);
    void Decode(int fontSize, const TextSettings& settings);
    void Shape(const TextSettings& settings, int fontSize);
    void ShapeRange(Font& font, int size, FontStyle style, Color color, std::size_t begin, std::size_t end);
    void AddSprite(const TextSettings& settings, std::size_t offset, int size, Color color);
    bool BreakLines(const TextSettings& settings, int fontSize);
    /// Right-to-left runs of characters [first, end) of a line take their visual places.
    void ReorderVisually(int first, int end);
    void Place(const TextSettings& settings);
    void EmitQuads(const TextSettings& settings);

    std::string _source;
    TextSettings _settings;
    bool _valid = false;
    ParsedText _parsed;
    TextMesh _mesh;
    std::vector<Glyph> _glyphs;
    std::vector<CharacterMetrics> _characterMetrics;
    std::vector<InlineSpriteImage> _spriteImages;
    std::vector<char32_t> _bidiCodepoints;
    std::vector<float> _bidiAdvances;
    std::vector<float> _bidiX;
    std::uint64_t _layouts = 0;
    std::uint64_t _atlasGeneration = 0;
    std::unique_ptr<TextGenerator> _unwrapped;  ///< Measures preferred sizes with their own cache.
    std::unique_ptr<TextGenerator> _wrapped;
};

}  // namespace Engine
