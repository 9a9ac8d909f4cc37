/*
 * Creates reward drops on the ground, decides who may take them, and removes and replaces them
 * once taken. A drop is filled in completely before it is spawned on the network. A pickup then
 * runs from the loot check through the reward step to PickedUp, which broadcasts, destroys and
 * arranges the replacement on the server. The amount is synchronised from server to clients, and
 * each change of it selects the scene objects that are shown.
 */
#include "game/data/items/base_item.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/drop_life.h"
#include "game/world/game_spawn_area.h"
#include "game/world/reward_drop_entities.h"
#include "game/world/world_network.h"

#include "engine/base/describe.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

BaseRewardDropEntity::BaseRewardDropEntity()
{
    // Registered at construction, so the broadcast is known before CallRpcOnPickedUp can use it.
    RegisterCall(Engine::CallKind::Broadcast, &BaseRewardDropEntity::RpcOnPickedUp);
}

BaseRewardDropEntity::~BaseRewardDropEntity() = default;

Engine::Ref<BaseRewardDropEntity> BaseRewardDropEntity::Drop(const Engine::Ref<BaseRewardDropEntity>& prefab,
                                                             Engine::Vec3 origin, float multiplier,
                                                             RewardGivenType givenType, int32_t giverLevel,
                                                             int32_t sourceLevel, int32_t dropAmount,
                                                             const std::vector<std::string>& looters,
                                                             float appearDuration)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const float distance = instance ? instance->dropDistance : 1.0f;
    Engine::Vec3 position = origin;
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Two independent offsets scatter drops over a square around the origin, not a circle. With a
    // drop distance of 2, rolls of 0.5 and -1 move the drop by 1 on x and by -2 on the other axis.
    const float r1 = Engine::Random::Range(-1.0f, 1.0f);
    const float r2 = Engine::Random::Range(-1.0f, 1.0f);
    position.x += r1 * distance;
    // In 2D the ground plane is x and y, so y takes the second offset and the drop keeps the
    // unrotated orientation.
    if (DropLife::Is2D(instance.Get())) {
        position.y += r2 * distance;
    } else {
        // Raised so that a drop on a floor finds that floor before any ground below it.
        position.y += GROUND_DETECTION_Y_OFFSETS;
        position.z += r2 * distance;
        rotation = DropLife::RandomYaw();
    }
    return Drop(prefab, position, rotation, multiplier, givenType, giverLevel, sourceLevel, dropAmount, looters,
                appearDuration, true);
}

// Dereferences the prefab without a check, so the caller has to rule out an empty one, as Drop
// does. The instance is not on the network yet when this returns.
Engine::Ref<BaseRewardDropEntity> BaseRewardDropEntity::SpawnFrom(const Engine::Ref<BaseRewardDropEntity>& prefab,
                                                                  Engine::Vec3 position, Engine::Quat rotation)
{
    Engine::Ref<Engine::NetworkIdentity> identity = DropLife::Instantiate(prefab->Owner(), position, rotation);
    if (!identity)
        return {};
    Engine::Ref<BaseRewardDropEntity> drop = identity->GetComponent<BaseRewardDropEntity>();
    // An instance without the drop component is of no use to the caller and is discarded here,
    // since the empty result leaves no handle to it.
    if (!drop)
        DropLife::Discard(*identity);
    return drop;
}

Engine::Ref<BaseRewardDropEntity> BaseRewardDropEntity::Drop(
    const Engine::Ref<BaseRewardDropEntity>& prefab, Engine::Vec3 position, Engine::Quat rotation, float multiplier,
    RewardGivenType givenType, int32_t giverLevel, int32_t sourceLevel, int32_t dropAmount,
    const std::vector<std::string>& looters, float appearDuration, bool findGround)
{
    if (!prefab)
        return {};
    if (findGround)
        position = DropLife::GroundedPosition(position);
    Engine::Ref<BaseRewardDropEntity> drop = SpawnFrom(prefab, position, rotation);
    if (!drop)
        return {};
    // Cleared so that PickedUp asks no area for a replacement unless SetSpawnArea is called on
    // this drop.
    drop->SpawnArea = nullptr;
    drop->SpawnRemotePrefab = {};
    drop->Multiplier = multiplier;
    drop->GivenType = givenType;
    drop->GiverLevel = giverLevel;
    drop->SourceLevel = sourceLevel;
    drop->SetAmount(dropAmount);
    DropLife::SetLooters(drop->Looters, looters);
    // The life starts and the network spawn follows only after amount, looters and levels are set,
    // so the drop doesn't go out half filled. Callers must expect an empty result when spawning
    // fails.
    drop->Init();
    Engine::Ref<Engine::NetworkIdentity> identity = drop->Owner().GetComponent<Engine::NetworkIdentity>();
    if (!identity || !DropLife::Spawn(*identity, appearDuration))
        return {};
    return drop;
}

