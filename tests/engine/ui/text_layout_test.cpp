/*
 * Checks how TextGenerator turns text into lines, characters and quads, and how the font's glyph
 * atlas behaves underneath. The fixture holds one generator and one settings object: a test edits
 * the settings, lays out text through Lay or Lines, then reads the mesh. That mesh lives in the
 * generator, so it must be read or copied before the next layout. Expected positions come mostly
 * from Width and MetricsAt at run time, which ties them to the loaded font rather than to fixed
 * pixel values.
 */
#include "engine/ui/text_layout.h"
#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/ui/glyph_atlas.h"
#include "support/engine_test.h"
#include "text_fixture.h"

#include <string>
#include <vector>

namespace UiTextTest {

using Engine::TextAnchor;
using Engine::TextGenerator;
using Engine::TextSettings;

// GoogleTest builds a new fixture for each test, so settings changed in one test don't carry over
// to the next. Within a test they stay until set again.
class TextLayout : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        font = GameFont();
        settings.font = font;
        settings.fontSize = 20;
        // Roomy enough for short texts; tests about wrapping, alignment or truncation set their
        // own box.
        settings.extents = {400, 300};
    }

    /// Unwrapped width of `text` as the shaper measures it.
    float Width(const std::string& text)
    {
        // A separate generator leaves the fixture's mesh alone, so a test can call Width while it
        // still holds a reference from Lay.
        TextGenerator measure;
        return measure.PreferredWidth(text, settings);
    }

    // The reference points into the shared generator. Tests that lay out again and still need the
    // old result take a copy with `auto`.
    const Engine::TextMesh& Lay(const std::string& text)
    {
        generator.Populate(text, settings);
        return generator.Mesh();
    }

    // Cuts the parsed text into one string per line. Lines are counted in characters but the text
    // is stored in bytes, so both ends are looked up through byteOffset. A slice runs up to the
    // next line's first character and therefore keeps trailing spaces and the newline.
    std::vector<std::string> Lines(const std::string& text)
    {
        const auto& mesh = Lay(text);
        std::vector<std::string> lines;
        for (const auto& line : mesh.lines) {
            // A line may start past the last character. The empty line after "one\ntwo\n" is one:
            // begin and end both fall back to the text size, 8, and the slice is empty.
            const std::size_t begin = line.firstCharacter < static_cast<int>(mesh.characters.size())
                                          ? mesh.characters[static_cast<size_t>(line.firstCharacter)].byteOffset
                                          : generator.Parsed().text.size();
            const int endIndex = line.firstCharacter + line.characterCount;
            const std::size_t end = endIndex < static_cast<int>(mesh.characters.size())
                                        ? mesh.characters[static_cast<size_t>(endIndex)].byteOffset
                                        : generator.Parsed().text.size();
            lines.push_back(generator.Parsed().text.substr(begin, end - begin));
        }
        return lines;
    }

    Engine::Ref<Engine::Font> font;
    TextSettings settings;
    TextGenerator generator;
};

TEST_F(TextLayout, ShapingKernsAndMeasuresGlyphAdvances)
{
    // The half-pixel margin asks for a real kerning pull, not a rounding difference.
    EXPECT_LT(Width("AV"), Width("A") + Width("V") - 0.5f) << "the font's kerning pair pulls A and V together";
    // Character 2 of "ab cd" is the space. Its advance has to be read from a mesh, because Width
    // gives trailing spaces no width.
    const float space = Lay("ab cd").characters[2].advance;
    EXPECT_GT(space, 3.0f);
    EXPECT_NEAR(Width("ab cd"), Width("ab") + space + Width("cd"), 0.01f);
    EXPECT_EQ(Width("ab  "), Width("ab")) << "trailing spaces take no width";
    const auto& mesh = Lay("Hello");
    ASSERT_EQ(mesh.characters.size(), 5u);
    float sum = 0;
    for (const auto& c : mesh.characters)
        sum += c.advance;
    EXPECT_NEAR(sum, Width("Hello"), 0.01f);
    // No letters join in this word, so there is one quad per character.
    EXPECT_EQ(mesh.quads.size(), 5u);
    const Engine::FontMetrics metrics = font->MetricsAt(20);
    EXPECT_GT(metrics.ascender, 14.0f);
    // The descender is negative because it is measured downwards from the baseline; a glyph's full
    // height is ascender minus descender.
    EXPECT_LT(metrics.descender, 0.0f);
    EXPECT_NEAR(mesh.height, metrics.lineHeight, 0.01f);
}

