#pragma once

#include "engine/base/ref.h"
#include "game/core/min_max.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/item_type.h"
#include "game/entities/entity_forward.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Korvane {

class ICharacterData;
class IItem;
class IEquipmentItem;
class IDefendEquipmentItem;
class IArmorItem;
class IAmmoItem;
class IWeaponItem;
class ISocketEnhancerItem;
class WeaponType;
struct CharacterItem;
enum class UITextKeys : std::uint16_t;
enum class WeaponItemEquipType : std::uint8_t;
enum class DualWieldRestriction : std::uint8_t;

/// What kind an item is, its weapon and armor type settings with fallbacks, and an equipment item's bonuses at an
/// item level. Works on item data, never on an inventory entry. An absent (null) item is never an error: predicates
/// answer false and getters their fallback. The weapon readers take a non-const weapon because a weapon without a
/// type takes the default one on first read.
namespace ItemExtensions {

bool IsJunk(const IItem* item);
bool IsArmor(const IItem* item);
bool IsWeapon(const IItem* item);
bool IsShield(const IItem* item);
bool IsPotion(const IItem* item);
bool IsAmmo(const IItem* item);
bool IsBuilding(const IItem* item);
bool IsPet(const IItem* item);
bool IsSocketEnhancer(const IItem* item);
bool IsMount(const IItem* item);
bool IsSkill(const IItem* item);
/// Armor or shield.
bool IsDefendEquipment(const IItem* item);
/// Defend equipment or weapon; junk, ammo and socket enhancers are neither equipment nor usable.
bool IsEquipment(const IItem* item);
bool IsUsable(const IItem* item);
/// A weapon with an ammo capacity above 0.
bool IsReloadable(const IWeaponItem* weaponItem);

/// MainHandOnly, None and null for anything that is no weapon or has no weapon type.
WeaponItemEquipType GetEquipType(IWeaponItem* weaponItem);
DualWieldRestriction GetDualWieldRestriction(IWeaponItem* weaponItem);
/// The weapon type's own list (null when there is none); it lives as long as the weapon type.
const std::vector<std::uint8_t>* GetEquippableSetIndexes(IWeaponItem* weaponItem);
/// True for a weapon, also one without a weapon type (then with the fallback).
bool TryGetWeaponItemEquipType(IWeaponItem* weaponItem, WeaponItemEquipType& equipType);
bool TryGetWeaponItemDualWieldRestriction(IWeaponItem* weaponItem, DualWieldRestriction& dualWieldRestriction);
/// A weapon's own weapon type, even an empty one; the game's default weapon type for anything else.
Engine::Ref<WeaponType> GetWeaponTypeOrDefault(IWeaponItem* weaponItem);
/// The armor type's upper-cased position; empty without an armor type. The item kind is not tested.
std::string GetEquipPosition(const IArmorItem* armorItem);
/// The first socket slot of that type, or -1.
std::int32_t IndexOfSocket(const IEquipmentItem& equipmentItem, SocketEnhancerType type);

/// All zero for anything that is no equipment. Levels are not clamped.
CharacterStats GetIncreaseStats(const IEquipmentItem* equipmentItem, std::int32_t level);
CharacterStats GetIncreaseStatsRate(const IEquipmentItem* equipmentItem, std::int32_t level);

/// The item's bonuses at `level` added into `result` (a key present gets the sum), which is returned; anything that
/// is no equipment leaves it unchanged. Entries without an element land under the default damage element, entries
/// without an attribute, skill or status effect are skipped. The forms without `result` fill a new table.
AttributeMap& GetIncreaseAttributes(const IEquipmentItem* equipmentItem, std::int32_t level, AttributeMap& result);
AttributeMap& GetIncreaseAttributesRate(const IEquipmentItem* equipmentItem, std::int32_t level, AttributeMap& result);
DamageElementMap& GetIncreaseResistances(const IEquipmentItem* equipmentItem, std::int32_t level,
                                         DamageElementMap& result);
DamageElementMap& GetIncreaseArmors(const IEquipmentItem* equipmentItem, std::int32_t level, DamageElementMap& result);
DamageElementMap& GetIncreaseArmorsRate(const IEquipmentItem* equipmentItem, std::int32_t level,
                                        DamageElementMap& result);
DamageMap& GetIncreaseDamages(const IEquipmentItem* equipmentItem, std::int32_t level, DamageMap& result);
DamageMap& GetIncreaseDamagesRate(const IEquipmentItem* equipmentItem, std::int32_t level, DamageMap& result);
SkillLevelMap& GetIncreaseSkills(const IEquipmentItem* equipmentItem, std::int32_t level, SkillLevelMap& result);
StatusEffectMap& GetIncreaseStatusEffectResistances(const IEquipmentItem* equipmentItem, std::int32_t level,
                                                    StatusEffectMap& result);
AttributeMap GetIncreaseAttributes(const IEquipmentItem* equipmentItem, std::int32_t level);
AttributeMap GetIncreaseAttributesRate(const IEquipmentItem* equipmentItem, std::int32_t level);
DamageElementMap GetIncreaseResistances(const IEquipmentItem* equipmentItem, std::int32_t level);
DamageElementMap GetIncreaseArmors(const IEquipmentItem* equipmentItem, std::int32_t level);
DamageElementMap GetIncreaseArmorsRate(const IEquipmentItem* equipmentItem, std::int32_t level);
DamageMap GetIncreaseDamages(const IEquipmentItem* equipmentItem, std::int32_t level);
DamageMap GetIncreaseDamagesRate(const IEquipmentItem* equipmentItem, std::int32_t level);
SkillLevelMap GetIncreaseSkills(const IEquipmentItem* equipmentItem, std::int32_t level);
StatusEffectMap GetIncreaseStatusEffectResistances(const IEquipmentItem* equipmentItem, std::int32_t level);
/// The damage that loaded ammo adds, at level 1 and rate 1; empty for no item or one that is not ammo.
DamageMap GetIncreaseDamages(const IAmmoItem* ammoItem);

/// The armor element (or the default one) with the amount at `level` times `rate`; no element and 0 for anything
/// that is no armor or shield.
GameDataPair<DamageElement, float> GetArmorAmount(const IDefendEquipmentItem* defendItem, std::int32_t level,
                                                  float rate);
/// The damage element (or the default one) with min and max at `itemLevel` times `statsRate`; no element and 0 to 0
/// for anything that is no weapon.
GameDataPair<DamageElement, MinMaxFloat> GetDamageAmount(const IWeaponItem* weaponItem, std::int32_t itemLevel,
                                                         float statsRate);

/// Level first, then for player characters class and faction, then attributes with equipment bonuses counted. An
/// absent character or an item that is no equipment is refused with NONE. The item level takes no part.
bool CanEquip(IEquipmentItem* item, const ICharacterData* character, std::int32_t level, UITextKeys& gameMessage);

/// A weapon whose type needs ammunition attacks only while an ammo item of that type is in the inventory (any
/// amount); false for no weapon or an absent or destroyed character.
bool CanAttack(IWeaponItem* item, const Engine::Ref<BaseCharacterEntity>& character);

/// The item's status effects for attacks applied to `target` (which one is the caller's choice). Nothing for a level
/// below 1, an absent or destroyed target, or an item that is no equipment. Those applied when attacked carry
/// CharacterItem::Empty as weapon.
void ApplySelfStatusEffectsWhenAttacking(const IEquipmentItem* equipmentItem, std::int32_t level,
                                         const EntityInfo& applier, const CharacterItem& weapon,
                                         BaseCharacterEntity* target);
void ApplyEnemyStatusEffectsWhenAttacking(const IEquipmentItem* equipmentItem, std::int32_t level,
                                          const EntityInfo& applier, const CharacterItem& weapon,
                                          BaseCharacterEntity* target);
void ApplySelfStatusEffectsWhenAttacked(const IEquipmentItem* equipmentItem, std::int32_t level,
                                        const EntityInfo& applier, BaseCharacterEntity* target);
void ApplyEnemyStatusEffectsWhenAttacked(const IEquipmentItem* equipmentItem, std::int32_t level,
                                         const EntityInfo& applier, BaseCharacterEntity* target);
/// The same for a socketed enhancer, always at level 1.
void ApplySelfStatusEffectsWhenAttacking(const ISocketEnhancerItem* socketEnhancerItem, const EntityInfo& applier,
                                         const CharacterItem& weapon, BaseCharacterEntity* target);
void ApplyEnemyStatusEffectsWhenAttacking(const ISocketEnhancerItem* socketEnhancerItem, const EntityInfo& applier,
                                          const CharacterItem& weapon, BaseCharacterEntity* target);
void ApplySelfStatusEffectsWhenAttacked(const ISocketEnhancerItem* socketEnhancerItem, const EntityInfo& applier,
                                        BaseCharacterEntity* target);
void ApplyEnemyStatusEffectsWhenAttacked(const ISocketEnhancerItem* socketEnhancerItem, const EntityInfo& applier,
                                         BaseCharacterEntity* target);

}  // namespace ItemExtensions

}  // namespace Korvane