void BaseRewardDropEntity::SetSpawnArea(Engine::Ref<GameSpawnArea> spawnArea,
                                        const AssetReferenceBaseRewardDropEntity& prefab, int32_t level,
                                        Engine::Vec3 position)
{
    // PickedUp later hands the prefab and level back to this area to order the replacement.
    SpawnArea = std::move(spawnArea);
    SpawnRemotePrefab = prefab;
    SpawnLevel = level;
    SpawnPosition = position;
}

void BaseRewardDropEntity::Init()
{
    // Runs once for each life of the drop: from Drop for spawned ones, from OnSetup for scene
    // drops, and again when a scene drop respawns.
    _life.Start();
}

bool BaseRewardDropEntity::IsAbleToLoot(const BaseCharacterEntity& character) const
{
    return _life.IsAbleToLoot(Looters, character);
}

// Only one step is followed, and only to a player: a monster without a summoner, or summoned by
// another monster, receives the reward itself.
BaseCharacterEntity& BaseRewardDropEntity::Receiver(BaseCharacterEntity& picker)
{
    // A pet or summon picks up for its owner.
    if (auto* monster = dynamic_cast<BaseMonsterCharacterEntity*>(&picker))
        if (Engine::Ref<BaseCharacterEntity> summoner = monster->Summoner())
            if (auto* owner = dynamic_cast<BasePlayerCharacterEntity*>(summoner.Get()))
                return *owner;
    return picker;
}

bool BaseRewardDropEntity::ProceedPickingUpAtServer(BaseCharacterEntity& character, UITextKeys& message)
{
    if (!IsAbleToLoot(character)) {
        message = UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT;
        return false;
    }
    // The drop counts as picked up only after the reward step succeeds; a failure, such as one
    // reported through message, leaves it lying for another try.
    if (!ProceedPickingUpAtServer_Implementation(character, message))
        return false;
    PickedUp();
    return true;
}

void BaseRewardDropEntity::PickedUp()
{
    // The server test comes first, so a client never marks the drop. When marking answers false,
    // nothing below runs, which keeps one drop from being destroyed and replaced twice.
    if (!IsServer() || !_life.MarkPickedUp())
        return;
    // Sent before the destruction, so clients still have the object when onPickedUp is raised;
    // destroyDelay then leaves time for its effects.
    CallRpcOnPickedUp();
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (manager && identity)
        manager->NetworkDestroy(*identity, destroyDelay);
    // The area that made it spawns a replacement at the same level; a scene drop comes back by itself.
    if (SpawnArea) {
        using RewardDropSpawnArea = GameSpawnAreaOf<BaseRewardDropEntity, AssetReferenceBaseRewardDropEntity>;
        // The first delay also covers the time until the old drop is gone: with a destroyDelay of
        // 1 and a destroyRespawnDelay of 5, the area gets 6 and 5. An area of another type fails
        // the cast and makes no replacement.
        if (Engine::Ref<RewardDropSpawnArea> area = SpawnArea.As<RewardDropSpawnArea>())
            area->Spawn(SpawnRemotePrefab, SpawnLevel, destroyDelay + destroyRespawnDelay, destroyRespawnDelay);
        // Leaves even when the cast failed, so a drop with an area never takes the scene respawn
        // as well.
        return;
    }
    if (identity && identity->isSceneObject)
        DropLife::RespawnSceneDrop(*this, destroyDelay + destroyRespawnDelay, [this] {
            // The old looters go before the new life starts, so the returning drop doesn't inherit
            // the previous list.
            Looters.clear();
            Init();
        }).Forget();
}

// Finds the last setting whose amount is not above the given one. With settings at 1, 10 and 100,
// an amount of 50 picks the one at 10, and 0 gives null. Stopping at the first larger amount is
// right only because EntityAwake sorts the list. The pointer leads into appearanceSettings and is
// valid only while that list is unchanged.
const std::vector<Engine::Ref<Engine::SceneObject>>* BaseRewardDropEntity::LookFor(int32_t forAmount) const
{
    const std::vector<Engine::Ref<Engine::SceneObject>>* shown = nullptr;
    for (const AppearanceSetting& setting : appearanceSettings) {
        if (setting.amount > forAmount)
            break;
        shown = &setting.activatingObjects;
    }
    return shown;
}

