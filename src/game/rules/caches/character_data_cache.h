/*
 * Keeps the computed values of one character ready for cheap reading. MarkToMakeCaches flags them
 * as stale, the next GetCaches works them out again from the record, and the results of stat
 * aggregation arrive through the map and stat setters, whose fields the inline getters then read.
 * Between a mark and that recompute the getters go on answering the old values. Flags for buffs
 * are raised by UpdateAppliedAilments, and the chance flags can also be lowered one by one through
 * the Clear methods. Each hand is held twice, as a published copy and as the last recompute read
 * it, which lets TakeRoundsAndWear accept a small change without a full pass.
 */
#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "game/character/character_item.h"
#include "game/core/min_max.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"
#include "game/entities/entity_forward.h"

#include <tsl/ordered_map.h>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvane {

// The declarations are enough here because the class names these types only in references, Ref
// arguments and map types. Code that calls into one of them has to include its full header.
class ICharacterData;
class BaseWeaponAbility;
class CalculatedBuff;
class EquipmentSet;

using EquipmentSetMap = GameDataMap<EquipmentSet, std::int32_t>;
using WeaponAbilityIndexMap = tsl::ordered_map<std::string, std::int32_t>;
using WeaponDamage = std::pair<Engine::Ref<DamageElement>, MinMaxFloat>;

/// The derived data of one character record: totals of stats, attributes, damages and skills, the usable hands,
/// weight and slot use, buff-driven restrictions and battle points. Owned by CharacterDataCacheManager, one per live
/// record; read it through the manager's GetCaches, which recomputes once after a mark. The maps are replaced, not
/// edited, on recompute: keep no reference into one across a change of the character, copy what must outlive it.
class CharacterDataCache : public Engine::Object {
public:
    // Constructor and destructor are declared without a body, so the code that builds and tears
    // down the Ref vectors and maps is not generated in each file that includes this header, where
    // BaseWeaponAbility may be an incomplete type.
    CharacterDataCache();
    ~CharacterDataCache() override;

    /// Recomputes everything from `record` when marked, then answers itself. Re-entry while it recomputes answers the
    /// values computed so far.
    CharacterDataCache& GetCaches(const ICharacterData& record);
    /// Marks for recomputation on the next GetCaches; computes nothing.
    CharacterDataCache& MarkToMakeCaches();
    /// When the hands of `record` differ from those the last recompute read only in their rounds and wear, and the
    /// wear leaves each hand's equipment stats rate as it was, takes them into the hand copies and answers true:
    /// nothing else held here is computed from the rounds, and the wear counts only through that rate. Answers false,
    /// changing nothing, while marked or when anything else of the hands changed.
    bool TakeRoundsAndWear(const ICharacterData& record);

    /// Copy of the total stats.
    CharacterStats Stats() const { return _stats; }
    // The five maxima are handed out as 32-bit integers, while the stat getters after them pass a
    // float or bool straight from _stats.
    std::int32_t MaxHp() const;
    std::int32_t MaxMp() const;
    std::int32_t MaxStamina() const;
    std::int32_t MaxFood() const;
    std::int32_t MaxWater() const;
    // This and the following getters read one field of _stats in place. Prefer them to Stats() for
    // single values, since Stats() copies the whole struct on each call. None of them checks the
    // mark, so go through GetCaches first when the character may have changed.
    float AtkSpeed() const { return _stats.atkSpeed; }
    float MoveSpeed() const { return _stats.moveSpeed; }
    float SoftCurrencyRate() const { return _stats.softCurrencyRate; }
    float ExpRate() const { return _stats.expRate; }
    float ItemDropRate() const { return _stats.itemDropRate; }
    float JumpHeight() const { return _stats.jumpHeight; }
    float GravityRate() const { return _stats.gravityRate; }
    float HeadDamageAbsorbs() const { return _stats.headDamageAbsorbs; }
    float BodyDamageAbsorbs() const { return _stats.bodyDamageAbsorbs; }
    float FallDamageAbsorbs() const { return _stats.fallDamageAbsorbs; }
    // A float, although the slot totals TotalItemSlot and LimitItemSlot are integers. A caller
    // that compares it with a slot index or count has to choose its own rounding: with 2.5,
    // truncating protects two slots and rounding up protects three.
    float ProtectedSlotLimit() const { return _stats.protectedSlotLimit; }
    float AmmoCapacity() const { return _stats.ammoCapacity; }
    float RecoilRate() const { return _stats.recoilRate; }
    float RateOfFire() const { return _stats.rateOfFire; }
    float ReloadDuration() const { return _stats.reloadDuration; }
    float FireSpreadRateRange() const { return _stats.fireSpreadRangeRate; }
    float FireSpread() const { return _stats.fireSpread; }
    bool NightVision() const { return _stats.nightVision; }
    bool FlashLight() const { return _stats.flashLight; }
    float DecreaseFoodDecreation() const { return _stats.decreaseFoodDecreation; }
    float DecreaseWaterDecreation() const { return _stats.decreaseWaterDecreation; }
    float DecreaseStaminaDecreation() const { return _stats.decreaseStaminaDecreation; }
    float IncreaseDamageType1() const { return _stats.increaseDamageType1; }
    float IncreaseDamageType2() const { return _stats.increaseDamageType2; }
    float IncreaseDamageType3() const { return _stats.increaseDamageType3; }
    float IncreaseDamageType4() const { return _stats.increaseDamageType4; }
    float AtkSpeedType1() const { return _stats.atkSpeedType1; }
    float AtkSpeedType2() const { return _stats.atkSpeedType2; }
    float AtkSpeedType3() const { return _stats.atkSpeedType3; }
    float AtkSpeedType4() const { return _stats.atkSpeedType4; }
    float BuyItemPriceRate() const { return _stats.buyItemPriceRate; }
    float SellItemPriceRate() const { return _stats.sellItemPriceRate; }

