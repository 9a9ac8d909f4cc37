#pragma once

#include "engine/base/bounds.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_component.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {

class RenderSprite;
struct Tilemap2D;

/// One cell of a tile map and the picture in it.
struct Tile {
    glm::ivec2 cell{0};
    Ref<TextureAsset> texture;
    /// In texture pixels, origin bottom left; width or height 0 means the whole texture.
    glm::vec4 rect{0.0f};
    /// Multiplied with the map's colour.
    glm::vec4 color{1.0f};
};

/// Tiles of a grid in the object's local x-y plane: cell (x, y) covers origin + (x, y) * cellSize to one cell further,
/// as TilemapCollider2D lays out its cells, and its picture is stretched over the cell. Every tile is tinted by
/// `color` times its own colour. One cell holds at most one tile; setting it again replaces the tile.
class TilemapRenderer final : public RenderComponent {
public:
    glm::vec2 origin{0.0f};
    glm::vec2 cellSize{1.0f};
    glm::vec4 color{1.0f};
    /// None: the default sprite material.
    Ref<MaterialAsset> material;
    int sortingOrder = 0;

    TilemapRenderer();
    ~TilemapRenderer() override;

    /// An empty texture removes the tile.
    void SetTile(glm::ivec2 cell, Ref<TextureAsset> texture, glm::vec4 rect = glm::vec4(0.0f));
    void SetTileColor(glm::ivec2 cell, const glm::vec4& tint);
    bool HasTile(glm::ivec2 cell) const;
    /// The tile in `cell`; an empty texture when there is none.
    Tile GetTile(glm::ivec2 cell) const;
    void RemoveTile(glm::ivec2 cell);
    void ClearAllTiles();
    int TileCount() const { return static_cast<int>(tiles.size()); }
    /// The filled cells in the collider's terms, for giving a TilemapCollider2D the same shape.
    Tilemap2D ColliderTiles() const;

    Bounds WorldBounds();
    /// The drawn items, one per tile in the order of `tiles`.
    const std::vector<std::shared_ptr<RenderSprite>>& Items() const { return _items; }

    /// Authored in any order; a later entry for the same cell wins when drawn.
    std::vector<Tile> tiles;

protected:
    void SyncItem(bool moved) override;
    void SetItemEnabled(bool enabled) override;

private:
    /// -1 when the cell is empty.
    std::ptrdiff_t IndexOf(glm::ivec2 cell) const;
    Tile* Find(glm::ivec2 cell);

    std::vector<std::shared_ptr<RenderSprite>> _items;
    bool _enabled = false;
};

}  // namespace Engine