void BaseRewardDropEntity::OnPickupActivate()
{
    // The client only sends the object's id with its own character; without a playing character
    // nothing happens.
    if (const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity())
        playing->CallCmdPickup(GetObjectId());
}

float BaseRewardDropEntity::GetActivatableDistance() const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->pickUpItemDistance : 1.0f;
}

std::string BaseRewardDropEntity::EntityTitle() const
{
    return Engine::Strings::FormatNumber(static_cast<int64_t>(Amount()), "N0");
}

void BaseRewardDropEntity::CallRpcOnPickedUp()
{
    Call(&BaseRewardDropEntity::RpcOnPickedUp);
}

void BaseRewardDropEntity::RpcOnPickedUp()
{
    onPickedUp.Invoke();
}

void BaseRewardDropEntity::OnSetup()
{
    BaseGameEntity::OnSetup();
    amount.onChange.AddListener(*this, &BaseRewardDropEntity::OnAmountChange);
    if (IsServer()) {
        Engine::Ref<Engine::NetworkIdentity> identity = Identity();
        // Scene drops don't pass through Drop, so their life starts here. Spawned drops had Init
        // called there already and are left out.
        if (identity && identity->isSceneObject)
            Init();
    }
}

void BaseRewardDropEntity::EntityAwake()
{
    BaseGameEntity::EntityAwake();
    if (Engine::Ref<GameInstance> instance = GameInstance::Singleton()) {
        Owner().SetTag(instance->itemDropTag);
        Owner().SetLayer(instance->itemDropLayer);
    }
    if (appearanceSettings.empty())
        return;
    // LookFor relies on this ascending order. Being stable, the sort keeps equal amounts in
    // authored order, and LookFor then settles on the later one.
    std::stable_sort(appearanceSettings.begin(), appearanceSettings.end(),
                     [](const AppearanceSetting& a, const AppearanceSetting& b) { return a.amount < b.amount; });
    _allActivatingObjects.clear();
    for (const AppearanceSetting& setting : appearanceSettings) {
        for (const Engine::Ref<Engine::SceneObject>& object : setting.activatingObjects) {
            if (!object)
                continue;
            // Everything starts hidden until OnAmountChange shows the matching set. An object
            // listed under two settings is collected twice, which only repeats a check later.
            object->SetActive(false);
            _allActivatingObjects.push_back(object);
        }
    }
}

void BaseRewardDropEntity::EntityOnDestroy()
{
    BaseGameEntity::EntityOnDestroy();
    // Undoes the subscription made in OnSetup.
    amount.onChange.RemoveListener(*this, &BaseRewardDropEntity::OnAmountChange);
}

void BaseRewardDropEntity::SetupNetElements()
{
    BaseGameEntity::SetupNetElements();
    // Amounts arrive in the order they were set, so clients end on the latest one, and only the
    // server's value is sent out.
    amount.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    amount.settings.syncMode = Engine::SyncMode::ServerToClients;
}

void BaseRewardDropEntity::Clean()
{
    BaseGameEntity::Clean();
    appearanceSettings.clear();
    onPickedUp.RemoveAllListeners();
    Looters.clear();
    SpawnArea = nullptr;
    SpawnRemotePrefab = {};
    _allActivatingObjects.clear();
}

void BaseRewardDropEntity::OnAmountChange(bool isInitial, const int32_t& value)
{
    (void)isInitial;
    // A server that is not also a client has nobody to show the drop to; a host goes on.
    if (IsServer() && !IsClient())
        return;
    // Hiding comes before showing, so an object shared by the old and the new setting ends up
    // active. An amount below the smallest setting leaves everything hidden.
    for (const Engine::Ref<Engine::SceneObject>& object : _allActivatingObjects) {
        if (object && object->ActiveSelf())
            object->SetActive(false);
    }
    if (const std::vector<Engine::Ref<Engine::SceneObject>>* shown = LookFor(value)) {
        for (const Engine::Ref<Engine::SceneObject>& object : *shown) {
            if (object)
                object->SetActive(true);
        }
    }
}

DESCRIBE_RECORD(BaseRewardDropEntity::AppearanceSetting, FIELDS(amount, activatingObjects));
// Only authored values are listed; looters, spawn area and levels are set at run time.
DESCRIBE(BaseRewardDropEntity, BaseGameEntity,
         FIELDS(appearanceSettings, destroyDelay, destroyRespawnDelay, onPickedUp, baseItemData));

}  // namespace Korvane
