/*
 * Checks the text components from their settings down to the pixels drawn. Most tests make a label
 * with MakeText, step a frame and then read its mesh, where a visible glyph takes four vertices,
 * so vertex counts show which characters were drawn. Others load a label from a scene file, or
 * render a whole canvas offscreen and count coloured pixels in regions of the picture. The canvas
 * is 640 x 360, and the region limits in the drawing test are worked out for that size.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_stats.h"
#include "support/scratch_folder.h"
#include "text_fixture.h"
#include "ui_fixture.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace UiTextTest {

class TextComponent : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        SetScreen(640, 360);
        font = GameFont();
    }

    // Works for both Text and RichText. The size of 20 set here is relied on by the tests, for
    // example where metrics are taken at 20 or where a scale of 2 must give 40.
    template <class T>
    T& MakeText(Engine::Component& parent, const std::string& text, glm::vec2 size, glm::vec2 position)
    {
        Engine::RectTransform& rect = MakeRect(parent, "Text", size, position);
        T& label = rect.Owner().AddComponent<T>();
        label.SetFont(font);
        label.SetFontSize(20);
        label.SetText(text);
        return label;
    }

    Engine::Ref<Engine::Font> font;
};

TEST_F(TextComponent, SameValuesCostNothingAndChangesRebuildOnce)
{
    Engine::Canvas& canvas = MakeCanvas();
    auto& label = MakeText<Engine::Text>(canvas, "<color=red>Health</color> 100", {300, 60}, {});
    StepFrame();
    // A reference to the live counters, so later reads see new values; the number to compare with
    // is copied out on the next line.
    const auto& stats = Engine::UIScreen::Stats();
    const auto rebuilds = stats.meshRebuilds;
    // The tags take no glyphs and the space has no quad, so the ten characters of "Health 100"
    // give nine quads.
    ASSERT_EQ(label.Mesh().VertexCount(), 4u * 9u);
    EXPECT_EQ(label.Mesh().Vertices()[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(label.MainTexture(), font->Atlas().Page());

    for (int i = 0; i < 3; ++i) {
        // Text and size repeat what MakeText set, while white and rich text on are the defaults.
        // Three frames give a wrongly marked label time to rebuild.
        label.SetText("<color=red>Health</color> 100");
        label.SetFontSize(20);
        label.SetColor(glm::vec4(1.0f));
        label.SetSupportRichText(true);
        StepFrame();
    }
    EXPECT_EQ(stats.meshRebuilds, rebuilds) << "setting the same values again marks nothing";

    label.SetText("<color=red>Health</color> 99");
    StepFrame();
    EXPECT_EQ(stats.meshRebuilds, rebuilds + 1);
    EXPECT_EQ(label.Mesh().VertexCount(), 4u * 8u);

    label.SetSupportRichText(false);
    StepFrame();
    // The layout has an entry for spaces as well, so its count equals the full length of the
    // string, 28, and not the number of quads.
    EXPECT_EQ(label.Layout().characters.size(), std::string("<color=red>Health</color> 99").size())
        << "with rich text off the tags show as written";
}

TEST_F(TextComponent, ReportsPreferredSizeAndTintsCharacters)
{
    Engine::Canvas& canvas = MakeCanvas();
    // At 60 units the two words do not fit side by side, so the text wraps onto two lines. The
    // preferred height below depends on this.
    auto& label = MakeText<Engine::RichText>(canvas, "alpha beta", {60, 40}, {});
    StepFrame();
    // A separate generator measures the same text at the same font and size, as a reference that
    // does not come from the label.
    Engine::TextGenerator measure;
    Engine::TextSettings settings;
    settings.font = font;
    settings.fontSize = 20;
    const float width = measure.PreferredWidth("alpha beta", settings);
    EXPECT_NEAR(label.PreferredWidth(), width, 0.01f) << "unwrapped";
    EXPECT_NEAR(label.PreferredHeight(), 2 * font->MetricsAt(20).lineHeight, 0.01f) << "wrapped at its width";

    // The index counts from 0, so this is the "l" of "alpha". Its four colours go one to each
    // corner of its quad, vertices 4 to 7, and the "a" before it must stay white.
    label.SetCharacterColors(
        1, {glm::vec4(0, 0, 1, 1), glm::vec4(0, 1, 0, 1), glm::vec4(1, 0, 0, 1), glm::vec4(1, 1, 1, 0.5f)});
    StepFrame();
    const auto& vertices = label.Mesh().Vertices();
    // Protects the reads up to index 7 below.
    ASSERT_GE(vertices.size(), 8u);
    EXPECT_EQ(vertices[4].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(vertices[5].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(vertices[7].color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(vertices[0].color, glm::vec4(1.0f));

    // Three characters at four vertices each leave 12.
    label.SetMaxVisibleCharacters(3);
    StepFrame();
    EXPECT_EQ(label.Mesh().VertexCount(), 12u);
}

TEST_F(TextComponent, RendersAtTheCanvasScaleToStaySharp)
{
    Engine::Canvas& canvas = MakeCanvas();
    auto& label = MakeText<Engine::Text>(canvas, "Sharp at any scale", {400, 60}, {});
    StepFrame();
    const float width = label.PreferredWidth();
    // The horizontal distance from the first vertex to the last, in local units. The vertices are
    // fetched again on each call, since the mesh is rebuilt between the two uses.
    const auto extent = [&] {
        const auto& vertices = label.Mesh().Vertices();
        return vertices.back().position.x - vertices.front().position.x;
    };
    const float drawn = extent();
    EXPECT_EQ(label.Layout().fontSize, 20);

    canvas.SetScaleFactor(2);
    StepFrame();
    StepFrame();
    EXPECT_EQ(label.LayoutScale(), 2.0f);
    EXPECT_EQ(label.Layout().fontSize, 40) << "glyphs are rendered at screen pixels";
    // Glyphs laid out at 40 and scaled back need not be exactly as wide as those at 20, hence a
    // tolerance of 3 percent and not equality.
    EXPECT_NEAR(label.PreferredWidth(), width, width * 0.03f) << "while the local size stays";
    EXPECT_NEAR(extent(), drawn, drawn * 0.03f);
}

TEST_F(TextComponent, LoadsFromAScreenFileWithItsFontByPath)
{
    const std::filesystem::path folder = Engine::Testing::ScratchFolder("dravel-text");
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "label.json") << R"({"objects": [
        {"name": "Canvas", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"}], "children": [
        {"name": "Label", "components": [
            {"$type": "Engine.RectTransform", "sizeDelta": [200, 50]},
            {"$type": "Engine.RichText", "text": "<color=red>Gold</color> 5", "font": "fonts/DejaVuSans.ttf",
             "fontSize": 24, "alignment": "MiddleCenter", "wrapping": false, "lineSpacing": 1.5,
             "richText": true, "raycastTarget": false, "color": [1, 1, 0, 1], "maxVisibleCharacters": 4}]}]}]})";
    // The first root holds the scene just written, the second the fonts. The second is found from
    // the running program by going up one level from its folder: a binary in /x/bin looks in
    // /x/art. This relies on /proc, so on Linux.
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{
        folder, std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art"});
    // The loaders must be registered before the scene is loaded, because the label names its font
    // by path.
    Engine::Font::RegisterLoaders(catalog);
    Engine::SceneManager::UseAssetCatalog(&catalog);
    Engine::SceneManager::LoadScene("label");
    StepFrame();
    const Engine::Ref<Engine::RichText> label = Engine::FindObject("Label")->GetComponent<Engine::RichText>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetText(), "<color=red>Gold</color> 5");
    ASSERT_TRUE(label->Font());
    EXPECT_EQ(label->Font()->Name(), "DejaVuSans");
    EXPECT_EQ(label->FontSize(), 24);
    EXPECT_EQ(label->Alignment(), Engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->Wrapping());
    EXPECT_EQ(label->LineSpacing(), 1.5f);
    EXPECT_FALSE(label->RaycastTarget());
    EXPECT_EQ(label->MaxVisibleCharacters(), 4);
    // The scene allows 4 visible characters, so "Gold" is drawn and the rest is not: 4 x 4
    // vertices.
    EXPECT_EQ(label->Mesh().VertexCount(), 16u);
    // Multiplying (1, 0, 0) by (1, 1, 0) leaves pure red. Had the component's colour won, green
    // would be 1 as well.
    EXPECT_EQ(label->Mesh().Vertices()[0].color, glm::vec4(1, 0, 0, 1)) << "red markup times the yellow colour";
    // The catalog is a local variable, so the scene manager must let go of its pointer before the
    // function ends.
    Engine::SceneManager::UseAssetCatalog(nullptr);
    std::error_code ignored;
    // With the error code overload, a folder that can't be removed does not throw and so does not
    // fail the test.
    std::filesystem::remove_all(folder, ignored);
}

/// A canvas of coloured, wrapped, aligned texts with an inline sprite, drawn offscreen and read back.
TEST_F(TextComponent, DrawsColouredWrappedAlignedTextWithASprite)
{
    Engine::DeviceOptions options;
    options.kind = Engine::DeviceKind::Offscreen;
    // The same size as the screen set in SetUp, so a canvas unit is one pixel of the picture read
    // back.
    options.size = {640, 360};
    options.vsync = false;
    std::unique_ptr<Engine::GraphicsDevice> device;
    try {
        device = Engine::GraphicsDevice::Create(options);
    } catch (const std::exception& error) {
        // A machine without a graphics context skips this test; the others here create no device.
        GTEST_SKIP() << "no GL context here: " << error.what();
    }
    Engine::Renderer renderer(*device);
    renderer.Settings().SetTargetFrameRate(0);
    auto camera = Engine::RenderSystem::World().CreateCamera();
    camera->clearFlags = Engine::CameraClear::SolidColor;
    // The background adds up to 0.27 over its three channels, far below the 1.2 that counts as
    // lit.
    camera->backgroundColor = glm::vec4(0.08f, 0.09f, 0.1f, 1.0f);
    camera->SetScreenSize(device->ScreenSize());

    auto sprites = Engine::MakeShared<TestSprites>();
    // Magenta is used by no text here, so magenta pixels can come from the coin alone.
    sprites->Add("guild-coin", {1, 0, 1, 1});
    Engine::TextGraphic::SetDefaultSpriteSource(sprites);

    Engine::Canvas& canvas = MakeCanvas();
    auto& title = MakeText<Engine::Text>(canvas, "<color=orange>Orange</color> title", {600, 40}, {0, 150});
    title.SetAlignment(Engine::TextAnchor::UpperCenter);
    title.SetFontSize(32);
    auto& body = MakeText<Engine::RichText>(
        canvas,
        "<color=#44ff44>Green words</color> wrap across the lines of this box, then <color=cyan>cyan</color> "
        "and a coin <sprite name=guild-coin> inline.",
        {280, 200}, {-160, -20});
    body.SetAlignment(Engine::TextAnchor::UpperLeft);
    auto& right = MakeText<Engine::RichText>(canvas, "<b>Right</b>\n<i>aligned</i> <color=#ff4444>red</color>",
                                             {280, 200}, {160, -20});
    right.SetAlignment(Engine::TextAnchor::LowerRight);
    StepFrame();
    Engine::Canvas::ForceUpdateCanvases();
    renderer.Render(Engine::RenderSystem::World());
    const Engine::Image image = renderer.ReadScreen();
    const auto path = std::filesystem::temp_directory_path() / "dravel-ui" / "text_drawn.png";
    std::filesystem::create_directories(path.parent_path());
    // The picture stays in the temporary folder to be looked at. The checks below use the image in
    // memory.
    image.SavePng(path.string());

    // Screen pixels, y up; the canvas centre is (320, 180).
    const auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
        // The upper limits are excluded, so a region from 20 to 300 is 280 pixels wide.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(image.At(x, y)) ? 1 : 0;
        return n;
    };
    // The limits leave room for edge pixels that blend with the background, yet keep the text
    // colours apart from each other.
    const auto orange = [](glm::vec4 c) { return c.x > 0.7f && c.y > 0.35f && c.y < 0.8f && c.z < 0.3f; };
    const auto green = [](glm::vec4 c) { return c.y > 0.6f && c.x < 0.5f && c.z < 0.5f; };
    const auto magenta = [](glm::vec4 c) { return c.x > 0.8f && c.z > 0.8f && c.y < 0.3f; };
    const auto lit = [](glm::vec4 c) { return c.x + c.y + c.z > 1.2f; };
    // The title's box is centred at (320, 330) and 40 high, so it covers y from 310 to 350.
    EXPECT_GT(count(150, 310, 490, 350, orange), 30) << "the orange title, centred at the top";
    EXPECT_EQ(count(0, 300, 140, 360, lit), 0) << "nothing left of the centred title";
    // The body's box covers x from 20 to 300 and y from 60 to 260. Its text starts at the top, so
    // the first line is looked for in the upper 20 rows.
    EXPECT_GT(count(20, 240, 300, 260, green), 20) << "green words on the first line of the body";
    EXPECT_GT(count(20, 60, 300, 260, magenta), 40) << "the inline coin";
    // This region ends at 230, below the first line, so lit pixels in it must come from wrapped
    // lines.
    EXPECT_GT(count(20, 60, 300, 230, lit), 100) << "the body wraps onto more lines";
    EXPECT_GT(count(500, 60, 620, 120, lit), 10) << "right text sits at the bottom right of its box";
    // The box on the right covers x from 340 to 620 and y from 60 to 260. Text aligned to its
    // lower right must leave this opposite corner dark.
    EXPECT_EQ(count(340, 150, 440, 260, lit), 0) << "and leaves the top left of its box empty";
}

}  // namespace UiTextTest
