#pragma once

#include <cstdint>

namespace Korvane {

/// Ground materials for footsteps. A ground object names its material by its collider's physics material, read
/// as one of these names ignoring case.
enum class TerrainMaterialType : std::int32_t {
    Null = 0,
    Normal = 1,
    Water = 2,
    Ground = 3,
    Grass = 4,
    Concrete = 5,
    Dirt = 6,
    Metal = 7,
    Wood = 8,
    Snow = 9,
    Glass = 10,
    Fabric = 11,
    Rock = 12,
    Tile = 13,
    Thinmetal = 14,
    Cardboard = 15,
    Sand = 16,
};

}  // namespace Korvane
