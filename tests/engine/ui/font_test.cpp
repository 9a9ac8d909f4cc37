#include "engine/ui/font.h"
#include "engine/render/render_error.h"
#include "support/engine_test.h"
#include "support/scratch_folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace font_test {

namespace fs = std::filesystem;

fs::path GameFontFile()
{
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "art" / "fonts" / "DejaVuSans.ttf";
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes.at(at)) << 24 | static_cast<std::uint32_t>(bytes.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

/// Where the table `tag` of a TrueType file begins, from the file's table directory.
std::size_t TableOffset(const std::vector<std::uint8_t>& font, const std::string& tag)
{
    const std::size_t tables = static_cast<std::size_t>(font.at(4)) << 8 | font.at(5);
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + 16 * i;
        if (std::string(font.begin() + static_cast<std::ptrdiff_t>(entry),
                        font.begin() + static_cast<std::ptrdiff_t>(entry) + 4) == tag)
            return BigEndian32(font, entry + 8);
    }
    ADD_FAILURE() << "the game's font has no " << tag << " table";
    return 0;
}

class FontLoadTest : public Engine::Testing::EngineTest {};

// A damaged face that FreeType still opens and sizes but whose glyphs cannot be read used to load (one without glyphs
// then drew every text blank); it is refused as the file is read, with the file named, as a file that is no font is.
TEST_F(FontLoadTest, AFontFileThatIsDamagedIsRefusedWhereItIsRead)
{
    std::ifstream in(GameFontFile(), std::ios::binary);
    const std::vector<std::uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 1000u);
    struct Damage {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Damage> damaged;
    // The glyph count (the maximum profile's, after its version) set to none.
    std::vector<std::uint8_t> noGlyphs = good;
    const std::size_t profile = TableOffset(good, "maxp");
    noGlyphs.at(profile + 4) = 0;
    noGlyphs.at(profile + 5) = 0;
    damaged.push_back({"no glyphs", noGlyphs, "has glyphs that cannot be read"});
    // The first glyph (the one drawn for characters the font lacks) claiming more contours than its outline holds.
    std::vector<std::uint8_t> badOutline = good;
    const std::size_t outlines = TableOffset(good, "glyf");
    badOutline.at(outlines) = 0x7F;
    badOutline.at(outlines + 1) = 0xFF;
    damaged.push_back({"a first glyph of 32,767 contours", badOutline, "has glyphs that cannot be read"});
    damaged.push_back(
        {"the header alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "is no font FreeType reads"});
    damaged.push_back({"an empty file", {}, "is no font FreeType reads"});

    Engine::Testing::ScopedScratchFolder folder("dravel-font");
    for (const Damage& damage : damaged) {
        SCOPED_TRACE(damage.what);
        const fs::path file = folder.Path() / "damaged.ttf";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damage.bytes.data()),
                   static_cast<std::streamsize>(damage.bytes.size()));
        try {
            (void)Engine::Font::Load(file.string());
            ADD_FAILURE() << "the damaged font loaded";
        } catch (const Engine::AssetLoadError& error) {
            EXPECT_EQ(error.Path(), file.string());
            EXPECT_EQ(error.Reason(), damage.reason);
        }
    }
    // The font the damaged ones were made from loads and answers at once.
    const Engine::Ref<Engine::Font> font = Engine::Font::Load(GameFontFile().string());
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_GT(font->MetricsAt(16).lineHeight, 16.0f);
}

}  // namespace font_test
