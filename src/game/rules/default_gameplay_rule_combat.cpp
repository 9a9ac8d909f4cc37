/*
 * Decides whether an attack lands and how hard it hits, then carries out what follows: wear on
 * equipment, leech, status effects and fall damage. The pure formulas in DefaultGameplayRuleMath
 * take plain numbers, and the class methods feed them stats read through
 * CharacterDataCacheManager. The chance and amount methods only return numbers, while the
 * durability, received-damage and fall methods write to the characters. After a hit the order
 * matters: the attacker's weapons wear first, then come leech, the attacker's effects and the
 * receiver's effects, and the receiver's shields and other equipment wear last.
 */
#include "game/rules/default_gameplay_rule.h"

#include "engine/base/numbers.h"
#include "engine/base/random.h"
#include "engine/scene/transform.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/item_extensions.h"
#include "game/core/generic_utils.h"
#include "game/data/buff.h"
#include "game/data/buff_extensions.h"
#include "game/data/damage_element.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/entity_info.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/caches/record_caches.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace default_gameplay_rule_combat {

// Bounds shared by the hit, critical and block chances and by the blocked share of damage. A
// critical rate of 0 still gives 0.05 and a rate of 1 or more stops at 0.95, so none of these
// rolls is certain either way.
constexpr float MinChance = 0.05f;
constexpr float MaxChance = 0.95f;

// Returns the stats by value, so a caller keeps its own copy even if the cache changes afterwards.
CharacterStats StatsOf(const BaseCharacterEntity& character)
{
    return CharacterDataCacheManager::GetCaches(character)->Stats();
}

bool IsAlive(const BaseCharacterEntity& character)
{
    return character.CurrentHp() > 0;
}

// Finds the value stored for an element, or null if the map has no entry for it, which lets a
// caller tell a missing entry from a stored 0. The result points into the map, so it is valid only
// while that map lives and is not changed.
const float* FindElementValue(const DamageElementMap& map, const DamageElement& element)
{
    // A linear walk is needed because a key matches by address or by Id: two separate objects that
    // describe the same element count as equal. Null keys are skipped, and the first match wins.
    for (const auto& [key, value] : map)
        if (key && (key.Get() == &element || key->Id() == element.Id()))
            return &value;
    return nullptr;
}

}  // namespace default_gameplay_rule_combat

