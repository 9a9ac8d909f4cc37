/*
 * Implements the item kinds that have a class of their own, from consumables, pets and mounts to
 * warps, ammo and junk. A consuming use tests that the user may act, takes one item from the stack
 * and then applies the effect; rewards and most warps first check what could still stop them. Aim
 * calls go to the building aim controls or to the item's skill. PrepareRelatesData() hands an
 * item's references to GameInstance, and the DESCRIBE lines at the end give each class its base
 * and fields.
 */
#include "game/data/items/usable_items.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/render_assets.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/player_aim_controls.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/skills/base_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/map_info.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/world/building_entity.h"
#include "game/world/safe_area.h"

#include <algorithm>
#include <optional>
#include <span>

#include <cstdint>

namespace Korvane {

namespace UsableItemsDetail {

std::string TypeTitleOf(std::string_view key)
{
    return LanguageManager::GetText(key);
}

/// The shared first steps of the consumables: the user may use items, one is taken from the stack, the bag tidied.
bool ConsumeOne(BaseCharacterEntity& user, std::int32_t itemIndex)
{
    // The permission test comes first, so a refused user loses nothing. Callers apply their effect
    // after a true result.
    if (!user.CanUseItem() || !CharacterDataExtensions::DecreaseItemsByIndex(user, itemIndex, 1, false))
        return false;
    // Do not use itemIndex after this, because tidying may move what the slots hold.
    CharacterDataExtensions::FillEmptySlots(user, false);
    return true;
}

/// A random point inside the area: within its collider's larger half extent of the ground plane, put onto walkable
/// ground in 3D. Empty without a collider or, in 3D, without ground within `findGroundDistance`.
std::optional<glm::vec3> SafeAreaTarget(const SafeArea& area, float findGroundDistance)
{
    const glm::vec3 position = area.GetTransform().Position();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->DimensionType() == DimensionType::Dimension2D) {
        const Engine::Ref<Engine::Collider2D> collider = area.GetComponent<Engine::Collider2D>();
        if (!collider)
            return std::nullopt;
        const glm::vec3 extents = collider->GetBounds().extents;
        // With half extents 4 and 2 the radius is 4; a unit offset of (0.5, 0) around an area at
        // (10, 10) gives (12, 10).
        const float radius = std::max(extents.x, extents.y);
        const glm::vec2 offset = Engine::Random::InsideUnitCircle() * radius;
        return glm::vec3(position.x + offset.x, position.y + offset.y, position.z);
    }
    const Engine::Ref<Engine::Collider> collider = area.GetComponent<Engine::Collider>();
    if (!collider)
        return std::nullopt;
    const glm::vec3 extents = collider->GetBounds().extents;
    const float radius = std::max(extents.x, extents.z);
    const glm::vec3 unit = Engine::Random::InsideUnitSphere();
    // The y of the random point is dropped and the area's own height is used. Its x and z still
    // lie within the unit circle, so the horizontal offset does not exceed the radius.
    const glm::vec3 candidate(position.x + unit.x * radius, position.y, position.z + unit.z * radius);
    Engine::NavMeshHit hit;
    // Moves the point onto walkable ground within the given distance. An empty result makes
    // WarpToSafeAreaItem stop before the item is spent.
    if (!Engine::NavMesh::SamplePosition(candidate, hit, findGroundDistance, Engine::NavMesh::AllAreas))
        return std::nullopt;
    return hit.position;
}

}  // namespace UsableItemsDetail

// Builds the map on the first call and returns the kept one afterwards, so a requirement changed
// later is not seen. An item with no requirements keeps an empty map, which still counts as built.
// The reference points into the item and must not outlive it.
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

// Buff and use effect follow a successful ConsumeOne(), so a failed removal gives neither. The
// buff is applied under the item's DataId() and at the item's level.
void PotionItem::UseItem(BaseCharacterEntity& user, std::int32_t itemIndex, const CharacterItem& characterItem)
{
    if (!UsableItemsDetail::ConsumeOne(user, itemIndex))
        return;
    user.ApplyBuff(DataId(), BuffType::PotionBuff, characterItem.level, user.GetInfo(), CharacterItem::Empty);
    user.CallTargetPlayItemUseEffect(DataId());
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

// Applies its buff as PotionItem does, then adds the exp field, which is not scaled by the item's
// level here. No use effect is called.
void ExpPotionItem::UseItem(BaseCharacterEntity& user, std::int32_t itemIndex, const CharacterItem& characterItem)
{
    if (!UsableItemsDetail::ConsumeOne(user, itemIndex))
        return;
    user.ApplyBuff(DataId(), BuffType::PotionBuff, characterItem.level, user.GetInfo(), CharacterItem::Empty);
    user.RewardExp(exp, 1, RewardGivenType::None, 1, 1);
}

std::string PetItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_PET");
}

