/*
 * Makes one item class behave as fifteen kinds, chosen by the itemType field. Many getters hand
 * out a field when the selector matches and a shared empty object or zero otherwise. UseItem()
 * branches on the same selector: it takes the item itself for potions and pets, and passes the
 * slot index on for attribute and skill items. Aim calls go to the building aim controls or to the
 * item's skill. Validate() rewrites superseded fields, and PrepareRelatesData() registers what the
 * item refers to with GameInstance.
 */
#include "game/data/items/legacy_item.h"

#include "engine/base/describe.h"
#include "engine/base/numbers.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/character/player_character_operations.h"
#include "game/data/attribute.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/player_aim_controls.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/game_instance_settings.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "game/world/building_entity.h"

namespace Korvane {

namespace legacy_item {

bool IsPotionKind(LegacyItemType type)
{
    return type == LegacyItemType::Potion || type == LegacyItemType::AttributeIncrease ||
           type == LegacyItemType::AttributeReset || type == LegacyItemType::SkillLearn ||
           type == LegacyItemType::SkillReset;
}

void SendMessage(BasePlayerCharacterEntity& player, UITextKeys message)
{
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->SendGameMessage(player.ConnectionId(), message);
}

}  // namespace legacy_item

// Several selectors share one kind, so the mapping cannot be reversed: AttributeReset (11) and
// SkillReset (14) both come out as Potion, and code that must tell them apart has to read
// itemType.
Korvane::ItemType Item::ItemType() const
{
    switch (itemType) {
        case LegacyItemType::Junk:
            return Korvane::ItemType::Junk;
        case LegacyItemType::Armor:
            return Korvane::ItemType::Armor;
        case LegacyItemType::Weapon:
            return Korvane::ItemType::Weapon;
        case LegacyItemType::Shield:
            return Korvane::ItemType::Shield;
        case LegacyItemType::Potion:
        case LegacyItemType::AttributeIncrease:
        case LegacyItemType::AttributeReset:
        case LegacyItemType::SkillLearn:
        case LegacyItemType::SkillReset:
            return Korvane::ItemType::Potion;
        case LegacyItemType::Ammo:
            return Korvane::ItemType::Ammo;
        case LegacyItemType::Building:
            return Korvane::ItemType::Building;
        case LegacyItemType::Pet:
            return Korvane::ItemType::Pet;
        case LegacyItemType::SocketEnhancer:
            return Korvane::ItemType::SocketEnhancer;
        case LegacyItemType::Mount:
            return Korvane::ItemType::Mount;
        case LegacyItemType::Skill:
            return Korvane::ItemType::Skill;
    }
    return Korvane::ItemType::Junk;
}

std::string Item::TypeTitle() const
{
    // Runs before the switch because the five potion kinds have no case there and would get the
    // unknown title. The helper must name the same kinds as the Potion cases of ItemType().
    if (legacy_item::IsPotionKind(itemType))
        return LanguageManager::GetText("UI_ITEM_TYPE_POTION");
    switch (itemType) {
        case LegacyItemType::Junk:
            return LanguageManager::GetText("UI_ITEM_TYPE_JUNK");
        case LegacyItemType::Armor: {
            const Engine::Ref<Korvane::ArmorType>& type = ArmorType();
            return type ? type->Title() : std::string();
        }
        case LegacyItemType::Weapon: {
            // weaponType is not mutable as armorType is, so the getter that fills in the default
            // needs a non-const item, hence the cast. Asking for a title can therefore change the
            // item.
            const Engine::Ref<Korvane::WeaponType>& type = const_cast<Item*>(this)->WeaponType();
            return type ? type->Title() : std::string();
        }
        case LegacyItemType::Shield:
            return LanguageManager::GetText("UI_ITEM_TYPE_SHIELD");
        case LegacyItemType::Ammo:
            return LanguageManager::GetText("UI_ITEM_TYPE_AMMO");
        case LegacyItemType::Building:
            return LanguageManager::GetText("UI_ITEM_TYPE_BUILDING");
        case LegacyItemType::Pet:
            return LanguageManager::GetText("UI_ITEM_TYPE_PET");
        case LegacyItemType::SocketEnhancer:
            return LanguageManager::GetText("UI_ITEM_TYPE_SOCKET_ENHANCER");
        case LegacyItemType::Mount:
            return LanguageManager::GetText("UI_ITEM_TYPE_MOUNT");
        case LegacyItemType::Skill:
            return LanguageManager::GetText("UI_ITEM_TYPE_SKILL");
        default:
            return LanguageManager::GetUnknowTitle();
    }
}

// Fills the field on first use, which the mutable armorType allows from a const method. With no
// game instance the field stays null and a later call tries again, so callers must test the
// result.
const Engine::Ref<Korvane::ArmorType>& Item::ArmorType() const
{
    if (!armorType) {
        if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
            armorType = instance->DefaultArmorType();
    }
    return armorType;
}

const AssetReferenceSprite& Item::RemoteWeaponIcon() const
{
    static const AssetReferenceSprite none;
    return none;
}

// Compares with Potion itself, not with the potion group: an AttributeIncrease item has the
// ItemType() Potion yet gives the empty buff here. The static keeps the returned reference valid
// after the call.
const Buff& Item::BuffData() const
{
    static const Buff none;
    return itemType == LegacyItemType::Potion ? buff : none;
}

const AssetReferenceBuildingEntity& Item::RemoteBuildingEntity() const
{
    static const AssetReferenceBuildingEntity none;
    return itemType == LegacyItemType::Building ? remoteBuildingEntity : none;
}

const AssetReferenceBaseMonsterCharacterEntity& Item::RemoteMonsterCharacterEntity() const
{
    static const AssetReferenceBaseMonsterCharacterEntity none;
    return itemType == LegacyItemType::Pet ? remotePetEntity : none;
}

const AssetReferenceVehicleEntity& Item::RemoteVehicleEntity() const
{
    static const AssetReferenceVehicleEntity none;
    return itemType == LegacyItemType::Mount ? remoteMountEntity : none;
}

// Skill and SkillLearn share the skillLevel field. SkillLevel() must test the same two kinds, so
// that an item of another kind gives a null skill together with level 0.
const Engine::Ref<BaseSkill>& Item::SkillData() const
{
    static const Engine::Ref<BaseSkill> none;
    return itemType == LegacyItemType::Skill || itemType == LegacyItemType::SkillLearn ? skillLevel.skill : none;
}

std::int32_t Item::SkillLevel() const
{
    return itemType == LegacyItemType::Skill || itemType == LegacyItemType::SkillLearn ? skillLevel.level : 0;
}

const Engine::Ref<Attribute>& Item::AttributeData() const
{
    static const Engine::Ref<Attribute> none;
    return itemType == LegacyItemType::AttributeIncrease ? attributeAmount.attribute : none;
}

float Item::AttributeAmount() const
{
    return itemType == LegacyItemType::AttributeIncrease ? attributeAmount.amount : 0.0f;
}

// Reads the model reference without looking at itemType, unlike the getters above, so the caller
// decides whether the item counts as ammo.
Engine::Task<Engine::Ref<Engine::SceneObject>> Item::GetAmmoAttachModel() const
{
    return RemoteAssetsManager::GetOrLoadAssetAsync(remoteAmmoModel);
}

Engine::Task<Engine::Ref<Engine::SceneObject>> Item::GetSocketEnhancerAttachModel() const
{
    return RemoteAssetsManager::GetOrLoadAssetAsync(remoteSocketEnhancerModel);
}

// Potions and pets lose one item first and act afterwards, so a failed removal gives no effect.
// Mounts stay in the bag. The attribute and skill branches remove nothing themselves but pass
// itemIndex to the operation they call.
void Item::UseItem(BaseCharacterEntity& user, std::int32_t itemIndex, const CharacterItem& characterItem)
{
    // Null for a character that is not a player. The four attribute and skill branches then do
    // nothing, while potions, pets and mounts work for other characters too.
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&user);
    switch (itemType) {
        case LegacyItemType::Potion:
            if (characterItem.level <= 0 || !user.CanUseItem())
                return;
            if (!CharacterDataExtensions::DecreaseItemsByIndex(user, itemIndex, 1, false))
                return;
            CharacterDataExtensions::FillEmptySlots(user, false);
            user.ApplyBuff(DataId(), BuffType::PotionBuff, characterItem.level, user.GetInfo(), CharacterItem::Empty);
            return;
        case LegacyItemType::Pet: {
            if (characterItem.level <= 0 || !user.CanUseItem())
                return;
            if (!CharacterDataExtensions::DecreaseItemsByIndex(user, itemIndex, 1, false))
                return;
            CharacterDataExtensions::FillEmptySlots(user, false);
            IRecordList<CharacterSummon>& summons = user.Summons();
            // Walks from the end so that RemoveAt() cannot shift an entry still to be visited:
            // with entries 0, 1 and 2, removing 1 moves the old 2 into a place already passed.
            for (int i = summons.Count() - 1; i >= 0; --i) {
                const CharacterSummon summon = summons.Get(i);
                if (summon.type != SummonType::PetItem)
                    continue;
                // The local summon is a copy, so it can still be unsummoned after its entry has
                // left the list. Other summon types were skipped and stay.
                summons.RemoveAt(i);
                summon.UnSummon(user);
            }
            CharacterSummon pet = CharacterSummon::Create(SummonType::PetItem, DataId());
            pet.Summon(user, characterItem.level, 0, characterItem.exp, false);
            summons.Add(pet);
            return;
        }
        case LegacyItemType::Mount:
            if (characterItem.level > 0 && user.CanUseItem())
                user.Mount(remoteMountEntity).Forget();
            return;
        case LegacyItemType::AttributeIncrease: {
            if (player == nullptr || !player->CanUseItem() || !attributeAmount.attribute)
                return;
            UITextKeys message = UITextKeys::NONE;
            // The message is read when AddAttribute() returns false and is dropped on success.
            if (!PlayerCharacterDataExtensions::AddAttribute(*player, message, attributeAmount.attribute->DataId(),
                                                             Engine::Numbers::ToInt(attributeAmount.amount), itemIndex))
                legacy_item::SendMessage(*player, message);
            return;
        }
        case LegacyItemType::AttributeReset:
            if (player != nullptr && player->CanUseItem())
                PlayerCharacterDataExtensions::ResetAttributes(*player, itemIndex);
            return;
        case LegacyItemType::SkillLearn: {
            if (player == nullptr || !player->CanUseItem() || !skillLevel.skill)
                return;
            UITextKeys message = UITextKeys::NONE;
            if (!PlayerCharacterDataExtensions::AddSkill(*player, message, skillLevel.skill->DataId(), skillLevel.level,
                                                         itemIndex))
                legacy_item::SendMessage(*player, message);
            return;
        }
        case LegacyItemType::SkillReset:
            if (player != nullptr && player->CanUseItem())
                PlayerCharacterDataExtensions::ResetSkills(*player, itemIndex);
            return;
        default:
            // A skill item is used through the skill-use path.
            return;
    }
}

