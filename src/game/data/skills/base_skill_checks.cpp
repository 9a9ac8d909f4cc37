/*
 * Decides whether a character may use or level up a skill, and takes the items and ammunition that
 * one use costs. Both rule checks run as a chain of early returns, so the order of the tests
 * decides which reason the caller sees when several fail. Level-up tests read their thresholds
 * through one requirement lookup, which falls back to a computed entry when there is no per-level
 * table. HasEnoughItems and HasEnoughAmmos choose what to take without taking it; the use check
 * and the Decrease methods share them, so the alternative that was tested is the one that is paid
 * while the inventory stays the same.
 */
#include "game/data/skills/base_skill.h"

#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/base_character.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_item.h"
#include "game/data/settings/vehicle_type.h"
#include "game/data/skills/skill_user.h"
#include "game/instance/game_instance.h"

#include <algorithm>

namespace Korvane {

namespace BaseSkillChecksFile {

// Looks an inventory entry up in the game's item registry. An empty slot and an unregistered data
// id both give an empty reference, so callers need a single null test.
Engine::Ref<BaseItem> RegisteredItem(const CharacterItem& entry)
{
    if (CharacterRelatesDataExtensions::IsEmptySlot(entry))
        return {};
    const auto found = GameInstance::Items().find(entry.dataId);
    return found != GameInstance::Items().end() ? found->second : Engine::Ref<BaseItem>();
}

// The returned pointer outlives the local reference, so it relies on the registry still holding
// the item. Use it at once and don't store it.
template <class Kind>
const Kind* ItemAs(const CharacterItem& entry)
{
    const Engine::Ref<BaseItem> item = RegisteredItem(entry);
    return item ? dynamic_cast<const Kind*>(item.Get()) : nullptr;
}

/// The weapon type of a weapon entry; nothing when the entry holds no weapon.
std::optional<Engine::Ref<WeaponType>> WeaponTypeOf(const CharacterItem& entry)
{
    const Engine::Ref<IWeaponItem> weapon = RegisteredItem(entry).As<IWeaponItem>();
    if (!weapon)
        return std::nullopt;
    // A weapon whose type is unset still gives an engaged optional around an empty reference.
    // PassesWeaponTest depends on this to tell "armed with an untyped weapon" from "no weapon in
    // this hand".
    return weapon->WeaponType();
}

// An empty reference never matches, even if the authored list contains an empty entry, so a
// missing weapon, armour or vehicle type can't pass by accident.
template <class T>
bool Contains(const std::vector<Engine::Ref<T>>& set, const Engine::Ref<T>& value)
{
    return value && std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace BaseSkillChecksFile

// Index 0 holds the requirement of level 1: with maxLevel 3 the table has indices 0 to 2 for
// levels 1 to 3. With maxLevel below 1 it stays empty, and RequirementEntry then computes entries
// on demand.
void BaseSkill::MakeRequirementEachLevels()
{
    requirementEachLevels.clear();
    for (std::int32_t level = 1; level <= maxLevel; ++level)
        requirementEachLevels.push_back(SkillRequirementEntry::Resolve(requirement, level));
}

// Never returns null, which is why the getters below dereference it directly. The pointer may
// refer to the single _computedEntry slot, which the next call overwrites, so read what you need
// before looking up another level.
const SkillRequirementEntry* BaseSkill::RequirementEntry(std::int32_t level)
{
    if (requirementEachLevels.empty()) {
        // No table (maxLevel below 1 means no maximum): the entry at index L is the requirement of level L + 1.
        _computedEntry = SkillRequirementEntry::Resolve(requirement, std::max(level, 0) + 1);
        return &*_computedEntry;
    }
    // Levels outside the table use its nearest end: with three entries, level -1 reads index 0 and
    // level 5 reads index 2. Authored tables shorter than maxLevel therefore repeat their last
    // entry.
    const std::int32_t last = static_cast<std::int32_t>(requirementEachLevels.size()) - 1;
    return &requirementEachLevels[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

bool BaseSkill::IsDisallowToLevelUp(std::int32_t level)
{
    return RequirementEntry(level)->disallow;
}

std::int32_t BaseSkill::GetRequireCharacterLevel(std::int32_t level)
{
    return RequirementEntry(level)->characterLevel;
}

float BaseSkill::GetRequireCharacterSkillPoint(std::int32_t level)
{
    return RequirementEntry(level)->skillPoint;
}

std::int64_t BaseSkill::GetRequireCharacterSoftCurrency(std::int32_t level)
{
    return RequirementEntry(level)->softCurrency;
}

// Like the three getters after it, combines into a fresh local map, so the stored entry stays
// untouched and the result doesn't depend on the reused _computedEntry slot.
AttributeMap BaseSkill::GetRequireAttributeAmounts(std::int32_t level)
{
    AttributeMap result;
    return GameDataHelpers::CombineAttributes(RequirementEntry(level)->attributeAmounts, result, 1);
}

SkillLevelMap BaseSkill::GetRequireSkillLevels(std::int32_t level)
{
    SkillLevelMap result;
    return GameDataHelpers::CombineSkills(RequirementEntry(level)->skillLevels, result, 1);
}

CurrencyMap BaseSkill::GetRequireCurrencyAmounts(std::int32_t level)
{
    CurrencyMap result;
    return GameDataHelpers::CombineCurrencies(RequirementEntry(level)->currencyAmounts, result, 1);
}

ItemAmountMap BaseSkill::GetRequireItemAmounts(std::int32_t level)
{
    ItemAmountMap result;
    return GameDataHelpers::CombineItems(RequirementEntry(level)->itemAmounts, result);
}

// One allowed weapon in either hand is enough. The right hand can only accept early; a refusal
// waits until the left hand has been looked at. For example, a disallowed sword on the right with
// an allowed dagger on the left passes, while the same sword with a shield on the left fails,
// because a shield that is no weapon leaves leftHand unset.
bool BaseSkill::PassesWeaponTest(const ISkillUser& character)
{
    using BaseSkillChecksFile::Contains;
    const std::vector<Engine::Ref<WeaponType>>& allowed = CacheAvailableWeapons();
    const EquipWeapons equipWeapons = character.Character().EquipWeapons();
    const std::optional<Engine::Ref<WeaponType>> rightHand = BaseSkillChecksFile::WeaponTypeOf(equipWeapons.rightHand);
    const std::optional<Engine::Ref<WeaponType>> leftHand = BaseSkillChecksFile::WeaponTypeOf(equipWeapons.leftHand);
    if (rightHand && Contains(allowed, *rightHand))
        return true;
    if (leftHand)
        return Contains(allowed, *leftHand);
    if (rightHand)
        return false;
    // No weapon at all: the bare hands count as the game's default weapon item.
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const Engine::Ref<WeaponItem> defaultWeapon = instance ? instance->DefaultWeaponItem() : Engine::Ref<WeaponItem>();
    return defaultWeapon && Contains(allowed, defaultWeapon->WeaponType());
}

// A single equipped piece of an allowed type passes, whatever the other pieces are. With nothing
// equipped the loop never runs and the test fails, so the caller must skip it when the skill lists
// no armour.
bool BaseSkill::PassesArmorTest(const ISkillUser& character)
{
    const std::vector<Engine::Ref<ArmorType>>& allowed = CacheAvailableArmors();
    const IRecordList<CharacterItem>& equipItems = character.Character().EquipItems();
    for (int i = 0; i < equipItems.Count(); ++i) {
        const auto* armor = BaseSkillChecksFile::ItemAs<IArmorItem>(equipItems.Get(i));
        if (armor != nullptr && BaseSkillChecksFile::Contains(allowed, armor->ArmorType()))
            return true;
    }
    return false;
}

// Characters other than players skip the learning, craft, equipment, item and ammunition tests but
// still face the level, vital, cool-down and target tests. With isItem set, the learning and
// cool-down tests are left out, so an item can trigger a skill its user never learned.
bool BaseSkill::CanUse(ISkillUser& character, std::int32_t level, bool isLeftHand, std::uint32_t targetObjectId,
                       UITextKeys& gameMessage, bool isItem)
{
    gameMessage = UITextKeys::NONE;
    if (level < 1) {
        gameMessage = UITextKeys::UI_ERROR_SKILL_LEVEL_IS_ZERO;
        return false;
    }
    if (character.IsPlayerCharacter()) {
        if (!isItem && !IsAvailable(character)) {
            gameMessage = UITextKeys::UI_ERROR_SKILL_IS_NOT_LEARNED;
            return false;
        }
        if (const ItemCraft* craft = TryGetItemCraft()) {
            const auto* player = dynamic_cast<const IPlayerCharacterData*>(&character.Character());
            if (player == nullptr) {
                gameMessage = UITextKeys::UI_ERROR_INVALID_CHARACTER_DATA;
                return false;
            }
            // CanCraft receives gameMessage itself, so no reason is set here when it refuses.
            if (!craft->CanCraft(*player, gameMessage))
                return false;
        }
        if (requireShield &&
            BaseSkillChecksFile::ItemAs<IShieldItem>(character.Character().EquipWeapons().leftHand) == nullptr) {
            gameMessage = UITextKeys::UI_ERROR_CANNOT_USE_SKILL_WITHOUT_SHIELD;
            return false;
        }
        // The list must be tested for emptiness first: an empty list means any weapon, yet
        // PassesWeaponTest would find no match in it and refuse. The armour and vehicle tests
        // follow the same pattern.
        if (!CacheAvailableWeapons().empty() && !PassesWeaponTest(character)) {
            gameMessage = UITextKeys::UI_ERROR_CANNOT_USE_SKILL_BY_CURRENT_WEAPON;
            return false;
        }
        if (!CacheAvailableArmors().empty() && !PassesArmorTest(character)) {
            gameMessage = UITextKeys::UI_ERROR_CANNOT_USE_SKILL_BY_CURRENT_ARMOR;
            return false;
        }
        if (!CacheAvailableVehicles().empty() &&
            !BaseSkillChecksFile::Contains(CacheAvailableVehicles(), character.DrivenVehicleType())) {
            gameMessage = UITextKeys::UI_ERROR_CANNOT_USE_SKILL_BY_CURRENT_VEHICLE;
            return false;
        }
        // Tests whether the optional is engaged, not what it holds. A skill that needs no item
        // returns an engaged result with id 0 and passes.
        if (!HasEnoughItems(character)) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
            return false;
        }
        if (!HasEnoughAmmos(character, isLeftHand)) {
            gameMessage = UITextKeys::UI_ERROR_NO_AMMO;
            return false;
        }
    }
    const ICharacterData& data = character.Character();
    // Holding exactly the cost is enough: 30 HP pays for a cost of 30, while 29 is refused. Mana
    // and stamina compare the same way.
    if (data.CurrentHp() < GetTotalConsumeHp(level, character)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_HP;
        return false;
    }
    if (data.CurrentMp() < GetTotalConsumeMp(level, character)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_MP;
        return false;
    }
    if (data.CurrentStamina() < GetTotalConsumeStamina(level, character)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_STAMINA;
        return false;
    }
    // The mere presence of a usage record blocks the skill; its remaining duration isn't read.
    // Finished records must therefore be removed elsewhere before the skill can be used again.
    if (!isItem && CharacterRelatesDataExtensions::IndexOf(data.SkillUsages(), SkillUsageType::Skill, DataId()) >= 0) {
        gameMessage = UITextKeys::UI_ERROR_SKILL_IS_COOLING_DOWN;
        return false;
    }
    if (!RequiredTarget())
        return true;
    ISkillUser* target = character.FindCharacter(targetObjectId);
    if (target == nullptr) {
        gameMessage = UITextKeys::UI_ERROR_NO_SKILL_TARGET;
        return false;
    }
    if (!character.IsInDistance(*target, GetCastDistance(character, level, isLeftHand))) {
        gameMessage = UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR;
        return false;
    }
    return true;
}

// Forwards to the virtual overload and drops the reason, so a kind that overrides that one changes
// both.
bool BaseSkill::CanUse(ISkillUser& character, std::int32_t level, bool isLeftHand, std::uint32_t targetObjectId,
                       bool isItem)
{
    UITextKeys gameMessage = UITextKeys::NONE;
    return CanUse(character, level, isLeftHand, targetObjectId, gameMessage, isItem);
}

// The skill must appear in the table of the character's registered class, even with a level of 0.
// Point and currency tests can be switched off by the caller; the remaining tests always apply.
bool BaseSkill::CanLevelUp(ISkillUser& character, std::int32_t level, UITextKeys& gameMessage, bool checkSkillPoint,
                           bool checkSoftCurrency)
{
    gameMessage = UITextKeys::NONE;
    std::int32_t classLevel = 0;
    bool inClassTable = false;
    if (auto found = GameInstance::Characters().find(character.Character().DataId());
        found != GameInstance::Characters().end() && found->second) {
        const SkillLevelMap& skillLevels = found->second->CacheSkillLevels();
        if (auto entry = skillLevels.find(Engine::Ref<BaseSkill>(*this)); entry != skillLevels.end()) {
            inClassTable = true;
            classLevel = entry->second;
        }
    }
    if (!inClassTable) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_CHARACTER_DATA;
        return false;
    }
    if (IsDisallowToLevelUp(level)) {
        gameMessage = UITextKeys::UI_ERROR_DISALLOW_SKILL_LEVEL_UP;
        return false;
    }
    if (character.Character().Level() < GetRequireCharacterLevel(level)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_LEVEL;
        return false;
    }
    // The level from the class table is added to the given one: with maxLevel 10 and a class level
    // of 2, level 7 passes (9) and level 8 is refused (10). The sum is widened to 64 bits so large
    // levels can't overflow.
    if (maxLevel >= 1 && static_cast<std::int64_t>(classLevel) + level >= maxLevel) {
        gameMessage = UITextKeys::UI_ERROR_SKILL_REACHED_MAX_LEVEL;
        return false;
    }
    if (checkSkillPoint && character.SkillPoint() < GetRequireCharacterSkillPoint(level)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_SKILL_POINT;
        return false;
    }
    if (checkSoftCurrency && character.SoftCurrency() < GetRequireCharacterSoftCurrency(level)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY;
        return false;
    }
    // From here on the user object does the comparing and is handed gameMessage to report its own
    // reason.
    if (!character.HasEnoughAttributeAmounts(GetRequireAttributeAmounts(level), gameMessage))
        return false;
    if (!character.HasEnoughSkillLevels(GetRequireSkillLevels(level), gameMessage))
        return false;
    if (!character.HasEnoughCurrencyAmounts(GetRequireCurrencyAmounts(level), gameMessage))
        return false;
    return character.HasEnoughNonEquipItemAmounts(GetRequireItemAmounts(level), gameMessage);
}

bool BaseSkill::CanLevelUp(ISkillUser& character, std::int32_t level, bool checkSkillPoint, bool checkSoftCurrency)
{
    UITextKeys gameMessage = UITextKeys::NONE;
    return CanLevelUp(character, level, gameMessage, checkSkillPoint, checkSoftCurrency);
}

// List order is priority. With A x3 then B x1 required and two A and one B held, the answer is B
// x1. Entries without an item are skipped, so a list of nothing but such entries can't be
// satisfied, unlike an empty list.
std::optional<BaseSkill::ItemToTake> BaseSkill::HasEnoughItems(const ISkillUser& character) const
{
    if (requireItems.empty())
        return ItemToTake{};
    for (const ItemAmount& entry : requireItems) {
        if (!entry.item)
            continue;
        const std::int32_t dataId = entry.item->DataId();
        if (character.CountNonEquipItems(dataId) >= entry.amount)
            return ItemToTake{dataId, entry.amount};
    }
    return std::nullopt;
}

std::optional<BaseSkill::AmmoToTake> BaseSkill::HasEnoughAmmos(const ISkillUser& character, bool isLeftHand) const
{
    switch (requireAmmoType) {
        case RequireAmmoType::BasedOnWeapon:
            if (!character.ValidateWeaponAmmo(isLeftHand, requireAmmoAmount))
                return std::nullopt;
            // The ammunition type stays empty because the equipped weapon decides it;
            // DecreaseAmmos goes through DecreaseWeaponAmmos for this case and doesn't read this
            // result.
            return AmmoToTake{{}, requireAmmoAmount};
        case RequireAmmoType::BasedOnSkill:
            if (requireAmmos.empty())
                return AmmoToTake{};
            for (const AmmoTypeAmount& entry : requireAmmos) {
                if (entry.ammoType && character.CountAllAmmos(entry.ammoType) >= entry.amount)
                    return AmmoToTake{entry.ammoType, entry.amount};
            }
            return std::nullopt;
        case RequireAmmoType::None:
        default:
            return AmmoToTake{};
    }
}

bool BaseSkill::DecreaseResources(ISkillUser& user, const CharacterItem&, bool isLeftHand,
                                  std::optional<DamageMap>& increaseDamageAmounts)
{
    increaseDamageAmounts.reset();
    if (!user.IsPlayerCharacter())
        return true;
    // Both are tested before either is taken, so a use that cannot be paid in full takes nothing.
    if (!HasEnoughItems(user) || !HasEnoughAmmos(user, isLeftHand))
        return false;
    // Both calls choose their alternative again from the current inventory, and the ammunition is
    // touched only after the items were taken.
    return DecreaseItems(user) && DecreaseAmmos(user, isLeftHand, increaseDamageAmounts);
}

bool BaseSkill::DecreaseItems(ISkillUser& character)
{
    const std::optional<ItemToTake> take = HasEnoughItems(character);
    if (!take)
        return false;
    if (take->itemDataId == 0)
        return true;
    // An amount of 0 makes the item a mere condition that takes nothing, and the slots need no
    // tidying.
    if (take->amount != 0) {
        if (!character.DecreaseItems(take->itemDataId, take->amount))
            return false;
        character.FillEmptySlots();
    }
    return true;
}

// Writes increaseDamageAmounts only after ammunition was really taken and otherwise leaves it as
// it was. DecreaseResources clears it beforehand; a direct caller has to do that itself.
bool BaseSkill::DecreaseAmmos(ISkillUser& character, bool isLeftHand, std::optional<DamageMap>& increaseDamageAmounts)
{
    switch (requireAmmoType) {
        case RequireAmmoType::BasedOnSkill: {
            const std::optional<AmmoToTake> take = HasEnoughAmmos(character, isLeftHand);
            if (!take)
                return false;
            if (!take->ammoType || take->amount == 0)
                return true;
            DamageMap increases;
            if (!character.DecreaseAmmos(take->ammoType, take->amount, increases))
                return false;
            character.FillEmptySlots();
            increaseDamageAmounts = std::move(increases);
            return true;
        }
        case RequireAmmoType::BasedOnWeapon: {
            DamageMap increases;
            const bool decreased = character.DecreaseWeaponAmmos(isLeftHand, requireAmmoAmount, increases);
            if (decreased)
                increaseDamageAmounts = std::move(increases);
            return decreased;
        }
        case RequireAmmoType::None:
        default:
            return true;
    }
}

// Passes requireAmmoAmount whatever requireAmmoType is, so the amount reaches the user even for
// skills that take no ammunition of their own.
std::vector<DamageMap> BaseSkill::PrepareDamageAmounts(ISkillUser& user, bool isLeftHand,
                                                       const DamageMap& baseDamageAmounts, std::int32_t triggerCount)
{
    return user.PrepareWeaponDamageAmounts(isLeftHand, baseDamageAmounts, triggerCount, requireAmmoAmount);
}

}  // namespace Korvane
