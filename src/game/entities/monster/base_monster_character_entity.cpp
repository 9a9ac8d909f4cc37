/*
 * Carries a monster from its first stats to its respawn. Network setup fills the stats on the
 * server, the server's update keeps a summoned monster near its summoner or removes it, and death
 * starts a delayed network destroy followed by a respawn. A spawn area, when there is one, handles
 * that respawn; otherwise an object placed in the scene brings itself back. InitStats serves the
 * first spawn, summoning and the self-respawn alike, and it also rearms the guard that lets a
 * death be handled once.
 */
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/world/monster_spawn_area.h"

#include "game/data/faction.h"
#include "game/data/world/monster_character.h"
#include "game/entities/monster/monster_activity_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/character_data_cache.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/maths.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane {

BaseMonsterCharacterEntity::BaseMonsterCharacterEntity() = default;
BaseMonsterCharacterEntity::~BaseMonsterCharacterEntity() = default;

MonsterCharacteristic BaseMonsterCharacterEntity::Characteristic() const
{
    // The flag decides, not the value: an override of Normal still replaces whatever the data
    // says.
    if (isOverrideCharacteristic)
        return overrideCharacteristic;
    return characterDatabase ? characterDatabase->characteristic : MonsterCharacteristic::Normal;
}

int32_t BaseMonsterCharacterEntity::DataId() const
{
    return characterDatabase ? characterDatabase->DataId() : 0;
}

int32_t BaseMonsterCharacterEntity::FactionId() const
{
    return faction ? faction->DataId() : 0;
}

std::string BaseMonsterCharacterEntity::EntityTitle() const
{
    std::string title = BaseCharacterEntity::EntityTitle();
    if (title.empty() && characterDatabase)
        title = characterDatabase->Title();
    return title;
}

bool BaseMonsterCharacterEntity::IsSummonedAndSummonerExisted() const
{
    // Also false on a client where the summoner is not spawned, since Summoner then finds nothing.
    return IsSummoned() && static_cast<bool>(Summoner());
}

Engine::Ref<BaseCharacterEntity> BaseMonsterCharacterEntity::Summoner() const
{
    // Resolves the synced object id only while the cache is empty or its object destroyed. A
    // failed lookup is not remembered, so a summoner that spawns later on this peer is found by a
    // later call.
    if (!_summoner) {
        const Engine::ObjectId objectId = summonerObjectId.Value();
        Engine::Ref<Engine::NetworkManager> manager = Manager();
        if (objectId != 0 && manager) {
            if (Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(objectId))
                _summoner = identity->Owner().GetComponent<BaseCharacterEntity>();
        }
    }
    return _summoner;
}

void BaseMonsterCharacterEntity::SetSummoner(Engine::Ref<BaseCharacterEntity> value)
{
    _summoner = std::move(value);
    // Only the server writes the synced id, with 0 for no summoner; elsewhere just the local cache
    // changes.
    if (IsServer())
        summonerObjectId = _summoner ? _summoner->GetObjectId() : 0;
}

const MonsterSpawnPrefabData* BaseMonsterCharacterEntity::SpawnRemotePrefab() const
{
    return _spawnArea ? _spawnArea->PrefabAt(_spawnPrefabIndex) : nullptr;
}

void BaseMonsterCharacterEntity::Summon(const Engine::Ref<BaseCharacterEntity>& summoner, Korvane::SummonType type,
                                        int32_t level)
{
    SetSummoner(summoner);
    SetSummonType(type);
    // The level has to be in place before InitStats, which builds the caches and fills HP and the
    // other values from them.
    SetLevel(level);
    InitStats();
}

void BaseMonsterCharacterEntity::UnSummon()
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    // Destroys without destroyDelay and without going through DestroyAndRespawn, so a dismissed
    // summon does not come back.
    if (manager && identity)
        manager->NetworkDestroy(*identity);
}

void BaseMonsterCharacterEntity::SetSpawnArea(Engine::Ref<MonsterSpawnArea> spawnArea,
                                              const MonsterSpawnPrefabData& spawnPrefab, int32_t spawnLevel,
                                              Engine::Vec3 spawnPosition)
{
    _spawnArea = std::move(spawnArea);
    // Reads the member because the parameter has just been moved from. The index belongs to this
    // area, so the two must change together.
    _spawnPrefabIndex = _spawnArea ? _spawnArea->IndexOfPrefab(spawnPrefab) : -1;
    _spawnLevel = spawnLevel;
    _spawnPosition = spawnPosition;
}

void BaseMonsterCharacterEntity::SetAttackTarget(const Engine::Ref<DamageableEntity>& target)
{
    // A refused target (none, the monster itself, a dead one, or one that takes no damage from it)
    // leaves the current target as it was.
    if (!target || target->GetObjectId() == GetObjectId())
        return;
    if (DamageableEntityExtensions::IsDead(target.As<IDamageableEntity>()))
        return;
    if (!target->CanReceiveDamageFrom(GetInfo()))
        return;
    SetTargetEntity(target.As<BaseGameEntity>());
}

