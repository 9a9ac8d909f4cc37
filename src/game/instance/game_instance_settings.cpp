/*
 * Turns the configured layer fields into the bit masks used for attacks, targeting, building and
 * ground detection, and describes the settings enums and fields by name. Masks come in two forms:
 * inclusive ones join the wanted layers, while search masks join the unwanted layers and invert
 * the result, so an unlisted layer stays searchable. The masks are computed from the current
 * fields on each call, so a changed layer setting takes effect at the next call.
 */
#include "game/instance/game_instance.h"
#include "game/rules/social_system_setting.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/data/damage_element.h"
#include "game/data/equipment_model_bones_setup.h"
#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/weapon_item.h"
#include "game/data/message_manager.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/status_effect.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/entities/npc/npc_quest_indicator.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_database.h"
#include "game/network/day_night_time_updater.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/base_gm_commands.h"
#include "game/rules/base_inventory_manager.h"

namespace Korvane {

namespace game_instance_settings_cpp {

std::uint32_t MaskOf(std::span<const LayerField> layers)
{
    // Starts at zero, so an empty list gives a mask that matches nothing. Fields with masks 0x08
    // and 0x40 give 0x48, and a repeated layer changes nothing.
    std::uint32_t mask = 0;
    for (const LayerField& layer : layers)
        mask |= layer.Mask();
    return mask;
}

/// Layers 1 and 4 (and 2, the ignore-raycast layer) are never searched for ground.
constexpr std::uint32_t groundExcluded = 0x12;
// Equals the ground set plus bit 2 (0x12 | 0x04 = 0x16). GetBuildLayerMask does not merge
// GetIgnoreRaycastLayerMask, which supplies that bit to the other searches, so it has to be part
// of this constant.
constexpr std::uint32_t buildExcluded = 0x16;

}  // namespace game_instance_settings_cpp

Engine::Ref<WeaponItem> GameInstance::DefaultWeaponItem() const
{
    // The setting is held as a more general reference, so the result is null when it is unset or
    // refers to an item that is not a WeaponItem.
    return defaultWeaponItem.As<WeaponItem>();
}

std::uint32_t GameInstance::GetAttackObstacleLayerMask() const
{
    return game_instance_settings_cpp::MaskOf(attackObstacleLayers);
}

std::uint32_t GameInstance::MixWithAttackObstacleLayers(std::uint32_t layerMask) const
{
    // Only adds bits: layers already in the caller's mask are kept, and with no obstacle layers
    // configured the mask comes back unchanged.
    return layerMask | GetAttackObstacleLayerMask();
}

std::uint32_t GameInstance::GetIgnoreRaycastLayerMask() const
{
    // Bit 2 is set whatever the configuration says, so an empty list still yields 4.
    return game_instance_settings_cpp::MaskOf(ignoreRaycastLayers) | 4u;
}

std::uint32_t GameInstance::MixWithIgnoreRaycastLayers(std::uint32_t layerMask) const
{
    return layerMask | GetIgnoreRaycastLayerMask();
}

// Takes a layer index, not a mask. The six layers compared here must stay the same as those in
// GetDamageableLayerMask; otherwise a hit found with that mask could be rejected here, or the
// reverse. NPC and item drop layers are in neither.
bool GameInstance::IsDamageableLayer(std::int32_t layer) const
{
    return layer == playerLayer.layerIndex || layer == playingLayer.layerIndex || layer == monsterLayer.layerIndex ||
           layer == vehicleLayer.layerIndex || layer == buildingLayer.layerIndex ||
           layer == harvestableLayer.layerIndex;
}

std::uint32_t GameInstance::GetDamageableLayerMask() const
{
    return playerLayer.Mask() | playingLayer.Mask() | monsterLayer.Mask() | vehicleLayer.Mask() | buildingLayer.Mask() |
           harvestableLayer.Mask();
}

// Obstacles are included so that they can stop an attack. A hit found with this mask is therefore
// not necessarily damageable; IsDamageableLayer tells the two apart.
std::uint32_t GameInstance::GetDamageEntityHitLayerMask() const
{
    return GetDamageableLayerMask() | GetAttackObstacleLayerMask();
}

// The building layer is deliberately absent from the excluded entities, so existing buildings
// remain detectable while placing a new one. The configured ignoreRaycastLayers are not consulted;
// only the fixed bits of buildExcluded are removed as well.
std::uint32_t GameInstance::GetBuildLayerMask() const
{
    const std::uint32_t entities = playerLayer.Mask() | playingLayer.Mask() | monsterLayer.Mask() | npcLayer.Mask() |
                                   vehicleLayer.Mask() | itemDropLayer.Mask() | harvestableLayer.Mask();
    return ~entities & ~game_instance_settings_cpp::buildExcluded;
}

// Building and harvestable layers are not excluded, so a surface on either can count as ground for
// a dropped item.
std::uint32_t GameInstance::GetItemDropGroundDetectionLayerMask() const
{
    const std::uint32_t entities = playerLayer.Mask() | playingLayer.Mask() | monsterLayer.Mask() | npcLayer.Mask() |
                                   vehicleLayer.Mask() | itemDropLayer.Mask() | GetIgnoreRaycastLayerMask();
    return ~entities & ~game_instance_settings_cpp::groundExcluded;
}

std::uint32_t GameInstance::GetGameEntityGroundDetectionLayerMask() const
{
    // Entities share the item drop mask, so a layer excluded there is also lost as ground for
    // entities.
    return GetItemDropGroundDetectionLayerMask();
}

// The strictest of the ground masks: it also drops the building and harvestable layers, so a
// harvestable is not placed on top of a building or another harvestable.
std::uint32_t GameInstance::GetHarvestableSpawnGroundDetectionLayerMask() const
{
    const std::uint32_t entities = playerLayer.Mask() | playingLayer.Mask() | monsterLayer.Mask() | npcLayer.Mask() |
                                   vehicleLayer.Mask() | itemDropLayer.Mask() | buildingLayer.Mask() |
                                   harvestableLayer.Mask() | GetIgnoreRaycastLayerMask();
    return ~entities & ~game_instance_settings_cpp::groundExcluded;
}

// Removes no entity layers, since those are what can be targeted. With no ignored layers
// configured, bits 1, 2 and 4 are cleared and the result is 0xFFFFFFE9.
std::uint32_t GameInstance::GetTargetLayerMask() const
{
    return ~GetIgnoreRaycastLayerMask() & ~game_instance_settings_cpp::groundExcluded;
}

// Sits between the two ground masks above: harvestables are excluded, as for harvestable spawning,
// but buildings still count as ground, as for item drops.
std::uint32_t GameInstance::GetAreaSkillGroundDetectionLayerMask() const
{
    const std::uint32_t entities = playerLayer.Mask() | playingLayer.Mask() | monsterLayer.Mask() | npcLayer.Mask() |
                                   vehicleLayer.Mask() | itemDropLayer.Mask() | harvestableLayer.Mask() |
                                   GetIgnoreRaycastLayerMask();
    return ~entities & ~game_instance_settings_cpp::groundExcluded;
}

// The preprocessor cannot see the members of an enum, so each one is listed by hand here and
// below; a newly added enumerator is not described until its name is added.
DESCRIBE_ENUM(CurrentPositionSaveMode, UseCurrentPosition, UseRespawnPosition);
DESCRIBE_ENUM(PlayerDropItemMode, DropOnGround, DestroyItem);
DESCRIBE_ENUM(DeadDropItemMode, DropOnGround, CorpseLooting);
DESCRIBE_ENUM(RewardingItemMode, DropOnGround, CorpseLooting, Immediately);
DESCRIBE_ENUM(RewardingMode, Immediately, DropOnGround);
DESCRIBE_ENUM(SoftCurrencyStoreMode, Default, UserSoftCurrencyOnly);
DESCRIBE_ENUM(InventorySystem, Simple, LimitSlots);
// GameInstance describes startSoftCurrency and startItems under the same names, next to its
// newCharacterSetting field, so a rename on one class does not carry over to the other.
DESCRIBE(NewCharacterSetting, Engine::DataAsset, FIELDS(startSoftCurrency, startItems));

// A field is described only if it is named in this list, so adding or renaming a member means
// editing it here too. The layer fields listed feed the masks above, except waterLayer and
// groundLayer, which none of those methods read: ground is found because its bit survives the
// inversion, not because it is asked for.
DESCRIBE(GameInstance, Engine::Component,
         FIELDS(dimensionType, messageManager, gameplayRule, inventoryManager, gmCommands, dayNightTimeUpdater,
                equipmentModelBonesSetupManager, networkSetting, remoteItemDropEntityPrefab, remoteExpDropEntityPrefab,
                remoteGoldDropEntityPrefab, remoteCurrencyDropEntityPrefab, remoteWarpPortalEntityPrefab,
                remotePlayerCorpsePrefab, remoteMonsterCorpsePrefab, remoteUiSceneGameplayPrefab,
                remoteUiSceneGameplayMobilePrefab, remoteUiSceneGameplayConsolePrefab, remoteDefaultControllerPrefab,
                owningCharacterObjects, owningCharacterMiniMapObjects, nonOwningCharacterObjects,
                nonOwningCharacterMiniMapObjects, monsterCharacterObjects, monsterCharacterMiniMapObjects, npcObjects,
                npcMiniMapObjects, owningCharacterUI, nonOwningCharacterUI, monsterCharacterUI, npcUI,
                npcQuestIndicator, serverCharacterPrefab, remoteLevelUpEffects, remoteStunEffects, remoteMuteEffects,
                remoteFreezeEffects, remoteDefaultDamageHitEffects, expTree, expTable, userHandleExpTable, gameDatabase,
                npcDatabase, warpPortalDatabase, socialSystemSetting, defaultWeaponItem, defaultDamageElement,
                playerTag, monsterTag, npcTag, vehicleTag, itemDropTag, buildingTag, harvestableTag, playerLayer,
                playingLayer, monsterLayer, npcLayer, vehicleLayer, itemDropLayer, buildingLayer, harvestableLayer,
                waterLayer, groundLayer, attackObstacleLayers, ignoreRaycastLayers, itemAppearDuration,
                itemLootLockDuration, itemLootRandomPartyMember, canPickupItemsWhichDropsByPlayersImmediately,
                dealingRequestDuration, dealingItemsLimit, disableDealing, vendingItemsLimit, disableVending,
                duelingRequestDuration, duelingCountDownDuration, duelingDuration, disableDueling, pickUpItemDistance,
                dropDistance, conversationDistance, localChatDistance, combatTextDistance, partyShareExpDistance,
                partyShareItemDistance, maxEquipWeaponSet, currentPositionSaveMode, playerDropItemMode,
                playerDeadDropItemMode, playerCorpseAppearDuration, monsterDeadDropItemMode, monsterExpRewardingMode,
                monsterSoftCurrencyRewardingMode, monsterCurrencyRewardingMode, monsterCorpseAppearDuration,
                returnMoveSpeedDelayAfterAction, mountDelay, useItemDelay, clearSkillCooldownOnDead,
                softCurrencyStoreMode, dismantleFilter, canRefineItemByPlayer, refineEnhancerItemsLimit,
                canDismantleItemByPlayer, canRepairItemByPlayer, inventorySystem, noInventoryWeightLimit,
                doNotFillEmptySlots, baseSlotLimit, playerStorage, guildStorage, enhancerRemoval, minSummonDistance,
                maxSummonDistance, minFollowSummonerDistance, maxFollowSummonerDistance, petDeadLockDuration,
                petUnSummonLockDuration, joinInstanceMapDistance, newCharacterSetting, startSoftCurrency, startItems,
                testingNewCharacterSetting, updateAnimationAtServer, characterPresetsEachPage, characterPresetPages,
                characterPresetUnlockRequirements, respawnDuration, respawnAllowDelay, respawnPrice,
                serverTargetFrameRate, cashShopDatabase, homeScene, remoteHomeScene, homeMobileScene,
                remoteHomeMobileScene, homeConsoleScene, remoteHomeConsoleScene, lobbyScene, remoteLobbyScene,
                lobbyMobileScene, remoteLobbyMobileScene, lobbyConsoleScene, remoteLobbyConsoleScene,
                noRegenStatusEffect));

}  // namespace Korvane
