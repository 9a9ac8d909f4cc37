#pragma once

// Private to engine/ui sources: the FreeType and HarfBuzz objects behind a Font.

#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace Engine {

struct Font::Sized {
    int pixelSize = 0;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    FontMetrics metrics;
    float boldStrength = 0;  ///< Pixels the synthetic bold widens each glyph by.

    Sized() = default;
    Sized(const Sized&) = delete;
    Sized& operator=(const Sized&) = delete;
    ~Sized()
    {
        if (shaper != nullptr)
            hb_font_destroy(shaper);
        if (face != nullptr)
            FT_Done_Face(face);
    }
};

struct Font::Library {
    FT_Library library = nullptr;
    hb_buffer_t* buffer = nullptr;  ///< Reused by every shaping call of this font.

    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library()
    {
        if (buffer != nullptr)
            hb_buffer_destroy(buffer);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

/// A rendered glyph's coverage, top row first.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  ///< Pen to the bitmap's left edge.
    int top = 0;   ///< Baseline up to the bitmap's top row.
    std::vector<std::uint8_t> coverage;
};

GlyphBitmap RenderGlyph(Font::Sized& sized, std::uint32_t glyph, FontStyle style);
hb_buffer_t* ShapingBuffer(Font& font);

}  // namespace Engine