    bool IsRecaching() const { return _isRecaching; }
    // Writes the flag and nothing else: no value is cleared or computed by this call.
    void SetIsRecaching(bool value) { _isRecaching = value; }
    // The reference is bound to the member, so after SetRightHandItem the same reference shows the
    // new item. Copy the item when the earlier one is still needed.
    const CharacterItem& RightHandItem() const { return _rightHandItem; }
    // Replaces the published item alone. The damage info, the availability flag and the snapshot
    // in _computedRightHand keep their values, so whoever changes the hand has to set the related
    // fields as well.
    void SetRightHandItem(CharacterItem value) { _rightHandItem = std::move(value); }
    const Engine::Ref<DamageInfo>& RightHandDamageInfo() const { return _rightHandDamageInfo; }
    void SetRightHandDamageInfo(Engine::Ref<DamageInfo> value) { _rightHandDamageInfo = std::move(value); }
    // RightHandItem returns an object even when the hand holds nothing usable, so test this flag
    // before acting on the item.
    bool IsRightHandItemAvailable() const { return _isRightHandItemAvailable; }
    void SetIsRightHandItemAvailable(bool value) { _isRightHandItemAvailable = value; }
    const CharacterItem& LeftHandItem() const { return _leftHandItem; }
    void SetLeftHandItem(CharacterItem value) { _leftHandItem = std::move(value); }
    const Engine::Ref<DamageInfo>& LeftHandDamageInfo() const { return _leftHandDamageInfo; }
    void SetLeftHandDamageInfo(Engine::Ref<DamageInfo> value) { _leftHandDamageInfo = std::move(value); }
    // Independent of the right hand: either, both or neither of the two flags can be true.
    bool IsLeftHandItemAvailable() const { return _isLeftHandItemAvailable; }
    void SetIsLeftHandItemAvailable(bool value) { _isLeftHandItemAvailable = value; }
    // Stored apart from the moveSpeed of _stats, so setting one leaves MoveSpeed() or
    // BaseMoveSpeed() as the other had it.
    float BaseMoveSpeed() const { return _baseMoveSpeed; }
    void SetBaseMoveSpeed(float value) { _baseMoveSpeed = value; }
    float TotalItemWeight() const { return _totalItemWeight; }
    // Totals and limits are stored as given, with no clamping and no comparison. A total of 52.5
    // against a limit of 50 is kept as 52.5, and IsOverweight goes on answering what
    // SetIsOverweight last received.
    void SetTotalItemWeight(float value) { _totalItemWeight = value; }
    std::int32_t TotalItemSlot() const { return _totalItemSlot; }
    void SetTotalItemSlot(std::int32_t value) { _totalItemSlot = value; }
    float LimitItemWeight() const { return _limitItemWeight; }
    void SetLimitItemWeight(float value) { _limitItemWeight = value; }
    std::int32_t LimitItemSlot() const { return _limitItemSlot; }
    void SetLimitItemSlot(std::int32_t value) { _limitItemSlot = value; }
    // Each restriction stands alone: setting DisallowMove leaves DisallowSprint, DisallowWalk and
    // the rest untouched. Code that gates an action has to ask for every flag that applies to it.
    bool DisallowMove() const { return _disallowMove; }
    void SetDisallowMove(bool value) { _disallowMove = value; }
    bool DisallowSprint() const { return _disallowSprint; }
    void SetDisallowSprint(bool value) { _disallowSprint = value; }
    bool DisallowWalk() const { return _disallowWalk; }
    void SetDisallowWalk(bool value) { _disallowWalk = value; }
    bool DisallowJump() const { return _disallowJump; }
    void SetDisallowJump(bool value) { _disallowJump = value; }
    bool DisallowDash() const { return _disallowDash; }
    void SetDisallowDash(bool value) { _disallowDash = value; }
    bool DisallowCrouch() const { return _disallowCrouch; }
    void SetDisallowCrouch(bool value) { _disallowCrouch = value; }
    bool DisallowCrawl() const { return _disallowCrawl; }
    void SetDisallowCrawl(bool value) { _disallowCrawl = value; }
    bool DisallowAttack() const { return _disallowAttack; }
    void SetDisallowAttack(bool value) { _disallowAttack = value; }
    bool DisallowUseSkill() const { return _disallowUseSkill; }
    void SetDisallowUseSkill(bool value) { _disallowUseSkill = value; }
    bool DisallowUseItem() const { return _disallowUseItem; }
    void SetDisallowUseItem(bool value) { _disallowUseItem = value; }
    bool FreezeAnimation() const { return _freezeAnimation; }
    void SetFreezeAnimation(bool value) { _freezeAnimation = value; }
    // Being hidden and revealing the hidden are separate flags, so a character can have both at
    // once.
    bool IsHide() const { return _isHide; }
    void SetIsHide(bool value) { _isHide = value; }
    bool IsRevealsHide() const { return _isRevealsHide; }
    void SetIsRevealsHide(bool value) { _isRevealsHide = value; }
    bool IsBlind() const { return _isBlind; }
    void SetIsBlind(bool value) { _isBlind = value; }
    bool MuteFootstepSound() const { return _muteFootstepSound; }
    void SetMuteFootstepSound(bool value) { _muteFootstepSound = value; }
    bool IsOverweight() const { return _isOverweight; }
    void SetIsOverweight(bool value) { _isOverweight = value; }
    // The five chance flags are a summary per trigger. While one is false, the code for that
    // trigger can skip looking through the buffs for a removal chance.
    bool HavingChanceToRemoveBuffWhenAttack() const { return _havingChanceToRemoveBuffWhenAttack; }
    void SetHavingChanceToRemoveBuffWhenAttack(bool value) { _havingChanceToRemoveBuffWhenAttack = value; }
    bool HavingChanceToRemoveBuffWhenAttacked() const { return _havingChanceToRemoveBuffWhenAttacked; }
    void SetHavingChanceToRemoveBuffWhenAttacked(bool value) { _havingChanceToRemoveBuffWhenAttacked = value; }
    bool HavingChanceToRemoveBuffWhenUseSkill() const { return _havingChanceToRemoveBuffWhenUseSkill; }
    void SetHavingChanceToRemoveBuffWhenUseSkill(bool value) { _havingChanceToRemoveBuffWhenUseSkill = value; }
    bool HavingChanceToRemoveBuffWhenUseItem() const { return _havingChanceToRemoveBuffWhenUseItem; }
    void SetHavingChanceToRemoveBuffWhenUseItem(bool value) { _havingChanceToRemoveBuffWhenUseItem = value; }
    bool HavingChanceToRemoveBuffWhenPickupItem() const { return _havingChanceToRemoveBuffWhenPickupItem; }
    void SetHavingChanceToRemoveBuffWhenPickupItem(bool value) { _havingChanceToRemoveBuffWhenPickupItem = value; }
    std::int32_t BattlePoints() const { return _battlePoints; }
    // A plain store: changing stats, skills or items through the other setters does not adjust the
    // points.
    void SetBattlePoints(std::int32_t value) { _battlePoints = value; }

