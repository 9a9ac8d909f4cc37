/*
 * Keeps the server's records of connected users and characters up to date, and lets clients ask
 * who is online or look at one character. The register and unregister methods change the user
 * handlers first and raise their event only if that change succeeded. The two requests are
 * registered on the server side, answered from the same user handlers, and sent by the client
 * methods at the end. The handler properties may be unset, so each use here is guarded by a null
 * check.
 */
#include "game/network/base_game_network_manager.h"

#include "game/character/player_character_data_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_records.h"
#include "game/network/online_character_records.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/server_handlers.h"
#include "game/rules/social_character_data.h"

namespace Korvane {

void BaseGameNetworkManager::UnregisterPlayerCharacter(Engine::ConnectionId connectionId)
{
    // Storage closing is started before the character is removed and does not depend on that
    // removal succeeding. Forget means this method does not wait for the task to finish.
    if (ServerStorageHandlers)
        ServerStorageHandlers->CloseAllStorages(connectionId).Forget();
    // Both ids are filled in by RemovePlayerCharacter. After the removal they are the only link to
    // the character that the log and the event still get from here.
    std::string characterId;
    std::string userId;
    if (!ServerUserHandlers || !ServerUserHandlers->RemovePlayerCharacter(connectionId, characterId, userId))
        return;
    if (ServerLogHandlers)
        ServerLogHandlers->LogExitGame(characterId, userId);
    onUnregisterCharacter.Invoke(connectionId, characterId, userId);
}

void BaseGameNetworkManager::RegisterUserId(Engine::ConnectionId connectionId, const std::string& userId)
{
    // Listeners hear about the user only when AddUserId accepts the pair; a refused id raises no
    // event.
    if (ServerUserHandlers && ServerUserHandlers->AddUserId(connectionId, userId))
        onRegisterUser.Invoke(connectionId, userId);
}

void BaseGameNetworkManager::UnregisterUserId(Engine::ConnectionId connectionId)
{
    // Filled by RemoveUserId, so the event can still name the user after the entry is gone.
    std::string userId;
    if (ServerUserHandlers && ServerUserHandlers->RemoveUserId(connectionId, userId))
        onUnregisterUser.Invoke(connectionId, userId);
}

void BaseGameNetworkManager::DestroyBuildingEntity(const std::string& id, bool isSceneObject)
{
    // Buildings flagged as scene objects are left in the building handlers' records; only the
    // others are removed by id.
    if (!isSceneObject && ServerBuildingHandlers)
        ServerBuildingHandlers->RemoveBuilding(id);
}

void BaseGameNetworkManager::RegisterClientMessages_SocialExtensions()
{
    RegisterServerRequest<RequestGetOnlineCharacterDataMessage, ResponseGetOnlineCharacterDataMessage>(
        getOnlineCharacterDataRequestType,
        [this](Engine::RequestHandlerData& data, const RequestGetOnlineCharacterDataMessage& request,
               Engine::RequestResponder<ResponseGetOnlineCharacterDataMessage> result) {
            HandleRequestGetOnlineCharacterData(data, request, result);
        });
    RegisterServerRequest<EmptyMessage, ResponseSocialCharacterListMessage>(
        getOnlineCharactersRequestType, [this](Engine::RequestHandlerData& data, const EmptyMessage& request,
                                               Engine::RequestResponder<ResponseSocialCharacterListMessage> result) {
            HandleRequestGetOnlineCharacters(data, request, result);
        });
}

void BaseGameNetworkManager::HandleRequestGetOnlineCharacterData(
    Engine::RequestHandlerData& requestHandler, const RequestGetOnlineCharacterDataMessage& request,
    Engine::RequestResponder<ResponseGetOnlineCharacterDataMessage> result)
{
    // A missing handler, an unknown id and a null character all lead to the same error reply, so
    // the client gets an answer in each case.
    Engine::Ref<IPlayerCharacterData> character;
    if (!ServerUserHandlers || !ServerUserHandlers->TryGetPlayerCharacterById(request.characterId, character) ||
        !character) {
        ResponseGetOnlineCharacterDataMessage response;
        response.message = UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    ResponseGetOnlineCharacterDataMessage response;
    response.message = UITextKeys::NONE;
    // The copy goes into the response, so clearing the currencies afterwards changes the reply and
    // not the character on the server. The copy group asks for equipment data.
    PlayerCharacterDataExtensions::CloneTo(*character, response.character, CharacterCopyGroups::Equipment());
    // The copy always takes both currency records; another player's balances are not for this client.
    response.character.SetCharacterCurrencies({});
    response.character.SetUserCurrencies({});
    result(Engine::ResponseCode::Success, response);
}

void BaseGameNetworkManager::HandleRequestGetOnlineCharacters(
    Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
    Engine::RequestResponder<ResponseSocialCharacterListMessage> result)
{
    ResponseSocialCharacterListMessage response;
    response.message = UITextKeys::NONE;
    // Without user handlers the reply is still a success, with an empty list.
    if (ServerUserHandlers) {
        for (const Engine::Ref<IPlayerCharacterData>& character : ServerUserHandlers->GetPlayerCharacters()) {
            if (!character)
                continue;
            // A character that is a live entity goes to Create as an entity, and other character
            // data goes in through the general interface. The type at compile time picks the
            // overload, hence the two branches.
            if (Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>())
                response.characters.push_back(SocialCharacterData::Create(*entity));
            else
                response.characters.push_back(SocialCharacterData::Create(*character));
        }
    }
    result(Engine::ResponseCode::Success, response);
}

bool BaseGameNetworkManager::RequestGetOnlineCharacters(
    Engine::ResponseHandler<ResponseSocialCharacterListMessage> callback)
{
    // The callback is moved into the request, so it cannot be used here afterwards. The request
    // type and message pair must match the ones in RegisterClientMessages_SocialExtensions.
    return ClientSendRequest<EmptyMessage, ResponseSocialCharacterListMessage>(
        getOnlineCharactersRequestType, EmptyMessage{}, std::move(callback), 30000);
}

bool BaseGameNetworkManager::RequestGetOnlineCharacterData(
    const std::string& characterId, Engine::ResponseHandler<ResponseGetOnlineCharacterDataMessage> callback)
{
    RequestGetOnlineCharacterDataMessage request;
    request.characterId = characterId;
    return ClientSendRequest<RequestGetOnlineCharacterDataMessage, ResponseGetOnlineCharacterDataMessage>(
        getOnlineCharacterDataRequestType, request, std::move(callback), 30000);
}

}  // namespace Korvane
