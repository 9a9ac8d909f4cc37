#pragma once

#include "engine/ui/font.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Texture;

/// Where a rendered glyph lies in the atlas. An empty glyph (a space) has page -1 and draws nothing.
struct AtlasGlyph {
    int page = -1;
    int width = 0;
    int height = 0;
    float left = 0;      ///< Pen to the bitmap's left edge, pixels.
    float top = 0;       ///< Baseline up to the bitmap's top edge.
    glm::vec4 uv{0.0f};  ///< u0, v0 (bottom), u1, v1 (top).
};

/// A font's rendered glyphs, packed into square pages on shelves; a full page opens the next one. Glyphs never move,
/// so texture coordinates stay valid for the atlas's life. Pages are white with coverage in alpha, and reach the GPU
/// through the renderer when their version changes.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);
    ~GlyphAtlas();

    /// Renders the glyph on first use.
    const AtlasGlyph& Glyph(Font& font, int pixelSize, std::uint32_t glyph, FontStyle style);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    /// Shared with the meshes that draw from it.
    const std::shared_ptr<Texture>& Page(int index) const;
    int PageSize() const { return _pageSize; }
    /// Only before the first glyph is rendered; clamped to 64..4096.
    void SetPageSize(int size);
    /// Glyphs rendered so far: stays put while the same texts are drawn again.
    std::uint64_t RenderedCount() const { return _rendered; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct PageSpace {
        std::vector<Shelf> shelves;
        int top = 0;
    };
    class PageTexture;

    bool Place(int width, int height, int& page, int& x, int& y);
    bool PlaceOn(PageSpace& space, int width, int height, int& x, int& y) const;

    int _pageSize;
    std::vector<std::shared_ptr<Texture>> _pages;
    std::vector<PageSpace> _spaces;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;
    std::uint64_t _rendered = 0;
};

}  // namespace Engine
