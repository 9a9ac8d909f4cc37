/*
 * Drives a connection through its scene loads, readiness checks, enter and ready requests,
 * refusals and disconnects. A scene load clears the readiness kept from the scene before and
 * starts a detached task: spawning on the server, a wait for readiness on the client. Outgoing
 * steps run the extension methods and then the components before the engine's own send, while
 * responses go through the engine first. The readiness maps and flags are shared by the scene
 * callbacks and the polling methods, so the order of resets matters.
 */
#include "game/network/base_game_network_manager.h"

#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "game/core/dev_ext_utils.h"
#include "game/core/pool_system.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager_component.h"
#include "game/network/client_generic_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/game_records.h"
#include "game/network/network_ui_interfaces.h"
#include "game/world/game_spawn_area.h"

#include "engine/scene/find_objects.h"

namespace Korvane {

bool BaseGameNetworkManager::UpdateReadiness(ReadinessStates& states, float sceneLoadedTime, bool server)
{
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    // Unscaled time keeps the delay running while the game's time scale is 0. The entry is
    // overwritten at each poll, so the map is never empty when the loop below checks it.
    states.insert_or_assign(std::string(INSTANTIATES_OBJECTS_DELAY_STATE_KEY),
                            now - sceneLoadedTime >= INSTANTIATES_OBJECTS_DELAY);
    if (server) {
        DevExtUtils::InvokeInstanceDevExtMethods(*this, "UpdateReadyToInstantiateObjectsStates", states);
        DevExtUtils::InvokeInstanceDevExtMethods(*this, "UpdateServerReadyToInstantiateObjectsStates", states);
        ForEachComponent([&](BaseGameNetworkManagerComponent& component) {
            component.UpdateReadyToInstantiateObjectsStates(*this, states);
            component.UpdateServerReadyToInstantiateObjectsStates(*this, states);
        });
    } else {
        DevExtUtils::InvokeInstanceDevExtMethods(*this, "UpdateClientReadyToInstantiateObjectsStates", states);
        ForEachComponent([&](BaseGameNetworkManagerComponent& component) {
            component.UpdateClientReadyToInstantiateObjectsStates(*this, states);
        });
    }
    // Entries outlive a single poll: a false one that nobody updates blocks readiness until the
    // map is cleared.
    for (const auto& [name, ready] : states)
        if (!ready)
            return false;
    return true;
}

bool BaseGameNetworkManager::IsServerReadyToInstantiateObjects()
{
    // Once true, the answer is kept and the conditions are no longer asked, so one that turns
    // false later has no effect until a scene change or load resets the flag.
    if (!_isServerReadyToInstantiateObjects)
        _isServerReadyToInstantiateObjects = UpdateReadiness(_serverReadyStates, _serverSceneLoadedTime, true);
    return _isServerReadyToInstantiateObjects;
}

bool BaseGameNetworkManager::IsClientReadyToInstantiateObjects()
{
    if (!_isClientReadyToInstantiateObjects)
        _isClientReadyToInstantiateObjects = UpdateReadiness(_clientReadyStates, _clientSceneLoadedTime, false);
    return _isClientReadyToInstantiateObjects;
}

void BaseGameNetworkManager::ServerSceneChange(const std::string& sceneName)
{
    if (!IsServer())
        return;
    // The kept answers belong to the scene being left, so they are dropped before the engine
    // begins the change.
    _serverReadyStates.clear();
    _isServerReadyToInstantiateObjects = false;
    _isServerReadyToInstantiatePlayers = false;
    DropOvertakenSceneLoad();
    Engine::NetworkManager::ServerSceneChange(sceneName);
}

void BaseGameNetworkManager::OnOnlineSceneFailed(const std::string& sceneName, const std::string& error)
{
    // The dialog is optional; without one the engine's handling of the failure still runs.
    if (const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog())
        dialog->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_ERROR)),
                                  fmt::format("The map could not be loaded: {}", error));
    Engine::NetworkManager::OnOnlineSceneFailed(sceneName, error);
}

void BaseGameNetworkManager::OnServerOnlineSceneLoaded()
{
    // The extension steps run ahead of the resets below, so readiness they ask for here is not yet
    // measured from this load.
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnServerOnlineSceneLoaded");
    ForEachComponent(
        [this](BaseGameNetworkManagerComponent& component) { component.OnServerOnlineSceneLoaded(*this); });
    _serverSceneLoadedTime = static_cast<float>(Engine::Time::UnscaledSeconds());
    ++_serverSceneLoads;
    // Cleared again although ServerSceneChange did so: a poll made during the load would measure
    // the delay from the earlier load time and could have set the flag to true.
    _serverReadyStates.clear();
    _isServerReadyToInstantiateObjects = false;
    _isServerReadyToInstantiatePlayers = false;
    // A map server with no player of its own opens its map while start-up may still mean to open the home scene,
    // which would take the map's ground and world from under every player. A host that plays itself opened its map
    // from the home scene, and the scene loads it still waits for are its own.
    if (!IsLobby() && !IsClient()) {
        // The hold covers home scene loads asked for later, and the drop below covers one that is
        // already pending; either alone would leave the other way open.
        GameInstance::LoadHomeScenePreventions()[std::string(OnlineSceneHold)] = true;
        if (Engine::Ref<GameInstance> instance = CurrentGameInstance())
            instance->DropPendingSceneLoad();
    }
    // Not awaited, so this callback returns while spawning may still be going on. It starts after
    // the resets so that it cannot act on the previous scene's readiness.
    SpawnEntities().Forget();
}

