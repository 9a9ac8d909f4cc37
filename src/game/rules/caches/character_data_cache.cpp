/*
 * Holds the computed state of one character: stats, damages, skills, load, ailment flags, battle
 * points and hand weapons. MarkToMakeCaches sets a flag, and the next GetCaches recomputes
 * everything in one pass. That pass has a fixed order: the setters receive the results of
 * GetAllStats, then load, ailments and battle points are derived from them, and last come the hand
 * weapons with their abilities. When a hand changed merely in rounds or wear, TakeRoundsAndWear
 * refreshes the hand copies without that pass. Lookups by id go through the game's registries to
 * find the data object that keys each table.
 */
#include "game/rules/caches/character_data_cache.h"

#include "game/character/character_data.h"
#include "game/character/character_item_rounds.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/character_summon.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils.h"
#include "game/data/attribute.h"
#include "game/data/base_character.h"
#include "game/data/buff.h"
#include "game/data/damage_element.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/items/weapon_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/status_effect.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_pet_hooks.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/record_caches.h"
#include "game/rules/character_all_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvane {

namespace character_data_cache {

// Finds the data object for the id, then its value in the map. An unknown id, a null registry
// entry and a missing map entry all give a value-initialized result, which is 0 for numbers, so
// callers cannot tell these cases apart.
template <class T, class Map>
auto Lookup(const DataRegistry<T>& registry, const Map& map, std::int32_t dataId) -> typename Map::mapped_type
{
    auto data = registry.find(dataId);
    if (data == registry.end() || !data->second)
        return {};
    auto it = map.find(data->second);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Float to integer with out-of-range input clamped, because casting a float that does not fit is
// undefined behavior in C++.
std::int32_t Truncate(float value)
{
    // NaN and both infinities give 0, so an infinite stat does not become the largest integer.
    if (!std::isfinite(value))
        return 0;
    // As a float this constant rounds up to 2147483648. The next float below it is 2147483520,
    // which fits, so the comparison catches just the values that would overflow.
    if (value >= 2147483647.0f)
        return 2147483647;
    // Written as a subtraction because 2147483648 on its own does not fit a 32-bit int.
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    // Drops the fraction towards zero: 99.9 gives 99 and -99.9 gives -99.
    return static_cast<std::int32_t>(value);
}

/// The weapon a hand entry gives the hand copies, if any.
Engine::Ref<IWeaponItem> HandWeapon(const CharacterItem& entry)
{
    // An entry with amount 0 counts as no weapon, even if it still names an item.
    if (entry.amount < 1)
        return {};
    return entry.GetWeaponItem();
}

/// Whether a hand that differs from the one last read only in rounds and wear gives the stats it gave: the wear
/// counts only through the equipment stats rate, which goes in steps.
bool SameStatsRate(const CharacterItem& now, const CharacterItem& computed)
{
    // Equal durability settles it without working out the rates. If durability falls from 80 to 79
    // and both give the same rate, the computed stats still hold and the answer is true.
    return now.durability == computed.durability || now.GetEquipmentStatsRate() == computed.GetEquipmentStatsRate();
}

}  // namespace character_data_cache

CharacterDataCache::CharacterDataCache() = default;
CharacterDataCache::~CharacterDataCache() = default;

// Computes nothing itself, so several marks in a row cost a single recompute. Returning the object
// lets a caller chain GetCaches.
CharacterDataCache& CharacterDataCache::MarkToMakeCaches()
{
    _isRecaching = true;
    return *this;
}

// Converted from the float stats at each call, here and in the four getters below: 150.9 reads as
// 150.
std::int32_t CharacterDataCache::MaxHp() const
{
    return character_data_cache::Truncate(_stats.hp);
}
std::int32_t CharacterDataCache::MaxMp() const
{
    return character_data_cache::Truncate(_stats.mp);
}
std::int32_t CharacterDataCache::MaxStamina() const
{
    return character_data_cache::Truncate(_stats.stamina);
}
std::int32_t CharacterDataCache::MaxFood() const
{
    return character_data_cache::Truncate(_stats.food);
}
std::int32_t CharacterDataCache::MaxWater() const
{
    return character_data_cache::Truncate(_stats.water);
}

void CharacterDataCache::SetStats(CharacterStats value)
{
    _stats = value;
}
// Takes the table by value and moves it in, so a caller that hands over its own table pays for no
// copy. Like the other setters it replaces just this member; battle points and other derived
// values stay as they were until the next recompute.
void CharacterDataCache::SetAttributes(AttributeMap value)
{
    _attributes = std::move(value);
}
void CharacterDataCache::SetRightHandDamages(DamageMap value)
{
    _rightHandDamages = std::move(value);
}
void CharacterDataCache::SetRightHandWeaponDamage(WeaponDamage value)
{
    _rightHandWeaponDamage = std::move(value);
}
void CharacterDataCache::SetLeftHandDamages(DamageMap value)
{
    _leftHandDamages = std::move(value);
}
void CharacterDataCache::SetLeftHandWeaponDamage(WeaponDamage value)
{
    _leftHandWeaponDamage = std::move(value);
}
void CharacterDataCache::SetSkills(SkillLevelMap value)
{
    _skills = std::move(value);
}
void CharacterDataCache::SetStatusEffectResistances(StatusEffectMap value)
{
    _statusEffectResistances = std::move(value);
}
void CharacterDataCache::SetEquipmentSets(EquipmentSetMap value)
{
    _equipmentSets = std::move(value);
}
void CharacterDataCache::SetIncreaseDamages(DamageMap value)
{
    _increaseDamages = std::move(value);
}
void CharacterDataCache::SetIncreaseDamagesRate(DamageMap value)
{
    _increaseDamagesRate = std::move(value);
}
void CharacterDataCache::SetResistances(DamageElementMap) {}
void CharacterDataCache::SetArmors(DamageElementMap) {}

// Hashes the name and uses the overload by data id, so a caller that already has the id saves the
// hashing. The other name and id pairs that look up a table follow the same pattern.
float CharacterDataCache::GetAttribute(const std::string& id) const
{
    return GetAttribute(GenericUtils::GenerateHashId(id));
}
float CharacterDataCache::GetAttribute(std::int32_t dataId) const
{
    return character_data_cache::Lookup(GameInstance::Attributes(), _attributes, dataId);
}
float CharacterDataCache::GetResistance(const std::string&) const
{
    return 0;
}
float CharacterDataCache::GetResistance(std::int32_t) const
{
    return 0;
}
float CharacterDataCache::GetArmor(const std::string&) const
{
    return 0;
}
float CharacterDataCache::GetArmor(std::int32_t) const
{
    return 0;
}
// An element that adds no damage gives a value-initialized range, not an error.
MinMaxFloat CharacterDataCache::GetRightHandDamages(const std::string& id) const
{
    return GetRightHandDamages(GenericUtils::GenerateHashId(id));
}
MinMaxFloat CharacterDataCache::GetRightHandDamages(std::int32_t dataId) const
{
    return character_data_cache::Lookup(GameInstance::DamageElements(), _rightHandDamages, dataId);
}
MinMaxFloat CharacterDataCache::GetLeftHandDamages(const std::string& id) const
{
    return GetLeftHandDamages(GenericUtils::GenerateHashId(id));
}
MinMaxFloat CharacterDataCache::GetLeftHandDamages(std::int32_t dataId) const
{
    return character_data_cache::Lookup(GameInstance::DamageElements(), _leftHandDamages, dataId);
}
std::int32_t CharacterDataCache::GetSkill(const std::string& id) const
{
    return GetSkill(GenericUtils::GenerateHashId(id));
}
std::int32_t CharacterDataCache::GetSkill(std::int32_t dataId) const
{
    return character_data_cache::Lookup(GameInstance::Skills(), _skills, dataId);
}
float CharacterDataCache::GetStatusEffectResistance(const std::string& id) const
{
    return GetStatusEffectResistance(GenericUtils::GenerateHashId(id));
}
float CharacterDataCache::GetStatusEffectResistance(std::int32_t dataId) const
{
    return character_data_cache::Lookup(GameInstance::StatusEffects(), _statusEffectResistances, dataId);
}
std::int32_t CharacterDataCache::GetEquipmentSet(const std::string& id) const
{
    return GetEquipmentSet(GenericUtils::GenerateHashId(id));
}
std::int32_t CharacterDataCache::GetEquipmentSet(std::int32_t dataId) const
{
    return character_data_cache::Lookup(GameInstance::EquipmentSets(), _equipmentSets, dataId);
}

// The index map holds positions in the ability list of the same hand, so both must be picked by
// the same flag.
bool CharacterDataCache::TryGetWeaponAbility(bool isLeftHand, const std::string& key,
                                             Engine::Ref<BaseWeaponAbility>& ability) const
{
    const auto& abilities = isLeftHand ? _leftHandWeaponAbilities : _rightHandWeaponAbilities;
    const auto& indexes = isLeftHand ? _leftHandWeaponAbilityIndexes : _rightHandWeaponAbilityIndexes;
    auto it = indexes.find(key);
    if (it == indexes.end()) {
        // Emptied on a miss, so the caller does not go on with an ability left over from an
        // earlier lookup.
        ability = {};
        return false;
    }
    // The position is valid because the list and its index are cleared together in GetCaches and
    // filled together in AddOrReplaceWeaponAbilities.
    ability = abilities[static_cast<std::size_t>(it->second)];
    return true;
}
bool CharacterDataCache::TryGetRightHandWeaponAbility(const std::string& key,
                                                      Engine::Ref<BaseWeaponAbility>& ability) const
{
    return TryGetWeaponAbility(false, key, ability);
}
bool CharacterDataCache::TryGetLeftHandWeaponAbility(const std::string& key,
                                                     Engine::Ref<BaseWeaponAbility>& ability) const
{
    return TryGetWeaponAbility(true, key, ability);
}

// Lowers the flag but leaves the buffs alone; the next recompute raises it again if a buff still
// has such a chance. The four methods below do the same for their flags.
void CharacterDataCache::ClearChanceToRemoveBuffWhenAttack()
{
    _havingChanceToRemoveBuffWhenAttack = false;
}
void CharacterDataCache::ClearChanceToRemoveBuffWhenAttacked()
{
    _havingChanceToRemoveBuffWhenAttacked = false;
}
void CharacterDataCache::ClearChanceToRemoveBuffWhenUseSkill()
{
    _havingChanceToRemoveBuffWhenUseSkill = false;
}
void CharacterDataCache::ClearChanceToRemoveBuffWhenUseItem()
{
    _havingChanceToRemoveBuffWhenUseItem = false;
}
void CharacterDataCache::ClearChanceToRemoveBuffWhenPickupItem()
{
    _havingChanceToRemoveBuffWhenPickupItem = false;
}

// Merges one buff into the flags. It can raise a flag but never lower one, so the order of the
// buffs does not matter and GetCaches has to reset the flags before the first call.
void CharacterDataCache::UpdateAppliedAilments(const CalculatedBuff& calculated)
{
    const Buff* buff = calculated.GetBuff();
    if (!buff)
        return;
    // Sets the ten action flags shared by stun and freeze. Freezing the animation is separate, as
    // stun does not do it by itself.
    auto disallowAll = [this] {
        _disallowMove = _disallowSprint = _disallowWalk = _disallowJump = _disallowDash = true;
        _disallowCrouch = _disallowCrawl = _disallowAttack = _disallowUseSkill = _disallowUseItem = true;
    };
    switch (buff->ailment) {
        case AilmentPresets::Stun:
            disallowAll();
            break;
        // For the three presets the buff's own disallow and freeze settings are not read, so a
        // mute buff blocks skills and no other action.
        case AilmentPresets::Mute:
            _disallowUseSkill = true;
            break;
        case AilmentPresets::Freeze:
            disallowAll();
            _freezeAnimation = true;
            break;
        // Any other ailment value takes the buff's individual settings.
        default:
            _disallowMove |= buff->disallowMove;
            _disallowSprint |= buff->disallowSprint;
            _disallowWalk |= buff->disallowWalk;
            _disallowJump |= buff->disallowJump;
            _disallowDash |= buff->disallowDash;
            _disallowCrouch |= buff->disallowCrouch;
            _disallowCrawl |= buff->disallowCrawl;
            _disallowAttack |= buff->disallowAttack;
            _disallowUseSkill |= buff->disallowUseSkill;
            _disallowUseItem |= buff->disallowUseItem;
            _freezeAnimation |= buff->freezeAnimation;
            break;
    }
    // From here on the preset makes no difference: a mute buff that also hides still hides.
    _isHide |= buff->isHide;
    _isRevealsHide |= buff->isRevealsHide;
    _isBlind |= buff->isBlind;
    _muteFootstepSound |= buff->muteFootstepSound;
    // Records whether there is any chance at all, not how large it is, so a chance of 0 leaves the
    // flag as it was.
    _havingChanceToRemoveBuffWhenAttack |= calculated.GetRemoveBuffWhenAttackChance() > 0;
    _havingChanceToRemoveBuffWhenAttacked |= calculated.GetRemoveBuffWhenAttackedChance() > 0;
    _havingChanceToRemoveBuffWhenUseSkill |= calculated.GetRemoveBuffWhenUseSkillChance() > 0;
    _havingChanceToRemoveBuffWhenUseItem |= calculated.GetRemoveBuffWhenUseItemChance() > 0;
    _havingChanceToRemoveBuffWhenPickupItem |= calculated.GetRemoveBuffWhenPickupItemChance() > 0;
}

// True once all twenty flags are up, which lets GetCaches stop looking at buffs. A flag added to
// UpdateAppliedAilments must be added here too; otherwise the search could end before a later buff
// raises it.
bool CharacterDataCache::AllAilmentsWereApplied() const
{
    return _disallowMove && _disallowSprint && _disallowWalk && _disallowJump && _disallowDash && _disallowCrouch &&
           _disallowCrawl && _disallowAttack && _disallowUseSkill && _disallowUseItem && _freezeAnimation && _isHide &&
           _isRevealsHide && _isBlind && _muteFootstepSound && _havingChanceToRemoveBuffWhenAttack &&
           _havingChanceToRemoveBuffWhenAttacked && _havingChanceToRemoveBuffWhenUseSkill &&
           _havingChanceToRemoveBuffWhenUseItem && _havingChanceToRemoveBuffWhenPickupItem;
}

// Indexes the abilities already in the list by key, then lets the socketed enhancers replace or
// extend them. If two sockets bring the same key, the later one wins.
void CharacterDataCache::AddOrReplaceWeaponAbilities(std::vector<Engine::Ref<BaseWeaponAbility>>& weaponAbilities,
                                                     WeaponAbilityIndexMap& weaponAbilityIndexes,
                                                     const std::vector<std::int32_t>& sockets)
{
    weaponAbilityIndexes.clear();
    // Null abilities keep their place in the list but get no index. With a repeated key,
    // try_emplace keeps the first position.
    for (std::size_t i = 0; i < weaponAbilities.size(); ++i)
        if (weaponAbilities[i])
            weaponAbilityIndexes.try_emplace(weaponAbilities[i]->AbilityKey(), static_cast<std::int32_t>(i));
    for (std::int32_t socket : sockets) {
        // A socket id without a known item, or whose item is not an enhancer, is passed over and
        // adds nothing.
        auto it = GameInstance::Items().find(socket);
        if (it == GameInstance::Items().end() || !it->second)
            continue;
        auto* enhancer = dynamic_cast<const ISocketEnhancerItem*>(it->second.Get());
        if (!enhancer)
            continue;
        for (const Engine::Ref<BaseWeaponAbility>& ability : enhancer->WeaponAbilities()) {
            if (!ability)
                continue;
            const std::string key = ability->AbilityKey();
            auto index = weaponAbilityIndexes.find(key);
            if (index != weaponAbilityIndexes.end()) {
                // Replaced in place, so the stored positions stay right. With weapon abilities x
                // and y, sockets bringing y and z overwrite position 1 and append z at position 2.
                weaponAbilities[static_cast<std::size_t>(index->second)] = ability;
            } else {
                weaponAbilities.push_back(ability);
                // Indexed at once, so that a later socket with the same key replaces this ability
                // instead of adding a second one.
                weaponAbilityIndexes.emplace(key, static_cast<std::int32_t>(weaponAbilities.size() - 1));
            }
        }
    }
}

// Answers true when the hand copies could be brought up to date without a recompute. On false
// nothing was changed; a recompute is already pending or a hand changed in a way that matters, and
// this method does not mark the cache itself.
bool CharacterDataCache::TakeRoundsAndWear(const ICharacterData& record)
{
    using namespace character_data_cache;
    // The pending recompute reads the hands anyway.
    if (_isRecaching)
        return false;
    const EquipWeapons weapons = record.EquipWeapons();
    // Both hands must pass before either copy is written, so a change in one hand never leaves the
    // other half updated.
    if (!SameButRoundsAndWear(weapons.rightHand, _computedRightHand) ||
        !SameButRoundsAndWear(weapons.leftHand, _computedLeftHand) ||
        !SameStatsRate(weapons.rightHand, _computedRightHand) || !SameStatsRate(weapons.leftHand, _computedLeftHand))
        return false;
    // The same entries as a recompute copies: the item, amount and sockets are those it read, so is whether a hand
    // holds a weapon, and a hand that held none keeps the copy it has.
    if (HandWeapon(weapons.rightHand))
        _rightHandItem = weapons.rightHand;
    if (HandWeapon(weapons.leftHand))
        _leftHandItem = weapons.leftHand;
    // The compared entries move on for both hands, including one without a weapon. The stats rate
    // was just found equal, so later comparisons with these entries still match what the stats
    // were computed from.
    _computedRightHand = weapons.rightHand;
    _computedLeftHand = weapons.leftHand;
    return true;
}

// Returns the cache itself, recomputed first if it was marked. Without a mark the record is not
// looked at, so a change to the character shows up here only after MarkToMakeCaches or through
// TakeRoundsAndWear.
CharacterDataCache& CharacterDataCache::GetCaches(const ICharacterData& record)
{
    if (!_isRecaching)
        return *this;
    // Cleared first: a source that reads this cache while it is rebuilt gets the values computed so far.
    _isRecaching = false;
    // The ability lists in particular must be empty, because the hand step below appends to them
    // and would otherwise keep the abilities of an earlier weapon.
    _attributes.clear();
    _rightHandDamages.clear();
    _leftHandDamages.clear();
    _increaseDamages.clear();
    _increaseDamagesRate.clear();
    _skills.clear();
    _statusEffectResistances.clear();
    _equipmentSets.clear();
    _rightHandWeaponAbilities.clear();
    _rightHandWeaponAbilityIndexes.clear();
    _leftHandWeaponAbilities.clear();
    _leftHandWeaponAbilityIndexes.clear();

    AllStatsCallbacks callbacks;
    callbacks.onGetStats = [this](CharacterStats value) { SetStats(value); };
    callbacks.onGetAttributes = [this](AttributeMap value) { SetAttributes(std::move(value)); };
    callbacks.onGetResistances = [this](DamageElementMap value) { SetResistances(std::move(value)); };
    callbacks.onGetArmors = [this](DamageElementMap value) { SetArmors(std::move(value)); };
    callbacks.onGetRightHandDamages = [this](DamageMap value) { SetRightHandDamages(std::move(value)); };
    callbacks.onGetRightHandWeaponDamage = [this](WeaponDamage value) { SetRightHandWeaponDamage(std::move(value)); };
    callbacks.onGetLeftHandDamages = [this](DamageMap value) { SetLeftHandDamages(std::move(value)); };
    callbacks.onGetLeftHandWeaponDamage = [this](WeaponDamage value) { SetLeftHandWeaponDamage(std::move(value)); };
    callbacks.onGetSkills = [this](SkillLevelMap value) { SetSkills(std::move(value)); };
    callbacks.onGetStatusEffectResistances = [this](StatusEffectMap value) {
        SetStatusEffectResistances(std::move(value));
    };
    callbacks.onGetEquipmentSets = [this](EquipmentSetMap value) { SetEquipmentSets(std::move(value)); };
    callbacks.onGetIncreasingDamages = [this](DamageMap value) { SetIncreaseDamages(std::move(value)); };
    callbacks.onGetIncreasingDamagesRate = [this](DamageMap value) { SetIncreaseDamagesRate(std::move(value)); };
    // The steps below rely on the setters having run by the time this returns: load uses the
    // stats, and battle points use the attributes, skills and hand damages.
    CharacterDataExtensions::GetAllStats(record, true, true, true, callbacks);

    auto characters = GameInstance::Characters().find(record.DataId());
    // If the character data is not found, the base move speed keeps its earlier value.
    if (characters != GameInstance::Characters().end() && characters->second)
        _baseMoveSpeed = characters->second->Stats().baseStats.moveSpeed;

    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    BaseGameplayRule* rule = instance ? instance->GameplayRule().Get() : nullptr;
    // Without a game instance or a rule, the totals and limits keep their earlier values.
    if (rule) {
        _totalItemWeight = rule->GetTotalWeight(record, _stats);
        _totalItemSlot = rule->GetTotalSlot(record, _stats);
        _limitItemWeight = rule->GetLimitWeight(record, _stats);
        _limitItemSlot = rule->GetLimitSlot(record, _stats);
    }
    // Each limit counts only when the instance has it switched on, and being exactly at it is
    // allowed: 20 slots used of 20 is fine, 21 is overweight. With no instance the result is
    // false.
    _isOverweight = instance && ((instance->IsLimitInventorySlot() && _totalItemSlot > _limitItemSlot) ||
                                 (instance->IsLimitInventoryWeight() && _totalItemWeight > _limitItemWeight));

    // Needed before the first buff is merged, since merging only raises flags and an expired buff
    // would otherwise keep its effect.
    _disallowMove = _disallowSprint = _disallowWalk = _disallowJump = _disallowDash = false;
    _disallowCrouch = _disallowCrawl = _disallowAttack = _disallowUseSkill = _disallowUseItem = false;
    _freezeAnimation = _isHide = _isRevealsHide = _isBlind = _muteFootstepSound = false;
    _havingChanceToRemoveBuffWhenAttack = _havingChanceToRemoveBuffWhenAttacked = false;
    _havingChanceToRemoveBuffWhenUseSkill = _havingChanceToRemoveBuffWhenUseItem = false;
    _havingChanceToRemoveBuffWhenPickupItem = false;

    // Turns true once all flags are up. Further buffs could not change anything then, so skipping
    // them saves work without altering the result.
    bool done = false;
    // The ridden vehicle's buff comes first.
    if (const auto* player = dynamic_cast<const BasePlayerCharacterEntity*>(&record)) {
        if (Engine::Ref<IVehicleEntity> vehicle = player->PassengingVehicleEntity()) {
            UpdateAppliedAilments(vehicle->GetBuff());
            done = AllAilmentsWereApplied();
        }
    }
    if (const auto* player = dynamic_cast<const BasePlayerCharacterEntity*>(&record); player && !done) {
        // The pet's buff counts only if pet hooks are installed and the player has a pet; the
        // hooks may still return no buff.
        if (const std::shared_ptr<IPlayerPetHooks>& hooks = IPlayerPetHooks::Installed(); hooks && player->PetEntity)
            if (const CalculatedBuff* buff = hooks->PetBuff(player->PetEntity)) {
                UpdateAppliedAilments(*buff);
                done = AllAilmentsWereApplied();
            }
    }
    // Buffs without a calculated form are skipped. The summons below are handled the same way.
    for (const CharacterBuff& buff : record.Buffs().ToVector()) {
        if (done)
            break;
        if (const CalculatedBuff* calculated = MemoryManager::CharacterBuffs().GetBuff(buff)) {
            UpdateAppliedAilments(*calculated);
            done = AllAilmentsWereApplied();
        }
    }
    for (const CharacterSummon& summon : record.Summons().ToVector()) {
        if (done)
            break;
        if (const CalculatedBuff* calculated = summon.GetBuff()) {
            UpdateAppliedAilments(*calculated);
            done = AllAilmentsWereApplied();
        }
    }

    // Kept for the comparison at the end, as the member is overwritten before then.
    const std::int32_t oldBattlePoints = _battlePoints;
    float battlePoints = 0;
    for (const auto& [attribute, amount] : _attributes)
        if (attribute)
            battlePoints += amount * attribute->battlePointScore;
    // One pass with two jobs: every skill adds its score, and passive skills also bring their
    // buff's ailments.
    for (const auto& [skill, level] : _skills) {
        if (!skill)
            continue;
        battlePoints += skill->battlePointScore * static_cast<float>(level);
        // The finished flag guards the ailment part alone; leaving the loop here would lose the
        // score of the remaining skills.
        if (!done && skill->IsPassive())
            if (const Buff* buff = skill->TryGetBuff()) {
                // Calculated at the skill's current level and needed just for this merge, so it
                // lives on the stack.
                CalculatedBuff passive(buff, level);
                UpdateAppliedAilments(passive);
                done = AllAilmentsWereApplied();
            }
    }
    // Scores the middle of each damage range: 10 to 20 with a score of 2 per point gives (10 + 20)
    // * 2 * 0.5 = 30. Both hands are added up.
    for (const DamageMap* damages : {&_rightHandDamages, &_leftHandDamages})
        for (const auto& [element, range] : *damages)
            if (element)
                battlePoints += (range.min + range.max) * element->damageBattlePointScore * 0.5f;
    const EquipWeapons weapons = record.EquipWeapons();
    // Remembers the entries this pass has read, weapon or not, as the basis for the comparison in
    // TakeRoundsAndWear.
    _computedRightHand = weapons.rightHand;
    _computedLeftHand = weapons.leftHand;
    // An empty slot is left out of the sum; a filled one adds its weapon damage score to the
    // element damage counted above.
    if (CharacterRelatesDataExtensions::NotEmptyRightHandSlot(weapons))
        battlePoints += weapons.rightHand.GetWeaponDamageBattlePoints();
    if (CharacterRelatesDataExtensions::NotEmptyLeftHandSlot(weapons))
        battlePoints += weapons.leftHand.GetWeaponDamageBattlePoints();
    if (rule)
        battlePoints += rule->GetBattlePointFromCharacterStats(_stats);
    // Rounds up, so 120.1 becomes 121. A sum that is not finite becomes 0, and one too large is
    // clamped.
    _battlePoints = character_data_cache::Truncate(std::ceil(battlePoints));

    // The hand items themselves are not reset, so a hand without a weapon keeps its old copy. The
    // availability flags tell whether a copy is current.
    _rightHandDamageInfo = {};
    _isRightHandItemAvailable = false;
    _leftHandDamageInfo = {};
    _isLeftHandItemAvailable = false;
    // Shared by both hands, with the hand's members passed in by reference. When the entry gives
    // no weapon it returns false before writing to any of them.
    auto takeHand = [](const CharacterItem& entry, CharacterItem& handItem, Engine::Ref<DamageInfo>& damageInfo,
                       std::vector<Engine::Ref<BaseWeaponAbility>>& abilities, WeaponAbilityIndexMap& indexes) {
        Engine::Ref<IWeaponItem> weapon = character_data_cache::HandWeapon(entry);
        if (!weapon)
            return false;
        handItem = entry;
        // A weapon without a type leaves the damage info empty, as reset above.
        if (Engine::Ref<Korvane::WeaponType> type = weapon->WeaponType())
            damageInfo = type->DamageInfo();
        for (const Engine::Ref<BaseWeaponAbility>& ability : weapon->WeaponAbilities())
            abilities.push_back(ability);
        // Comes after the weapon's own abilities are in the list, so that socketed ones can
        // replace them by key.
        AddOrReplaceWeaponAbilities(abilities, indexes, handItem.sockets);
        return true;
    };
    _isRightHandItemAvailable = takeHand(weapons.rightHand, _rightHandItem, _rightHandDamageInfo,
                                         _rightHandWeaponAbilities, _rightHandWeaponAbilityIndexes);
    _isLeftHandItemAvailable = takeHand(weapons.leftHand, _leftHandItem, _leftHandDamageInfo, _leftHandWeaponAbilities,
                                        _leftHandWeaponAbilityIndexes);
    if (!_isRightHandItemAvailable && !_isLeftHandItemAvailable) {
        _isRightHandItemAvailable = true;
        // Monsters take their damage info from their own character data, other characters from the
        // default weapon's type. If that data is missing, the damage info stays empty although the
        // hand counts as available.
        if (const auto* monster = dynamic_cast<const BaseMonsterCharacterEntity*>(&record)) {
            _rightHandItem = CharacterItem::CreateMonsterWeapon();
            if (const Engine::Ref<MonsterCharacter>& data = monster->characterDatabase)
                _rightHandDamageInfo = data->DamageInfo();
        } else {
            _rightHandItem = CharacterItem::CreateDefaultWeapon();
            Engine::Ref<GameInstance> instance = GameInstance::Singleton();
            if (Engine::Ref<WeaponItem> weapon = instance ? instance->DefaultWeaponItem() : Engine::Ref<WeaponItem>())
                if (const Engine::Ref<Korvane::WeaponType>& type = weapon->WeaponType())
                    _rightHandDamageInfo = type->DamageInfo();
        }
    }
    // Told once the cache is whole, so that a screen reading it back sees the finished values.
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // Sent for the character being played, and only when the score differs; the message carries
    // the change, not the new total. The subtraction is done in 64 bits because two 32-bit scores
    // can lie further apart than 32 bits hold: from -1000000000 to 2000000000 is 3000000000, sent
    // as 2147483647.
    if (playing && static_cast<const ICharacterData*>(playing.get()) == &record && _battlePoints != oldBattlePoints)
        ClientGenericActions::NotifyBattlePointsChanged(static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{_battlePoints} - oldBattlePoints, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max())));
    return *this;
}

}  // namespace Korvane