bool Item::HasCustomAimControls() const
{
    if (itemType == LegacyItemType::Building)
        return true;
    if (itemType == LegacyItemType::Skill)
        return skillLevel.skill && skillLevel.skill->HasCustomAimControls();
    return false;
}

// The caller's data is ignored: for a skill the item's own level is passed instead. A building
// step that fails gives a default AimPosition, and so does a kind other than Building and Skill.
AimPosition Item::UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any>)
{
    if (itemType == LegacyItemType::Building) {
        if (!AssetReferenceUtils::IsDataValid(remoteBuildingEntity))
            return AimPosition{};
        const Engine::Ref<Engine::SceneObject> building = RemoteAssetsManager::GetOrLoadAsset(remoteBuildingEntity);
        if (!building || !remoteBuildingEntity.ValidateAsset(*building))
            return AimPosition{};
        const Engine::Ref<BuildingEntity> buildingEntity = building->GetComponent<BuildingEntity>();
        if (!buildingEntity)
            return AimPosition{};
        return PlayerAimControls::UpdateBuildAim(aimAxes, *buildingEntity);
    }
    if (itemType == LegacyItemType::Skill && skillLevel.skill) {
        // std::any_cast needs the exact stored type, so changing the type of level would break
        // skills that read it from this array. The array lives until the call returns, so a skill
        // must not keep the span.
        const std::any level[] = {skillLevel.level};
        return skillLevel.skill->UpdateAimControls(aimAxes, level);
    }
    return AimPosition{};
}

