/*
 * Registers player characters on the server, refreshes what parties, guilds and the online list
 * know about them, and passes entity state messages on to their readers. The periodic work is in
 * UpdateOnlineCharacters, which first updates every live character and only then sends party and
 * guild updates. Server handlers may be unset, in which case the step that needs them is skipped.
 */
#include "game/network/base_game_network_manager.h"

#include "game/entities/entity_state_messages.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_game_message_handlers_extensions.h"
#include "game/network/server_handlers.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"

#include <tsl/ordered_map.h>

namespace Korvane {

void BaseGameNetworkManager::RegisterPlayerCharacter(Engine::ConnectionId connectionId,
                                                     const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    // AddPlayerCharacter must succeed before the entry is logged and listeners are told, so a
    // refused character leaves neither a log entry nor an event.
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
    // One entry per connection, filled during the first loop. Sending waits until the loop is
    // done, so a party object shared by members A and B already holds B's new data when it is sent
    // to A.
    tsl::ordered_map<Engine::ConnectionId, std::shared_ptr<PartyData>> updatingParties;
    tsl::ordered_map<Engine::ConnectionId, std::shared_ptr<GuildData>> updatingGuilds;
    for (const Engine::Ref<IPlayerCharacterData>& character : ServerUserHandlers->GetPlayerCharacters()) {
        Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>();
        // Stored characters that are not live entities have no connection to send to, so they are
        // skipped.
        if (!entity)
            continue;
        UpdateOnlineCharacter(entity);
        const Engine::ConnectionId connectionId = entity->ConnectionId();
        std::shared_ptr<PartyData> party;
        // Ids of 0 or below mean no party, so no lookup is made. The guild check below works the
        // same way.
        if (entity->PartyId() > 0 && ServerPartyHandlers &&
            ServerPartyHandlers->TryGetParty(entity->PartyId(), party) && party) {
            party->UpdateMember(*entity);
            // try_emplace keeps the first party stored for a connection if that connection turns
            // up again.
            updatingParties.try_emplace(connectionId, party);
        }
        std::shared_ptr<GuildData> guild;
        if (entity->GuildId() > 0 && ServerGuildHandlers &&
            ServerGuildHandlers->TryGetGuild(entity->GuildId(), guild) && guild) {
            guild->UpdateMember(*entity);
            updatingGuilds.try_emplace(connectionId, guild);
        }
    }
    // Checked after the loop, so member data and online marks are refreshed even when nothing can
    // be sent.
    if (!ServerGameMessageHandlers)
        return;
    for (const auto& [connectionId, party] : updatingParties)
        ServerGameMessageHandlersExtensions::SendUpdatePartyMembersToOne(*ServerGameMessageHandlers, connectionId,
                                                                         party);
    for (const auto& [connectionId, guild] : updatingGuilds)
        ServerGameMessageHandlersExtensions::SendUpdateGuildMembersToOne(*ServerGameMessageHandlers, connectionId,
                                                                         guild);
}

bool BaseGameNetworkManager::CanWarpCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity)
{
    // The null check has to come before IsWarping, which is called on the entity. A character that
    // is already warping is refused, so a second warp cannot start on top of the first.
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
