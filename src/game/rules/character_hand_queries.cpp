/*
 * Chooses between the right and left hand item of a character's cached data, starting with the
 * hand the caller asks for. `isLeftHand` carries the wish in and the hand really chosen out. One
 * overload makes the choice for item and damage together and the item-only form wraps it, while
 * the damage-only forms repeat the same order and must be kept in step with it.
 */
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

namespace Korvane::CharacterDataExtensions {

void GetAvailableWeapon(const ICharacterData& data, bool& isLeftHand, CharacterItem& characterItem,
                        Engine::Ref<DamageInfo>& damageInfo)
{
    Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(data);
    if (!isLeftHand) {
        if (cache->IsRightHandItemAvailable()) {
            characterItem = cache->RightHandItem();
            damageInfo = cache->RightHandDamageInfo();
            return;
        }
        isLeftHand = true;
    }
    // Reached by a left-hand request, or after the right hand proved unavailable.
    if (cache->IsLeftHandItemAvailable()) {
        characterItem = cache->LeftHandItem();
        damageInfo = cache->LeftHandDamageInfo();
        return;
    }
    // Last resort: the right hand's values are returned although it is not available, or was not
    // tested because the left was asked for.
    isLeftHand = false;
    characterItem = cache->RightHandItem();
    damageInfo = cache->RightHandDamageInfo();
}

CharacterItem GetAvailableWeapon(const ICharacterData& data, bool& isLeftHand)
{
    CharacterItem characterItem;
    Engine::Ref<DamageInfo> damageInfo;
    GetAvailableWeapon(data, isLeftHand, characterItem, damageInfo);
    return characterItem;
}

Engine::Ref<DamageInfo> GetAvailableWeaponDamageInfo(const ICharacterData& data, bool& isLeftHand)
{
    return GetAvailableWeaponDamageInfo(*CharacterDataCacheManager::GetCaches(data), isLeftHand);
}

Engine::Ref<DamageInfo> GetAvailableWeaponDamageInfo(const CharacterDataCache& cache, bool& isLeftHand)
{
    // As GetAvailableWeapon, without copying the item that is not asked for.
    if (!isLeftHand) {
        if (cache.IsRightHandItemAvailable())
            return cache.RightHandDamageInfo();
        isLeftHand = true;
    }
    if (cache.IsLeftHandItemAvailable())
        return cache.LeftHandDamageInfo();
    isLeftHand = false;
    return cache.RightHandDamageInfo();
}

}  // namespace Korvane::CharacterDataExtensions