namespace DefaultGameplayRuleMath {

// Combines the share of accuracy in accuracy plus evasion with the share of the attacker's level
// in both levels. Accuracy 50 against evasion 50 gives 50 / 100 * 2 = 1, and level 30 against
// level 10 then scales it by 0.75, so the chance is 0.75. At equal levels the same stats give 0.5.
float HitChance(float accuracy, float evasion, std::int32_t attackerLevel, std::int32_t receiverLevel)
{
    // This start value stands when either stat is 0, which also avoids 0 / 0. At equal levels it
    // becomes 2 * 0.5 = 1, which the clamp lowers to 0.95.
    float chance = 2;
    if (accuracy != 0 && evasion != 0)
        chance = accuracy / (accuracy + evasion) * 2;
    // A level of 0 on either side leaves the level factor out, so the stats alone decide.
    if (attackerLevel != 0 && receiverLevel != 0) {
        // The sum is made in 64 bits because two large 32-bit levels could overflow.
        const auto levels = static_cast<std::int64_t>(attackerLevel) + receiverLevel;
        chance = static_cast<float>(attackerLevel) / static_cast<float>(levels) * chance;
    }
    return std::clamp(chance, default_gameplay_rule_combat::MinChance, default_gameplay_rule_combat::MaxChance);
}

// Scales damage linearly from 0 at minDistance to the full maxHp at maxDistance, then takes off
// the absorbed share and rounds up. With limits 5 and 15 and 200 HP, a fall of 10 gives 5 * 200 /
// 10 = 100, and absorbs of 0.7 leaves 30. There is no cap at maxDistance: a fall of 20 gives 300
// before absorption.
std::int32_t FallDamage(float distance, float minDistance, float maxDistance, std::int32_t maxHp, float absorbs)
{
    if (distance <= 0 || distance < minDistance)
        return 0;
    // A range that is empty or reversed would divide by zero or flip the sign: any fall that reaches it is full.
    const float range = maxDistance - minDistance;
    float damage = range > 0 ? (distance - minDistance) * static_cast<float>(maxHp) / range : static_cast<float>(maxHp);
    // Single precision: 100 with 0.7 absorbed leaves 30, where a double product would leave 31.
    const double absorbed = std::ceil(damage - damage * absorbs);
    // Written as a negated test so that NaN also ends up as 0, along with absorption of 1 or more,
    // which brings the amount to 0 or below.
    if (!(absorbed > 0))
        return 0;
    // Converting a floating value beyond the 32-bit range is undefined, so larger amounts stop at
    // the maximum. The limit is exact in double but not in float.
    return absorbed >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(absorbed);
}

// Turns the remaining durability into one of five steps for the item's stats. The comparisons are
// strict, so a value exactly on a border falls to the lower step: 50 of 100 gives 0.75, while 51
// of 100 still gives 1.
float EquipmentStatsRate(float durability, float maxDurability)
{
    // An item without a maximum durability does not wear, so it keeps its full stats, and the
    // division below is not reached.
    if (maxDurability <= 0)
        return 1;
    const float rate = durability / maxDurability;
    if (rate > 0.5f)
        return 1;
    if (rate > 0.3f)
        return 0.75f;
    if (rate > 0.15f)
        return 0.5f;
    if (rate > 0.05f)
        return 0.25f;
    // At 5 percent durability or less the item gives no stats, even though it is not yet used up.
    return 0;
}

}  // namespace DefaultGameplayRuleMath

float DefaultGameplayRule::GetHitChance(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver)
{
    using namespace default_gameplay_rule_combat;
    return DefaultGameplayRuleMath::HitChance(StatsOf(attacker).accuracy, StatsOf(damageReceiver).evasion,
                                              attacker.Level(), damageReceiver.Level());
}

// The receiver has no influence here: the rate comes from the attacker's stats alone.
float DefaultGameplayRule::GetCriticalChance(BaseCharacterEntity& attacker, BaseCharacterEntity&)
{
    using namespace default_gameplay_rule_combat;
    return std::clamp(StatsOf(attacker).criRate, MinChance, MaxChance);
}

// Mirrors GetCriticalChance with the receiver's block rate, so a receiver whose blockRate is 0
// still blocks with a chance of 0.05.
float DefaultGameplayRule::GetBlockChance(BaseCharacterEntity&, BaseCharacterEntity& damageReceiver)
{
    using namespace default_gameplay_rule_combat;
    return std::clamp(StatsOf(damageReceiver).blockRate, MinChance, MaxChance);
}

// The rate multiplies the whole damage and is not clamped: 1.5 turns 80 into 120, and a rate below
// 1 would lower the damage.
float DefaultGameplayRule::GetCriticalDamage(BaseCharacterEntity& attacker, BaseCharacterEntity&, float damage)
{
    return default_gameplay_rule_combat::StatsOf(attacker).criDmgRate * damage;
}

// Removes a share of the damage rather than a fixed amount. A rate of 0.25 turns 80 into 60, and
// the clamp keeps the removed share between 5 and 95 percent, so a block neither cancels a hit nor
// leaves it whole.
float DefaultGameplayRule::GetBlockDamage(BaseCharacterEntity&, BaseCharacterEntity& damageReceiver, float damage)
{
    using namespace default_gameplay_rule_combat;
    const float blockDmgRate = std::clamp(StatsOf(damageReceiver).blockDmgRate, MinChance, MaxChance);
    return damage - blockDmgRate * damage;
}

