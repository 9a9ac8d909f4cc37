/*
 * Hands the status effects that an equipment item or a socket enhancer lists for attacks to
 * CharacterDataExtensions::ApplyStatusEffect. The functions differ only in which list they take
 * from the item, which level they pass and whether a weapon goes along. They keep no state and
 * decide nothing about the effects themselves: a null item ends the call here, while level and
 * target are passed on for ApplyStatusEffect to judge.
 */
#include "game/character/character_item.h"
#include "game/character/character_use_checks.h"
#include "game/character/item_extensions.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/character/base_character_entity.h"

namespace Korvane::item_status_effects {

// Turns the raw pointer into the Ref that ApplyStatusEffect takes. A null target becomes an empty
// Ref, so the functions below need no target test of their own.
Engine::Ref<BaseCharacterEntity> TargetOf(BaseCharacterEntity* target)
{
    // The Ref is built from a reference, so the test has to come before the dereference.
    return target ? Engine::Ref<BaseCharacterEntity>(*target) : Engine::Ref<BaseCharacterEntity>();
}

}  // namespace Korvane::item_status_effects

namespace Korvane::ItemExtensions {

// The level is not checked here: 0 or a negative value still reaches ApplyStatusEffect.
void ApplySelfStatusEffectsWhenAttacking(const IEquipmentItem* equipmentItem, std::int32_t level,
                                         const EntityInfo& applier, const CharacterItem& weapon,
                                         BaseCharacterEntity* target)
{
    // The null test protects the call on the item. The pointer passed on is the address of the
    // list the item returns by reference, so it is not null and no list is copied here.
    if (equipmentItem != nullptr)
        CharacterDataExtensions::ApplyStatusEffect(&equipmentItem->SelfStatusEffectsWhenAttacking(), level, applier,
                                                   weapon, item_status_effects::TargetOf(target));
}

// "Enemy" selects the list and nothing else: a caller that passes the attacker as `target` puts
// the enemy effects on the attacker.
void ApplyEnemyStatusEffectsWhenAttacking(const IEquipmentItem* equipmentItem, std::int32_t level,
                                          const EntityInfo& applier, const CharacterItem& weapon,
                                          BaseCharacterEntity* target)
{
    if (equipmentItem != nullptr)
        CharacterDataExtensions::ApplyStatusEffect(&equipmentItem->EnemyStatusEffectsWhenAttacking(), level, applier,
                                                   weapon, item_status_effects::TargetOf(target));
}

// There is no weapon parameter, so CharacterItem::Empty fills the place that ApplyStatusEffect has
// for one.
void ApplySelfStatusEffectsWhenAttacked(const IEquipmentItem* equipmentItem, std::int32_t level,
                                        const EntityInfo& applier, BaseCharacterEntity* target)
{
    if (equipmentItem != nullptr)
        CharacterDataExtensions::ApplyStatusEffect(&equipmentItem->SelfStatusEffectsWhenAttacked(), level, applier,
                                                   CharacterItem::Empty, item_status_effects::TargetOf(target));
}

// An item with both a self and an enemy list needs two calls, each with its own target.
void ApplyEnemyStatusEffectsWhenAttacked(const IEquipmentItem* equipmentItem, std::int32_t level,
                                         const EntityInfo& applier, BaseCharacterEntity* target)
{
    if (equipmentItem != nullptr)
        CharacterDataExtensions::ApplyStatusEffect(&equipmentItem->EnemyStatusEffectsWhenAttacked(), level, applier,
                                                   CharacterItem::Empty, item_status_effects::TargetOf(target));
}

// An enhancer comes without a level, so 1 is passed, the lowest level at which effects are
// applied.
void ApplySelfStatusEffectsWhenAttacking(const ISocketEnhancerItem* socketEnhancerItem, const EntityInfo& applier,
                                         const CharacterItem& weapon, BaseCharacterEntity* target)
{
    if (socketEnhancerItem != nullptr)
        CharacterDataExtensions::ApplyStatusEffect(&socketEnhancerItem->SelfStatusEffectsWhenAttacking(), 1, applier,
                                                   weapon, item_status_effects::TargetOf(target));
}

void ApplyEnemyStatusEffectsWhenAttacking(const ISocketEnhancerItem* socketEnhancerItem, const EntityInfo& applier,
                                          const CharacterItem& weapon, BaseCharacterEntity* target)
{
    if (socketEnhancerItem != nullptr)
        CharacterDataExtensions::ApplyStatusEffect(&socketEnhancerItem->EnemyStatusEffectsWhenAttacking(), 1, applier,
                                                   weapon, item_status_effects::TargetOf(target));
}

void ApplySelfStatusEffectsWhenAttacked(const ISocketEnhancerItem* socketEnhancerItem, const EntityInfo& applier,
                                        BaseCharacterEntity* target)
{
    if (socketEnhancerItem != nullptr)
        CharacterDataExtensions::ApplyStatusEffect(&socketEnhancerItem->SelfStatusEffectsWhenAttacked(), 1, applier,
                                                   CharacterItem::Empty, item_status_effects::TargetOf(target));
}

void ApplyEnemyStatusEffectsWhenAttacked(const ISocketEnhancerItem* socketEnhancerItem, const EntityInfo& applier,
                                         BaseCharacterEntity* target)
{
    if (socketEnhancerItem != nullptr)
        CharacterDataExtensions::ApplyStatusEffect(&socketEnhancerItem->EnemyStatusEffectsWhenAttacked(), 1, applier,
                                                   CharacterItem::Empty, item_status_effects::TargetOf(target));
}

}  // namespace Korvane::ItemExtensions