void BaseGameNetworkManager::OnClientOnlineSceneLoaded()
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnClientOnlineSceneLoaded");
    ForEachComponent(
        [this](BaseGameNetworkManagerComponent& component) { component.OnClientOnlineSceneLoaded(*this); });
    _clientSceneLoadedTime = static_cast<float>(Engine::Time::UnscaledSeconds());
    // A new scene is not ready until its own conditions hold; the poll of the scene before ends without reporting.
    _clientReadyStates.clear();
    _isClientReadyToInstantiateObjects = false;
    ++_clientSceneLoads;
    if (!IsServer())
        RegisterEntities();
    ProceedUntilClientReady().Forget();
}

void BaseGameNetworkManager::RegisterEntities()
{
    if (!IsGame())
        return;
    // Reaches just the spawn areas present in the scene at this moment; an area created later is
    // not covered by this walk.
    for (const Engine::Ref<GameSpawnArea>& area : Engine::FindObjectsOfType<GameSpawnArea>())
        area->RegisterPrefabs();
    PoolSystem::Clear();
}

void BaseGameNetworkManager::SendClientEnterGame()
{
    // Without a connection the whole step is skipped, extension methods and components included,
    // and the caller is not told.
    if (!IsClientConnected())
        return;
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "SendClientEnterGame");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.SendClientEnterGame(*this); });
    Engine::NetworkManager::SendClientEnterGame();
}

void BaseGameNetworkManager::SendClientReady()
{
    if (!IsClientConnected())
        return;
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "SendClientReady");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.SendClientReady(*this); });
    Engine::NetworkManager::SendClientReady();
}

void BaseGameNetworkManager::SendClientNotReady()
{
    if (!IsClientConnected())
        return;
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "SendClientNotReady");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.SendClientNotReady(*this); });
    Engine::NetworkManager::SendClientNotReady();
}

void BaseGameNetworkManager::OnEnterGameResponse(Engine::ResponseCode code)
{
    Engine::NetworkManager::OnEnterGameResponse(code);
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "HandleEnterGameResponse", code);
    ForEachComponent(
        [&](BaseGameNetworkManagerComponent& component) { component.HandleEnterGameResponse(*this, code); });
}

// The engine, the extension methods, the components and the generic actions all see the code
// before it is acted on here. A failure then takes the refusal path and returns, so the lobby
// scene is loaded only for an accepted client.
void BaseGameNetworkManager::OnClientReadyResponse(Engine::ResponseCode code)
{
    Engine::NetworkManager::OnClientReadyResponse(code);
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "HandleClientReadyResponse", code);
    ForEachComponent(
        [&](BaseGameNetworkManagerComponent& component) { component.HandleClientReadyResponse(*this, code); });
    ClientGenericActions::OnClientReadyResponse(code);
    if (code != Engine::ResponseCode::Success) {
        OnClientConnectionRefused();
        return;
    }
    if (IsLobby())
        if (Engine::Ref<GameInstance> instance = CurrentGameInstance())
            instance->LoadLobbyScene();
}

void BaseGameNetworkManager::OnClientConnectionRefused()
{
    Engine::NetworkManager::OnClientConnectionRefused();
    // No socket failed in a refusal, hence the 0, and no particular message is given.
    if (const Engine::Ref<INetworkDialogs>& dialogs = NetworkDialogs())
        dialogs->ShowDisconnectDialog(Engine::DisconnectReason::ConnectionRejected, 0, UITextKeys::NONE);
}

void BaseGameNetworkManager::KickClient(Engine::ConnectionId connectionId, UITextKeys message)
{
    if (!IsServer())
        return;
    Engine::BinaryWriter& writer = SharedWriter();
    // The writer is shared, so bytes from its last use would otherwise precede the message. Its
    // data must reach Kick before anything else writes to it.
    writer.Reset();
    // The key travels as a packed 16-bit value, so it has to fit in that range and be read back
    // with the matching unpacking call.
    writer.PutPackedUShort(static_cast<std::uint16_t>(message));
    Server()->Kick(connectionId, writer.Data());
}

// Lets the extension steps act first, then waits for the server's reply and hands the outcome to
// the caller, who can hold back the actual disconnect until then.
Engine::Task<Engine::RequestResult<EmptyMessage>> BaseGameNetworkManager::SendClientSafeDisconnect()
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "SendClientSafeDisconnect");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.SendClientSafeDisconnect(*this); });
    co_return co_await ClientSendRequestAsync<EmptyMessage, EmptyMessage>(GameNetworkingConsts::SafeDisconnect,
                                                                          EmptyMessage{}, 30000);
}

void BaseGameNetworkManager::HandleSafeDisconnectRequest(Engine::RequestHandlerData& requestHandler,
                                                         const EmptyMessage& request,
                                                         Engine::RequestResponder<EmptyMessage> result)
{
    // Answers at once and changes no state; the client's wait ends with this reply.
    result(Engine::ResponseCode::Success, EmptyMessage{});
}

void BaseGameNetworkManager::HandleSafeDisconnectResponse(Engine::ResponseHandlerData& requestHandler,
                                                          Engine::ResponseCode code, const EmptyMessage& response)
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "HandleSafeDisconnectResponse", requestHandler, code, response);
    ForEachComponent([&](BaseGameNetworkManagerComponent& component) {
        component.HandleSafeDisconnectResponse(*this, requestHandler, code, response);
    });
}

void BaseGameNetworkManager::EnterGame(const ResponseEnterGameMessage& message, const std::string& password)
{
    // Stored before the other overload runs, so the password is already in place when entering
    // begins.
    GameInstance::SetEnteringChannelPassword(password);
    EnterGame(message);
}

}  // namespace Korvane
