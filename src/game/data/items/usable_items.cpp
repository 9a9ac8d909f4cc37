#include "game/data/items/usable_items.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/skills/base_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/map_info.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/base_game_network_manager.h"
#include "game/rules/character_item_stacking.h"

#include <cstdint>

namespace Korvane {

namespace UsableItemsDetail {

std::string TypeTitleOf(std::string_view key)
{
    return LanguageManager::GetText(key);
}

}  // namespace UsableItemsDetail

const AttributeMap& BaseUsableItem::RequireAttributeAmounts()
{
    if (!_cacheRequireAttributeAmounts) {
        AttributeMap result;
        GameDataHelpers::CombineAttributes(requirement.attributeAmounts, result, 1);
        _cacheRequireAttributeAmounts = std::move(result);
    }
    return *_cacheRequireAttributeAmounts;
}

AimPosition BaseUsableItem::UpdateAimControls(glm::vec2, std::span<const std::any>)
{
    return AimPosition{};
}

void BaseUsableItem::FinishAimControls(bool) {}

std::string PotionItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_POTION");
}

void PotionItem::UseItem(BaseCharacterEntity&, std::int32_t, const CharacterItem&)
{
    // TODO(game/entities): when the user CanUseItem: DecreaseItemsByIndex(user, itemIndex, 1, false) (stop when it
    // fails), FillEmptySlots(user, false), user.ApplyBuff(DataId(), BuffType::PotionBuff, characterItem.level,
    // the user's own info, CharacterItem::Empty), then user.CallTargetPlayItemUseEffect(DataId()).
}

void PotionItem::PrepareRelatesData()
{
    BaseItem::PrepareRelatesData();
    buff.PrepareRelatesData();
}

std::string ExpPotionItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_POTION");
}

void ExpPotionItem::UseItem(BaseCharacterEntity&, std::int32_t, const CharacterItem&)
{
    // TODO(game/entities): as the potion (consume, tidy, ApplyBuff at characterItem.level), then
    // user.RewardExp(exp, 1, RewardGivenType::None, 1, 1); no use effect is played.
}

std::string PetItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_PET");
}

void PetItem::UseItem(BaseCharacterEntity&, std::int32_t, const CharacterItem&)
{
    // TODO(game/entities): when the user CanUseItem: consume one, tidy, remove and UnSummon every summon of type
    // SummonType::PetItem walking from the last to the first, then CharacterSummon::Create(PetItem, DataId()),
    // Summon(user, characterItem.level, 0, characterItem.exp, false) and add it to the user's summons.
}

std::string MountItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_MOUNT");
}

void MountItem::UseItem(BaseCharacterEntity& user, std::int32_t, const CharacterItem&)
{
    // The item is kept: it is the key to the mount, not a consumable.
    if (user.CanUseItem())
        user.Mount(remoteMountEntity).Forget();
}

std::string BuildingItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_BUILDING");
}

void PetItem::PrepareRelatesData()
{
    BaseUsableItem::PrepareRelatesData();
    const AssetReferenceBaseMonsterCharacterEntity pets[] = {remotePetEntity};
    GameInstance::AddAssetReferenceMonsterCharacterEntities(pets);
}

void MountItem::PrepareRelatesData()
{
    BaseUsableItem::PrepareRelatesData();
    const AssetReferenceVehicleEntity vehicles[] = {remoteMountEntity};
    GameInstance::AddAssetReferenceVehicleEntities(vehicles);
}

void BuildingItem::PrepareRelatesData()
{
    BaseUsableItem::PrepareRelatesData();
    const AssetReferenceBuildingEntity buildings[] = {remoteBuildingEntity};
    GameInstance::AddAssetReferenceBuildingEntities(buildings);
}

AimPosition BuildingItem::UpdateAimControls(glm::vec2, std::span<const std::any>)
{
    if (!AssetReferenceUtils::IsDataValid(remoteBuildingEntity))
        return AimPosition{};
    const Engine::Ref<Engine::SceneObject> building = RemoteAssetsManager::GetOrLoadAsset(remoteBuildingEntity);
    if (!building || !remoteBuildingEntity.ValidateAsset(*building))
        return AimPosition{};
    // TODO(client/control): answer the player controller's BuildAimController.UpdateAimControls(aimAxes, the
    // template's building entity).
    return AimPosition{};
}

void BuildingItem::FinishAimControls(bool)
{
    // TODO(client/control): BasePlayerCharacterController.Singleton.BuildAimController.FinishAimControls(isCancel).
}

std::string SkillItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_SKILL");
}

bool SkillItem::HasCustomAimControls() const
{
    return usingSkill && usingSkill->HasCustomAimControls();
}

AimPosition SkillItem::UpdateAimControls(glm::vec2, std::span<const std::any>)
{
    // TODO(game/entities): usingSkill->UpdateAimControls(aimAxes, {usingSkillLevel}) once skills aim.
    return AimPosition{};
}

void SkillItem::FinishAimControls(bool)
{
    // TODO(game/entities): usingSkill->FinishAimControls(isCancel) once skills aim.
}

bool SkillItem::IsChanneledAbility() const
{
    return usingSkill && usingSkill->IsChanneledAbility();
}

void SkillItem::PrepareRelatesData()
{
    BaseItem::PrepareRelatesData();
    const Engine::Ref<BaseSkill> skill[] = {usingSkill};
    GameInstance::AddSkills(skill);
}