// Ends what UpdateAimControls() began, for the same two kinds. The building branch does not test
// the reference, so a finish goes through even when it could not be resolved.
void Item::FinishAimControls(bool isCancel)
{
    if (itemType == LegacyItemType::Skill) {
        if (skillLevel.skill)
            skillLevel.skill->FinishAimControls(isCancel);
    } else if (itemType == LegacyItemType::Building) {
        PlayerAimControls::FinishBuildAim(isCancel);
    }
}

bool Item::IsChanneledAbility() const
{
    return itemType == LegacyItemType::Skill && skillLevel.skill && skillLevel.skill->IsChanneledAbility();
}

// Applies its rules in order and may return early. A call that migrates abilities, skills or
// sockets returns true before reaching the stack rule, so that rule acts in a call that finds
// nothing to migrate.
bool Item::Validate()
{
    bool changed = false;
    // The emptiness test keeps an authored list and stops the rule from repeating, since
    // weaponAbility itself is not cleared.
    if (weaponAbility && weaponAbilities.empty()) {
        weaponAbilities = {weaponAbility};
        changed = true;
    }
    if (!increaseSkillLevels.empty()) {
        // Builds a list that replaces increaseSkills as a whole. An old entry of level 3 becomes a
        // skill whose baseAmount is 3, and entries with no skill are dropped. The old list is
        // cleared afterwards, or the next call would overwrite the new one again.
        std::vector<SkillIncremental> skills;
        for (const Korvane::SkillLevel& entry : increaseSkillLevels) {
            if (!entry.skill)
                continue;
            SkillIncremental skill;
            skill.skill = entry.skill;
            skill.level.baseAmount = entry.level;
            skills.push_back(std::move(skill));
        }
        increaseSkills = std::move(skills);
        increaseSkillLevels.clear();
        if (maxSocket == 0)
            return true;
    } else if (maxSocket == 0) {
        if (changed)
            return true;
        const Korvane::ItemType kind = ItemType();
        // These kinds may not stack: a weapon with maxStack 20 is set to 1 and reported as
        // changed, and the next call finds 1 and returns false.
        if ((kind == Korvane::ItemType::Armor || kind == Korvane::ItemType::Weapon ||
             kind == Korvane::ItemType::Shield || kind == Korvane::ItemType::Pet || kind == Korvane::ItemType::Mount) &&
            maxStack != 1) {
            maxStack = 1;
            return true;
        }
        return false;
    }
    // A socket count of 3 becomes three Type1 entries, replacing the list that was there. The
    // count is then zeroed so that the next call does not rebuild the list over later edits.
    availableSocketEnhancerTypes.assign(maxSocket, Korvane::SocketEnhancerType::Type1);
    maxSocket = 0;
    return true;
}

