#include "game/network/base_game_network_manager.h"

#include "engine/animation/animation_graph.h"
#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/lag_compensation_manager.h"
#include "game/instance/game_instance.h"
#include "game/network/day_night_time_updater.h"

#include <utility>
#include <vector>

namespace Korvane {

void BaseGameNetworkManager::Update()
{
    Engine::NetworkManager::Update();
    const float deltaTime = Engine::Time::UnscaledDeltaTime();
    if (IsServer()) {
        _updateOnlineCharactersCountDown -= deltaTime;
        if (_updateOnlineCharactersCountDown <= 0) {
            _updateOnlineCharactersCountDown = UPDATE_ONLINE_CHARACTER_DURATION;
            UpdateOnlineCharacters();
        }
        _updateTimeOfDayCountDown -= deltaTime;
        if (_updateTimeOfDayCountDown <= 0) {
            _updateTimeOfDayCountDown = UPDATE_TIME_OF_DAY_DURATION;
            SendTimeOfDay();
        }
    }
    SyncPhysicsTransforms();
    if (!IsNetworkActive())
        return;
    // A world stopped for a player who plays alone in it (time scale 0, the Esc menu offline) stops its clock too.
    if (Engine::Ref<GameInstance> instance = CurrentGameInstance(); instance && instance->DayNightTimeUpdater())
        instance->DayNightTimeUpdater()->UpdateTimeOfDay(Engine::Time::TimeScale() > 0.0f ? deltaTime : 0.0f);
    UpdateGameEntities();
}

// The engine's manager has no late step of its own: calling the empty base here would mark this class as having none
// at the first frame, and the late updates would never run again.
void BaseGameNetworkManager::LateUpdate()
{
    if (IsNetworkActive())
        LateUpdateGameEntities();
}

void BaseGameNetworkManager::SyncPhysicsTransforms()
{
    if (ShouldPhysicSyncTransforms && !Engine::Physics::AutoSyncTransforms())
        Engine::Physics::SyncTransforms();
    const bool sync2D = ShouldPhysicSyncTransforms2D;
    ShouldPhysicSyncTransforms = false;
    if (sync2D && !Engine::Physics2D::AutoSyncTransforms())
        Engine::Physics2D::SyncTransforms();
    ShouldPhysicSyncTransforms2D = false;
}

void BaseGameNetworkManager::OnServerUpdate()
{
    Engine::NetworkManager::OnServerUpdate();
    if (!IsGame())
        return;
    // A long frame runs several ticks, but nothing moves between them: each entity's state goes out once a frame.
    if (Engine::Time::FrameCount() == _statesSentFrame)
        return;
    _statesSentFrame = Engine::Time::FrameCount();
    SendServerStates(TickTimestamp());
}

void BaseGameNetworkManager::OnClientUpdate()
{
    Engine::NetworkManager::OnClientUpdate();
    if (!IsGame() || IsServer())
        return;
    SendClientStates(ServerTimestamp());
}

// Each walk goes over a copy taken before the first call, and tests each handle again: an entity may register,
// unregister or destroy others (or itself) from inside its own update. `ahead(entities, i)` runs before the call on
// entry i, to start loading what later calls will read.
template <class Call, class Ahead>
void BaseGameNetworkManager::ForEachEnabledGameEntity(const Call& call, const Ahead& ahead)
{
    std::vector<Engine::Ref<BaseGameEntity>> entities = std::exchange(_entityWalkBuffer, {});
    entities.clear();
    entities.reserve(_gameEntities.size());
    // Each test reads the entity's record and object, cold after a frame through all of them: their loads are
    // started a few entries ahead.
    constexpr int lead = 8;
    auto next = _gameEntities.begin();
    for (int i = 0; i < lead && next != _gameEntities.end(); ++i, ++next)
        next->first.Prefetch();
    for (const auto& [entity, identity] : _gameEntities) {
        if (next != _gameEntities.end()) {
            next->first.Prefetch();
            ++next;
        }
        if (entity && entity->Enabled())
            entities.push_back(entity);
    }
    for (std::size_t i = 0; i < entities.size(); ++i) {
        ahead(entities, i);
        const Engine::Ref<BaseGameEntity>& entity = entities[i];
        if (entity && entity->Enabled())
            call(*entity);
    }
    entities.clear();
    if (entities.capacity() > _entityWalkBuffer.capacity())
        _entityWalkBuffer = std::move(entities);
}

template <class Call>
void BaseGameNetworkManager::ForEachEnabledGameEntity(const Call& call)
{
    ForEachEnabledGameEntity(call, [](const std::vector<Engine::Ref<BaseGameEntity>>&, std::size_t) {});
}

void BaseGameNetworkManager::UpdateGameEntities()
{
    // The characters' expected searches are answered first, on the worker threads, which the sharing scope below
    // keeps for the graphs' poses during the walk; the answers serve this walk only.
    BaseCharacterEntity::AnswerExpectedSearches();
    struct EndAnswers {
        ~EndAnswers() { Engine::Physics::SphereOverlapAhead::EndAll(); }
    } const endAnswers;
    // A server's character graphs hand their poses to the worker threads; the walk's end writes those still waiting.
    const Engine::AnimationGraph::SharingScope sharing(IsServer());
    const auto update = [](BaseGameEntity& entity) { entity.DoUpdate(); };
    // A behaviour's update reads its own fields and its entity's target and hit points, cold after a frame through
    // every entity. The entity's record and first line, which the stages' calls read, are fetched eight entities
    // ahead; the stages follow two entities apart, six, four and two ahead.
    const auto behaviour = [](const std::vector<Engine::Ref<BaseGameEntity>>& entities, std::size_t i) {
        if (i + 8 < entities.size())
            entities[i + 8].Prefetch();
        for (int stage = 0; stage < 3; ++stage)
            if (const std::size_t at = i + 6 - 2 * static_cast<std::size_t>(stage); at < entities.size())
                if (const BaseGameEntity* entity = entities[at].Get())
                    entity->PrefetchBehaviour(stage);
    };
    const ILagCompensationManager* lagCompensation = _lagCompensationManager.Get();
    if (!IsServer() || lagCompensation == nullptr || !lagCompensation->ShouldStoreHitBoxesTransformHistory()) {
        ForEachEnabledGameEntity(update, behaviour);
        return;
    }
    // On a frame that records the hit boxes' poses, each entity's record reads its list of boxes, their handles, the
    // boxes and their transforms, each through the one before and cold after a frame through every entity. An
    // update is long enough for one stage's loads to arrive, so each stage is started one entity nearer than the
    // one before it; the entity's own record and first line, which the first stage's test and call read, one
    // further still.
    const auto ahead = [&behaviour](const std::vector<Engine::Ref<BaseGameEntity>>& entities, std::size_t i) {
        constexpr std::size_t stages = 5;
        if (i + stages + 1 < entities.size())
            entities[i + stages + 1].Prefetch();
        for (std::size_t stage = 0; stage < stages; ++stage)
            if (i + stages - stage < entities.size())
                if (const BaseGameEntity* entity = entities[i + stages - stage].Get())
                    entity->PrefetchHitBoxHistory(static_cast<int>(stage));
        behaviour(entities, i);
    };
    ForEachEnabledGameEntity(update, ahead);
}

void BaseGameNetworkManager::LateUpdateGameEntities()
{
    // Each late update walks the entity's list of late components and asks the entity's kept identity whether they
    // run (the handle in the entity, the identity's record, then its fields), each through the one before and cold
    // after a frame through every entity: the stages are started six, four and two entities ahead.
    const auto ahead = [](const std::vector<Engine::Ref<BaseGameEntity>>& entities, std::size_t i) {
        if (i + 6 < entities.size())
            if (const BaseGameEntity* entity = entities[i + 6].Get()) {
                entity->PrefetchKeptIdentityHandle();
                entity->PrefetchComponentWalk(true, 0);
            }
        if (i + 4 < entities.size())
            if (const BaseGameEntity* entity = entities[i + 4].Get()) {
                entity->PrefetchKeptIdentity();
                entity->PrefetchComponentWalk(true, 1);
            }
        if (i + 2 < entities.size())
            if (const BaseGameEntity* entity = entities[i + 2].Get())
                if (const Engine::NetworkIdentity* identity = entity->KeptIdentityIfAny())
                    identity->PrefetchState();
    };
    ForEachEnabledGameEntity([](BaseGameEntity& entity) { entity.DoLateUpdate(); }, ahead);
}

void BaseGameNetworkManager::SendServerStates(std::int64_t timestamp)
{
    // A state send reads the entity's handles, then their identity and movement, the identity's members and then its
    // subscribers, each through the one before and cold after a frame through every entity: each stage is started a
    // few entities ahead of the send, so that the loads of several entities overlap. The first stage only names
    // addresses, so that the walk itself never waits on an entity ahead.
    auto ahead = [](const std::vector<Engine::Ref<BaseGameEntity>>& entities, std::size_t i) {
        constexpr std::size_t distances[] = {8, 6, 4, 2};
        for (int stage = -1; stage < 3; ++stage)
            if (i + distances[stage + 1] < entities.size())
                if (const BaseGameEntity* entity = entities[i + distances[stage + 1]].Get())
                    entity->PrefetchForStateSend(stage);
    };
    ForEachEnabledGameEntity([timestamp](BaseGameEntity& entity) { entity.SendServerState(timestamp); }, ahead);
}

void BaseGameNetworkManager::SendClientStates(std::int64_t timestamp)
{
    ForEachEnabledGameEntity([timestamp](BaseGameEntity& entity) {
        if (entity.IsOwnerClient())
            entity.SendClientState(timestamp);
    });
}

void BaseGameNetworkManager::RegisterGameEntity(const Engine::Ref<BaseGameEntity>& entity)
{
    if (!entity)
        return;
    UnregisterGameEntity(entity);
    Engine::Ref<Engine::NetworkIdentity> identity = entity->Identity();
    _gameEntities.insert_or_assign(entity, identity);
    if (identity)
        _entityOfIdentity.insert_or_assign(identity, entity);
}

void BaseGameNetworkManager::UnregisterGameEntity(const Engine::Ref<BaseGameEntity>& entity)
{
    auto found = _gameEntities.find(entity);
    if (found == _gameEntities.end())
        return;
    // The identity may be gone already; its key still finds the entry.
    if (auto mapped = _entityOfIdentity.find(found->second);
        mapped != _entityOfIdentity.end() && mapped->second == entity)
        _entityOfIdentity.erase(mapped);
    _gameEntities.erase(found);
}

Engine::Ref<BaseGameEntity> BaseGameNetworkManager::EntityOf(const Engine::NetworkIdentity& identity) const
{
    // A scene's component is reached only through a Ref; the lookup changes nothing.
    auto found =
        _entityOfIdentity.find(Engine::Ref<Engine::NetworkIdentity>(const_cast<Engine::NetworkIdentity&>(identity)));
    if (found != _entityOfIdentity.end() && found->second)
        return found->second;
    return identity.GetComponent<BaseGameEntity>();
}

}  // namespace Korvane