// Keeps the user to one pet from an item: entries of type PetItem are removed before the new pet
// is added. The item is consumed first, so a failed removal leaves the current pet in place.
void PetItem::UseItem(BaseCharacterEntity& user, std::int32_t itemIndex, const CharacterItem& characterItem)
{
    if (!UsableItemsDetail::ConsumeOne(user, itemIndex))
        return;
    IRecordList<CharacterSummon>& summons = user.Summons();
    // Counts down because RemoveAt() closes the gap: removing entry 1 of three moves the old entry
    // 2 to 1, which the loop has already passed.
    for (int i = summons.Count() - 1; i >= 0; --i) {
        const CharacterSummon summon = summons.Get(i);
        if (summon.type != SummonType::PetItem)
            continue;
        summons.RemoveAt(i);
        summon.UnSummon(user);
    }
    CharacterSummon pet = CharacterSummon::Create(SummonType::PetItem, DataId());
    pet.Summon(user, characterItem.level, 0, characterItem.exp, false);
    // Added after Summon(), so the list stores the pet in the state that call left it in.
    summons.Add(pet);
}

std::string MountItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_MOUNT");
}

// Ignores the index and the entry, since nothing is taken from the stack. The mount task is
// started without waiting for its outcome.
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

// The registration call takes a range, so the single reference is wrapped in a one-element array,
// as in the mount and building versions.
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

// Resolves the reference to a BuildingEntity and passes it on as the template to aim with. An
// unset reference, a failed load, an asset that does not validate or one with no BuildingEntity
// gives a default AimPosition.
AimPosition BuildingItem::UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any>)
{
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

// Needs no asset, so the aim can be finished even if the building could not be resolved during the
// updates.
void BuildingItem::FinishAimControls(bool isCancel)
{
    PlayerAimControls::FinishBuildAim(isCancel);
}

std::string SkillItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_SKILL");
}

bool SkillItem::HasCustomAimControls() const
{
    return usingSkill && usingSkill->HasCustomAimControls();
}

AimPosition SkillItem::UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any>)
{
    if (!usingSkill)
        return AimPosition{};
    // Replaces the caller's data with the item's own skill level. std::any_cast needs the exact
    // type, so the type of usingSkillLevel is part of what skills rely on.
    const std::any level[] = {usingSkillLevel};
    return usingSkill->UpdateAimControls(aimAxes, level);
}

void SkillItem::FinishAimControls(bool isCancel)
{
    if (usingSkill)
        usingSkill->FinishAimControls(isCancel);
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

// Gives a fixed list, so unlike RandomRewardingItem it has nothing to roll. Space is checked while
// the used item is still in the bag; if the rewards would not fit, the item is kept and the player
// gets a message.
void SpecificRewardingItem::UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex, const CharacterItem&)
{
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&characterEntity);
    if (player == nullptr || !player->CanUseItem())
        return;
    if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(*player, rewardingItems)) {
        if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
            messages->SendGameMessage(player->ConnectionId(), UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        return;
    }
    if (!CharacterDataExtensions::DecreaseItemsByIndex(*player, itemIndex, 1, false))
        return;
    CharacterDataExtensions::IncreaseItems(*player, rewardingItems);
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
    // The manager is tested first and the || stops there, so the item is kept when there is no
    // manager to carry out the warp.
    if (!manager || !CharacterDataExtensions::DecreaseItemsByIndex(*player, itemIndex, 1, false))
        return;
    // warpToMapInfo may be null, in which case an empty map id is passed instead of reading Id().
    manager->WarpCharacter(warpPortalType, *player, warpToMapInfo ? warpToMapInfo->Id() : std::string(), warpToPosition,
                           warpOverrideRotation, warpToRotation);
}

std::string WarpToRespawnPointItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_CONSUMABLE");
}

