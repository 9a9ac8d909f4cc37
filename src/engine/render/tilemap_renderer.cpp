/*
 * Draws a list of tiles by keeping one sprite item per entry, matched by position in the list.
 * Editing methods change the list alone, and SyncItem later brings the number of items and their
 * contents into line with it. The list is public and may hold several entries for one cell, so
 * lookups search from the back to find the one on top, while removal and the collider's cell list
 * deal with the duplicates. Lookups are linear in the number of tiles.
 */
#include "engine/render/tilemap_renderer.h"

#include "engine/base/describe.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/render_sprite.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

DESCRIBE_RECORD(Engine::Tile, FIELDS(cell, texture, rect, color));
DESCRIBE(Engine::TilemapRenderer, Engine::Component, FIELDS(origin, cellSize, color, material, sortingOrder, tiles));

namespace Engine {

TilemapRenderer::TilemapRenderer() = default;
TilemapRenderer::~TilemapRenderer() = default;

std::ptrdiff_t TilemapRenderer::IndexOf(glm::ivec2 cell) const
{
    // The last entry for a cell is the one on top.
    for (std::size_t i = tiles.size(); i-- > 0;)
        if (tiles[i].cell == cell)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// The pointer refers into the tile list and is good only until tiles are added or removed.
Tile* TilemapRenderer::Find(glm::ivec2 cell)
{
    const std::ptrdiff_t index = IndexOf(cell);
    return index < 0 ? nullptr : &tiles[static_cast<std::size_t>(index)];
}

void TilemapRenderer::SetTile(glm::ivec2 cell, Ref<TextureAsset> texture, glm::vec4 rect)
{
    if (!texture) {
        RemoveTile(cell);
        return;
    }
    // Changing the picture of a filled cell keeps its tint and its place in the list. A new tile
    // starts with a white tint, which leaves the map's colour as it is.
    if (Tile* tile = Find(cell)) {
        tile->texture = std::move(texture);
        tile->rect = rect;
        return;
    }
    tiles.push_back({cell, std::move(texture), rect, glm::vec4(1.0f)});
}

void TilemapRenderer::SetTileColor(glm::ivec2 cell, const glm::vec4& tint)
{
    if (Tile* tile = Find(cell))
        tile->color = tint;
}

bool TilemapRenderer::HasTile(glm::ivec2 cell) const
{
    return IndexOf(cell) >= 0;
}

Tile TilemapRenderer::GetTile(glm::ivec2 cell) const
{
    const std::ptrdiff_t index = IndexOf(cell);
    if (index >= 0)
        return tiles[static_cast<std::size_t>(index)];
    Tile none;
    none.cell = cell;
    return none;
}

void TilemapRenderer::RemoveTile(glm::ivec2 cell)
{
    // Removes all entries for the cell; taking just the top one would uncover an older duplicate.
    std::erase_if(tiles, [&](const Tile& tile) { return tile.cell == cell; });
}

void TilemapRenderer::ClearAllTiles()
{
    tiles.clear();
}

Tilemap2D TilemapRenderer::ColliderTiles() const
{
    Tilemap2D map;
    map.origin = origin;
    map.cellSize = cellSize;
    // Cells listed more than once are passed on once, in order of first appearance. The search
    // through the cells gathered so far makes the cost grow with the square of their number.
    for (const Tile& tile : tiles)
        if (std::find(map.cells.begin(), map.cells.end(), tile.cell) == map.cells.end())
            map.cells.push_back(tile.cell);
    return map;
}

Bounds TilemapRenderer::WorldBounds()
{
    SyncNow();
    Bounds bounds = Bounds::Empty();
    for (const std::shared_ptr<RenderSprite>& item : _items)
        bounds.Encapsulate(item->WorldBounds());
    // Without any tile bounds the answer is a box of no size at the object's position, so callers
    // do not get the inverted or empty box.
    return bounds.IsEmpty() ? Bounds::FromCenterExtents(GetTransform().Position(), glm::vec3(0.0f)) : bounds;
}

void TilemapRenderer::SetItemEnabled(bool enabled)
{
    // Remembered because items made by a later sync have to take on the same state.
    _enabled = enabled;
    for (const std::shared_ptr<RenderSprite>& item : _items)
        item->enabled = enabled;
}

void TilemapRenderer::SyncItem(bool moved)
{
    // Tiles come and go, so every item is refreshed each time; the pose is cheap next to drawing them.
    static_cast<void>(moved);
    // Items carry no identity of their own: after a removal in the middle, the following tiles
    // move down one item, and the loop below rewrites each item in full.
    if (_items.size() > tiles.size())
        _items.resize(tiles.size());
    while (_items.size() < tiles.size())
        _items.push_back(RenderSystem::World().CreateSpriteRenderer());
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const std::shared_ptr<Material> shared = material ? material->Material() : nullptr;
    const int layer = Owner().Layer();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        RenderSprite& item = *_items[i];
        item.sprite.texture = tile.texture ? tile.texture->Texture() : nullptr;
        item.sprite.rect = tile.rect;
        item.sprite.pivot = glm::vec2(0.0f);
        item.sprite.pixelsPerUnit = 100.0f;
        // Measured after the texture and rectangle are set, since the size depends on them.
        const glm::vec2 size = item.sprite.Size();
        const glm::vec2 corner = origin + glm::vec2(tile.cell) * cellSize;
        // Stretches the picture over the cell from its lower left corner, which the zero pivot
        // puts at the origin of the sprite. A 32 pixel wide picture measures 0.32 units, so a cell
        // 1 wide scales it by 3.125; with origin 0, cell (2, 1) starts at (2, 1). The scale
        // cancels the fixed pixelsPerUnit, and the lower limit keeps a size of 0 from dividing by
        // zero.
        item.localToWorld = glm::scale(glm::translate(toWorld, glm::vec3(corner, 0.0f)),
                                       glm::vec3(cellSize / glm::max(size, glm::vec2(1e-6f)), 1.0f));
        item.color = color * tile.color;
        item.material = shared;
        item.layer = layer;
        item.sortingOrder = sortingOrder;
        item.enabled = _enabled;
    }
}

}  // namespace Engine
