/*
 * Implements what skills share: resource costs, cooldown, equipment lists, attack damage and the
 * steps run when a skill is applied. Optional features come from TryGet methods, whose null or
 * empty result means that the skill lacks the feature; the steps here check for that. ApplySkill
 * runs crafting, summoning and mounting before it hands over to ApplySkillImplement.
 * PrepareRelatesData asks many of the same methods beforehand, to add the items, monsters,
 * vehicles and effects they name to the game instance.
 */
#include "game/data/skills/base_skill.h"

#include "engine/base/describe.h"
#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/character_summon.h"
#include "game/character/player_character_data.h"
#include "game/data/buff.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_craft.h"
#include "game/data/settings/vehicle_type.h"
#include "game/data/skills/skill.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/base_game_network_manager.h"

#include <algorithm>

namespace Korvane {

namespace BaseSkillFile {

// Drops empty references and repeats, keeping the order of first appearance: A, empty, B, A
// becomes A, B. The search is linear, which suits short authored lists.
template <class T>
std::vector<Engine::Ref<T>> DistinctSet(const std::vector<Engine::Ref<T>>& authored)
{
    std::vector<Engine::Ref<T>> result;
    for (const Engine::Ref<T>& entry : authored) {
        if (!entry)
            continue;
        if (std::find(result.begin(), result.end(), entry) == result.end())
            result.push_back(entry);
    }
    return result;
}

// Joins the titles with slashes, as in "Sword/Bow". Empty references and empty titles are passed
// over before the separator is added, so no stray slash appears.
template <class T>
std::string JoinTitles(const std::vector<Engine::Ref<T>>& types)
{
    std::string text;
    for (const Engine::Ref<T>& type : types) {
        if (!type)
            continue;
        const std::string title = type->Title();
        if (title.empty())
            continue;
        if (!text.empty())
            text += "/";
        text += title;
    }
    return text;
}

// The part of a cost that scales with the user's maximum, cut toward zero: a rate of 0.15 of 250
// is 37.5 and costs 37.
std::int32_t TruncatedProduct(float rate, std::int32_t maximum)
{
    const float product = rate * static_cast<float>(maximum);
    // 2147483520 is the largest float below 2^31. The largest std::int32_t would round up to 2^31
    // as a float, and converting that back is undefined behaviour.
    return static_cast<std::int32_t>(std::clamp(product, -2147483648.0f, 2147483520.0f));
}

}  // namespace BaseSkillFile

// Default requirement: one skill point, with no increase from level to level.
BaseSkill::BaseSkill()
{
    requirement.skillPoint.baseAmount = 1;
    requirement.skillPoint.amountIncreaseEachLevel = 0;
}

BaseSkill::~BaseSkill() = default;

// Gives an empty reference while no network manager exists, so callers must check the result.
Engine::Ref<IHitRegistrationManager> BaseSkill::HitRegistrationManager()
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    return manager ? manager->HitRegistrationManager() : Engine::Ref<IHitRegistrationManager>();
}

// Sums the flat cost of the level and its share of the user's maximum HP, not of the current HP.
// The MP and stamina costs are formed the same way.
std::int32_t BaseSkill::GetTotalConsumeHp(std::int32_t level, const ISkillUser& character) const
{
    return GetConsumeHp(level) + BaseSkillFile::TruncatedProduct(GetConsumeHpRate(level), character.MaxHp());
}

std::int32_t BaseSkill::GetTotalConsumeMp(std::int32_t level, const ISkillUser& character) const
{
    return GetConsumeMp(level) + BaseSkillFile::TruncatedProduct(GetConsumeMpRate(level), character.MaxMp());
}

std::int32_t BaseSkill::GetTotalConsumeStamina(std::int32_t level, const ISkillUser& character) const
{
    return GetConsumeStamina(level) +
           BaseSkillFile::TruncatedProduct(GetConsumeStaminaRate(level), character.MaxStamina());
}

float BaseSkill::GetCoolDownDuration(std::int32_t level) const
{
    const float duration = coolDownDuration.GetAmount(level);
    // Negative durations become 0, and so does NaN, because it fails the comparison.
    return duration > 0 ? duration : 0;
}

// Reads the user's cached skill level; a skill the user has at level 0 is not available.
bool BaseSkill::IsAvailable(const ISkillUser& character) const
{
    return character.CachedSkillLevel(*this) > 0;
}

// Skills without aim controls of their own report a default aim; BaseAreaSkill overrides this.
AimPosition BaseSkill::UpdateAimControls(glm::vec2, std::span<const std::any>)
{
    return AimPosition{};
}

void BaseSkill::FinishAimControls(bool) {}