// Runs whatever itemType says, so empty references and null types of other kinds are handed over
// as well. The registration calls take a range, hence the one-element arrays around single fields.
void Item::PrepareRelatesData()
{
    BaseItem::PrepareRelatesData();
    const AssetReferenceBuildingEntity buildings[] = {remoteBuildingEntity};
    GameInstance::AddAssetReferenceBuildingEntities(buildings);
    const AssetReferenceBaseMonsterCharacterEntity pets[] = {remotePetEntity};
    GameInstance::AddAssetReferenceMonsterCharacterEntities(pets);
    const AssetReferenceVehicleEntity vehicles[] = {remoteMountEntity};
    GameInstance::AddAssetReferenceVehicleEntities(vehicles);
    GameInstance::AddAttributes(increaseAttributes);
    GameInstance::AddAttributes(increaseAttributesRate);
    GameInstance::AddDamageElements(increaseResistances);
    GameInstance::AddDamageElements(increaseArmors);
    GameInstance::AddDamageElements(increaseArmorsRate);
    GameInstance::AddDamageElements(increaseDamages);
    GameInstance::AddDamageElements(increaseDamagesRate);
    const DamageIncremental damages[] = {damageAmount};
    GameInstance::AddDamageElements(damages);
    GameInstance::AddSkills(increaseSkills);
    const Korvane::SkillLevel skills[] = {skillLevel};
    GameInstance::AddSkills(skills);
    GameInstance::AddStatusEffects(increaseStatusEffectResistances);
    GameInstance::AddStatusEffects(selfStatusEffectsWhenAttacking);
    GameInstance::AddStatusEffects(enemyStatusEffectsWhenAttacking);
    GameInstance::AddStatusEffects(selfStatusEffectsWhenAttacked);
    GameInstance::AddStatusEffects(enemyStatusEffectsWhenAttacked);
    const Engine::Ref<Korvane::EquipmentSet> sets[] = {equipmentSet};
    GameInstance::AddEquipmentSets(sets);
    // Takes the field rather than calling ArmorType(), so registering does not write the default
    // into an empty one.
    const Engine::Ref<Korvane::ArmorType> armorTypes[] = {armorType};
    GameInstance::AddArmorTypes(armorTypes);
    const Engine::Ref<Korvane::WeaponType> weaponTypes[] = {weaponType};
    GameInstance::AddWeaponTypes(weaponTypes);
    const Engine::Ref<Korvane::AmmoType> ammoTypes[] = {ammoType};
    GameInstance::AddAmmoTypes(ammoTypes);
    randomBonus.PrepareRelatesData();
    buff.PrepareRelatesData();
    GameInstance::MigrateEquipmentEntities(equipmentModels);
    GameInstance::MigrateEquipmentEntities(offHandEquipmentModels);
}