    // The maps are exposed as const, so a single entry cannot be edited from outside; a change
    // goes through the setter with a whole new map. Iterators and element references do not
    // survive that replacement.
    const AttributeMap& Attributes() const { return _attributes; }
    const DamageMap& RightHandDamages() const { return _rightHandDamages; }
    const DamageMap& LeftHandDamages() const { return _leftHandDamages; }
    const DamageMap& IncreaseDamages() const { return _increaseDamages; }
    const DamageMap& IncreaseDamagesRate() const { return _increaseDamagesRate; }
    const SkillLevelMap& Skills() const { return _skills; }
    const StatusEffectMap& StatusEffectResistances() const { return _statusEffectResistances; }
    const EquipmentSetMap& EquipmentSets() const { return _equipmentSets; }
    const std::vector<Engine::Ref<BaseWeaponAbility>>& RightHandWeaponAbilities() const
    {
        return _rightHandWeaponAbilities;
    }
    // The values are positions in RightHandWeaponAbilities(): a key mapped to 2 means element 2 of
    // that vector. Read both from the same recompute, because an index kept from an earlier one
    // may point at another ability or past the end.
    const WeaponAbilityIndexMap& RightHandWeaponAbilityIndexes() const { return _rightHandWeaponAbilityIndexes; }
    const std::vector<Engine::Ref<BaseWeaponAbility>>& LeftHandWeaponAbilities() const
    {
        return _leftHandWeaponAbilities;
    }
    const WeaponAbilityIndexMap& LeftHandWeaponAbilityIndexes() const { return _leftHandWeaponAbilityIndexes; }
    // Empty means no weapon damage has been stored for the hand, which differs from a stored
    // damage of (0, 0). Check has_value() before dereferencing.
    const std::optional<WeaponDamage>& RightHandWeaponDamage() const { return _rightHandWeaponDamage; }
    const std::optional<WeaponDamage>& LeftHandWeaponDamage() const { return _leftHandWeaponDamage; }

