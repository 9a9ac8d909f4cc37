/*
 * Renders glyphs and scaled sprites on first use, packs them into one square texture and remembers
 * each place under a 64-bit key. Glyph and Sprite search the map first; on a miss they ask Place
 * for room and write the pixels through PageTexture. Place tries the shelves, then enlarges the
 * page, and at the maximum size empties it and starts over. Growing and emptying both raise the
 * generation, because coordinates computed by Uv depend on the page size and on where things lie.
 */
#include "engine/ui/glyph_atlas.h"

#include "engine/base/maths.h"
#include "engine/render/texture.h"
#include "engine/ui/font_impl.h"
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace glyph_atlas_cpp {

// One free pixel to the right of and above each entry, so bilinear filtering does not pick up a
// neighbour.
constexpr int padding = 1;

std::uint64_t GlyphKey(int pixelSize, std::uint32_t glyph, FontStyle style)
{
    // Style takes bits 0 to 1, pixel size bits 2 to 15 and the glyph index the bits from 16 up.
    // Glyph 5 at size 16 in normal style gives 327680 + 64 = 327744. The index has 32 bits, so the
    // top bit stays clear for sprites.
    return (static_cast<std::uint64_t>(glyph) << 16) | (static_cast<std::uint64_t>(pixelSize & 0x3fff) << 2) |
           static_cast<std::uint64_t>(style);
}

/// Sprites share the map with glyphs under keys with the top bit set.
std::uint64_t SpriteKey(const InlineSpriteImage& image, int pixelHeight)
{
    std::uint64_t hash = image.texture->Id() * 0x9E3779B97F4A7C15ull;
    // Values are rounded to steps of 1/4096 before mixing, so 0.25 enters as 1024. The height
    // takes part, so each size of a sprite gets its own entry.
    for (float value : {image.uv.x, image.uv.y, image.uv.z, image.uv.w, static_cast<float>(pixelHeight)})
        hash = (hash ^ static_cast<std::uint64_t>(std::lround(value * 4096.0f))) * 0x100000001B3ull;
    return hash | (1ull << 63);
}

}  // namespace glyph_atlas_cpp

