/*
 * Computes the weapon getter results that need a default, a cache or a random draw. State stays
 * with the caller, which passes in the field or cache to fill, so a result worked out once is
 * found there on the next read.
 */
#include "game/data/items/weapon_item_fields.h"

#include "engine/base/random.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"

namespace Korvane::WeaponItemFields {

const Engine::Ref<Korvane::WeaponType>& DefaultedWeaponType(Engine::Ref<Korvane::WeaponType>& weaponType)
{
    if (!weaponType) {
        // With no game instance yet the field stays empty, and the next read tries again.
        if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
            weaponType = instance->DefaultWeaponType();
    }
    return weaponType;
}

const ItemIdSet& AmmoItemIds(std::optional<ItemIdSet>& cache, const std::vector<Engine::Ref<BaseItem>>& ammoItems)
{
    // An empty set still counts as cached, so a weapon without ammo items is not scanned again.
    if (!cache) {
        ItemIdSet ids;
        for (const Engine::Ref<BaseItem>& item : ammoItems) {
            if (item)
                ids.Add(item->DataId());
        }
        cache = std::move(ids);
    }
    return *cache;
}

const AudioClipWithVolumeSettings* DrawClip(const std::vector<AudioClipWithVolumeSettings>& clips)
{
    // Answered before the draw, since an empty list would give it an upper bound of -1.
    if (clips.empty())
        return nullptr;
    const std::int32_t index = Engine::Random::Range(0, static_cast<std::int32_t>(clips.size()) - 1);
    return &clips[static_cast<std::size_t>(index)];
}

}  // namespace Korvane::WeaponItemFields