// Makes three separate rolls, for critical, hit and block, and reports the last two through
// different channels: the hit as the return value, the block in isBlocked. The flags do not depend
// on the hit, so they can be true when the result is false, and a caller has to look at the return
// value first.
bool DefaultGameplayRule::RandomAttackHitOccurs(Engine::Vec3, BaseCharacterEntity* attacker,
                                                BaseCharacterEntity& damageReceiver, const DamageMap&,
                                                const CharacterItem&, const BaseSkill*, std::int32_t, std::int32_t,
                                                bool& isCritical, bool& isBlocked)
{
    // Both outputs are set before the early return, so a caller reads defined values for an attack
    // without an attacker. Such an attack hits without a roll and is neither critical nor blocked.
    isCritical = false;
    isBlocked = false;
    if (attacker == nullptr)
        return true;
    isCritical = Engine::Random::Value() <= GetCriticalChance(*attacker, damageReceiver);
    bool hit = Engine::Random::Value() <= GetHitChance(*attacker, damageReceiver);
    // The critical roll has to come before this step, since with alwaysHitWhenCriticalOccurs set
    // it turns a failed hit roll into a hit.
    if (!hit && isCritical && alwaysHitWhenCriticalOccurs)
        hit = true;
    isBlocked = Engine::Random::Value() <= GetBlockChance(*attacker, damageReceiver);
    return hit;
}

float DefaultGameplayRule::RandomAttackDamage(Engine::Vec3, BaseCharacterEntity*, BaseCharacterEntity&,
                                              const DamageElement*, const MinMaxFloat& damageAmount,
                                              const CharacterItem&, const BaseSkill*, std::int32_t,
                                              std::int32_t randomSeed)
{
    // Characters and monsters take the rolled amount: their resistances and armours are left out on purpose.
    return GenericUtils::RandomFloat(randomSeed, damageAmount.min, damageAmount.max);
}

// Applies resistance first, as a share, and then armour, as a divisor. For 100 damage with
// resistance 0.25 and armour 50, the first step leaves 75 and the second gives 75 * 100 / 150 =
// 50.
float DefaultGameplayRule::GetDamageReducedByResistance(const DamageElementMap& damageReceiverResistances,
                                                        const DamageElementMap& damageReceiverArmors,
                                                        float damageAmount, const DamageElement* damageElement)
{
    using namespace default_gameplay_rule_combat;
    // Declared outside the branch so that the reference is held until the method ends, while
    // damageElement points at the same object.
    Engine::Ref<DamageElement> defaultElement;
    if (damageElement == nullptr) {
        defaultElement = GameInstance::DefaultDamageElement();
        damageElement = defaultElement.Get();
        // With neither a given nor a default element there is nothing to look up, so the amount
        // passes through unchanged.
        if (damageElement == nullptr)
            return damageAmount;
    }
    if (const float* resistance = FindElementValue(damageReceiverResistances, *damageElement)) {
        // Only the upper side is limited, by the element's own maximum. A negative resistance is
        // kept and raises the damage: -0.5 turns 100 into 150.
        const float r = std::min(*resistance, damageElement->MaxResistanceAmount());
        damageAmount -= r * damageAmount;
    }
    // Armour has diminishing returns: 100 halves the damage and 300 leaves a quarter. Negative
    // armour counts as 0, which also keeps the divisor at 100 or more.
    if (const float* armor = FindElementValue(damageReceiverArmors, *damageElement))
        damageAmount = damageAmount * 100 / (std::max(*armor, 0.0f) + 100);
    return damageAmount;
}

// Fractions are dropped only here, at the final total: 12.9 becomes 12, and a total below 1
// becomes 0.
std::int32_t DefaultGameplayRule::GetTotalDamage(Engine::Vec3, const EntityInfo&, DamageableEntity&, float totalDamage,
                                                 const CharacterItem&, const BaseSkill*, std::int32_t)
{
    return Engine::Numbers::FloorToInt(totalDamage);
}