/// Writes straight into the CPU pixels; grows keeping every pixel where it was.
class GlyphAtlas::PageTexture final : public Texture {
public:
    // Empty pixels are white with zero alpha, so filtering at a glyph's edge blends only the alpha
    // and does not darken the colour.
    explicit PageTexture(int size) : Texture(size, size, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), false)
    {
        SetFilter(FilterMode::Bilinear);
        SetWrap(WrapMode::Clamp);
    }

    /// `bitmap` rows are top first; the image keeps rows bottom first, so the glyph's top lands on the highest row.
    void WriteCoverage(int x, int y, const GlyphBitmap& bitmap)
    {
        Image& image = _faces[0];
        // Only the fourth channel is written, which leaves the colour white. With y = 20 and a
        // height of 10, bitmap row 0 goes to image row 29 and row 9 to image row 20.
        for (int row = 0; row < bitmap.height; ++row)
            for (int column = 0; column < bitmap.width; ++column)
                image.rgba[Offset(image, x + column, y + bitmap.height - 1 - row) + 3] =
                    bitmap.coverage[static_cast<size_t>(row * bitmap.width + column)];
        Touch();
    }

    void WriteScaled(int x, int y, int width, int height, const Image& source, const glm::vec4& uv)
    {
        Image& image = _faces[0];
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                // Samples at the centre of each target pixel and takes the one source pixel there.
                // For column 0 of 4 over the range 0 to 1, u is 0.125, which is column 8 of a
                // source 64 wide. Both images keep rows bottom first, so nothing is flipped.
                const float u = uv.x + (uv.z - uv.x) * (static_cast<float>(column) + 0.5f) / static_cast<float>(width);
                const float v = uv.y + (uv.w - uv.y) * (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
                const glm::vec4 colour = source.At(static_cast<int>(std::floor(u * static_cast<float>(source.width))),
                                                   static_cast<int>(std::floor(v * static_cast<float>(source.height))));
                image.Set(x + column, y + row, colour);
            }
        Touch();
    }

    void Grow(int size)
    {
        Image grown(size, size, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        const Image& old = _faces[0];
        // A pixel's offset depends on the image width, so rows are copied one at a time. Pixel
        // positions stay valid, but texture coordinates do not: x = 64 is 0.25 of a page 256 wide
        // and 0.125 of one 512 wide.
        for (int row = 0; row < old.height; ++row)
            std::copy_n(old.rgba.begin() + static_cast<std::ptrdiff_t>(Offset(old, 0, row)), old.width * 4,
                        grown.rgba.begin() + static_cast<std::ptrdiff_t>(Offset(grown, 0, row)));
        // Comes last because old refers to the image replaced here.
        _faces[0] = std::move(grown);
        Touch();
    }

    void Clear(int size)
    {
        _faces[0] = Image(size, size, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        Touch();
    }

private:
    static size_t Offset(const Image& image, int x, int y)
    {
        return (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    }
};

// Each member is initialised from the ones declared before it, so their order in the class
// matters. The maximum is never below the start size.
GlyphAtlas::GlyphAtlas(int startSize, int maxSize)
    : _startSize(std::clamp(startSize, 64, 4096)),
      _maxSize(std::clamp(maxSize, _startSize, 4096)),
      _size(_startSize),
      _page(std::make_shared<PageTexture>(_startSize))
{}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::SetMaxSize(int size)
{
    // The page itself is untouched; Place compares its size with the new maximum when room runs
    // out. The start size is lowered along with it, so that a reset gives a page within the limit.
    _maxSize = std::clamp(size, 64, 4096);
    _startSize = std::min(_startSize, _maxSize);
}

const std::shared_ptr<Texture>& GlyphAtlas::Page() const
{
    return _page;
}

glm::vec4 GlyphAtlas::Uv(const AtlasGlyph& glyph) const
{
    const float size = static_cast<float>(_size);
    return glm::vec4(static_cast<float>(glyph.x) / size, static_cast<float>(glyph.y) / size,
                     static_cast<float>(glyph.x + glyph.width) / size,
                     static_cast<float>(glyph.y + glyph.height) / size);
}

const AtlasGlyph& GlyphAtlas::Glyph(Font& font, int pixelSize, std::uint32_t glyph, FontStyle style)
{
    const std::uint64_t key = glyph_atlas_cpp::GlyphKey(pixelSize, glyph, style);
    if (auto found = _glyphs.find(key); found != _glyphs.end())
        return found->second;
    AtlasGlyph placed;
    const GlyphBitmap bitmap = RenderGlyph(font.AtSize(pixelSize), glyph, style);
    ++_rendered;
    // A glyph without pixels, such as a space, or one too large for the page skips the writing but
    // is still stored below, so it is not rendered again on each request.
    if (bitmap.width > 0 && bitmap.height > 0 &&
        Place(bitmap.width + glyph_atlas_cpp::padding, bitmap.height + glyph_atlas_cpp::padding, placed.x, placed.y)) {
        static_cast<PageTexture&>(*_page).WriteCoverage(placed.x, placed.y, bitmap);
        placed.drawn = true;
        placed.width = bitmap.width;
        placed.height = bitmap.height;
    }
    placed.left = static_cast<float>(bitmap.left);
    placed.top = static_cast<float>(bitmap.top);
    // Stored only after Place, which may empty the map. For the same reason a reference returned
    // earlier must not be kept across this call.
    return _glyphs.insert_or_assign(key, placed).first->second;
}

const AtlasGlyph& GlyphAtlas::Sprite(const InlineSpriteImage& image, int pixelHeight)
{
    const std::uint64_t key = glyph_atlas_cpp::SpriteKey(image, pixelHeight);
    if (auto found = _glyphs.find(key); found != _glyphs.end())
        return found->second;
    AtlasGlyph placed;
    const Image& source = image.texture->Face(0);
    const int height = std::clamp(pixelHeight, 1, 512);
    // The width follows from the clamped height: 32 pixels at an aspect of 1.5 gives 48.
    const int width = std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * image.aspect)), 1, 1024);
    ++_rendered;
    if (!source.rgba.empty() &&
        Place(width + glyph_atlas_cpp::padding, height + glyph_atlas_cpp::padding, placed.x, placed.y)) {
        static_cast<PageTexture&>(*_page).WriteScaled(placed.x, placed.y, width, height, source, image.uv);
        placed.drawn = true;
        placed.width = width;
        placed.height = height;
    }
    return _glyphs.insert_or_assign(key, placed).first->second;
}

bool GlyphAtlas::PlaceOnShelf(int width, int height, int& x, int& y)
{
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves)
        if (shelf.height >= height && shelf.height <= height + height / 3 + 2 && shelf.x + width <= _size &&
            (best == nullptr || shelf.height < best->height))
            best = &shelf;
    if (best == nullptr) {
        // A new shelf opens above the last one. When it does not fit, nothing has been changed, so
        // Place can enlarge the page and try again.
        if (_top + height > _size || width > _size)
            return false;
        _shelves.push_back(Shelf{_top, height, 0});
        _top += height;
        best = &_shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += width;
    return true;
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y)
{
    // Without this check the loop below would never end, since such an item fits no page. Anything
    // smaller fits at the latest on an empty page of maximum size.
    if (width > _maxSize || height > _maxSize)
        return false;
    while (!PlaceOnShelf(width, height, x, y)) {
        if (_size < _maxSize) {
            // The last step may be less than a doubling: from 256 with a maximum of 1000 the sizes
            // are 512 and 1000.
            _size = std::min(_size * 2, _maxSize);
            static_cast<PageTexture&>(*_page).Grow(_size);
        } else {
            Reset();
        }
        // Raised for each step, so one call can advance it several times; compare generations for
        // equality only.
        ++_generation;
    }
    return true;
}

void GlyphAtlas::Reset()
{
    // Map, shelves and pixels go together, as an entry left in the map would point at cleared
    // pixels. The generation is raised by Place, not here.
    _glyphs.clear();
    _shelves.clear();
    _top = 0;
    _size = _startSize;
    static_cast<PageTexture&>(*_page).Clear(_size);
}

}  // namespace Engine
