#include "engine/ui/glyph_atlas.h"

#include "engine/render/texture.h"
#include "engine/ui/font_impl.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace glyph_atlas_cpp {

constexpr int padding = 1;

std::uint64_t Key(int pixelSize, std::uint32_t glyph, FontStyle style)
{
    return (static_cast<std::uint64_t>(glyph) << 16) | (static_cast<std::uint64_t>(pixelSize & 0x3fff) << 2) |
           static_cast<std::uint64_t>(style);
}

}  // namespace glyph_atlas_cpp

/// Writes coverage straight into the CPU pixels, one version step per glyph.
class GlyphAtlas::PageTexture final : public Texture {
public:
    explicit PageTexture(int size) : Texture(size, size, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), false)
    {
        SetFilter(FilterMode::Bilinear);
        SetWrap(WrapMode::Clamp);
    }

    /// `bitmap` rows are top first; the image keeps rows bottom first, so the glyph's top lands on the highest row.
    void Write(int x, int y, const GlyphBitmap& bitmap)
    {
        Image& image = _faces[0];
        for (int row = 0; row < bitmap.height; ++row) {
            const int target = y + bitmap.height - 1 - row;
            for (int column = 0; column < bitmap.width; ++column) {
                const size_t at =
                    (static_cast<size_t>(target) * static_cast<size_t>(image.width) + static_cast<size_t>(x + column)) *
                        4 +
                    3;
                image.rgba[at] = bitmap.coverage[static_cast<size_t>(row * bitmap.width + column)];
            }
        }
        Touch();
    }
};

GlyphAtlas::GlyphAtlas(int pageSize) : _pageSize(std::clamp(pageSize, 64, 4096)) {}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::SetPageSize(int size)
{
    if (!_pages.empty())
        throw std::logic_error("the glyph atlas page size is fixed once a glyph is rendered");
    _pageSize = std::clamp(size, 64, 4096);
}

const std::shared_ptr<Texture>& GlyphAtlas::Page(int index) const
{
    return _pages.at(static_cast<size_t>(index));
}

const AtlasGlyph& GlyphAtlas::Glyph(Font& font, int pixelSize, std::uint32_t glyph, FontStyle style)
{
    const std::uint64_t key = glyph_atlas_cpp::Key(pixelSize, glyph, style);
    if (auto found = _glyphs.find(key); found != _glyphs.end())
        return found->second;
    AtlasGlyph placed;
    const GlyphBitmap bitmap = RenderGlyph(font.AtSize(pixelSize), glyph, style);
    ++_rendered;
    int page = 0;
    int x = 0;
    int y = 0;
    if (bitmap.width > 0 && bitmap.height > 0 &&
        Place(bitmap.width + glyph_atlas_cpp::padding, bitmap.height + glyph_atlas_cpp::padding, page, x, y)) {
        static_cast<PageTexture&>(*_pages[static_cast<size_t>(page)]).Write(x, y, bitmap);
        const float size = static_cast<float>(_pageSize);
        placed.page = page;
        placed.width = bitmap.width;
        placed.height = bitmap.height;
        placed.uv =
            glm::vec4(static_cast<float>(x) / size, static_cast<float>(y) / size,
                      static_cast<float>(x + bitmap.width) / size, static_cast<float>(y + bitmap.height) / size);
    }
    placed.left = static_cast<float>(bitmap.left);
    placed.top = static_cast<float>(bitmap.top);
    return _glyphs.emplace(key, placed).first->second;
}

bool GlyphAtlas::PlaceOn(PageSpace& space, int width, int height, int& x, int& y) const
{
    Shelf* best = nullptr;
    for (Shelf& shelf : space.shelves)
        if (shelf.height >= height && shelf.height <= height + height / 3 + 2 && shelf.x + width <= _pageSize &&
            (best == nullptr || shelf.height < best->height))
            best = &shelf;
    if (best == nullptr) {
        if (space.top + height > _pageSize || width > _pageSize)
            return false;
        space.shelves.push_back(Shelf{space.top, height, 0});
        space.top += height;
        best = &space.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += width;
    return true;
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y)
{
    if (width > _pageSize || height > _pageSize)
        return false;
    for (size_t index = 0; index < _spaces.size(); ++index)
        if (PlaceOn(_spaces[index], width, height, x, y)) {
            page = static_cast<int>(index);
            return true;
        }
    _pages.push_back(std::make_shared<PageTexture>(_pageSize));
    _spaces.emplace_back();
    page = static_cast<int>(_pages.size()) - 1;
    return PlaceOn(_spaces.back(), width, height, x, y);
}

}  // namespace Engine