// With durability disabled, items keep their full stats whatever durability they have stored.
float DefaultGameplayRule::GetEquipmentStatsRate(const CharacterItem& characterItem)
{
    if (disableDurability)
        return 1;
    return DefaultGameplayRuleMath::EquipmentStatsRate(characterItem.durability, characterItem.GetMaxDurability());
}

void DefaultGameplayRule::GetDecreaseDurabilityAmount(CombatAmountType combatAmountType,
                                                      float& decreaseWeaponDurability, float& decreaseShieldDurability,
                                                      float& decreaseArmorDurability)
{
    // Zeroed before anything else, so disabled durability yields no wear instead of leaving the
    // caller's old values.
    decreaseWeaponDurability = 0;
    decreaseShieldDurability = 0;
    decreaseArmorDurability = 0;
    if (disableDurability)
        return;
    switch (combatAmountType) {
        case CombatAmountType::Miss:
            decreaseWeaponDurability = missDecreaseWeaponDurability;
            decreaseShieldDurability = missDecreaseShieldDurability;
            decreaseArmorDurability = missDecreaseArmorDurability;
            break;
        case CombatAmountType::CriticalDamage:
            decreaseWeaponDurability = criticalDecreaseWeaponDurability;
            decreaseShieldDurability = criticalDecreaseShieldDurability;
            decreaseArmorDurability = criticalDecreaseArmorDurability;
            break;
        case CombatAmountType::BlockedDamage:
            decreaseWeaponDurability = blockedDecreaseWeaponDurability;
            decreaseShieldDurability = blockedDecreaseShieldDurability;
            decreaseArmorDurability = blockedDecreaseArmorDurability;
            break;
        // Any type without its own case, normal damage among them, uses the normal amounts.
        default:
            decreaseWeaponDurability = normalDecreaseWeaponDurability;
            decreaseShieldDurability = normalDecreaseShieldDurability;
            decreaseArmorDurability = normalDecreaseArmorDurability;
            break;
    }
}

// Works on a copy and returns it. The caller has to store the result, and when destroy is true,
// remove the item instead. An item that is not equipment comes back unchanged with destroy false.
CharacterItem DefaultGameplayRule::DecreaseDurability(BaseCharacterEntity& entity, const CharacterItem& characterItem,
                                                      float decreaseDurability, bool& destroy)
{
    destroy = false;
    CharacterItem result = characterItem;
    if (const Engine::Ref<IEquipmentItem> equipment = result.GetEquipmentItem()) {
        // Decided from the durability before the update below. With 3 left and a decrease of 5 the
        // difference is -2, so the item breaks, but destroy is set only if the item is marked to
        // be destroyed when broken.
        destroy = result.durability - decreaseDurability <= 0 && result.GetDestroyIfBroken();
        result.UpdateDurability(entity, -decreaseDurability);
    }
    return result;
}

namespace default_gameplay_rule_combat {

// Wears those hands whose item satisfies isKind, which lets weapons and shields share one loop. An
// empty hand may pass a null item, so the predicate has to accept null.
template <class IsKind>
void WearHands(DefaultGameplayRule& rule, BaseCharacterEntity& entity, float amount, IsKind isKind)
{
    // Both hands are changed in this local copy and written back together at the end. Without
    // SetEquipWeapons the wear would be lost.
    EquipWeapons weapons = entity.EquipWeapons();
    for (CharacterItem* hand : {&weapons.rightHand, &weapons.leftHand}) {
        const Engine::Ref<BaseItem> item = hand->GetItem();
        if (!isKind(item.Get()) || hand->GetMaxDurability() <= 0)
            continue;
        bool destroy = false;
        *hand = rule.DecreaseDurability(entity, *hand, amount, destroy);
        // A destroyed item leaves an empty hand rather than an item with no durability.
        if (destroy)
            *hand = CharacterItem::Empty;
    }
    entity.SetEquipWeapons(weapons);
}

}  // namespace default_gameplay_rule_combat

