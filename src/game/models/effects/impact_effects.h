#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/core/inspector_fields.h"

#include "engine/assets/data_asset.h"
#include "engine/base/task.h"
#include "engine/base/vector.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

/// The surface material of terrain; the names are the lookup keys of terrain entries.
enum class TerrainMaterialType : uint8_t {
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

/// "Metal" for Metal; "NULL" for Null.
std::string_view TerrainMaterialTypeName(TerrainMaterialType type);

/// The effect shown where a hit lands on objects of one tag or on one terrain material.
struct ImpactEffect {
    TagField tag;
    TerrainMaterialType terrainType = TerrainMaterialType::Null;
    AssetReferenceGameEffect remoteEffect;

    /// Loads the effect and takes a pooled copy at the pose. Not awaited by callers.
    Engine::Task<> Play(Engine::Vec3 position, Engine::Quat rotation) const;
};

/// The impact effects of a weapon by hit key (tag or terrain material name), with a default. The lookup map is
/// built on first use and never rebuilt.
class ImpactEffects : public Engine::DataAsset {
public:
    ImpactEffect defaultImpactEffect;
    std::vector<ImpactEffect> impactEffects;
    std::vector<ImpactEffect> impactTerrainEffects;

    const tsl::ordered_map<std::string, ImpactEffect>& Effects();
    /// The entry of `tag`, else a valid default; false when neither.
    bool TryGetEffect(const std::string& tag, ImpactEffect& effect);
    /// Plays the entry found for `tag`; nothing when none.
    void PlayEffect(const std::string& tag, Engine::Vec3 position, Engine::Quat rotation);

private:
    tsl::ordered_map<std::string, ImpactEffect> _cacheEffects;
    bool _cacheBuilt = false;
};

}  // namespace Korvane