TEST_F(TextLayout, WrapsOnWordsThenCharactersAndFeeds)
{
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const float alphaBeta = Width("alpha beta");
    // Box widths are measured from the text that should just fit, plus a little slack, or made
    // slightly too small. At alphaBeta + 1 the first line keeps "alpha beta " because its trailing
    // space doesn't count towards the width; at alphaBeta - 1 "beta" no longer fits and moves
    // down.
    const std::vector<Case> cases{
        {"alpha beta gamma", alphaBeta + 1, {"alpha beta ", "gamma"}},
        {"alpha beta gamma", alphaBeta - 1, {"alpha ", "beta ", "gamma"}},
        {"alpha beta gamma", 2000, {"alpha beta gamma"}},
        {"abcdefghij", Width("abcde") + 0.5f, {"abcde", "fghij"}},
        {"one\ntwo\n", 2000, {"one\n", "two\n", ""}},
        {"a  b", Width("a") + 0.5f, {"a  ", "b"}},
        // A compound breaks after one of its hyphens rather than inside a word; a lone or leading dash stays.
        {"9-mm-Patronen", Width("9-mm-Patro"), {"9-mm-", "Patronen"}},
        {"Erste-Hilfe-Koffer", Width("Erste-Hilfe-K"), {"Erste-Hilfe-", "Koffer"}},
        {"Erste-Hilfe-Koffer", Width("Erste-Hil"), {"Erste-", "Hilfe-", "Koffer"}},
        {"a - b", Width("a -") + 0.5f, {"a - ", "b"}},
        {"x -5", Width("x -") + 0.5f, {"x ", "-5"}},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x96\x87",
         Width("\xE6\x97\xA5\xE6\x9C\xAC") + 0.5f,
         {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E\xE6\x96\x87"}},
    };
    for (const auto& c : cases) {
        // The height of 1000 leaves room for every line, so vertical truncation can't hide a
        // wrapping mistake.
        settings.extents = {c.width, 1000};
        EXPECT_EQ(Lines(c.text), c.lines) << c.text << " at " << c.width;
        for (const auto& line : generator.Mesh().lines)
            EXPECT_LE(line.width, c.width + 0.01f) << c.text;
    }
    settings.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    // Ten units are far too narrow for this text, so it stays on one line only if wrapping is off.
    settings.extents = {10, 1000};
    EXPECT_EQ(Lines("alpha beta"), std::vector<std::string>{"alpha beta"}) << "overflow never wraps";
}

TEST_F(TextLayout, AlignsInNinePositions)
{
    settings.extents = {300, 100};
    const float width = Width("Hi");
    const float height = font->MetricsAt(20).lineHeight;
    // Anchors run row by row: the remainder by 3 picks the column and the quotient picks the row.
    // Anchor 5 gives column 2 and row 1, so x is 300 - width and top is -(100 - height) / 2.
    const float xs[3] = {0, (300 - width) / 2, 300 - width};
    // The y axis points up with 0 at the top of the box, so lower rows have negative tops.
    const float tops[3] = {0, -(100 - height) / 2, -(100 - height)};
    for (int anchor = 0; anchor < 9; ++anchor) {
        settings.alignment = static_cast<TextAnchor>(anchor);
        const auto& mesh = Lay("Hi");
        ASSERT_EQ(mesh.lines.size(), 1u);
        EXPECT_NEAR(mesh.lines[0].x, xs[anchor % 3], 0.01f) << anchor;
        EXPECT_NEAR(mesh.lines[0].top, tops[anchor / 3], 0.01f) << anchor;
        EXPECT_NEAR(mesh.Caret(0).x, xs[anchor % 3], 0.01f) << anchor;
        // Caret 2 stands after the last of two characters: there is one more caret position than
        // there are characters.
        EXPECT_NEAR(mesh.Caret(2).x, xs[anchor % 3] + width, 0.01f) << anchor;
        // Corner 0 gives the left and bottom edges, corner 1 the top and corner 2 the right. The
        // two units of slack sideways allow for ink that reaches past a glyph's advance.
        for (const auto& quad : mesh.quads) {
            EXPECT_GE(quad.corners[0].x, xs[anchor % 3] - 2) << anchor;
            EXPECT_LE(quad.corners[2].x, xs[anchor % 3] + width + 2) << anchor;
            EXPECT_LE(quad.corners[1].y, tops[anchor / 3] + 0.01f) << anchor;
            EXPECT_GE(quad.corners[0].y, tops[anchor / 3] - height) << anchor;
        }
    }
}

TEST_F(TextLayout, TruncatesOverflowsAndShrinksToFit)
{
    const float line = font->MetricsAt(20).lineHeight;
    // Room for one and a half lines: the second would be cut, so it is dropped whole.
    settings.extents = {400, line * 1.5f};
    auto mesh = Lay("one\ntwo\nthree");
    EXPECT_EQ(mesh.lines.size(), 1u);
    EXPECT_EQ(mesh.quads.size(), 3u) << "characters of dropped lines draw nothing";
    settings.verticalOverflow = Engine::VerticalWrapMode::Overflow;
    mesh = Lay("one\ntwo\nthree");
    EXPECT_EQ(mesh.lines.size(), 3u);
    settings.lineSpacing = 2;
    // Two lines at double spacing take 2 * 2 = 4 line heights.
    EXPECT_NEAR(Lay("one\ntwo").height, line * 4, 0.01f);
    // Spacing and overflow are put back before the best-fit checks, which would otherwise measure
    // taller text that is never cut.
    settings.lineSpacing = 1;

    settings.verticalOverflow = Engine::VerticalWrapMode::Truncate;
    // From here the size is searched between the minimum and maximum instead of being taken from
    // fontSize, which is still 20.
    settings.bestFit = true;
    settings.bestFitMinSize = 6;
    settings.bestFitMaxSize = 60;
    settings.extents = {120, 60};
    const std::string text = "A rather long sentence that must shrink to fit";
    mesh = Lay(text);
    EXPECT_LT(mesh.fontSize, 20);
    EXPECT_GE(mesh.fontSize, 6);
    EXPECT_LE(mesh.height, 60.5f);
    // The sentence has 38 letters. Spaces draw nothing and "fi" in "fit" shares one quad, which
    // leaves 37.
    EXPECT_EQ(mesh.quads.size(), 37u) << "every letter is drawn at the fitted size (\"fi\" as one ligature)";
    settings.extents = {2000, 2000};
    EXPECT_EQ(Lay("Hi").fontSize, 60) << "best fit grows up to its maximum";

    // A long word in a narrow box shrinks until it fits whole, rather than being cut in two at a taller size.
    settings.extents = {70, 44};
    // The low cap separates the cases: one long word has to shrink below 14, while text with a
    // place to break can stay at or near it.
    settings.bestFitMaxSize = 14;
    mesh = Lay("Dosenbohnen");
    EXPECT_EQ(mesh.lines.size(), 1u) << "at size " << mesh.fontSize;
    EXPECT_LE(mesh.width, 70.5f);
    EXPECT_LT(mesh.fontSize, 14);
    EXPECT_EQ(Lay("Canned Beans").fontSize, 14) << "words that fit whole keep the largest size";
    mesh = Lay("9-mm-Patronen");
    EXPECT_EQ(mesh.lines.size(), 2u) << "a hyphenated compound takes two lines before it shrinks far";
    EXPECT_GE(mesh.fontSize, 11);
}

TEST_F(TextLayout, ColoursVisibilityAndSprites)
{
    auto sprites = Engine::MakeShared<TestSprites>();
    sprites->Add("zc", {1, 1, 0, 1});
    sprites->Add("guild-coin", {0, 1, 0, 1}, 2);
    settings.sprites = sprites;
    settings.color = Engine::Color(1, 1, 1, 0.5f);
    const auto& mesh = Lay("<color=red>a</color>b<sprite name=guild-coin>c<sprite name=no-such>d");
    // The characters are a, b, the coin, c, the missing sprite and d. The missing one keeps its
    // entry but has no quad, hence 6 against 5.
    ASSERT_EQ(mesh.characters.size(), 6u);
    ASSERT_EQ(mesh.quads.size(), 5u) << "a missing sprite draws nothing";
    // The tag sets the colour, while the half alpha from the settings still applies.
    EXPECT_EQ(mesh.quads[0].colors[0], Engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(mesh.quads[1].colors[3], Engine::Color(1, 1, 1, 0.5f));
    const auto& sprite = mesh.quads[2];
    EXPECT_EQ(sprite.character, 2);
    ASSERT_EQ(mesh.textures.size(), 1u) << "sprites are copied into the font's atlas, so one texture draws it all";
    const auto& atlas = *mesh.textures[0];
    // The uv rectangle holds its minimum in x, y and its maximum in z, w, as fractions of the
    // atlas. Averaging them and scaling by the side length gives the sprite's centre pixel, well
    // away from its edges. Using the width for both axes relies on a square atlas.
    const glm::vec2 middle =
        glm::vec2(sprite.uv.x + sprite.uv.z, sprite.uv.y + sprite.uv.w) * 0.5f * static_cast<float>(atlas.Width());
    EXPECT_EQ(atlas.GetPixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), glm::vec4(0, 1, 0, 1));
    const Engine::FontMetrics metrics = font->MetricsAt(20);
    // A sprite is as tall as ascender minus descender, and its width is that height times the
    // aspect of 2.
    EXPECT_NEAR(sprite.corners[2].x - sprite.corners[0].x, 2 * (metrics.ascender - metrics.descender), 0.01f);
    EXPECT_NEAR(mesh.characters[3].x, mesh.characters[2].x + mesh.characters[2].advance, 0.01f);
    EXPECT_EQ(mesh.characters[4].advance, 0.0f);

    int warnings = 0;
    // Added only after the first layout has already met the missing name, so it counts repeated
    // reports alone. The two texts below differ from each other, since an unchanged text would
    // skip layout and prove nothing.
    const auto listener =
        Engine::Log::AddListener([&](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning && text.find("no-such") != std::string_view::npos)
                ++warnings;
        });
    Lay("<sprite name=no-such> again");
    Lay("<sprite name=no-such> and again");
    // The listener holds a reference to the local counter, so it has to go before the test
    // returns.
    Engine::Log::RemoveListener(listener);
    EXPECT_EQ(warnings, 0) << "the missing name was reported once already";

    settings.maxVisibleCharacters = 2;
    EXPECT_EQ(Lay("abcd").quads.size(), 2u);
    EXPECT_EQ(generator.Mesh().characters.size(), 4u) << "hidden characters keep their places";
}