void DefaultGameplayRule::DecreaseEquipWeaponsDurability(BaseCharacterEntity& entity, float decreaseDurability)
{
    if (disableDurability)
        return;
    default_gameplay_rule_combat::WearHands(*this, entity, decreaseDurability,
                                            [](const BaseItem* item) { return ItemExtensions::IsWeapon(item); });
}

void DefaultGameplayRule::DecreaseEquipShieldsDurability(BaseCharacterEntity& entity, float decreaseDurability)
{
    if (disableDurability)
        return;
    default_gameplay_rule_combat::WearHands(*this, entity, decreaseDurability,
                                            [](const BaseItem* item) { return ItemExtensions::IsShield(item); });
}

void DefaultGameplayRule::DecreaseEquipItemsDurability(BaseCharacterEntity& entity, float decreaseDurability)
{
    if (disableDurability)
        return;
    IRecordList<CharacterItem>& equipItems = entity.EquipItems();
    // Runs from the end because RemoveAt shifts the later entries down. If entry 1 of 3 is
    // removed, the old entry 2 moves to index 1, but it has already been handled; a forward loop
    // would skip it.
    for (std::int32_t i = static_cast<std::int32_t>(equipItems.Count()) - 1; i >= 0; --i) {
        // A copy, as the slot itself is replaced or removed further down.
        const CharacterItem entry = equipItems[i];
        if (entry.GetMaxDurability() <= 0)
            continue;
        bool destroy = false;
        const CharacterItem updated = DecreaseDurability(entity, entry, decreaseDurability, destroy);
        if (destroy)
            equipItems.RemoveAt(i);
        else
            equipItems.Set(i, updated);
    }
}

// Applies the effects of one equipped item and then those of its sockets. Self effects go to the
// attacker and enemy effects to the receiver.
void DefaultGameplayRule::ApplyStatusEffectsWhenAttacking(const CharacterItem& characterItem,
                                                          const IEquipmentItem& equipmentItem,
                                                          const EntityInfo& attackerInfo, BaseCharacterEntity& attacker,
                                                          BaseCharacterEntity& damageReceiver)
{
    // Armour and shields also trigger effects here, but only a real weapon is passed on as the
    // weapon; other equipment passes the empty item.
    const CharacterItem& weapon = characterItem.GetWeaponItem() ? characterItem : CharacterItem::Empty;
    ItemExtensions::ApplySelfStatusEffectsWhenAttacking(&equipmentItem, characterItem.level, attackerInfo, weapon,
                                                        &attacker);
    ItemExtensions::ApplyEnemyStatusEffectsWhenAttacking(&equipmentItem, characterItem.level, attackerInfo, weapon,
                                                         &damageReceiver);
    for (const std::int32_t socketDataId : characterItem.sockets)
        ApplyStatusEffectsWhenAttacking(weapon, socketDataId, attackerInfo, attacker, damageReceiver);
}

// Handles one socket. An id that is not registered, or one whose item is not a socket enhancer, is
// ignored. No level is passed, unlike for the equipment itself.
void DefaultGameplayRule::ApplyStatusEffectsWhenAttacking(const CharacterItem& weapon, std::int32_t socketItemDataId,
                                                          const EntityInfo& attackerInfo, BaseCharacterEntity& attacker,
                                                          BaseCharacterEntity& damageReceiver)
{
    const auto found = GameInstance::Items().find(socketItemDataId);
    if (found == GameInstance::Items().end() || !found->second)
        return;
    const auto* enhancer = dynamic_cast<const ISocketEnhancerItem*>(found->second.Get());
    if (enhancer == nullptr)
        return;
    ItemExtensions::ApplySelfStatusEffectsWhenAttacking(enhancer, attackerInfo, weapon, &attacker);
    ItemExtensions::ApplyEnemyStatusEffectsWhenAttacking(enhancer, attackerInfo, weapon, &damageReceiver);
}

