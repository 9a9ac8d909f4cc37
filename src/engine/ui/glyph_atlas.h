#pragma once

#include "engine/ui/font.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Texture;
struct InlineSpriteImage;

/// Where a rendered glyph or inline sprite lies in the atlas, in pixels. An empty one (a space) draws nothing.
struct AtlasGlyph {
    bool drawn = false;
    int x = 0;
    int y = 0;  ///< Bottom row.
    int width = 0;
    int height = 0;
    float left = 0;  ///< Pen to the bitmap's left edge, pixels.
    float top = 0;   ///< Baseline up to the bitmap's top edge.
};

/// A font's rendered glyphs and the inline sprites drawn with it, packed on shelves into one texture, so a text is
/// drawn from a single texture. When full it doubles its size (up to the maximum); when full at the maximum it starts
/// empty again. Either way Generation() changes and texture coordinates taken before are stale: lay out again.
/// The texture is white with coverage in alpha for glyphs, sprite colours as they are; the renderer copies it to the
/// GPU when its version changes.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int startSize = 256, int maxSize = 4096);
    ~GlyphAtlas();

    /// Renders the glyph on first use. The reference stays valid until the next call.
    const AtlasGlyph& Glyph(Font& font, int pixelSize, std::uint32_t glyph, FontStyle style);
    /// The sprite scaled to `pixelHeight` on first use; nothing drawn for a texture with no CPU pixels.
    const AtlasGlyph& Sprite(const InlineSpriteImage& image, int pixelHeight);

    /// The one texture, shared with the meshes that draw from it; it stays the same object as it grows.
    const std::shared_ptr<Texture>& Page() const;
    int Size() const { return _size; }
    /// Texture coordinates u0, v0 (bottom), u1, v1 (top) of a glyph at the present size.
    glm::vec4 Uv(const AtlasGlyph& glyph) const;
    std::uint64_t Generation() const { return _generation; }
    /// Glyphs and sprites rendered so far: stays put while the same texts are drawn again.
    std::uint64_t RenderedCount() const { return _rendered; }
    /// Clamped to 64..4096; a smaller maximum than the present size takes effect at the next reset.
    void SetMaxSize(int size);

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    class PageTexture;

    bool Place(int width, int height, int& x, int& y);
    bool PlaceOnShelf(int width, int height, int& x, int& y);
    void Reset();

    int _startSize;
    int _maxSize;
    int _size;
    std::shared_ptr<Texture> _page;
    std::vector<Shelf> _shelves;
    int _top = 0;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;
    std::uint64_t _generation = 1;
    std::uint64_t _rendered = 0;
};

}  // namespace Engine