std::string BaseSkill::TypeTitle() const
{
    const UISkillTypeKeys key = SkillType() == Korvane::SkillType::Active ? UISkillTypeKeys::UI_SKILL_TYPE_ACTIVE
                                                                          : UISkillTypeKeys::UI_SKILL_TYPE_PASSIVE;
    return LanguageManager::GetText(KeyName(key));
}

// Built on the first call and then returned by reference. The separate flag is needed because an
// empty list is a valid result and must not cause a rebuild on each call. After the first call,
// changes to availableWeapons no longer show here. The armor and vehicle lists work alike.
const std::vector<Engine::Ref<WeaponType>>& BaseSkill::CacheAvailableWeapons()
{
    if (!_weaponsCached) {
        _cacheAvailableWeapons = BaseSkillFile::DistinctSet(availableWeapons);
        _weaponsCached = true;
    }
    return _cacheAvailableWeapons;
}

const std::vector<Engine::Ref<ArmorType>>& BaseSkill::CacheAvailableArmors()
{
    if (!_armorsCached) {
        _cacheAvailableArmors = BaseSkillFile::DistinctSet(availableArmors);
        _armorsCached = true;
    }
    return _cacheAvailableArmors;
}

const std::vector<Engine::Ref<VehicleType>>& BaseSkill::CacheAvailableVehicles()
{
    if (!_vehiclesCached) {
        _cacheAvailableVehicles = BaseSkillFile::DistinctSet(availableVehicles);
        _vehiclesCached = true;
    }
    return _cacheAvailableVehicles;
}

// Also built once; the optional tells "not built yet" apart from a text that is empty. The titles
// are those of the first call, so a later change of language does not alter the text.
const std::string& BaseSkill::AvailableWeaponsText()
{
    if (!_weaponsText)
        _weaponsText = BaseSkillFile::JoinTitles(CacheAvailableWeapons());
    return *_weaponsText;
}

const std::string& BaseSkill::AvailableArmorsText()
{
    if (!_armorsText)
        _armorsText = BaseSkillFile::JoinTitles(availableArmors);
    return *_armorsText;
}

const std::string& BaseSkill::AvailableVehiclesText()
{
    if (!_vehiclesText)
        _vehiclesText = BaseSkillFile::JoinTitles(availableVehicles);
    return *_vehiclesText;
}

bool BaseSkill::IsIncreaseAttackDamageAmountsWithBuffs(const ISkillUser&, std::int32_t) const
{
    return false;
}

// This and the next three methods are the damage sources that GetAttackDamages asks for. The
// defaults return nothing, so a skill overrides only the sources it has.
std::optional<GameDataPair<DamageElement, MinMaxFloat>> BaseSkill::TryGetBaseAttackDamageAmount(const ISkillUser&,
                                                                                                std::int32_t, bool)
{
    return std::nullopt;
}

std::optional<DamageElementMap> BaseSkill::TryGetAttackWeaponDamageInflictions(const ISkillUser&, std::int32_t) const
{
    return std::nullopt;
}

std::optional<float> BaseSkill::TryGetAttackWeaponDamageMultiplicator(const ISkillUser&, std::int32_t) const
{
    return std::nullopt;
}

std::optional<DamageMap> BaseSkill::TryGetAttackAdditionalDamageAmounts(const ISkillUser&, std::int32_t) const
{
    return std::nullopt;
}

float BaseSkill::GetCastFov(const ISkillUser&, std::int32_t, bool) const
{
    return 360;
}

// Builds the damage in a fixed order: base damage, weapon damage spread over elements, weapon
// damage times a multiplier, additional damage, then the user's increases. A skill that is not an
// attack gives an empty map. The sources are independent, so a skill with both inflictions and a
// multiplier gets weapon damage from both.
DamageMap BaseSkill::GetAttackDamages(const ISkillUser& user, std::int32_t level, bool isLeftHand)
{
    DamageMap result;
    if (!IsAttack())
        return result;
    if (auto pair = TryGetBaseAttackDamageAmount(user, level, isLeftHand))
        GameDataHelpers::CombineDamages(result, *pair, 1);

    std::optional<GameDataPair<DamageElement, MinMaxFloat>> weaponDamage;
    // A left-hand attack without left-hand weapon damage falls through to the right hand. The
    // reverse does not happen: a right-hand attack never reads the left hand.
    if (isLeftHand)
        weaponDamage = user.LeftHandWeaponDamage();
    if (!weaponDamage)
        weaponDamage = user.RightHandWeaponDamage();
    // No weapon in the hand read: its damage is nothing, of the default element.
    if (!weaponDamage)
        weaponDamage = GameDataPair<DamageElement, MinMaxFloat>(GameInstance::DefaultDamageElement(), MinMaxFloat{});

    // Each rate applies to the whole weapon damage, not to what earlier entries left: rates of 0.5
    // for two elements give each of them half. The damage lands on the entry's element, whatever
    // the weapon's own element is; entries without an element are skipped.
    if (auto rates = TryGetAttackWeaponDamageInflictions(user, level)) {
        for (const auto& [element, rate] : *rates) {
            if (element)
                GameDataHelpers::CombineDamages(result, {element, weaponDamage->second * rate}, 1);
        }
    }
    // Unlike the inflictions, this part keeps the weapon's own element.
    if (auto multiplier = TryGetAttackWeaponDamageMultiplicator(user, level))
        GameDataHelpers::CombineDamages(result, {weaponDamage->first, weaponDamage->second * *multiplier}, 1);
    if (auto extra = TryGetAttackAdditionalDamageAmounts(user, level))
        GameDataHelpers::CombineDamages(result, &*extra, 1);
    // The order matters: the flat increases go in first, so the rates cover them too. The rates
    // are applied to a copy, which is then added on top; multiplying the result itself would lose
    // the unrated damage.
    if (IsIncreaseAttackDamageAmountsWithBuffs(user, level)) {
        GameDataHelpers::CombineDamages(result, &user.IncreaseDamages(), 1);
        DamageMap rated = result;
        GameDataHelpers::MultiplyDamages(rated, &user.IncreaseDamagesRate());
        GameDataHelpers::CombineDamages(result, &rated, 1);
    }
    return result;
}