TEST_F(TextLayout, CaretPositionsRoundTripAndSelectionsCoverLines)
{
    // Gives three lines, "alpha beta ", "gamma\n" and "delta". Centring starts them at different x
    // positions, so a hit test must find the line first.
    settings.extents = {Width("alpha beta") + 1, 1000};
    settings.alignment = TextAnchor::UpperCenter;
    const std::string text = "alpha beta gamma\ndelta";
    const auto& mesh = Lay(text);
    ASSERT_EQ(mesh.lines.size(), 3u);
    const int count = static_cast<int>(mesh.characters.size());
    for (int i = 0; i <= count; ++i) {
        const glm::vec3 caret = mesh.Caret(i);
        // Probes just right of the caret and half its height down (z is the height), which lands
        // inside the caret's own line. This also tells the end of one line from the start of the
        // next.
        EXPECT_EQ(mesh.CharacterIndexAt({caret.x + 0.01f, caret.y - caret.z * 0.5f}), i) << i;
    }
    // Points outside the text clamp to the first or last caret position.
    EXPECT_EQ(mesh.CharacterIndexAt({-100, 10}), 0);
    EXPECT_EQ(mesh.CharacterIndexAt({1e5f, -1e5f}), count);
    std::vector<glm::vec4> rects;
    // The first line holds characters 0 to 10, so the range covers 3 to 10 there and 11 to 12 on
    // the second line: two rectangles. Each stores its lower left corner, then its width in z.
    mesh.SelectionRects(3, 13, rects);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[0].x, mesh.Caret(3).x, 0.01f);
    EXPECT_NEAR(rects[1].x + rects[1].z, mesh.Caret(13).x, 0.01f);
    EXPECT_NEAR(rects[0].y, mesh.lines[0].top - mesh.lines[0].height, 0.01f);
}

