/*
 * Works out a character item's armor, damage and battle points from its item data, its level and
 * the stats rate of the gameplay rule; the battle points build on the damage range.
 */
#include "game/character/character_item.h"
#include "game/character/item_extensions.h"
#include "game/data/damage_element.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/item_interfaces.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"

namespace Korvane {

float CharacterItem::GetEquipmentStatsRate() const
{
    // With no game instance or no gameplay rule in place, the rate is 1.
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || !instance->GameplayRule())
        return 1;
    return instance->GameplayRule()->GetEquipmentStatsRate(*this);
}

std::pair<Engine::Ref<DamageElement>, float> CharacterItem::GetArmorAmount() const
{
    Engine::Ref<IDefendEquipmentItem> defendItem = GetDefendItem();
    if (!defendItem)
        return {Engine::Ref<DamageElement>(), 0.0f};
    return ItemExtensions::GetArmorAmount(defendItem.Get(), level, GetEquipmentStatsRate());
}

std::pair<Engine::Ref<DamageElement>, MinMaxFloat> CharacterItem::GetDamageAmount() const
{
    Engine::Ref<IWeaponItem> weaponItem = GetWeaponItem();
    if (!weaponItem)
        return {Engine::Ref<DamageElement>(), MinMaxFloat{}};
    return ItemExtensions::GetDamageAmount(weaponItem.Get(), level, GetEquipmentStatsRate());
}

float CharacterItem::GetWeaponDamageBattlePoints() const
{
    if (!GetWeaponItem())
        return 0;
    const auto [element, amount] = GetDamageAmount();
    // The default element serves the score lookup only; without one either, the score and so the
    // result are 0.
    Engine::Ref<DamageElement> scored = element ? element : GameInstance::DefaultDamageElement();
    const float score = scored ? scored->damageBattlePointScore : 0.0f;
    // Average damage times the score: a range of 10 to 20 with a score of 2 gives 30 x 2 x 0.5 =
    // 30.
    return (amount.min + amount.max) * score * 0.5f;
}

}  // namespace Korvane
