#include "engine/render/tilemap_renderer.h"
#include "drawn_scene.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/image.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace RenderTest {
namespace tilemap_renderer_test {

// A picture whose left half is one colour and right half another, so a stretched or flipped tile shows.
Engine::Ref<Engine::TextureAsset> Halves(const glm::vec4& left, const glm::vec4& right)
{
    Engine::Image image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.Set(x, y, x < 4 ? left : right);
    auto texture = std::make_shared<Engine::Texture>(std::move(image), false);
    texture->SetFilter(Engine::FilterMode::Point);
    return Engine::TextureAsset::Make(texture);
}

}  // namespace tilemap_renderer_test

class TilemapDrawing : public DrawnScene {};

TEST_F(TilemapDrawing, TilesFillTheirCellsTintedByTheMapAndTileColours)
{
    // Orthographic, 6 units tall: 40 pixels to a unit, the origin at the screen centre.
    camera->orthographic = true;
    camera->orthographicSize = 3.0f;
    Engine::SceneObject& map = Engine::CreateObject("Map");
    auto& tiles = map.AddComponent<Engine::TilemapRenderer>();
    tiles.origin = {-2.0f, -1.0f};
    tiles.cellSize = {1.0f, 1.0f};
    const auto white = tilemap_renderer_test::Halves({1, 1, 1, 1}, {1, 1, 1, 1});
    const auto split = tilemap_renderer_test::Halves({1, 1, 1, 1}, {0, 0, 1, 1});
    tiles.SetTile({0, 0}, white);
    tiles.SetTile({1, 0}, split);
    tiles.SetTile({3, 1}, white);
    tiles.SetTileColor({3, 1}, {0, 1, 0, 1});
    tiles.color = {1.0f, 0.5f, 0.5f, 1.0f};

    // The centre of cell (x, y) on screen, pixels y up.
    const auto at = [&](float x, float y) {
        return glm::ivec2(160 + static_cast<int>((tiles.origin.x + x) * 40.0f),
                          120 + static_cast<int>((tiles.origin.y + y) * 40.0f));
    };
    struct Case {
        glm::vec2 cell;  // in cells, fractions for inside one
        glm::vec4 expected;
        const char* what;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {1.0f, 0.5f, 0.5f, 1}, "a white tile takes the map's colour"},
        {{1.25f, 0.5f}, {1.0f, 0.5f, 0.5f, 1}, "left half of the split tile"},
        {{1.75f, 0.5f}, {0.0f, 0.0f, 0.5f, 1}, "its blue right half, tinted"},
        {{3.5f, 1.5f}, {0.0f, 0.5f, 0.0f, 1}, "a tile's own colour times the map's"},
        {{2.5f, 0.5f}, {0, 0, 0, 1}, "an empty cell shows what is behind"},
        {{0.5f, 1.5f}, {0, 0, 0, 1}, "above the first tile"},
    };
    const Engine::Image drawn = Frame("tilemap");
    for (const Case& c : cases) {
        const glm::ivec2 p = at(c.cell.x, c.cell.y);
        EXPECT_TRUE(Shows(drawn, p.x, p.y, c.expected, 0, 0.03f))
            << c.what << " at " << p.x << "," << p.y << ": " << drawn.At(p.x, p.y).x << " " << drawn.At(p.x, p.y).y
            << " " << drawn.At(p.x, p.y).z;
    }
    // Cells are whole: one pixel inside each edge of cell (0, 0) is tile, one outside is not.
    EXPECT_TRUE(Shows(drawn, at(0, 0).x + 1, at(0, 0).y + 1, {1.0f, 0.5f, 0.5f, 1}, 0, 0.03f));
    EXPECT_TRUE(Shows(drawn, at(1, 1).x - 2, at(1, 1).y - 2, {1.0f, 0.5f, 0.5f, 1}, 0, 0.03f));
    EXPECT_TRUE(Shows(drawn, at(0, 0).x - 2, at(0, 0).y + 5, {0, 0, 0, 1}, 0, 0.03f));

    // The map follows its object, and a new colour shows in the next frame.
    map.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    tiles.color = {1, 1, 1, 1};
    const Engine::Image moved = Frame("tilemap_moved");
    const glm::ivec2 p = at(0.5f, 1.5f);
    EXPECT_TRUE(Shows(moved, p.x, p.y, {1, 1, 1, 1}, 0, 0.03f)) << "moved up a cell, untinted";
}

TEST_F(TilemapDrawing, KeepsOneTileToACellAndSharesItsCellsWithTheCollider)
{
    Engine::SceneObject& map = Engine::CreateObject("Map");
    auto& tiles = map.AddComponent<Engine::TilemapRenderer>();
    tiles.origin = {-2.0f, -1.0f};
    tiles.cellSize = {0.5f, 2.0f};
    const auto a = tilemap_renderer_test::Halves({1, 0, 0, 1}, {1, 0, 0, 1});
    const auto b = tilemap_renderer_test::Halves({0, 1, 0, 1}, {0, 1, 0, 1});
    tiles.SetTile({0, 0}, a);
    tiles.SetTile({2, 0}, a);
    tiles.SetTile({0, 0}, b);
    EXPECT_EQ(tiles.TileCount(), 2) << "setting a filled cell replaces its tile";
    EXPECT_EQ(tiles.GetTile({0, 0}).texture.Get(), b.Get());
    EXPECT_FALSE(tiles.GetTile({1, 0}).texture);
    tiles.SetTile({2, 0}, nullptr);
    EXPECT_FALSE(tiles.HasTile({2, 0})) << "an empty picture clears the cell";
    tiles.SetTile({3, 2}, a);

    Engine::SceneObject& solid = Engine::CreateObject("Solid");
    solid.AddComponent<Engine::TilemapCollider2D>().SetTiles(tiles.ColliderTiles());
    StepFrame();
    const Engine::TilemapCollider2D& collider = *solid.GetComponent<Engine::TilemapCollider2D>();
    ASSERT_EQ(tiles.Items().size(), 2u);
    for (const auto& item : tiles.Items()) {
        // Where a tile is drawn the collider is solid, and a step outside it is not (but for the other tile).
        const Engine::Bounds drawn = item->WorldBounds();
        EXPECT_TRUE(collider.OverlapPoint({drawn.center.x, drawn.center.y}));
        EXPECT_NEAR(drawn.extents.x, 0.25f, 1e-4f);
        EXPECT_NEAR(drawn.extents.y, 1.0f, 1e-4f);
    }
    EXPECT_FALSE(collider.OverlapPoint({-2.0f + 1.25f, 0.0f})) << "cell (2, 0) was cleared";

    map.SetActive(false);
    for (const auto& item : tiles.Items())
        EXPECT_FALSE(item->enabled) << "an inactive map draws nothing";
    tiles.ClearAllTiles();
    map.SetActive(true);
    StepFrame();
    EXPECT_TRUE(tiles.Items().empty());
}

}  // namespace RenderTest
