/*
 * Draws two overlays of coloured rectangles over one camera and reads single pixels back to check
 * order, blending, clipping and stencilling. AddRect fills the batches, and each overlay's
 * batchCount is set to match the number it holds. The pixels are picked so that a different rule
 * decides the colour at each kind of spot.
 */
#include "engine/render/render_overlay.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

namespace RenderTest {

class OverlayTest : public RenderFixture {
protected:
    // Appends a quad as four corners and two triangles, 0-1-2 and 2-3-0. Indices are offset by the
    // vertex count on entry, so rectangles can share a batch: a second one would use 4, 5, 6, 6,
    // 7, 4.
    static void AddRect(Engine::OverlayBatch& batch, glm::vec2 lo, glm::vec2 hi, glm::vec4 colour)
    {
        const auto base = static_cast<std::uint32_t>(batch.vertices.size());
        batch.vertices.push_back({{lo.x, lo.y, 0}, {0, 0}, colour});
        batch.vertices.push_back({{lo.x, hi.y, 0}, {0, 1}, colour});
        batch.vertices.push_back({{hi.x, hi.y, 0}, {1, 1}, colour});
        batch.vertices.push_back({{hi.x, lo.y, 0}, {1, 0}, colour});
        for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
            batch.indices.push_back(base + i);
    }
};

// Screen-space batches land on the pixels they name, over the cameras, in sort order, clipped and stencilled.
TEST_F(OverlayTest, BatchesDrawOverTheCamerasInOrderWithClipAndStencil)
{
    AddCamera({0, 0, -5}, {0, 0, 0});
    auto top = world->CreateOverlay();
    auto bottom = world->CreateOverlay();
    // Sort order is the reverse of creation order, so drawing in creation order would hide the
    // white under the red.
    top->sortOrder = 2;
    bottom->sortOrder = 1;
    keep.push_back(top);
    keep.push_back(bottom);

    bottom->batches.resize(1);
    AddRect(bottom->batches[0], {0, 0}, {160, 240}, {1, 0, 0, 1});
    bottom->batchCount = 1;

    top->batches.resize(4);
    // Half-transparent white over the left half of the red.
    AddRect(top->batches[0], {0, 0}, {80, 120}, {1, 1, 1, 0.5f});
    // A green rectangle clipped to 200..240 across.
    top->batches[1].clip = true;
    top->batches[1].clipRect = {200, 0, 240, 240};
    AddRect(top->batches[1], {180, 0}, {260, 60}, {0, 1, 0, 1});
    // A stencil shape (not drawn) and blue drawn only inside it.
    top->batches[2].stencilChange = 1;
    top->batches[2].writeColor = false;
    AddRect(top->batches[2], {260, 100}, {300, 140}, {1, 1, 1, 1});
    top->batches[3].stencilRef = 1;
    AddRect(top->batches[3], {240, 80}, {320, 160}, {0, 0, 1, 1});
    top->batchCount = 4;

    const Engine::Image image = Draw("overlay");
    EXPECT_TRUE(Near(image.At(120, 200), {1, 0, 0, 1}, 0.02f));
    // Half of white over red keeps red at 1 and lifts green and blue to 0.5 * 1 + 0.5 * 0 = 0.5.
    EXPECT_TRUE(Near(image.At(40, 60), {1, 0.5f, 0.5f, 1}, 0.03f)) << "blended over the lower overlay";
    EXPECT_TRUE(Near(image.At(220, 30), {0, 1, 0, 1}, 0.02f));
    // x = 190 is inside the rectangle (180..260) but left of the clip edge at 200.
    EXPECT_TRUE(Near(image.At(190, 30), {0.2f, 0.3f, 0.5f, 1}, 0.02f)) << "clipped away: the camera's clear colour";
    EXPECT_TRUE(Near(image.At(280, 120), {0, 0, 1, 1}, 0.02f));
    EXPECT_TRUE(Near(image.At(250, 90), {0.2f, 0.3f, 0.5f, 1}, 0.02f)) << "outside the stencil shape";
    // One batch below and four above; the stencil batch counts although it writes no colour.
    EXPECT_EQ(renderer->Stats().overlayBatches, 5);

    top->enabled = false;
    const Engine::Image hidden = Draw("overlay_hidden");
    EXPECT_TRUE(Near(hidden.At(220, 30), {0.2f, 0.3f, 0.5f, 1}, 0.02f));
}

}  // namespace RenderTest