    /// What stat aggregation reports; the cache adopts each value.
    void SetStats(CharacterStats value);
    // The setters take their argument by value, so a caller that has finished with a map can
    // std::move it in and spare a copy.
    void SetAttributes(AttributeMap value);
    void SetRightHandDamages(DamageMap value);
    // The parameter is not optional, so this call can fill the field but cannot report that the
    // hand has no weapon damage.
    void SetRightHandWeaponDamage(WeaponDamage value);
    void SetLeftHandDamages(DamageMap value);
    void SetLeftHandWeaponDamage(WeaponDamage value);
    void SetSkills(SkillLevelMap value);
    void SetStatusEffectResistances(StatusEffectMap value);
    void SetEquipmentSets(EquipmentSetMap value);
    // Damage increases come in two maps, amounts here and rates in SetIncreaseDamagesRate. Setting
    // one does not touch the other.
    void SetIncreaseDamages(DamageMap value);
    void SetIncreaseDamagesRate(DamageMap value);
    /// Ignored: the cache keeps no resistances or armours.
    void SetResistances(DamageElementMap value);
    void SetArmors(DamageElementMap value);

    /// Lookups by string id hash it to a data id first; absent keys answer 0, or (0, 0) for damages.
    float GetAttribute(const std::string& id) const;
    // Takes the data id directly and so spares the hashing of the string overload, which matters
    // in code that runs often. An answer of 0 may mean a missing key or a stored 0; look in
    // Attributes() when the difference counts.
    float GetAttribute(std::int32_t dataId) const;
    float GetResistance(const std::string& id) const;
    float GetResistance(std::int32_t dataId) const;
    float GetArmor(const std::string& id) const;
    float GetArmor(std::int32_t dataId) const;
    MinMaxFloat GetRightHandDamages(const std::string& id) const;
    // The (0, 0) for an absent element is neutral in a sum, so callers can add the answer without
    // testing for the key.
    MinMaxFloat GetRightHandDamages(std::int32_t dataId) const;
    MinMaxFloat GetLeftHandDamages(const std::string& id) const;
    MinMaxFloat GetLeftHandDamages(std::int32_t dataId) const;
    std::int32_t GetSkill(const std::string& id) const;
    // Level 0 covers both a skill the character does not have and one stored at 0, so a test for a
    // usable skill should be greater than 0.
    std::int32_t GetSkill(std::int32_t dataId) const;
    float GetStatusEffectResistance(const std::string& id) const;
    float GetStatusEffectResistance(std::int32_t dataId) const;
    std::int32_t GetEquipmentSet(const std::string& id) const;
    std::int32_t GetEquipmentSet(std::int32_t dataId) const;
    /// Resistances and armours are not kept here: both lookups answer 0.

    bool TryGetWeaponAbility(bool isLeftHand, const std::string& key, Engine::Ref<BaseWeaponAbility>& ability) const;
    // Test the returned bool before using `ability`; it is an out parameter and means something
    // only when the key was found.
    bool TryGetRightHandWeaponAbility(const std::string& key, Engine::Ref<BaseWeaponAbility>& ability) const;
    bool TryGetLeftHandWeaponAbility(const std::string& key, Engine::Ref<BaseWeaponAbility>& ability) const;