void BaseMonsterCharacterEntity::InitStats()
{
    // Rearms DestroyAndRespawn, which ignores repeated calls while this is set.
    _isDestroyed = false;
    // A level below 1 means unset: level 0 with a defaultLevel of 3 becomes 3, while level 1 is
    // kept.
    if (Level() < 1 && characterDatabase)
        SetLevel(characterDatabase->defaultLevel);
    // The maxima below come from these caches, so they are rebuilt after the level is settled.
    // Without cached data the current values stay untouched.
    ForceMakeCaches();
    if (!CachedData)
        return;
    SetCurrentHp(CachedData->MaxHp());
    SetCurrentMp(CachedData->MaxMp());
    SetCurrentStamina(CachedData->MaxStamina());
    SetCurrentFood(CachedData->MaxFood());
    SetCurrentWater(CachedData->MaxWater());
}

EntityInfo BaseMonsterCharacterEntity::GetInfo() const
{
    const Engine::ObjectId objectId = GetObjectId();
    return EntityInfo(std::string(EntityTypes::Monster), objectId, std::to_string(objectId), DataId(), FactionId(), 0,
                      0, IsInSafeArea(), Summoner());
}

float BaseMonsterCharacterEntity::GetMoveSpeed(Korvane::MovementState movementState,
                                               Korvane::ExtraMovementState extraMovementState) const
{
    // Walking uses the data's wander speed whatever the movement state is.
    if (extraMovementState == Korvane::ExtraMovementState::IsWalking && characterDatabase)
        return characterDatabase->wanderMoveSpeed;
    return BaseCharacterEntity::GetMoveSpeed(movementState, extraMovementState);
}

void BaseMonsterCharacterEntity::PrepareRelatesData()
{
    BaseCharacterEntity::PrepareRelatesData();
    if (characterDatabase) {
        const Engine::Ref<BaseCharacter> data = characterDatabase.As<BaseCharacter>();
        // The span covers the single local reference above and is valid only for this call.
        GameInstance::AddCharacters(std::span<const Engine::Ref<BaseCharacter>>(&data, 1));
    }
}

void BaseMonsterCharacterEntity::SendServerState(int64_t writeTimestamp)
{
    if (!IsUpdateEntityComponents())
        return;
    BaseCharacterEntity::SendServerState(writeTimestamp);
}

void BaseMonsterCharacterEntity::GetQuestConditionType(std::string& conditionType, std::string& targetDataId) const
{
    // Looks the data up in the game instance's table by id instead of using characterDatabase, so
    // a monster whose data is not registered there counts as "Zombie".
    const auto& monsters = GameInstance::MonsterCharacters();
    const auto found = monsters.find(DataId());
    const Engine::Ref<MonsterCharacter> data =
        found != monsters.end() ? found->second : Engine::Ref<MonsterCharacter>();
    if (data && data->category == "boss") {
        conditionType = "Boss";
        targetDataId = data->Id();
        return;
    }
    conditionType = "Zombie";
    targetDataId.clear();
}

void BaseMonsterCharacterEntity::OnSetup()
{
    BaseCharacterEntity::OnSetup();
}

void BaseMonsterCharacterEntity::EntityAwake()
{
    BaseCharacterEntity::EntityAwake();
    if (Engine::Ref<GameInstance> instance = CurrentGameInstance()) {
        Owner().SetTag(instance->monsterTag.Tag());
        Owner().SetLayer(instance->monsterLayer.LayerIndex());
    }
    onReceivedDamage.AddListener(*this, &BaseMonsterCharacterEntity::OnReceivedDamage_KillMonster);
    _activity = GetComponent<BaseMonsterActivityComponent>();
}

void BaseMonsterCharacterEntity::PrefetchBehaviour(int stage) const noexcept
{
    // Each stage relies on the one before: first the reference's own memory, then the component it
    // points to, then what that component names for its update. These are hints only and change no
    // state, so a missing component is simply passed over.
    switch (stage) {
        case 0:
            __builtin_prefetch(&_activity);
            break;
        case 1:
            _activity.Prefetch();
            PrefetchTargetLookup();
            break;
        default:
            if (const BaseMonsterActivityComponent* activity = _activity.Get())
                activity->PrefetchForUpdate();
            break;
    }
}