// Chooses no destination itself and leaves that to the player handlers. A character that is not a
// player is refused before anything is taken.
void WarpToRespawnPointItem::UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex, const CharacterItem&)
{
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&characterEntity);
    if (player == nullptr || !player->CanUseItem())
        return;
    if (!CharacterDataExtensions::DecreaseItemsByIndex(*player, itemIndex, 1, false))
        return;
    if (const Engine::Ref<IServerPlayerHandlers>& handlers = GameInstance::ServerPlayerHandlers())
        handlers->Respawn(0, *player);
}

std::string WarpToSafeAreaItem::TypeTitle() const
{
    return UsableItemsDetail::TypeTitleOf("UI_ITEM_TYPE_CONSUMABLE");
}

// Finds the area and the landing point before touching the stack, so a world without safe areas or
// a spot without ground costs the player nothing. The areas are looked up anew on each use, so
// ones that have come or gone are taken into account.
void WarpToSafeAreaItem::UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex, const CharacterItem&)
{
    auto* player = dynamic_cast<BasePlayerCharacterEntity*>(&characterEntity);
    if (player == nullptr || !player->CanUseItem())
        return;
    const std::vector<Engine::Ref<SafeArea>> areas = Engine::FindObjectsOfType<SafeArea>();
    std::int32_t index = -1;
    const Engine::Ref<SafeArea> area =
        GenericUtils::GetRandomObjectInArray(std::span<const Engine::Ref<SafeArea>>(areas), index);
    if (!area)
        return;
    const std::optional<glm::vec3> target = UsableItemsDetail::SafeAreaTarget(*area, findGroundDistance);
    if (!target)
        return;
    Engine::Ref<BaseGameNetworkManager> manager = player->CurrentGameManager();
    if (!manager || !CharacterDataExtensions::DecreaseItemsByIndex(*player, itemIndex, 1, false))
        return;
    manager->WarpCharacter(*player, std::string(), *target, false, player->EntityTransform().EulerAngles());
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

// Registers four status effect lists: self and enemy, for attacking and for being attacked.
// Another such list would need a call here and an entry in the DESCRIBE line.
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

// Names the shared fields once; the usable kinds below give this class as their base and list just
// what they add.
DESCRIBE(BaseUsableItem, BaseItem, FIELDS(requirement, useItemCooldown));
DESCRIBE(PotionItem, BaseUsableItem, FIELDS(buff, autoUseSettingKey));
DESCRIBE(ExpPotionItem, BaseUsableItem, FIELDS(buff, exp, autoUseSettingKey));
DESCRIBE(PetItem, BaseUsableItem, FIELDS(remotePetEntity));
DESCRIBE(MountItem, BaseUsableItem, FIELDS(remoteMountEntity));
DESCRIBE(BuildingItem, BaseUsableItem, FIELDS(remoteBuildingEntity));
DESCRIBE(SkillItem, BaseUsableItem, FIELDS(usingSkill, usingSkillLevel));
// Described here with the other usable kinds, while its methods are in random_rewarding_item.cpp.
DESCRIBE(RandomRewardingItem, BaseUsableItem, FIELDS(rewardingItemsTable, maxDropAmount));
DESCRIBE(SpecificRewardingItem, BaseUsableItem, FIELDS(rewardingItems));
DESCRIBE(WarpToMapItem, BaseUsableItem,
         FIELDS(warpPortalType, warpToMapInfo, warpToPosition, warpOverrideRotation, warpToRotation));
DESCRIBE(WarpToRespawnPointItem, BaseUsableItem);
DESCRIBE(WarpToSafeAreaItem, BaseUsableItem, FIELDS(findGroundDistance));
// Ammo, socket enhancers and junk name BaseItem as their base, so requirement and useItemCooldown
// do not belong to them.
DESCRIBE(AmmoItem, BaseItem, FIELDS(ammoType, remoteEquipModel, increaseDamages));
DESCRIBE(SocketEnhancerItem, BaseItem,
         FIELDS(socketEnhancerType, socketEnhanceEffect, remoteEquipModel, weaponAbilities,
                selfStatusEffectsWhenAttacking, enemyStatusEffectsWhenAttacking, selfStatusEffectsWhenAttacked,
                enemyStatusEffectsWhenAttacked));
DESCRIBE(JunkItem, BaseItem);

}  // namespace Korvane