// The counterpart for the side being hit, so the targets swap: self effects go to the receiver and
// enemy effects to the attacker.
void DefaultGameplayRule::ApplyStatusEffectsWhenAttacked(const CharacterItem& characterItem,
                                                         const IEquipmentItem& equipmentItem,
                                                         const EntityInfo& damageReceiverInfo,
                                                         BaseCharacterEntity& attacker,
                                                         BaseCharacterEntity& damageReceiver)
{
    ItemExtensions::ApplySelfStatusEffectsWhenAttacked(&equipmentItem, characterItem.level, damageReceiverInfo,
                                                       &damageReceiver);
    ItemExtensions::ApplyEnemyStatusEffectsWhenAttacked(&equipmentItem, characterItem.level, damageReceiverInfo,
                                                        &attacker);
    for (const std::int32_t socketDataId : characterItem.sockets)
        ApplyStatusEffectsWhenAttacked(socketDataId, damageReceiverInfo, attacker, damageReceiver);
}

void DefaultGameplayRule::ApplyStatusEffectsWhenAttacked(std::int32_t socketItemDataId,
                                                         const EntityInfo& damageReceiverInfo,
                                                         BaseCharacterEntity& attacker,
                                                         BaseCharacterEntity& damageReceiver)
{
    const auto found = GameInstance::Items().find(socketItemDataId);
    if (found == GameInstance::Items().end() || !found->second)
        return;
    const auto* enhancer = dynamic_cast<const ISocketEnhancerItem*>(found->second.Get());
    if (enhancer == nullptr)
        return;
    ItemExtensions::ApplySelfStatusEffectsWhenAttacked(enhancer, damageReceiverInfo, &damageReceiver);
    ItemExtensions::ApplyEnemyStatusEffectsWhenAttacked(enhancer, damageReceiverInfo, &attacker);
}