// Overwrites the name, title, kind, type and damage fields and leaves the rest as they were, so an
// object already in use would carry its other settings into the default weapon.
Item& Item::GenerateDefaultItem(Engine::Ref<Korvane::WeaponType> type)
{
    SetName(std::string(GameDataConst::DEFAULT_WEAPON_ID));
    defaultTitle = GameDataConst::DEFAULT_WEAPON_TITLE;
    itemType = LegacyItemType::Weapon;
    weaponType = std::move(type);
    // Starting from a blank value drops an element or per-level growth set earlier. With minimum
    // and maximum both 1 there is no spread to roll.
    damageAmount = DamageIncremental{};
    damageAmount.amount.baseAmount = MinMaxFloat{1, 1};
    harvestDamageAmount = IncrementalMinMaxFloat{};
    harvestDamageAmount.baseAmount = MinMaxFloat{1, 1};
    return *this;
}

}  // namespace Korvane

// Stands outside the namespace, hence the qualified names. A kind added to the enum needs an entry
// here and a case in both ItemType() and TypeTitle().
DESCRIBE_ENUM(Korvane::LegacyItemType, Junk, Armor, Weapon, Shield, Potion, Ammo, Building, Pet, SocketEnhancer, Mount,
              AttributeIncrease, AttributeReset, Skill, SkillLearn, SkillReset);
// Lists fields this class adds; maxSocket and increaseSkillLevels, which Validate() also reads,
// are inherited and do not appear.
DESCRIBE(Korvane::Item, Korvane::BaseEquipmentItem,
         FIELDS(itemType, useItemCooldown, autoUseKey, offHandEquipmentModels, sheathModels, offHandSheathModels,
                armorType, armorAmount, weaponType, doRecoilingAsAttackAnimation, damageAmount, harvestDamageAmount,
                moveSpeedRateWhileEquipped, moveSpeedRateWhileReloading, moveSpeedRateWhileCharging,
                moveSpeedRateWhileAttacking, movementRestrictionWhileReloading, movementRestrictionWhileCharging,
                movementRestrictionWhileAttacking, attackRestriction, reloadRestriction, ammoItems, ammoCapacity,
                noAmmoCapacityOverriding, noAmmoDataIdChange, weaponAbility, weaponAbilities, crosshairSetting,
                launchClipSettings, reloadClipSettings, reloadedClipSettings, emptyClipSettings, fireType, rateOfFire,
                reloadDuration, maxAmmoEachReload, fireSpreadRange, fireSpreadAmount, recoil, chargeDuration,
                destroyImmediatelyAfterFired, buff, ammoType, remoteBuildingEntity, remotePetEntity, remoteMountEntity,
                socketEnhancerType, socketEnhanceEffect, attributeAmount, skillLevel, remoteAmmoModel,
                remoteSocketEnhancerModel));
