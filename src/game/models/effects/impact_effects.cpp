/*
 * Finds the effect for a hit by a string key and plays a pooled copy of it. Effects builds one map
 * out of the default, the tag entries and the terrain entries; TryGetEffect looks a key up there
 * and falls back to the default, and PlayEffect starts what was found. As the map is built once,
 * changes made to the lists after the first lookup have no effect on it.
 */
#include "game/models/effects/impact_effects.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"
#include "game/models/effects/game_effect.h"

#include "engine/base/describe.h"

#include <array>

namespace Korvane {

namespace impact_effects_cpp {
// Indexed by the value of TerrainMaterialType, so the order must follow the enum: Metal is 7 and
// finds "Metal" at index 7. The texts are also the map keys of terrain entries, so changing one
// changes what a lookup must ask for.
constexpr std::array<std::string_view, 17> kTerrainNames = {
    "NULL", "Normal", "Water",  "Ground", "Grass", "Concrete",  "Dirt",      "Metal", "Wood",
    "Snow", "Glass",  "Fabric", "Rock",   "Tile",  "Thinmetal", "Cardboard", "Sand",
};

bool SameEntry(const ImpactEffect& a, const ImpactEffect& b)
{
    return a.tag.tag == b.tag.tag && a.terrainType == b.terrainType &&
           a.remoteEffect.RuntimeKey() == b.remoteEffect.RuntimeKey();
}

// Holds its own copies of the arguments, because PlayEffect calls Play on a local ImpactEffect
// that is gone while the template may still be loading.
Engine::Task<> PlayLoaded(AssetReferenceGameEffect remoteEffect, Engine::Vec3 position, Engine::Quat rotation)
{
    Engine::Ref<GameEffect> prefab = co_await RemoteAssetsManager::GetOrLoadAssetAsync<GameEffect>(remoteEffect);
    if (prefab)
        PoolSystem::GetInstance(*prefab, position, rotation);
}
}  // namespace impact_effects_cpp

std::string_view TerrainMaterialTypeName(TerrainMaterialType type)
{
    const auto index = static_cast<std::size_t>(type);
    return index < impact_effects_cpp::kTerrainNames.size() ? impact_effects_cpp::kTerrainNames[index] : "";
}

Engine::Task<> ImpactEffect::Play(Engine::Vec3 position, Engine::Quat rotation) const
{
    return impact_effects_cpp::PlayLoaded(remoteEffect, position, rotation);
}

const tsl::ordered_map<std::string, ImpactEffect>& ImpactEffects::Effects()
{
    if (_cacheBuilt)
        return _cacheEffects;
    // Set before the early return below, so an empty result is remembered as well. Without tag
    // entries the map stays empty and TryGetEffect has just the default to offer.
    _cacheBuilt = true;
    _cacheEffects.clear();
    if (impactEffects.empty())
        return _cacheEffects;
    // Goes in first so that a listed entry with the same key replaces it.
    _cacheEffects.insert_or_assign(defaultImpactEffect.tag.tag, defaultImpactEffect);
    std::vector<ImpactEffect> entries;
    for (const auto* list : {&impactEffects, &impactTerrainEffects})
        for (const ImpactEffect& entry : *list) {
            bool seen = false;
            for (const ImpactEffect& kept : entries)
                seen = seen || impact_effects_cpp::SameEntry(kept, entry);
            if (!seen)
                entries.push_back(entry);
        }
    // On equal keys the later entry wins, and terrain entries come after tag entries: a terrain
    // entry for Metal replaces a tag entry whose tag is "Metal". Entries without a valid effect
    // are left out, so they cannot displace an earlier one.
    for (const ImpactEffect& entry : entries) {
        if (!RemoteAssetsManager::Detail::IsValid(entry.remoteEffect))
            continue;
        // A terrain type takes precedence over the tag of the same entry; the tag counts only when
        // the type is Null.
        const std::string key = entry.terrainType != TerrainMaterialType::Null
                                    ? std::string(TerrainMaterialTypeName(entry.terrainType))
                                    : entry.tag.tag;
        _cacheEffects.insert_or_assign(key, entry);
    }
    return _cacheEffects;
}

bool ImpactEffects::TryGetEffect(const std::string& tag, ImpactEffect& effect)
{
    const auto& effects = Effects();
    if (auto found = effects.find(tag); found != effects.end()) {
        effect = found->second;
        return true;
    }
    if (RemoteAssetsManager::Detail::IsValid(defaultImpactEffect.remoteEffect)) {
        effect = defaultImpactEffect;
        return true;
    }
    // Clears the caller's object, so a failed lookup leaves no entry from an earlier call in it.
    effect = ImpactEffect{};
    return false;
}

void ImpactEffects::PlayEffect(const std::string& tag, Engine::Vec3 position, Engine::Quat rotation)
{
    ImpactEffect effect;
    if (TryGetEffect(tag, effect))
        effect.Play(position, rotation).Forget();
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::ImpactEffect, FIELDS(tag, terrainType, remoteEffect));
DESCRIBE(Korvane::ImpactEffects, Engine::DataAsset, FIELDS(defaultImpactEffect, impactEffects, impactTerrainEffects));
DESCRIBE_ENUM(Korvane::TerrainMaterialType, Null, Normal, Water, Ground, Grass, Concrete, Dirt, Metal, Wood, Snow,
              Glass, Fabric, Rock, Tile, Thinmetal, Cardboard, Sand);