void BaseMonsterCharacterEntity::SetupNetElements()
{
    BaseCharacterEntity::SetupNetElements();
    // Both fields get the same settings, so the summoner's id and the summon type travel from
    // server to clients under the same delivery rules.
    for (Engine::SyncElement* element :
         {static_cast<Engine::SyncElement*>(&summonerObjectId), static_cast<Engine::SyncElement*>(&summonType)}) {
        element->settings.syncMode = Engine::SyncMode::ServerToClients;
        element->settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    }
    if (IsClient())
        if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
            AddClientDecorations(instance->monsterCharacterObjects, instance->monsterCharacterMiniMapObjects,
                                 instance->monsterCharacterUI);
    // Without an area the place where the monster stands becomes its respawn point; with one, the
    // position given to SetSpawnArea is kept.
    if (!_spawnArea)
        _spawnPosition = GetTransform().Position();
    if (IsServer())
        InitStats();
}

void BaseMonsterCharacterEntity::EntityUpdate()
{
    BaseCharacterEntity::EntityUpdate();
    if (!IsServer() || !IsSummoned())
        return;
    Engine::Ref<BaseCharacterEntity> summoner = Summoner();
    // A summon does not outlive its summoner: a missing one or one with HP below 1 removes it, and
    // nothing after that runs for this update.
    if (!summoner || summoner->CurrentHp() < 1) {
        UnSummon();
        return;
    }
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!instance || !rule || !canTeleportToSummoner)
        return;
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    const float distance = glm::distance(GetTransform().Position(), summoner->GetTransform().Position());
    // Both limits are strict. After a teleport at 12 s, a monster still too far away at 15 s
    // waits, as 3 is not over 5; at 17.5 s it may move again. The stored time starts at 0, so the
    // first teleport needs the clock to be past 5 s.
    if (distance > instance->maxFollowSummonerDistance &&
        now - _lastTeleportToSummonerTime > TELEPORT_TO_SUMMONER_DELAY) {
        Teleport(rule->GetSummonPosition(*summoner), rule->GetSummonRotation(*summoner), false);
        _lastTeleportToSummonerTime = now;
    }
}

void BaseMonsterCharacterEntity::Clean()
{
    BaseCharacterEntity::Clean();
    // From here on DataId and FactionId return 0, and no spawn area is left to respawn through.
    characterDatabase.Reset();
    faction.Reset();
    _summoner.Reset();
    _spawnArea.Reset();
    _spawnPrefabIndex = -1;
    _looters.clear();
    _droppingItems.clear();
}

void BaseMonsterCharacterEntity::DestroyAndRespawn()
{
    if (!IsServer())
        return;
    // Done before the guard, so a repeated call still forces HP to 0 but schedules no second
    // destroy or respawn.
    SetCurrentHp(0);
    if (_isDestroyed)
        return;
    _isDestroyed = true;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (!manager || !identity)
        return;
    manager->NetworkDestroy(*identity, destroyDelay);
    // A monster with an area leaves the respawn to it and never takes the routine below, even when
    // its prefab is not found.
    if (_spawnArea) {
        if (const MonsterSpawnPrefabData* prefab = SpawnRemotePrefab())
            _spawnArea->Spawn(prefab->remotePrefab, _spawnLevel, destroyDelay + destroyRespawnDelay,
                              destroyRespawnDelay);
        return;
    }
    // Only an object with a scene id can be spawned again from its own identity. Both delays count
    // from now: with the defaults it is destroyed after 2 s and returns after 2 + 5 = 7 s, which
    // leaves it gone for 5 s.
    if (identity->sceneObjectId != 0)
        RespawnRoutine(destroyDelay + destroyRespawnDelay).Forget();
}

Engine::Task<> BaseMonsterCharacterEntity::RespawnRoutine(float delay)
{
    // Seconds become milliseconds, rounded up so that the wait is not cut short: 7 gives 7000 and
    // 0.0125 gives 13.
    co_await Engine::Wait::Milliseconds(std::ceil(delay * 1000.0));
    // Fetched after the wait, since either may have gone in the meantime.
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (!manager || !identity)
        co_return;
    GetTransform().SetPosition(_spawnPosition);
    // Runs before Spawn, so the monster returns with full values and with its death guard cleared.
    InitStats();
    Engine::Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    // Outside 2D the monster faces a random way around the vertical axis; a missing instance is
    // treated as not 2D. In 2D it keeps the identity rotation.
    if (!instance || instance->dimensionType != DimensionType::Dimension2D)
        rotation = glm::angleAxis(glm::radians(static_cast<float>(Engine::Random::Range(0, 360))),
                                  Engine::Vec3(0.0f, 1.0f, 0.0f));
    GetTransform().SetPositionAndRotation(_spawnPosition, rotation);
    // A refused spawn ends here, so OnRespawn runs only for a monster that is really back.
    if (!manager->Spawn(*identity, identity->sceneObjectId))
        co_return;
    OnRespawn();
}

}  // namespace Korvane

// Lists the authored fields only; synced fields and runtime state stay out.
DESCRIBE(Korvane::BaseMonsterCharacterEntity, Korvane::BaseCharacterEntity,
         FIELDS(characterDatabase, isOverrideCharacteristic, overrideCharacteristic, faction, destroyDelay,
                destroyRespawnDelay, canTeleportToSummoner));
