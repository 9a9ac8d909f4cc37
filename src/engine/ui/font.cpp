/*
 * Reads a font file into memory, opens a FreeType face and a HarfBuzz font for each pixel size
 * asked for, and renders single glyphs to coverage bitmaps. Both load functions hand the bytes to
 * Open, which has to run before a size is requested, since it starts FreeType and fills the buffer
 * the faces read. AtSize then finds a size or creates it through OpenSize, and metrics and
 * character lookups go through AtSize.
 */
#include "engine/ui/font.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/render/render_error.h"
#include "engine/ui/font_impl.h"
#include "engine/ui/glyph_atlas.h"

#include FT_OUTLINE_H

#include <fmt/core.h>
#include <algorithm>
#include <fstream>
#include <iterator>

DESCRIBE(Engine::Font, void);

namespace Engine {
namespace font_cpp {

constexpr int maxPixelSize = 512;
/// The size whose face answers which characters the font holds.
constexpr int lookupPixelSize = 16;

// An empty file gives an empty vector rather than an error here; Open refuses it.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetLoadError(path, "cannot be opened");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

float FromFixed(FT_Pos value)
{
    // FreeType measures in 1/64 pixel, so 736 becomes 11.5 pixels.
    return static_cast<float>(value) / 64.0f;
}

class FontLoader final : public AssetLoader {
public:
    OwnedObject Load(const std::filesystem::path& file, std::string_view) override
    {
        return OwnedObject(Font::LoadOwned(file.string(), file.stem().string()).release());
    }
};

}  // namespace font_cpp

Font::Font() : _library(std::make_unique<Library>()), _atlas(std::make_unique<GlyphAtlas>()) {}

// Defined in this file because deleting the sizes, the library and the atlas needs their full
// types, which the header only declares.
Font::~Font()
{
    _sizes.clear();  // faces go before their library
}

Ref<Font> Font::Load(const std::string& path)
{
    Ref<Font> font = MakeShared<Font>();
    font->_name = std::filesystem::path(path).stem().string();
    font->Open(font_cpp::ReadFile(path), path);
    return font;
}

std::unique_ptr<Font> Font::LoadOwned(const std::string& path, std::string name)
{
    auto font = std::make_unique<Font>();
    font->_name = std::move(name);
    font->Open(font_cpp::ReadFile(path), path);
    return font;
}

void Font::RegisterLoaders(AssetCatalog& catalog)
{
    // One loader serves both extensions, as FreeType tells the formats apart from the bytes.
    auto loader = std::make_shared<font_cpp::FontLoader>();
    catalog.RegisterLoader(".ttf", loader);
    catalog.RegisterLoader(".otf", loader);
}

void Font::Open(std::vector<std::uint8_t> bytes, const std::string& path)
{
    if (FT_Init_FreeType(&_library->library) != 0)
        throw AssetLoadError(path, "the font library did not start");
    _library->buffer = hb_buffer_create();
    // Stored before a face is opened because FreeType does not copy memory fonts. The vector must
    // not change afterwards, or the faces would read freed memory.
    _bytes = std::move(bytes);
    FT_Face probe = nullptr;
    if (_bytes.empty() ||
        FT_New_Memory_Face(_library->library, _bytes.data(), static_cast<FT_Long>(_bytes.size()), 0, &probe) != 0)
        throw AssetLoadError(path, "is no font FreeType reads");
    // Read before the probe face is released. Fonts with only bitmaps are refused, because bold,
    // italic and free sizing all work on outlines.
    const bool scalable = FT_IS_SCALABLE(probe);
    FT_Done_Face(probe);
    if (!scalable)
        throw AssetLoadError(path, "has no outlines");
    // Sized once now, at the size that glyph lookups use, and its first glyph (the one every font must hold, drawn
    // for characters it lacks) read as an outline: a damaged face that opens but cannot be sized, or whose glyphs
    // cannot be read, is refused here rather than when text is first drawn with it (or drawn blank).
    Sized* sized = OpenSize(font_cpp::lookupPixelSize);
    if (sized == nullptr)
        throw AssetLoadError(path, fmt::format("cannot be opened at {} pixels", font_cpp::lookupPixelSize));
    if (FT_Load_Glyph(sized->face, 0, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        sized->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        throw AssetLoadError(path, "has glyphs that cannot be read");
}

std::string Font::DebugName() const
{
    return fmt::format("font {}", _name);
}

Font::Sized& Font::AtSize(int pixelSize)
{
    // Clamped before the search, so requests for 512 and 600 share one entry.
    pixelSize = std::clamp(pixelSize, 1, font_cpp::maxPixelSize);
    for (auto& sized : _sizes)
        if (sized->pixelSize == pixelSize)
            return *sized;
    Sized* sized = OpenSize(pixelSize);
    if (sized == nullptr)
        throw AssetLoadError(_name, fmt::format("cannot be opened at {} pixels", pixelSize));
    return *sized;
}

Font::Sized* Font::OpenSize(int pixelSize)
{
    // Owned from the start, so a face that opens but cannot be sized is released by the destructor
    // on the early return and never enters the list.
    auto sized = std::make_unique<Sized>();
    sized->pixelSize = pixelSize;
    if (FT_New_Memory_Face(_library->library, _bytes.data(), static_cast<FT_Long>(_bytes.size()), 0, &sized->face) !=
            0 ||
        FT_Set_Pixel_Sizes(sized->face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return nullptr;
    // Must follow the sizing above, because HarfBuzz takes its scale from the face's current size.
    // It holds its own reference to the face, so both can be released separately.
    sized->shaper = hb_ft_font_create_referenced(sized->face);
    // The same hinting choice as in RenderGlyph, so that shaped advances agree with the drawn
    // outlines.
    hb_ft_font_set_load_flags(sized->shaper, FT_LOAD_NO_HINTING);
    const FT_Size_Metrics& m = sized->face->size->metrics;
    sized->metrics.ascender = font_cpp::FromFixed(m.ascender);
    // FreeType gives negative values below the baseline; a font that reports a positive one gets
    // zero.
    sized->metrics.descender = std::min(0.0f, font_cpp::FromFixed(m.descender));
    // Never less than the pixel size, so a font that states a tiny or zero height does not pile
    // its lines on each other.
    sized->metrics.lineHeight = std::max(font_cpp::FromFixed(m.height), static_cast<float>(pixelSize));
    // One pixel up to size 24, then in proportion: size 48 gives 2 pixels.
    sized->boldStrength = std::max(1.0f, static_cast<float>(pixelSize) / 24.0f);
    // The list holds pointers, so references returned earlier stay valid when it grows.
    _sizes.push_back(std::move(sized));
    return _sizes.back().get();
}

FontMetrics Font::MetricsAt(int pixelSize)
{
    return AtSize(pixelSize).metrics;
}

bool Font::HasGlyph(char32_t codepoint)
{
    // Uses the size Open has already created. Index 0 means the font has no glyph for the
    // character.
    return FT_Get_Char_Index(AtSize(font_cpp::lookupPixelSize).face, codepoint) != 0;
}

hb_buffer_t* ShapingBuffer(Font& font)
{
    return font.Libraries().buffer;
}

GlyphBitmap RenderGlyph(Font::Sized& sized, std::uint32_t glyph, FontStyle style)
{
    GlyphBitmap bitmap;
    // A glyph that cannot be loaded gives a bitmap of zero width and height, which the atlas
    // treats as nothing to draw.
    if (FT_Load_Glyph(sized.face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return bitmap;
    FT_GlyphSlot slot = sized.face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        const int styleBits = static_cast<int>(style);
        // The strength goes from pixels to 1/64 pixels, so 2 becomes 128. The outline changes
        // inside the face's glyph slot, and the next load replaces it, so a style does not carry
        // over to another glyph.
        if ((styleBits & static_cast<int>(FontStyle::Bold)) != 0)
            FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(sized.boldStrength * 64.0f));
        if ((styleBits & static_cast<int>(FontStyle::Italic)) != 0) {
            // The second entry is 0x3800 / 0x10000 = 0.21875, the shift to the right per unit of
            // height: a point 32 pixels above the baseline moves 7 pixels.
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return bitmap;
    const FT_Bitmap& source = slot->bitmap;
    bitmap.width = static_cast<int>(source.width);
    bitmap.height = static_cast<int>(source.rows);
    bitmap.left = slot->bitmap_left;
    bitmap.top = slot->bitmap_top;
    bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
    for (int row = 0; row < bitmap.height; ++row) {
        // Source rows lie pitch bytes apart, which may be more than the width, so they are copied
        // singly into a tightly packed buffer. The copy is needed because the slot is reused by
        // the next glyph.
        const unsigned char* line = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
        std::copy(line, line + bitmap.width, bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width);
    }
    return bitmap;
}

}  // namespace Engine
