#include "game/network/base_game_network_manager.h"

#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "game/instance/game_instance.h"
#include "game/network/day_night_time_updater.h"

namespace Korvane {

void BaseGameNetworkManager::Update()
{
    Engine::NetworkManager::Update();
    const float deltaTime = Engine::Time::UnscaledDeltaTime();
    if (IsServer()) {
        _updateOnlineCharactersCountDown -= deltaTime;
        if (_updateOnlineCharactersCountDown <= 0) {
            _updateOnlineCharactersCountDown = UPDATE_ONLINE_CHARACTER_DURATION;
            // TODO(game/entities): UpdateOnlineCharacters(), which walks the online player character entities.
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
    if (Engine::Ref<GameInstance> instance = CurrentGameInstance(); instance && instance->DayNightTimeUpdater())
        instance->DayNightTimeUpdater()->UpdateTimeOfDay(deltaTime);
    // TODO(game/entities): UpdateGameEntities(), every enabled registered entity runs DoUpdate.
}

void BaseGameNetworkManager::LateUpdate()
{
    Engine::NetworkManager::LateUpdate();
    // TODO(game/entities): while the network is active, LateUpdateGameEntities(): every enabled registered entity
    // runs DoLateUpdate.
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
    // TODO(game/entities): SendServerStates(TickTimestamp()), every enabled registered entity sends its state.
}

void BaseGameNetworkManager::OnClientUpdate()
{
    Engine::NetworkManager::OnClientUpdate();
    if (!IsGame() || IsServer())
        return;
    // TODO(game/entities): SendClientStates(ServerTimestamp()), every enabled entity this client owns sends its state.
}

void BaseGameNetworkManager::RegisterGameEntity(const Engine::Ref<BaseGameEntity>& entity)
{
    if (entity)
        _gameEntities.insert_or_assign(entity, true);
}

void BaseGameNetworkManager::UnregisterGameEntity(const Engine::Ref<BaseGameEntity>& entity)
{
    _gameEntities.erase(entity);
}

}  // namespace Korvane