TEST_F(TextLayout, SameTextAndSettingsDoNoWork)
{
    settings.richText = true;
    EXPECT_TRUE(generator.Populate("<color=red>Score</color> 10", settings));
    // These values are recorded after the first layout, so any later change comes from the
    // repeated calls.
    const auto layouts = generator.LayoutCount();
    const auto rendered = font->Atlas().RenderedCount();
    const auto* quads = generator.Mesh().quads.data();
    const auto version = font->Atlas().Page()->Version();
    // Each pass builds a new string, so the match must be by content and not by address. An
    // unchanged quad pointer shows the mesh was not reallocated.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(generator.Populate(std::string("<color=red>Score</color> 10"), settings));
    EXPECT_EQ(generator.LayoutCount(), layouts);
    EXPECT_EQ(font->Atlas().RenderedCount(), rendered);
    EXPECT_EQ(font->Atlas().Page()->Version(), version);
    EXPECT_EQ(generator.Mesh().quads.data(), quads);

    EXPECT_TRUE(generator.Populate("<color=red>Score</color> 01", settings)) << "a changed text lays out again";
    EXPECT_EQ(font->Atlas().RenderedCount(), rendered) << "but its glyphs are in the atlas already";
    settings.color = Engine::Color(0, 1, 0, 1);
    EXPECT_TRUE(generator.Populate("<color=red>Score</color> 01", settings)) << "so does a changed setting";
    EXPECT_EQ(generator.PreferredWidth("abc", settings), generator.PreferredWidth("abc", settings));
}

