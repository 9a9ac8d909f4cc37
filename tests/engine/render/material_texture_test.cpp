/*
 * Checks how materials and textures keep their data, and then that a draw shows it. The first two
 * tests work on the objects alone: shared against instance materials, property fallbacks, pixel
 * edits, copies and the rounding of compression. The rendering tests put a texture on an unlit
 * white quad, so the pixel read back is the texture's own colour, or the fallback's when the
 * texture is refused.
 */
#include "render_fixture.h"

#include "engine/render/texture.h"
#include "support/logged_errors.h"

#include <fmt/core.h>

namespace RenderTest {

TEST(Materials, InstancesAreCopiesAndSharedOnesAreShared)
{
    auto shared = std::make_shared<Engine::Material>();
    shared->SetColor(glm::vec4(1, 0, 0, 1));
    shared->SetFloat("_Glossiness", 0.3f);
    shared->EnableKeyword("_EMISSION");
    Engine::MeshInstance a, b;
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // The first call copies the shared material, and later calls return that same copy. Edits to
    // the copy leave the shared one alone, while edits to the shared one show in b, which has made
    // no copy.
    auto own = a.InstanceMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.InstanceMaterial(), own) << "made once, then kept";
    own->SetColor(glm::vec4(0, 1, 0, 1));
    own->DisableKeyword("_EMISSION");
    EXPECT_EQ(shared->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(own->GetFloat("_Glossiness"), 0.3f);
    shared->SetFloat("_Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(b.SharedMaterial()->GetFloat("_Glossiness"), 0.9f);
    // This is the same shared material as before, and setting it still drops the instance. The
    // test holds on to the old one through own, so the new instance cannot reuse its address.
    a.SetSharedMaterial(shared);
    EXPECT_NE(a.InstanceMaterial(), own) << "a new shared material gives a new instance";

    Engine::Material m;
    EXPECT_EQ(m.RenderQueue(), Engine::RenderQueue::Geometry);
    EXPECT_EQ(Engine::Material(Engine::Shaders::Particle).RenderQueue(), Engine::RenderQueue::Transparent);
    m.SetRenderQueue(3100);
    EXPECT_TRUE(m.IsTransparent());
    m.SetInt("_Cull", 0);
    // The fallback of 2 differs from the stored value, which shows that a stored 0 counts as set.
    EXPECT_EQ(m.GetInt("_Cull", 2), 0);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cull"), 0.0f) << "ints read as floats";
    EXPECT_EQ(m.GetVector("_Missing", glm::vec4(7)), glm::vec4(7));
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
}

TEST(Textures, SetPixelCopyAndCompress)
{
    Engine::Texture t(4, 4, glm::vec4(0, 0, 0, 1));
    const auto v0 = t.Version();
    t.SetPixel(1, 2, glm::vec4(1, 0.5f, 0, 1));
    t.Apply();
    EXPECT_GT(t.Version(), v0);
    EXPECT_TRUE(Near(t.GetPixel(1, 2), glm::vec4(1, 0.5f, 0, 1), 0.01f));
    t.SetPixel(-1, 9, glm::vec4(1));  // outside: ignored

    Engine::Texture copy(2, 2, glm::vec4(0));
    // Asks for 5 by 5 pixels from (1, 2), more than either texture has, so the copy is cut to fit.
    // Pixel (1, 1) comes from (2, 3), opaque black; its alpha of 1 proves it was written, since
    // copy began with alpha 0.
    copy.CopyFrom(t, 1, 2, 5, 5, 0, 0);
    EXPECT_TRUE(Near(copy.GetPixel(0, 0), glm::vec4(1, 0.5f, 0, 1), 0.01f));
    EXPECT_TRUE(Near(copy.GetPixel(1, 1), glm::vec4(0, 0, 0, 1), 0.01f));

    EXPECT_TRUE(t.IsOpaque());
    t.Compress();
    EXPECT_TRUE(t.IsCompressed());
    const glm::vec4 c = t.GetPixel(1, 2);
    // Green has steps of 1/63, so 0.5 becomes 31/63 or 32/63, about 0.492 or 0.508.
    EXPECT_NEAR(c.y, 0.5f, 1.0f / 63 + 1e-3f) << "six bits of green";
    Engine::Texture clear(2, 2, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    clear.Compress();
    // Steps of 1/15 turn 0.5 into 7/15 or 8/15, hence the wider margin.
    EXPECT_NEAR(clear.GetPixel(0, 0).w, 0.5f, 1.0f / 15 + 1e-3f) << "four bits of alpha";
}

using TextureRender = RenderFixture;

TEST_F(TextureRender, CompressedAndEditedTexturesDrawWhatTheyHold)
{
    auto camera = AddCamera({0, 0, -2}, {0, 0, 0});
    auto texture = std::make_shared<Engine::Texture>(2, 2, glm::vec4(0.2f, 0.6f, 0.9f, 1), false);
    texture->SetFilter(Engine::FilterMode::Point);
    auto material = Unlit(glm::vec4(1));
    material->SetMainTexture(texture);
    AddMesh(Engine::MeshShapes::Quad(2), {0, 0, 0}, glm::vec4(1))->SetSharedMaterial(material);
    // The quad spans -1 to 1 with 2 texels a side, so this is the centre of texel (0, 0).
    const glm::vec3 lowerLeft = camera->WorldToScreenPoint({-0.5f, -0.5f, 0});
    EXPECT_TRUE(Near(Draw("texture").At(int(lowerLeft.x), int(lowerLeft.y)), glm::vec4(0.2f, 0.6f, 0.9f, 1), 0.02f));
    texture->SetPixel(0, 0, glm::vec4(1, 0, 0, 1));
    texture->Apply();
    EXPECT_TRUE(Near(Draw("texture_edited").At(int(lowerLeft.x), int(lowerLeft.y)), glm::vec4(1, 0, 0, 1), 0.02f))
        << "pixel (0, 0) is the lower left";
    texture->Compress();
    // Compared with GetPixel and not with pure red, so the draw has to match whatever compression
    // left in the texture.
    EXPECT_TRUE(
        Near(Draw("texture_compressed").At(int(lowerLeft.x), int(lowerLeft.y)), texture->GetPixel(0, 0), 0.02f));
}

TEST_F(TextureRender, TexturesLargerThanTheDeviceTakesAreRefusedWithAnErrorAndDrawnAsTheirFallback)
{
    const int side = renderer->LargestTextureSide();
    // The cases below build textures from this side, so a side of 0 would make them meaningless.
    ASSERT_GT(side, 0);
    AddCamera({0, 0, -2}, {0, 0, 0});
    auto material = Unlit(glm::vec4(1));
    AddMesh(Engine::MeshShapes::Quad(2), {0, 0, 0}, glm::vec4(1))->SetSharedMaterial(material);
    const auto middle = [](const Engine::Image& image) { return image.At(image.width / 2, image.height / 2); };

    // As long as the device takes, a picture draws what it holds.
    auto fits = std::make_shared<Engine::Texture>(side, 1, glm::vec4(1, 0, 0, 1), false);
    material->SetMainTexture(fits);
    EXPECT_TRUE(Near(middle(Draw("texture_at_the_device_side")), glm::vec4(1, 0, 0, 1), 0.02f));
    EXPECT_EQ(renderer->Stats().texturesRefused, 0);

    // A pixel more either way is not handed to the device, where it would fail and draw as nothing (Draw checks that
    // no GL error was raised): it is named in an error, counted, and the draw uses the fallback.
    struct Case {
        const char* name;
        int width;
        int height;
    };
    for (const Case c : {Case{"too_wide", side + 1, 1}, Case{"too_tall", 1, side + 1}}) {
        Engine::Testing::ExpectLoggedError(
            fmt::format("'{}' is {} by {} pixels, larger than the {} a side that this "
                        "device takes",
                        c.name, c.width, c.height, side));
        auto large = std::make_shared<Engine::Texture>(c.width, c.height, glm::vec4(1, 0, 0, 1), false);
        // The expected error quotes the name, so it has to be set before the draw that refuses the
        // texture.
        large->SetName(c.name);
        material->SetMainTexture(large);
        // The refused texture is red and the material white, so a white middle shows the fallback
        // was drawn.
        EXPECT_TRUE(Near(middle(Draw(c.name)), glm::vec4(1), 0.02f)) << c.name;
        // Both cases expect 1, so the count is not a running total over draws.
        EXPECT_EQ(renderer->Stats().texturesRefused, 1) << c.name;
    }
}

}  // namespace RenderTest