void BaseSkill::ApplySkill(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                           std::int32_t simulateSeed, std::uint8_t triggerIndex,
                           const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t targetObjectId,
                           const AimPosition& aimPosition)
{
    // Monsters use level 1 whatever level is passed, even 0. This has to precede the check below,
    // which would otherwise turn such a call away.
    if (user.IsMonster())
        level = 1;
    if (user.IsDead() || level < 1)
        return;
    // The first three steps check for the server themselves, while ApplySkillImplement is called
    // on every side that gets here.
    ApplySkillItemCraft(user);
    ApplySkillSummon(user, level);
    ApplySkillMount(user, level);
    ApplySkillImplement(user, level, isLeftHand, weapon, simulateSeed, triggerIndex, 0, damageAmounts, targetObjectId,
                        aimPosition);
}

void BaseSkill::ApplySkillItemCraft(ISkillUser& user)
{
    const ItemCraft* craft = TryGetItemCraft();
    if (!user.IsServer() || !user.IsPlayerCharacter() || craft == nullptr || !craft->craftingItem)
        return;
    // The cast gives null when the character data is not that of a player character; nothing is
    // crafted then.
    auto* player = dynamic_cast<IPlayerCharacterData*>(&user.Character());
    // The check before the cast may be stale: materials spent or dropped since then must not still yield the item.
    if (player != nullptr && craft->CanCraft(*player))
        craft->CraftItem(*player);
}

void BaseSkill::ApplySkillSummon(ISkillUser& user, std::int32_t level)
{
    if (!user.IsServer())
        return;
    if (const SkillSummon* summon = TryGetSummon())
        SummonAndLimit(user, *summon, level);
}

// Adds the new summons first and trims to the limit afterwards, so new ones can replace older
// ones. With a limit of 3, three existing records of this skill and two per cast, the list grows
// to five and the second part removes two. An amount of 0 or less adds nothing, but the trimming
// still runs.
void BaseSkill::SummonAndLimit(ISkillUser& user, const SkillSummon& summon, std::int32_t level)
{
    IRecordList<CharacterSummon>& summons = user.Character().Summons();
    auto* entity = dynamic_cast<BaseCharacterEntity*>(&user);
    const std::int32_t maxStack = summon.maxStack.GetAmount(level);
    const std::int32_t amountEachTime = summon.amountEachTime.GetAmount(level);
    for (std::int32_t i = 0; i < amountEachTime; ++i) {
        if (summons.Count() >= maxStack && summon.notReplaceExistingSummon)
            continue;
        CharacterSummon record = CharacterSummon::Create(SummonType::Skill, DataId());
        // Summon runs before the record is added, so anything it writes to the record is in the
        // stored copy. A user that is not a character entity gets the record without a spawned
        // monster.
        if (entity != nullptr)
            record.Summon(*entity, summon.level.GetAmount(level), summon.duration.GetAmount(level),
                          summon.permanentDuration);
        summons.Add(record);
    }
    // Counted afresh over the whole list, since records from earlier casts count as well as those
    // just added.
    int count = 0;
    for (int i = 0; i < summons.Count(); ++i) {
        if (summons.Get(i).dataId == DataId())
            ++count;
    }
    // Records of another summon type with this data id count but are never removed here: stop when no skill
    // summon is left to remove.
    for (; count > maxStack; --count) {
        // Looked up again on each pass, because every removal shifts the indices behind it.
        const int index = CharacterRelatesDataExtensions::IndexOf(summons, SummonType::Skill, DataId());
        if (index < 0)
            break;
        // Copied out before RemoveAt, since UnSummon still needs the record once it has left the
        // list.
        const CharacterSummon removed = summons.Get(index);
        summons.RemoveAt(index);
        if (entity != nullptr)
            removed.UnSummon(*entity);
    }
}