std::string SpecificRewardingItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_CONSUMABLE");
}

void SpecificRewardingItem::UseItem(BaseCharacterEntity&, std::int32_t, const CharacterItem&)
{
    // TODO(game/entities): for a player character entity that CanUseItem: when IncreasingItemsWillOverwhelming(user,
    // rewardingItems) send UI_ERROR_WILL_OVERWHELMING and stop; else consume one and IncreaseItems(user,
    // rewardingItems).
}

std::string WarpToMapItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_CONSUMABLE");
}

void WarpToMapItem::UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex, const CharacterItem&)
{
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&characterEntity);
    if (player == nullptr || !player->CanUseItem())
        return;
    Engine::Ref<BaseGameNetworkManager> manager = player->CurrentGameManager();
    if (!manager || !CharacterDataExtensions::DecreaseItemsByIndex(*player, itemIndex, 1, false))
        return;
    manager->WarpCharacter(warpPortalType, *player, warpToMapInfo ? warpToMapInfo->Id() : std::string(), warpToPosition,
                           warpOverrideRotation, warpToRotation);
}

std::string WarpToRespawnPointItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_CONSUMABLE");
}

void WarpToRespawnPointItem::UseItem(BaseCharacterEntity&, std::int32_t, const CharacterItem&)
{
    // TODO(game/entities): for a player character entity that CanUseItem: consume one, then
    // GameInstance.ServerPlayerHandlers.Respawn(0, user).
}

std::string WarpToSafeAreaItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_CONSUMABLE");
}

void WarpToSafeAreaItem::UseItem(BaseCharacterEntity&, std::int32_t, const CharacterItem&)
{
    // TODO(game/world): for a player character entity that CanUseItem: a random SafeArea of the scene; in 2D a
    // point in its collider's larger half extent (x, y) around it; in 3D a point in the sphere of its larger half
    // extent (x, z) sampled onto walkable ground within findGroundDistance; only then consume one and warp there in
    // the current map with the user's rotation.
}

std::string AmmoItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_AMMO");
}

Engine::Task<Engine::Ref<Engine::SceneObject>> AmmoItem::GetAmmoAttachModel() const
{
    return RemoteAssetsManager::GetOrLoadAssetAsync(remoteEquipModel);
}

Engine::Task<Engine::Ref<Engine::SceneObject>> SocketEnhancerItem::GetSocketEnhancerAttachModel() const
{
    return RemoteAssetsManager::GetOrLoadAssetAsync(remoteEquipModel);
}

void AmmoItem::PrepareRelatesData()
{
    BaseItem::PrepareRelatesData();
    const Engine::Ref<Korvane::AmmoType> type[] = {ammoType};
    GameInstance::AddAmmoTypes(type);
}

std::string SocketEnhancerItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_SOCKET_ENHANCER");
}

void SocketEnhancerItem::PrepareRelatesData()
{
    BaseItem::PrepareRelatesData();
    GameInstance::AddStatusEffects(selfStatusEffectsWhenAttacking);
    GameInstance::AddStatusEffects(enemyStatusEffectsWhenAttacking);
    GameInstance::AddStatusEffects(selfStatusEffectsWhenAttacked);
    GameInstance::AddStatusEffects(enemyStatusEffectsWhenAttacked);
}

std::string JunkItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_JUNK");
}

DESCRIBE(BaseUsableItem, BaseItem, FIELDS(requirement, useItemCooldown));
DESCRIBE(PotionItem, BaseUsableItem, FIELDS(buff, autoUseSettingKey));
DESCRIBE(ExpPotionItem, BaseUsableItem, FIELDS(buff, exp, autoUseSettingKey));
DESCRIBE(PetItem, BaseUsableItem, FIELDS(remotePetEntity));
DESCRIBE(MountItem, BaseUsableItem, FIELDS(remoteMountEntity));
DESCRIBE(BuildingItem, BaseUsableItem, FIELDS(remoteBuildingEntity));
DESCRIBE(SkillItem, BaseUsableItem, FIELDS(usingSkill, usingSkillLevel));
DESCRIBE(RandomRewardingItem, BaseUsableItem, FIELDS(rewardingItemsTable, maxDropAmount));
DESCRIBE(SpecificRewardingItem, BaseUsableItem, FIELDS(rewardingItems));
DESCRIBE(WarpToMapItem, BaseUsableItem,
         FIELDS(warpPortalType, warpToMapInfo, warpToPosition, warpOverrideRotation, warpToRotation));
DESCRIBE(WarpToRespawnPointItem, BaseUsableItem);
DESCRIBE(WarpToSafeAreaItem, BaseUsableItem, FIELDS(findGroundDistance));
DESCRIBE(AmmoItem, BaseItem, FIELDS(ammoType, remoteEquipModel, increaseDamages));
DESCRIBE(SocketEnhancerItem, BaseItem,
         FIELDS(socketEnhancerType, socketEnhanceEffect, remoteEquipModel, weaponAbilities,
                selfStatusEffectsWhenAttacking, enemyStatusEffectsWhenAttacking, selfStatusEffectsWhenAttacked,
                enemyStatusEffectsWhenAttacked));
DESCRIBE(JunkItem, BaseItem);

}  // namespace Korvane
