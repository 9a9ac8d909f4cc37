#include "game/network/base_game_network_manager.h"

#include "game/entities/entity_state_messages.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"

namespace Korvane {

void BaseGameNetworkManager::RegisterPlayerCharacter(Engine::ConnectionId connectionId,
                                                     const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    if (!ServerUserHandlers || !playerCharacter ||
        !ServerUserHandlers->AddPlayerCharacter(connectionId, playerCharacter.As<IPlayerCharacterData>()))
        return;
    if (ServerLogHandlers)
        ServerLogHandlers->LogEnterGame(playerCharacter.As<IPlayerCharacterData>());
    onRegisterCharacter.Invoke(connectionId, playerCharacter);
}

void BaseGameNetworkManager::UpdateOnlineCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity)
{
    if (ServerPlayerHandlers && playerCharacterEntity)
        ServerPlayerHandlers->MarkOnlinePlayer(playerCharacterEntity->UserId(), playerCharacterEntity->Id());
}

void BaseGameNetworkManager::UpdateOnlineCharacters()
{
    if (!ServerUserHandlers)
        return;
    for (const Engine::Ref<IPlayerCharacterData>& character : ServerUserHandlers->GetPlayerCharacters()) {
        Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>();
        if (!entity)
            continue;
        UpdateOnlineCharacter(entity);
        // TODO(game/rules): update the character's party and guild member entries from it and send each member
        // connection its group's member list once, when PartyData and GuildData exist.
    }
}

bool BaseGameNetworkManager::CanWarpCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity)
{
    return IsServer() && IsGame() && playerCharacterEntity && !playerCharacterEntity->IsWarping();
}

void BaseGameNetworkManager::HandleServerEntityStateAtClient(Engine::MessageContext& context)
{
    EntityStateMessages::ReadAtClient(*this, context);
}

void BaseGameNetworkManager::HandleClientEntityStateAtServer(Engine::MessageContext& context)
{
    EntityStateMessages::ReadAtServer(*this, context);
}

}  // namespace Korvane