// The level is not used: a mount is the same at every skill level.
void BaseSkill::ApplySkillMount(ISkillUser& user, std::int32_t)
{
    const SkillMount* mount = TryGetMount();
    auto* entity = dynamic_cast<BaseCharacterEntity*>(&user);
    if (!user.IsServer() || mount == nullptr || entity == nullptr)
        return;
    // The reference was checked by TryGetMount; an unregistered template spawns nothing.
    if (const std::int32_t hashAssetId = mount->remoteMountEntity.HashAssetId(); hashAssetId != 0)
        entity->MountTemplate(hashAssetId).Forget();
}

bool BaseSkill::OnAttack(ISkillUser&, std::int32_t, bool, const CharacterItem&, std::int32_t, std::uint8_t,
                         const std::vector<DamageMap>&, const std::optional<glm::vec3>&)
{
    return false;
}

// Here the debuff only has to exist: the target is given this skill's data id and the level
// instead of the debuff itself. Status effects are passed as a list. The two are independent, so
// one hit can apply both.
void BaseSkill::OnSkillAttackHit(std::int32_t level, ISkillUser& instigator, const CharacterItem& weapon,
                                 ISkillUser& target)
{
    if (TryGetDebuff() != nullptr)
        target.ApplyBuff(DataId(), BuffType::SkillDebuff, level, instigator, weapon);
    if (const std::vector<StatusEffectApplying>* statusEffects = TryGetAttackStatusEffectApplyings())
        target.ApplyStatusEffects(*statusEffects, level, instigator, weapon);
}

// Calls the base class first, then adds whatever the skill refers to. An override that replaces
// this without calling it leaves those references unadded.
void BaseSkill::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    if (const Buff* buff = TryGetBuff())
        buff->PrepareRelatesData();
    if (const Buff* debuff = TryGetDebuff())
        debuff->PrepareRelatesData();
    if (const SkillSummon* summon = TryGetSummon()) {
        // The one-element arrays here and below only wrap a single reference for functions that
        // take a list.
        const AssetReferenceBaseMonsterCharacterEntity monsters[] = {summon->remoteMonsterCharacterEntity};
        GameInstance::AddAssetReferenceMonsterCharacterEntities(monsters);
    }
    if (const SkillMount* mount = TryGetMount()) {
        const AssetReferenceVehicleEntity vehicles[] = {mount->remoteMountEntity};
        GameInstance::AddAssetReferenceVehicleEntities(vehicles);
    }
    if (const ItemCraft* craft = TryGetItemCraft()) {
        const Engine::Ref<BaseItem> craftingItem[] = {craft->craftingItem};
        GameInstance::AddItems(craftingItem);
        GameInstance::AddItems(craft->requireItems);
        GameInstance::AddCurrencies(craft->requireCurrencies);
    }
    if (const std::vector<StatusEffectApplying>* effects = TryGetAttackStatusEffectApplyings())
        GameInstance::AddStatusEffects(*effects);
    // Only fills the list when none was authored; authored requirements per level are left as they
    // are.
    if (requirementEachLevels.empty())
        MakeRequirementEachLevels();
}

DESCRIBE_ENUM(SkillType, Active, Passive, CraftItem);
DESCRIBE_ENUM(RequireAmmoType, None, BasedOnWeapon, BasedOnSkill);
DESCRIBE_ENUM(HarvestType, None, BasedOnWeapon, BasedOnSkill);
// The cached lists and texts are not among the fields: they are derived from the authored ones on
// first use.
DESCRIBE(BaseSkill, BaseGameData,
         FIELDS(maxLevel, battlePointScore, cannotReset, moveSpeedRateWhileUsingSkill,
                movementRestrictionWhileUsingSkill, useSkillRestriction, consumeHp, consumeMp, consumeStamina,
                consumeHpRate, consumeMpRate, consumeStaminaRate, coolDownDuration, remoteSkillCastEffects,
                castDuration, canBeInterruptedWhileCasting, remoteSkillActivateEffects, requirement,
                requirementEachLevels, requireShield, availableWeapons, availableArmors, availableVehicles,
                requireItems, requireAmmoType, requireAmmoAmount, requireAmmos, playableCharacterModelSettings));
DESCRIBE_RECORD(SkillLevel, FIELDS(skill, level));
DESCRIBE_RECORD(SkillIncremental, FIELDS(skill, level));
DESCRIBE_RECORD(SkillRandomLevel, FIELDS(skill, minLevel, maxLevel, applyRate));

}  // namespace Korvane
