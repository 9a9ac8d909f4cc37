/*
 * Handles the lobby requests that the host decides itself: selecting a character, changing its
 * look and choosing its pet. A selection is read from the request's own reader, checked against
 * the users already registered, and in the lobby handed to a coroutine that swaps the spawned
 * character and stores its items. Outside the lobby the same checks end in a plain answer. Look
 * and pet requests act on the character registered for the sending connection, so they need one to
 * exist first. The remaining handlers have empty bodies.
 */
#include "services/lanhost/lan_rpg_lobby_handlers.h"

#include "services/lanhost/lan_rpg_network_manager.h"
#include "services/lanhost/lan_rpg_user_content_handlers.h"

#include "engine/base/log.h"
#include "engine/base/task.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/storage_ids.h"
#include "game/character/unlockable_content.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/records/lobby_records.h"
#include "game/network/server_handlers.h"

namespace Korvane {
namespace lan_rpg_server_lobby_message_handlers_cpp {

// The responses sent from here carry only a message key; NONE goes with a success and an error key
// with a refusal. Other fields of the response keep what its default construction gives them.
template <class Response>
Response Keyed(UITextKeys message)
{
    Response response;
    response.message = message;
    return response;
}

/// Puts the selected character in the place of the connection's lobby character, then keeps its player storage.
Engine::Task<> SwapLobbyCharacter(Engine::Ref<LanRpgNetworkManager> manager, Engine::ConnectionId connectionId,
                                  std::shared_ptr<PlayerCharacterData> character,
                                  std::vector<CharacterItem> storageItems,
                                  Engine::RequestResponder<ResponseSelectCharacterMessage> result)
{
    // The old character has to be gone before the new one spawns, or the connection would own two
    // for a while. The parameters are taken by value because the handler that started this
    // coroutine may have returned by the time it resumes.
    co_await manager->DespawnLobbyPlayerCharacter(connectionId);
    // The manager can be destroyed while the coroutine waits, so its reference is tested again
    // after each await. In that case the routine ends without an answer.
    if (!manager)
        co_return;
    // The group ids are put on the character before the spawn, so it enters the lobby with them
    // already set.
    manager->ApplyGroupIds(*character);
    co_await manager->SpawnLobbyPlayerCharacter(connectionId, character);
    if (!manager)
        co_return;
    // This replaces the whole list kept under the player storage of this character id. The spawn
    // above was given a copy of the shared pointer, not a moved one, so the id can still be read
    // here.
    if (manager->ServerStorageHandlers)
        manager->ServerStorageHandlers->SetStorageItems(StorageId(StorageType::Player, character->Id()),
                                                        std::move(storageItems));
    // Success is reported last, after the spawn has finished and the storage has been handed over.
    result(Engine::ResponseCode::Success, Keyed<ResponseSelectCharacterMessage>(UITextKeys::NONE));
}

}  // namespace lan_rpg_server_lobby_message_handlers_cpp

void LanRpgServerLobbyMessageHandlers::Awake()
{
    // The handlers below use the manager without a null check, so this component has to sit on the
    // same object as the manager, and Awake has to run before the first request.
    _manager = Owner().GetComponent<LanRpgNetworkManager>();
}

void LanRpgServerLobbyMessageHandlers::HandleRequestSelectCharacter(
    Engine::RequestHandlerData& requestHandler, const RequestSelectCharacterMessage&,
    Engine::RequestResponder<ResponseSelectCharacterMessage> result)
{
    using lan_rpg_server_lobby_message_handlers_cpp::Keyed;
    const Engine::ConnectionId connectionId = requestHandler.connectionId;
    // The character is shared because it may outlive this call: in the lobby the swap coroutine
    // goes on using it.
    auto character = std::make_shared<PlayerCharacterData>();
    std::vector<CharacterItem> storageItems;
    try {
        // The reader is a stream, so the order is fixed: the character, then the item count, then
        // that many items. The sender has to write them in the same order.
        PlayerCharacterDataExtensions::DeserializeCharacterData(*character, requestHandler.reader);
        const std::int32_t count = requestHandler.reader.GetInt();
        // The count comes from the client and is checked before the loop. With 40 left in the
        // reader, a count of 41 or of -1 is refused at once, while 40 goes on and still fails with
        // a read error if the items run past the end. The sign is tested first because the cast
        // would turn a negative count into a huge one.
        if (count < 0 || static_cast<std::size_t>(count) > requestHandler.reader.Remaining())
            throw Engine::ReadError("storage count beyond the data");
        for (std::int32_t i = 0; i < count; ++i) {
            CharacterItem item;
            item.Deserialize(requestHandler.reader);
            storageItems.push_back(std::move(item));
        }
    } catch (const Engine::ReadError& error) {
        Engine::Log::Warning(LanRpgNetworkManager::LogTag, "Connection {} selected an unreadable character: {}",
                             connectionId, error.what());
        // Everything read so far is in local variables, so an unreadable request leaves the host's
        // state as it was.
        result(Engine::ResponseCode::Error, Keyed<ResponseSelectCharacterMessage>(UITextKeys::UI_ERROR_INVALID_DATA));
        return;
    }
    // A selection only belongs in a lobby, and only for a character that no other connection plays: the storage it
    // carries would replace that player's.
    Engine::ConnectionId owner = 0;
    // Choosing the character one already plays is allowed. If connection 3 owns the id, a request
    // from 3 gives false here and one from 5 gives true.
    const bool takenByAnother = _manager->ServerUserHandlers &&
                                _manager->ServerUserHandlers->TryGetConnectionId(character->Id(), owner) &&
                                owner != connectionId;
    // In the game, only a guest that came late and plays nobody yet chooses; its ready report brings the character.
    Engine::Ref<IPlayerCharacterData> playing;
    const bool playsAlready = _manager->ServerUserHandlers &&
                              _manager->ServerUserHandlers->TryGetPlayerCharacter(connectionId, playing) && playing;
    // Inside the lobby a connection that already has a character may choose again, so playsAlready
    // counts only outside it. An empty id is refused in both cases, since the id is the key of the
    // player storage.
    if ((!_manager->IsLobby() && playsAlready) || character->Id().empty() || takenByAnother) {
        result(Engine::ResponseCode::Error, Keyed<ResponseSelectCharacterMessage>(UITextKeys::UI_ERROR_INVALID_DATA));
        return;
    }
    // Outside the lobby nothing is kept: the guest's ready report brings the character and its player storage, and
    // is checked against every registered and pending character there.
    if (!_manager->IsLobby()) {
        result(Engine::ResponseCode::Success, Keyed<ResponseSelectCharacterMessage>(UITextKeys::NONE));
        return;
    }
    // The character, items and responder are moved into the coroutine and must not be used after
    // this call. Nobody awaits the task, so the answer comes from the coroutine, possibly after
    // this handler has returned.
    lan_rpg_server_lobby_message_handlers_cpp::SwapLobbyCharacter(_manager, connectionId, std::move(character),
                                                                  std::move(storageItems), std::move(result))
        .Forget();
}

void LanRpgServerLobbyMessageHandlers::HandleRequestCustomizeCharacter(
    Engine::RequestHandlerData& requestHandler, const RequestCustomizeCharacterMessage& request,
    Engine::RequestResponder<ResponseCustomizeCharacterMessage> result)
{
    using lan_rpg_server_lobby_message_handlers_cpp::Keyed;
    Engine::Ref<IPlayerCharacterData> character;
    // A host without user handlers, an unregistered connection and an empty character reference
    // all end in the same answer. The order matters, as each test relies on the one before it.
    if (!_manager->ServerUserHandlers ||
        !_manager->ServerUserHandlers->TryGetPlayerCharacter(requestHandler.connectionId, character) || !character) {
        result(Engine::ResponseCode::Error,
               Keyed<ResponseCustomizeCharacterMessage>(UITextKeys::UI_ERROR_NOT_LOGGED_IN));
        return;
    }
    // A connection changes the look of its own character only.
    if (request.characterId.empty() || character->Id() != request.characterId) {
        // An empty id is refused on its own, because it would otherwise match a character whose id
        // is empty too.
        result(Engine::ResponseCode::Error,
               Keyed<ResponseCustomizeCharacterMessage>(UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND));
        return;
    }
    character->SetAppearances(request.appearances);
    result(Engine::ResponseCode::Success, Keyed<ResponseCustomizeCharacterMessage>(UITextKeys::NONE));
}

// The checks run in the order login, ownership, availability, and the pet is set only after all
// three pass, so a refusal leaves the current pet in place.
void LanRpgServerLobbyMessageHandlers::HandleRequestSetPetDataId(
    Engine::RequestHandlerData& requestHandler, const RequestSetPetDataIdMessage& request,
    Engine::RequestResponder<ResponseSetPetDataIdMessage> result)
{
    using lan_rpg_server_lobby_message_handlers_cpp::Keyed;
    Engine::Ref<IPlayerCharacterData> character;
    if (!_manager->ServerUserHandlers ||
        !_manager->ServerUserHandlers->TryGetPlayerCharacter(requestHandler.connectionId, character) || !character) {
        result(Engine::ResponseCode::Error, Keyed<ResponseSetPetDataIdMessage>(UITextKeys::UI_ERROR_NOT_LOGGED_IN));
        return;
    }
    // A connection chooses the pet of its own character only.
    if (request.characterId.empty() || character->Id() != request.characterId) {
        result(Engine::ResponseCode::Error,
               Keyed<ResponseSetPetDataIdMessage>(UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND));
        return;
    }
    // 0 sends the pet away; any other id must be a pet that this game gives its players.
    if (request.dataId != 0 &&
        !LanRpgClientUserContentHandlers::IsAvailable(UnlockableContentType::Pet, request.dataId)) {
        result(Engine::ResponseCode::Error,
               Keyed<ResponseSetPetDataIdMessage>(UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE));
        return;
    }
    character->SetPetDataId(request.dataId);
    Engine::Log::Info(LanRpgNetworkManager::LogTag, "Character '{}' has the pet {}", character->CharacterName(),
                      request.dataId);
    result(Engine::ResponseCode::Success, Keyed<ResponseSetPetDataIdMessage>(UITextKeys::NONE));
}

// The lobby lists, creates, deletes and enters from each device's own files: the host answers none of these.
void LanRpgServerLobbyMessageHandlers::HandleRequestMapChannels(Engine::RequestHandlerData&,
                                                                const RequestMapChannelsMessage&,
                                                                Engine::RequestResponder<ResponseMapChannelsMessage>)
{}
// The responder is left unnamed and is never called, so a caller must not wait on the host for
// this list.
void LanRpgServerLobbyMessageHandlers::HandleRequestCharacters(Engine::RequestHandlerData&, const EmptyMessage&,
                                                               Engine::RequestResponder<ResponseCharactersMessage>)
{}
void LanRpgServerLobbyMessageHandlers::HandleRequestCreateCharacter(
    Engine::RequestHandlerData&, const RequestCreateCharacterMessage&,
    Engine::RequestResponder<ResponseCreateCharacterMessage>)
{}
void LanRpgServerLobbyMessageHandlers::HandleRequestDeleteCharacter(
    Engine::RequestHandlerData&, const RequestDeleteCharacterMessage&,
    Engine::RequestResponder<ResponseDeleteCharacterMessage>)
{}
void LanRpgServerLobbyMessageHandlers::HandleRequestEnterGame(Engine::RequestHandlerData&,
                                                              const RequestEnterGameMessage&,
                                                              Engine::RequestResponder<ResponseEnterGameMessage>)
{}
void LanRpgServerLobbyMessageHandlers::HandleRequestUserHandle(Engine::RequestHandlerData&, const EmptyMessage&,
                                                               Engine::RequestResponder<ResponseUserHandleMessage>)
{}
void LanRpgServerLobbyMessageHandlers::HandleRequestCreateUserHandle(
    Engine::RequestHandlerData&, const RequestCreateUserHandleMessage&,
    Engine::RequestResponder<ResponseCreateUserHandleMessage>)
{}
void LanRpgServerLobbyMessageHandlers::HandleRequestSetCharacterPresets(
    Engine::RequestHandlerData&, const RequestSetCharacterPresetsMessage&,
    Engine::RequestResponder<ResponseSetCharacterPresetsMessage>)
{}
void LanRpgServerLobbyMessageHandlers::HandleRequestAllCharactersAndPresets(
    Engine::RequestHandlerData&, const EmptyMessage&, Engine::RequestResponder<ResponseCharactersFromPresetMessage>)
{}

}  // namespace Korvane