/// Every quad's texture rectangle holds its glyph's pixels.
void ExpectQuadsCovered(const Engine::TextMesh& mesh)
{
    const auto& page = *mesh.textures.at(0);
    // One side length serves both axes, as the page is square.
    const float size = static_cast<float>(page.Width());
    for (const auto& quad : mesh.quads) {
        EXPECT_GE(quad.uv.x, 0.0f);
        EXPECT_LE(quad.uv.z, 1.0f);
        EXPECT_LT(quad.uv.y, quad.uv.w);
        float coverage = 0;
        for (int y = static_cast<int>(quad.uv.y * size); y < static_cast<int>(quad.uv.w * size); ++y)
            for (int x = static_cast<int>(quad.uv.x * size); x < static_cast<int>(quad.uv.z * size); ++x)
                coverage += page.GetPixel(x, y).w;
        // Summed alpha over an empty rectangle is 0, so this catches coordinates that point at
        // blank atlas space.
        EXPECT_GT(coverage, 5.0f) << "character " << quad.character;
    }
}

TEST_F(TextLayout, AtlasGrowsWhenFullAndStartsOverAtItsLimit)
{
    auto own = GameFont();
    auto& atlas = own->Atlas();
    settings.font = own;
    settings.fontSize = 48;
    settings.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    TextGenerator early;
    // Laid out while the atlas is still small, to leave coordinates that the later growth makes
    // stale.
    early.Populate("Hi", settings);
    const auto generation = atlas.Generation();
    EXPECT_EQ(atlas.Size(), 256);

    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ExpectQuadsCovered(Lay(alphabet));
    EXPECT_EQ(atlas.Size(), 512);
    EXPECT_GT(atlas.Generation(), generation);
    EXPECT_EQ(generator.Mesh().textures[0], atlas.Page()) << "it grows in place: the same texture";
    // Coordinates are fractions of the atlas side: pixel 64 is 0.25 of 256 but 0.125 of 512.
    EXPECT_TRUE(early.Stale()) << "texture coordinates taken before the growth are stale";
    // Text and settings are unchanged, yet this must lay out again because the atlas generation
    // moved on.
    EXPECT_TRUE(early.Populate("Hi", settings));
    ExpectQuadsCovered(early.Mesh());
    EXPECT_FALSE(early.Stale());

    // With growth capped, 26 larger glyphs must find room at the present size. Checking their
    // pixels shows that no quad was left pointing at a glyph already cleared away.
    atlas.SetMaxSize(512);
    settings.fontSize = 70;
    ExpectQuadsCovered(Lay("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_LE(atlas.Size(), 512);
    EXPECT_EQ(generator.Mesh().quads.size(), 26u);
}

TEST_F(TextLayout, RightToLeftRunsReadFromTheRight)
{
    // "abc " then the Hebrew word shalom in logical order: shin, lamed, vav, final mem.
    const auto& mesh = Lay("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    // Four Latin characters, counting the space, and four Hebrew letters of two bytes each: 12
    // bytes but 8 characters.
    ASSERT_EQ(mesh.characters.size(), 8u);
    const auto& c = mesh.characters;
    EXPECT_NEAR(c[7].x, c[3].x + c[3].advance, 0.01f) << "the last letter comes first after the space";
    // Characters stay in reading order while x follows the drawn order, so each letter begins
    // where the next one ends.
    for (int i = 4; i < 7; ++i)
        EXPECT_NEAR(c[static_cast<size_t>(i)].x,
                    c[static_cast<size_t>(i) + 1].x + c[static_cast<size_t>(i) + 1].advance, 0.01f)
            << i;
    EXPECT_NEAR(c[4].x + c[4].advance, Width("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), 0.01f);
    float shin = 0;
    float mem = 0;
    for (const auto& quad : mesh.quads) {
        if (quad.character == 4)
            shin = quad.corners[0].x;
        if (quad.character == 7)
            mem = quad.corners[0].x;
    }
    EXPECT_GT(shin, mem) << "the first letter is drawn rightmost";
}

TEST_F(TextLayout, AnyBytesLayOutWithoutFault)
{
    // The explicit length keeps the byte after the embedded null, which a plain literal would
    // lose.
    const std::vector<std::string> inputs{std::string("\xff\xfe\xc3", 3),
                                          std::string("a\0b", 3),
                                          "\xF0\x9F\x98",
                                          "<b><i><size=400>W",
                                          "\xEF\xBF\xBC<sprite name=x>",
                                          "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 abc"};
    // A box this small forces wrapping and truncation on top of the broken input.
    settings.extents = {30, 30};
    for (const auto& input : inputs) {
        const auto& mesh = Lay(input);
        // Results are not compared. The loop visits each caret position, the one past the end
        // included, so that lookups run on damaged and partly hidden text.
        for (int i = 0; i <= static_cast<int>(mesh.characters.size()); ++i)
            (void)mesh.CharacterIndexAt(glm::vec2(mesh.Caret(i)));
    }
}

}  // namespace UiTextTest
