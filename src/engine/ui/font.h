#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AssetCatalog;
class GlyphAtlas;

/// Bold and italic are drawn from the one face (emboldened outline, slanted outline), so any font has them.
enum class FontStyle : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

/// Vertical measures at one pixel size, y up from the baseline.
struct FontMetrics {
    float ascender = 0;
    float descender = 0;  ///< Below the baseline: zero or negative.
    float lineHeight = 0;
};

/// A TrueType / OpenType font file and its glyph atlas. Sizes are opened on first use and kept; one Font serves every
/// text that names it. A font asset may be shared by many texts at once; it is not thread-safe (main thread only).
class Font final : public Object {
public:
    Font();
    ~Font() override;

    /// Throws AssetLoadError naming the file when it is missing, no font, or a face that cannot be sized or whose
    /// glyphs cannot be read.
    static Ref<Font> Load(const std::string& path);
    static std::unique_ptr<Font> LoadOwned(const std::string& path, std::string name);
    /// Teaches the catalog ".ttf" and ".otf".
    static void RegisterLoaders(AssetCatalog& catalog);

    const std::string& Name() const { return _name; }
    std::string DebugName() const override;

    /// `pixelSize` is clamped to 1..512.
    FontMetrics MetricsAt(int pixelSize);
    bool HasGlyph(char32_t codepoint);
    GlyphAtlas& Atlas() { return *_atlas; }

    /// The FreeType face and HarfBuzz font at a size, for the shaper and the atlas (opaque outside the module).
    struct Sized;
    Sized& AtSize(int pixelSize);
    struct Library;
    Library& Libraries() { return *_library; }

private:
    void Open(std::vector<std::uint8_t> bytes, const std::string& path);
    /// The face opened and sized at `pixelSize` (1..512), kept with the others; none when FreeType cannot size it.
    Sized* OpenSize(int pixelSize);

    std::string _name;
    std::vector<std::uint8_t> _bytes;  ///< FreeType reads the file from here for the font's whole life.
    std::unique_ptr<Library> _library;
    std::vector<std::unique_ptr<Sized>> _sizes;
    std::unique_ptr<GlyphAtlas> _atlas;
};

}  // namespace Engine