    /// Cleared by the skill-and-buff component when no buff with a positive chance of that kind remains.
    void ClearChanceToRemoveBuffWhenAttack();
    // Each trigger has its own clear, so losing the last buff of one kind leaves the flags of the
    // other four as they are.
    void ClearChanceToRemoveBuffWhenAttacked();
    void ClearChanceToRemoveBuffWhenUseSkill();
    void ClearChanceToRemoveBuffWhenUseItem();
    void ClearChanceToRemoveBuffWhenPickupItem();
    /// Sets (never clears) the flags that the buff imposes.
    void UpdateAppliedAilments(const CalculatedBuff& buff);
    /// True when every buff-driven flag is set, so further buffs need no scan.
    bool AllAilmentsWereApplied() const;

    /// Fills `weaponAbilityIndexes` with key -> index of `weaponAbilities`, then applies the abilities of the socket
    /// enhancers in `sockets` (item data ids).
    static void AddOrReplaceWeaponAbilities(std::vector<Engine::Ref<BaseWeaponAbility>>& weaponAbilities,
                                            WeaponAbilityIndexMap& weaponAbilityIndexes,
                                            const std::vector<std::int32_t>& sockets);

private:
    CharacterStats _stats;
    AttributeMap _attributes;
    DamageMap _rightHandDamages;
    DamageMap _leftHandDamages;
    DamageMap _increaseDamages;
    DamageMap _increaseDamagesRate;
    SkillLevelMap _skills;
    StatusEffectMap _statusEffectResistances;
    EquipmentSetMap _equipmentSets;
    // Order matters: the index map below stores positions in this vector. Inserting, removing or
    // reordering elements without rebuilding that map makes keys lead to the wrong ability.
    std::vector<Engine::Ref<BaseWeaponAbility>> _rightHandWeaponAbilities;
    // Two abilities with keys "a" and "b" give a -> 0 and b -> 1. tsl::ordered_map iterates in
    // insertion order and holds each key once, so two abilities with the same key cannot both be
    // reached through it.
    WeaponAbilityIndexMap _rightHandWeaponAbilityIndexes;
    std::vector<Engine::Ref<BaseWeaponAbility>> _leftHandWeaponAbilities;
    WeaponAbilityIndexMap _leftHandWeaponAbilityIndexes;
    std::optional<WeaponDamage> _rightHandWeaponDamage;
    std::optional<WeaponDamage> _leftHandWeaponDamage;
    bool _isRecaching = false;
    // The published copy, which SetRightHandItem may change at any time. It therefore cannot serve
    // as the record of what the totals were computed from; _computedRightHand does that.
    CharacterItem _rightHandItem;
    Engine::Ref<DamageInfo> _rightHandDamageInfo;
    bool _isRightHandItemAvailable = false;
    CharacterItem _leftHandItem;
    Engine::Ref<DamageInfo> _leftHandDamageInfo;
    bool _isLeftHandItemAvailable = false;
    // The hands as the last recompute read them.
    CharacterItem _computedRightHand;
    // The base for the comparison in TakeRoundsAndWear. If only the rounds go from 30 to 29, the
    // totals still hold and the hand copies are brought up to date; if the weapon is swapped, the
    // answer is false and a mark is needed for the totals to follow.
    CharacterItem _computedLeftHand;
    float _baseMoveSpeed = 0;
    float _totalItemWeight = 0;
    std::int32_t _totalItemSlot = 0;
    // Zero until a limit is set, so code that divides the total weight by it to get a load ratio
    // has to handle 0 first.
    float _limitItemWeight = 0;
    std::int32_t _limitItemSlot = 0;
    // False means unrestricted. Because UpdateAppliedAilments only ever sets flags, a recompute
    // has to put them back to false before it goes through the buffs; otherwise the restriction of
    // an expired buff would stay.
    bool _disallowMove = false;
    bool _disallowSprint = false;
    bool _disallowWalk = false;
    bool _disallowJump = false;
    bool _disallowDash = false;
    bool _disallowCrouch = false;
    bool _disallowCrawl = false;
    bool _disallowAttack = false;
    bool _disallowUseSkill = false;
    bool _disallowUseItem = false;
    bool _freezeAnimation = false;
    bool _isHide = false;
    bool _isRevealsHide = false;
    bool _isBlind = false;
    bool _muteFootstepSound = false;
    bool _isOverweight = false;
    // These too are raised by buffs, but they can drop between recomputes through the matching
    // Clear method.
    bool _havingChanceToRemoveBuffWhenAttack = false;
    bool _havingChanceToRemoveBuffWhenAttacked = false;
    bool _havingChanceToRemoveBuffWhenUseSkill = false;
    bool _havingChanceToRemoveBuffWhenUseItem = false;
    bool _havingChanceToRemoveBuffWhenPickupItem = false;
    std::int32_t _battlePoints = 0;
};

}  // namespace Korvane