namespace default_gameplay_rule_combat {

// Gives the attacker HP, MP and stamina in proportion to the damage. MP and stamina are also taken
// from the receiver, while HP is only added to the attacker. A dead attacker gains nothing.
void Leech(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver, std::int32_t damage)
{
    const CharacterStats stats = StatsOf(attacker);
    if (!IsAlive(attacker))
        return;
    // Rounded up, so a small positive share still gives 1: a rate of 0.05 on 10 damage is 0.5 and
    // becomes 1. Zero damage gives 0 and skips both the change and the combat text.
    const std::int32_t hpLeech = Engine::Numbers::CeilToInt(stats.hpLeechRate * static_cast<float>(damage));
    if (hpLeech != 0) {
        attacker.SetCurrentHp(GenericUtils::Change(attacker.CurrentHp(), hpLeech, 0, attacker.MaxHp()));
        attacker.CallRpcAppendCombatText(CombatAmountType::HpLeech, HitEffectsSourceType::None, 0, hpLeech);
    }
    const std::int32_t mpLeech = Engine::Numbers::CeilToInt(stats.mpLeechRate * static_cast<float>(damage));
    if (mpLeech != 0) {
        attacker.SetCurrentMp(GenericUtils::Change(attacker.CurrentMp(), mpLeech, 0, attacker.MaxMp()));
        attacker.CallRpcAppendCombatText(CombatAmountType::MpLeech, HitEffectsSourceType::None, 0, mpLeech);
        damageReceiver.SetCurrentMp(
            GenericUtils::Change(damageReceiver.CurrentMp(), -mpLeech, 0, damageReceiver.MaxMp()));
    }
    const std::int32_t staminaLeech = Engine::Numbers::CeilToInt(stats.staminaLeechRate * static_cast<float>(damage));
    if (staminaLeech != 0) {
        attacker.SetCurrentStamina(
            GenericUtils::Change(attacker.CurrentStamina(), staminaLeech, 0, attacker.MaxStamina()));
        attacker.CallRpcAppendCombatText(CombatAmountType::StaminaLeech, HitEffectsSourceType::None, 0, staminaLeech);
        damageReceiver.SetCurrentStamina(
            GenericUtils::Change(damageReceiver.CurrentStamina(), -staminaLeech, 0, damageReceiver.MaxStamina()));
    }
}

/// Walks the equipment, hands, buffs and passive skills of `side` while it lives, as copies: an applied status
/// effect adds buffs to the lists being walked.
template <class OnItem, class OnBuff>
void ForEachEffectSource(BaseCharacterEntity& side, OnItem onItem, OnBuff onBuff)
{
    const std::vector<CharacterItem> equipItems = side.EquipItems().ToVector();
    for (const CharacterItem& entry : equipItems) {
        // Checked again before each entry, because the effect of the previous one may have killed
        // this side.
        if (!IsAlive(side))
            return;
        if (const Engine::Ref<IEquipmentItem> equipment = entry.GetEquipmentItem())
            onItem(entry, *equipment);
    }
    const EquipWeapons weapons = side.EquipWeapons();
    for (const CharacterItem* hand : {&weapons.rightHand, &weapons.leftHand}) {
        if (!IsAlive(side))
            return;
        if (const Engine::Ref<IEquipmentItem> equipment = hand->GetEquipmentItem())
            onItem(*hand, *equipment);
    }
    // This copy is taken after the equipment and hands have run, so a buff they added to this side
    // is walked as well, while one added during this loop is not.
    const std::vector<CharacterBuff> buffs = side.Buffs().ToVector();
    for (const CharacterBuff& buff : buffs) {
        if (!IsAlive(side))
            return;
        const CalculatedBuff* calculated = MemoryManager::CharacterBuffs().GetBuff(buff);
        if (calculated != nullptr && calculated->GetBuff() != nullptr) {
            // Copied so that the callback, which can add buffs, does not work on data held by the
            // buff cache.
            const Buff data = *calculated->GetBuff();
            onBuff(data, buff.level);
        }
    }
    const SkillLevelMap skills = CharacterDataCacheManager::GetCaches(side)->Skills();
    for (const auto& [skill, level] : skills) {
        if (!IsAlive(side))
            return;
        // Active skills take effect when used, so only passive ones count as a lasting source
        // here.
        if (!skill || !skill->IsPassive())
            continue;
        if (const Buff* buff = skill->TryGetBuff())
            onBuff(*buff, level);
    }
}

}  // namespace default_gameplay_rule_combat

// Runs the consequences of a hit and does not itself subtract the damage from the receiver.
// Without an attacker, only the receiver's shields and other equipment wear.
void DefaultGameplayRule::OnCharacterReceivedDamage(BaseCharacterEntity* attacker, BaseCharacterEntity& damageReceiver,
                                                    CombatAmountType combatAmountType, std::int32_t damage,
                                                    const CharacterItem&, const BaseSkill*, std::int32_t,
                                                    const CharacterBuff&, bool isDamageOverTime)
{
    using namespace default_gameplay_rule_combat;
    // Periodic damage causes no wear, leech or triggered effects.
    if (isDamageOverTime)
        return;
    float weaponWear = 0;
    float shieldWear = 0;
    float armorWear = 0;
    GetDecreaseDurabilityAmount(combatAmountType, weaponWear, shieldWear, armorWear);
    if (attacker != nullptr) {
        // Done before the attacker's effects are walked, so a weapon destroyed by this hit is
        // already out of the hands and adds no effects.
        DecreaseEquipWeaponsDurability(*attacker, weaponWear);
        Leech(*attacker, damageReceiver, damage);
        // Both infos are taken before any status effect is applied, so the two walks use
        // descriptions from the same moment.
        const EntityInfo attackerInfo = attacker->GetInfo();
        const EntityInfo receiverInfo = damageReceiver.GetInfo();
        ForEachEffectSource(
            *attacker,
            [&](const CharacterItem& entry, const IEquipmentItem& equipment) {
                ApplyStatusEffectsWhenAttacking(entry, equipment, attackerInfo, *attacker, damageReceiver);
            },
            [&](const Buff& buff, std::int32_t level) {
                BuffExtensions::ApplySelfStatusEffectsWhenAttacking(buff, level, attackerInfo, attacker);
                BuffExtensions::ApplyEnemyStatusEffectsWhenAttacking(buff, level, attackerInfo, &damageReceiver);
            });
        // Runs second, so if the attacker's effects have killed the receiver, this walk stops
        // before its first entry.
        ForEachEffectSource(
            damageReceiver,
            [&](const CharacterItem& entry, const IEquipmentItem& equipment) {
                ApplyStatusEffectsWhenAttacked(entry, equipment, receiverInfo, *attacker, damageReceiver);
            },
            [&](const Buff& buff, std::int32_t level) {
                BuffExtensions::ApplySelfStatusEffectsWhenAttacked(buff, level, receiverInfo, &damageReceiver);
                BuffExtensions::ApplyEnemyStatusEffectsWhenAttacked(buff, level, receiverInfo, attacker);
            });
    }
    // The receiver's equipment wears last, which lets a shield that breaks on this hit still
    // trigger its effects. The wear applies even if the receiver has died.
    DecreaseEquipShieldsDurability(damageReceiver, shieldWear);
    DecreaseEquipItemsDurability(damageReceiver, armorWear);
}

// Harvesting wears only the attacker's weapons. The shield and armour amounts are fetched because
// the shared method fills all three, and they are not applied.
void DefaultGameplayRule::OnHarvestableReceivedDamage(BaseCharacterEntity* attacker, HarvestableEntity&,
                                                      CombatAmountType combatAmountType, std::int32_t,
                                                      const CharacterItem&, const BaseSkill*, std::int32_t,
                                                      const CharacterBuff&, bool isDamageOverTime)
{
    if (isDamageOverTime || attacker == nullptr)
        return;
    float weaponWear = 0;
    float shieldWear = 0;
    float armorWear = 0;
    GetDecreaseDurabilityAmount(combatAmountType, weaponWear, shieldWear, armorWear);
    DecreaseEquipWeaponsDurability(*attacker, weaponWear);
}

void DefaultGameplayRule::ApplyFallDamage(BaseCharacterEntity& character, Engine::Vec3 lastGroundedPosition)
{
    const Engine::Vec3 position = character.EntityTransform().Position();
    // Only the drop in height counts; a sideways move adds nothing, and a landing above the last
    // grounded position is negative.
    const float distance = lastGroundedPosition.y - position.y;
    if (distance <= 0 || distance < fallDamageMinDistance)
        return;
    const float absorbs = CharacterDataCacheManager::GetCaches(character)->FallDamageAbsorbs();
    const std::int32_t damage = DefaultGameplayRuleMath::FallDamage(distance, fallDamageMinDistance,
                                                                    fallDamageMaxDistance, character.MaxHp(), absorbs);
    // HP is lowered before ReceivedDamage is called, so that call finds the new HP. The empty
    // source info marks damage that no entity caused.
    character.SetCurrentHp(GenericUtils::Increase(character.CurrentHp(), -damage));
    character.ReceivedDamage(HitBoxPosition::None, position, EntityInfo::Empty, DamageMap{},
                             CombatAmountType::FallDamage, damage, CharacterItem::Empty, Engine::Ref<BaseSkill>{}, 0,
                             CharacterBuff::Empty, false);
    // Comes last, once the damage has been reported, and passes the character's own info since no
    // one else caused the fall.
    if (character.CurrentHp() <= 0)
        character.ValidateRecovery(character.GetInfo());
}

}  // namespace Korvane
