/*
 * Answers lobby requests about a user's characters, their preset places and pets, and the user's
 * handle, with the database as the store. A plain handler first confirms who the connection
 * belongs to, makes the checks that need no database, and starts a coroutine without waiting for
 * it. The coroutine owns copies of its inputs, reads and checks the records, writes the change,
 * and replies through the responder. Refusals travel as a UITextKeys value, where NONE means carry
 * on, so a helper reports the reason and its caller sends it. Deleting, customizing and changing a
 * pet go to the database first and to the character standing in the lobby second.
 */
#include "services/mmo/server/mmo_server_message_handlers.h"

#include "engine/base/binary.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "game/character/new_character_setup.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/core/generic_utils.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/lobby_character_rules.h"
#include "game/network/records/lobby_records.h"
#include "game/network/server_handlers.h"
#include "services/mmo/auth/account_rules.h"
#include "services/mmo/database/database_client.h"
#include "services/mmo/database/database_user_currencies.h"
#include "services/mmo/instances/mmo_server_instance.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace Korvane::MMO {

namespace mmo_server_lobby_characters_cpp {

constexpr std::string_view LogTag = "Korvane.MMO.MMOServerLobbyMessageHandlers";

// Works for a response type that can be default-made and has a `message` field. The other fields
// keep their defaults, so a refusal carries no data besides the key.
template <class Response>
void Refuse(const Engine::RequestResponder<Response>& result, UITextKeys key)
{
    Response response;
    response.message = key;
    result(Engine::ResponseCode::Error, response);
}

// For responses that have nothing to tell but that the request went through. Handlers that send
// data back fill in their own response instead.
template <class Response>
void Succeed(const Engine::RequestResponder<Response>& result)
{
    Response response;
    response.message = UITextKeys::NONE;
    result(Engine::ResponseCode::Success, response);
}

/// The user whom the connection was confirmed as; nothing for a connection that is nobody's.
std::optional<std::string> ConfirmedUserId(Engine::ConnectionId connectionId)
{
    std::string userId;
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    // An empty user id counts as nobody, even when the lookup itself succeeds, so no request goes
    // on to the database with an empty id.
    if (!users || !users->TryGetUserId(connectionId, userId) || userId.empty())
        return std::nullopt;
    return userId;
}

/// The confirmed user of a request's connection; refuses the request with UI_ERROR_NOT_LOGGED_IN and gives nothing
/// for a connection that is nobody's.
template <class Response>
std::optional<std::string> SignedInUserId(Engine::ConnectionId connectionId,
                                          const Engine::RequestResponder<Response>& result)
{
    std::optional<std::string> userId = ConfirmedUserId(connectionId);
    // By the time the caller sees nothing here the request has been answered, so the caller just
    // returns and must not answer again.
    if (!userId)
        Refuse(result, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
    return userId;
}

/// Logs a database request that failed and gives the key that the player sees for it.
UITextKeys DatabaseFailure(std::string_view what, const DatabaseApiResult<>& result)
{
    // The database's own error text goes to the log. The player gets the same general key whatever
    // went wrong.
    Engine::Log::Warning(LogTag, "The database did not {}: {}", what, result.Error.value_or("no answer"));
    return UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
}

/// The user's characters that can be played, the one played or made last first, or the key that refuses the request.
struct CharacterList {
    // NONE together with an empty list is a valid result: the user simply has no playable
    // characters.
    UITextKeys key = UITextKeys::NONE;
    std::vector<std::shared_ptr<PlayerCharacterData>> characters;
};

// The parameters are taken by value because the coroutine is suspended while the database answers.
// Its own copies live as long as it does, where a reference could outlast what it points to.
Engine::Task<CharacterList> ListCharacters(Engine::Ref<IDatabaseClient> database, std::string userId)
{
    CharacterList listed;
    if (!database) {
        listed.key = UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
        co_return listed;
    }
    const DatabaseApiResult<CharactersResp> read = co_await database->GetCharactersAsync({userId});
    if (read.IsError) {
        listed.key = DatabaseFailure("list the characters", read);
        co_return listed;
    }
    // An answer without a list is treated as an empty one. Null entries and records of another
    // user are dropped along with the unplayable ones, so callers may use the pointers without
    // checking them.
    for (const std::shared_ptr<PlayerCharacterData>& character :
         read.Response.List.value_or(std::vector<std::shared_ptr<PlayerCharacterData>>{}))
        // A character whose kind or class the game no longer has cannot be shown or played.
        if (character && character->UserId() == userId && LobbyCharacterRules::IsPlayable(*character))
            listed.characters.push_back(character);
    // The service keeps no order of its own.
    std::stable_sort(listed.characters.begin(), listed.characters.end(), [](const auto& a, const auto& b) {
        // The later update comes first, and equal times are ordered by name. For example, Bo at
        // 50, Al at 90 and Ann at 50 come out as Al, Ann, Bo. Characters equal in both keep the
        // order they were read in, as the sort is stable.
        return a->LastUpdate() != b->LastUpdate() ? a->LastUpdate() > b->LastUpdate()
                                                  : a->CharacterName() < b->CharacterName();
    });
    co_return listed;
}

/// One of the user's characters as the database holds it, or the key that refuses the request.
struct OwnCharacter {
    // While this is not NONE, `character` is null, so callers look at the key before they touch
    // the character.
    UITextKeys key = UITextKeys::NONE;
    std::shared_ptr<PlayerCharacterData> character;
};

// Turns a character id sent by a client into a record that belongs to the user. The delete,
// select, customize and pet routines go through it before they act, since the id in a request may
// name any character.
Engine::Task<OwnCharacter> FindOwnCharacter(Engine::Ref<IDatabaseClient> database, std::string userId,
                                            std::string characterId)
{
    OwnCharacter found;
    if (!database) {
        found.key = UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
        co_return found;
    }
    // An empty id cannot name a character, so it is refused without a trip to the database.
    // SetPetDataId relies on this when no character was named and none is standing.
    if (characterId.empty()) {
        found.key = UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND;
        co_return found;
    }
    const DatabaseApiResult<CharacterResp> read = co_await database->GetCharacterAsync({userId, characterId});
    if (read.IsError) {
        found.key = DatabaseFailure("read a character", read);
        co_return found;
    }
    // The service answers for the user it is asked about; a record of another user is still not handed out.
    if (!read.Response.CharacterData || read.Response.CharacterData->Id() != characterId ||
        read.Response.CharacterData->UserId() != userId) {
        // A missing record, a record with a different id and a record of another user all give the
        // same key, so the reply does not tell them apart.
        found.key = UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND;
        co_return found;
    }
    found.character = read.Response.CharacterData;
    co_return found;
}

/// The user's handle as the database keeps it (empty when the user has none yet), or the key that refuses the
/// request. The handle is the database's: the lobby makes it there and reads it back from there.
struct OwnHandle {
    // NONE with an empty `handle.id` means that the read worked and the user has no handle yet,
    // which is not an error.
    UITextKeys key = UITextKeys::NONE;
    UserHandleData handle;
};

Engine::Task<OwnHandle> ReadUserHandle(Engine::Ref<IDatabaseClient> database, std::string userId)
{
    OwnHandle read;
    if (!database) {
        read.key = UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
        co_return read;
    }
    const DatabaseApiResult<UserHandleResp> found = co_await database->GetUserHandleAsync({userId});
    if (found.IsError) {
        read.key = DatabaseFailure("read the user handle", found);
        co_return read;
    }
    // Copied because it may still be blanked below. When the id is another user's, the handle is
    // emptied while the key stays NONE, so callers take it as a user without a handle rather than
    // as a failure.
    read.handle = found.Response.UserHandleData;
    // A handle is only ever handed to its own user.
    if (!read.handle.id.empty() && read.handle.id != userId)
        read.handle = UserHandleData{};
    co_return read;
}

/// The character that the connection has standing in the lobby, if any.
Engine::Ref<IPlayerCharacterData> LobbyCharacter(const BaseGameNetworkManager& manager,
                                                 Engine::ConnectionId connectionId)
{
    // Starts as null and stays so when the manager has no user handlers, so callers need a single
    // null check for both cases.
    Engine::Ref<IPlayerCharacterData> character;
    if (manager.ServerUserHandlers)
        manager.ServerUserHandlers->TryGetPlayerCharacter(connectionId, character);
    return character;
}

/// The connection's character standing in the lobby when it is the character `characterId`, else nothing.
Engine::Ref<IPlayerCharacterData> StandingAs(const Engine::Ref<BaseGameNetworkManager>& manager,
                                             Engine::ConnectionId connectionId, const std::string& characterId)
{
    // Callers fetch the manager before their database calls and come here afterwards, so an empty
    // one is accepted and simply means that nobody stands.
    if (!manager)
        return {};
    Engine::Ref<IPlayerCharacterData> standing = LobbyCharacter(*manager, connectionId);
    // The connection may have a different character standing than the one the request names.
    // Comparing the ids keeps a change to one character from being shown on another.
    return standing && standing->Id() == characterId ? standing : Engine::Ref<IPlayerCharacterData>();
}

// Both limits are inclusive. With limits 2 and 16, lengths 2 and 16 pass, 1 is too short and 17 is
// too long. The two keys are parameters so that character names and handle names share the check
// but keep their own messages.
UITextKeys NameLengthKey(const std::string& name, std::int32_t minLength, std::int32_t maxLength, UITextKeys tooShort,
                         UITextKeys tooLong)
{
    // Length is counted in UTF-16 units, not in bytes, so a character outside the basic plane,
    // such as an emoji, counts as two. The signed 64-bit type keeps the comparison with the signed
    // limits free of unsigned conversion.
    const auto length = static_cast<std::int64_t>(Engine::Strings::Utf16Length(name));
    // An empty name is refused on its own account, so it does not pass even when the minimum is
    // set to 0.
    if (name.empty() || length < minLength)
        return tooShort;
    if (length > maxLength)
        return tooLong;
    return UITextKeys::NONE;
}

/// Ends a connection's turn to select when the routine ends, however it ends.
struct SelectingGuard {
    // Held by reference, so the set has to outlive the guard. A guard should not be copied either:
    // the copy's destructor would end the connection's turn early.
    std::unordered_set<Engine::ConnectionId>& selecting;
    Engine::ConnectionId connectionId;
    ~SelectingGuard() { selecting.erase(connectionId); }
};

}  // namespace mmo_server_lobby_characters_cpp

namespace lobby_characters = mmo_server_lobby_characters_cpp;

// A client set on this object wins over the one of the server instance. The result is empty when
// neither exists, and callers turn that into UI_ERROR_SERVICE_NOT_AVAILABLE. It is looked up at
// each call, so a routine with several requests keeps the Ref to stay with one client.
Engine::Ref<IDatabaseClient> MMOServerLobbyMessageHandlers::Database() const
{
    if (databaseClient)
        return databaseClient;
    if (const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton())
        return instance->DatabaseClient();
    return {};
}

// Length is judged before the characters used, so a name that is both too short and badly formed
// is reported as too short.
UITextKeys MMOServerLobbyMessageHandlers::CharacterNameKey(const std::string& characterName) const
{
    const UITextKeys length = lobby_characters::NameLengthKey(
        characterName, minCharacterNameLength, maxCharacterNameLength, UITextKeys::UI_ERROR_CHARACTER_NAME_TOO_SHORT,
        UITextKeys::UI_ERROR_CHARACTER_NAME_TOO_LONG);
    if (length != UITextKeys::NONE)
        return length;
    // This judges the form of the name alone. Whether somebody already has it is asked of the
    // database in CreateCharacter.
    return NameExtensions::IsValidCharacterName(characterName) ? UITextKeys::NONE
                                                               : UITextKeys::UI_ERROR_INVALID_CHARACTER_NAME;
}

// Follows the same order as CharacterNameKey, with the limits and keys for handles. Whether the
// handle name is taken is found out later, in CreateUserHandle.
UITextKeys MMOServerLobbyMessageHandlers::HandleNameKey(const std::string& handleName) const
{
    const UITextKeys length = lobby_characters::NameLengthKey(handleName, minHandleNameLength, maxHandleNameLength,
                                                              UITextKeys::UI_ERROR_USER_HANDLE_NAME_TOO_SHORT,
                                                              UITextKeys::UI_ERROR_USER_HANDLE_NAME_TOO_LONG);
    if (length != UITextKeys::NONE)
        return length;
    return NameExtensions::IsValidUserHandleName(handleName) ? UITextKeys::NONE
                                                             : UITextKeys::UI_ERROR_USER_INVALID_HANDLE_NAME;
}

void MMOServerLobbyMessageHandlers::HandleRequestCharacters(Engine::RequestHandlerData& requestHandler,
                                                            const Engine::EmptyMessage&,
                                                            Engine::RequestResponder<ResponseCharactersMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    // The coroutine takes over the user id and the responder, as this handler returns before the
    // work is done. Forget means that nobody waits for the task, so the responder is the one way
    // for the outcome to reach the client.
    Characters(std::move(*userId), std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::Characters(std::string userId,
                                                         Engine::RequestResponder<ResponseCharactersMessage> result)
{
    // ListCharacters handles a null client itself and reports it through the key, so Database() is
    // passed on unchecked.
    const lobby_characters::CharacterList listed = co_await lobby_characters::ListCharacters(Database(), userId);
    if (listed.key != UITextKeys::NONE)
        co_return lobby_characters::Refuse(result, listed.key);
    ResponseCharactersMessage response;
    response.characters = listed.characters;
    // The list is sorted with the latest update first, so its first entry is offered as the
    // selected character. With no characters the selected id keeps its default.
    if (!response.characters.empty())
        response.selectedCharacterId = response.characters.front()->Id();
    response.message = UITextKeys::NONE;
    result(Engine::ResponseCode::Success, response);
}

void MMOServerLobbyMessageHandlers::HandleRequestAllCharactersAndPresets(
    Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage&,
    Engine::RequestResponder<ResponseCharactersFromPresetMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    AllCharactersAndPresets(std::move(*userId), std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::AllCharactersAndPresets(
    std::string userId, Engine::RequestResponder<ResponseCharactersFromPresetMessage> result)
{
    // One Ref is kept for the three requests of this routine, so they go to the same client.
    const Engine::Ref<IDatabaseClient> database = Database();
    const lobby_characters::CharacterList listed = co_await lobby_characters::ListCharacters(database, userId);
    if (listed.key != UITextKeys::NONE)
        co_return lobby_characters::Refuse(result, listed.key);
    // The Ref is tested anew after each wait in this routine, as the client may have gone while
    // the coroutine was suspended.
    if (!database)
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    const DatabaseApiResult<PresetLocationsResp> presets = co_await database->GetPresetLocationsAsync({userId});
    if (presets.IsError)
        co_return lobby_characters::Refuse(result,
                                           lobby_characters::DatabaseFailure("read the preset locations", presets));
    if (!database)
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    const DatabaseApiResult<UserUnlockContentsResp> unlocked =
        co_await database->GetUserUnlockContentsAsync({userId, UnlockableContentType::CharacterPreset});
    if (unlocked.IsError)
        co_return lobby_characters::Refuse(result,
                                           lobby_characters::DatabaseFailure("read the unlocked places", unlocked));
    ResponseCharactersFromPresetMessage response;
    response.characters = listed.characters;
    // Holds the ids that the client will receive, to match presets against. If the presets name
    // characters a and b but b was filtered out of the list, only a's preset is sent, and the
    // client never gets a place that points to a character it cannot show.
    std::unordered_set<std::string> shown;
    for (const std::shared_ptr<PlayerCharacterData>& character : listed.characters)
        shown.insert(character->Id());
    // A place of a character that is gone, or that cannot be played any more, stands empty.
    for (const PresetLocation& preset : presets.Response.List.value_or(std::vector<PresetLocation>{}))
        if (shown.contains(preset.characterId))
            response.presetLocations.push_back(preset);
    // An ordered set drops repeated ids and sorts them. Unlocked entries 3, 1 and 3 are sent as 1
    // and 3.
    std::set<std::int32_t> places;
    for (const UnlockableContent& content : unlocked.Response.List.value_or(std::vector<UnlockableContent>{}))
        if (content.type == UnlockableContentType::CharacterPreset && content.unlocked)
            places.insert(content.dataId);
    // Sent even when the user has unlocked nothing, in which case the list is empty.
    response.unlockedPresetLocations.assign(places.begin(), places.end());
    response.message = UITextKeys::NONE;
    result(Engine::ResponseCode::Success, response);
}

void MMOServerLobbyMessageHandlers::HandleRequestCreateCharacter(
    Engine::RequestHandlerData& requestHandler, const RequestCreateCharacterMessage& request,
    Engine::RequestResponder<ResponseCreateCharacterMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    // The name and then the chosen ids are checked before anything is built, and the first key
    // that is not NONE is the one sent.
    UITextKeys key = CharacterNameKey(request.characterName);
    if (key == UITextKeys::NONE)
        key = LobbyCharacterRules::NewCharacterKey(request.dataId, request.entityId, request.factionId);
    if (key != UITextKeys::NONE)
        return lobby_characters::Refuse(result, key);
    auto character = std::make_shared<PlayerCharacterData>();
    // The id is made here and not taken from the request. CreateCharacter later compares it with
    // the id of the record that the database returns.
    character->SetId(GenericUtils::GetUniqueId());
    SetNewPlayerCharacterData(*character, request.characterName, request.dataId, request.entityId, request.factionId,
                              {}, {}, {});
    // Goes after SetNewPlayerCharacterData, so that the player's choices are laid over the new
    // character's starting data.
    LobbyCharacterRules::ApplyCreationChoices(*character, request);
    // The owner is the confirmed user of the connection, not something the request says.
    // ListCharacters and FindOwnCharacter match on this id, so a record without it would not be
    // found again. It must be set before the id is moved away at the end of this handler.
    character->SetUserId(*userId);
    // ListCharacters sorts by this time, so the new character comes ahead of those updated earlier
    // and is the one preselected.
    character->SetLastUpdate(Engine::Time::UnixSeconds());
    // What follows the record is read now, while the request's bytes are at hand.
    try {
        // Nothing has been sent to the database yet, so data that cannot be read ends the request
        // without leaving a partly made character behind.
        DeserializeCreateCharacterExtra(*character, requestHandler.reader);
    } catch (const Engine::ReadError&) {
        return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_INVALID_DATA);
    }
    // The message is copied into the coroutine's by-value parameter, since the handler holds just
    // a reference to it.
    CreateCharacter(std::move(*userId), request, std::move(character), std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::CreateCharacter(
    std::string userId, RequestCreateCharacterMessage request, std::shared_ptr<PlayerCharacterData> character,
    Engine::RequestResponder<ResponseCreateCharacterMessage> result)
{
    const Engine::Ref<IDatabaseClient> database = Database();
    if (!database)
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    const DatabaseApiResult<FindCharacterNameResp> named =
        co_await database->FindCharacterNameAsync({userId, request.characterName, 0, 1});
    if (named.IsError)
        co_return lobby_characters::Refuse(result, lobby_characters::DatabaseFailure("look the name up", named));
    // One match is enough to refuse. This has to come before the create request, as the record is
    // stored under that name.
    if (named.Response.FoundAmount > 0)
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_CHARACTER_NAME_EXISTED);
    const DatabaseApiResult<CharacterResp> created = co_await database->CreateCharacterAsync({userId, character});
    if (created.IsError)
        co_return lobby_characters::Refuse(result, lobby_characters::DatabaseFailure("create a character", created));
    // An answer that is not marked as an error may still lack the record or carry a different one.
    // The id made by the handler tells whether this is the character that was asked for.
    if (!created.Response.CharacterData || created.Response.CharacterData->Id() != character->Id()) {
        Engine::Log::Warning(lobby_characters::LogTag, "The database did not give back the character '{}' it created",
                             character->Id());
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    }
    ResponseCreateCharacterMessage response;
    response.message = UITextKeys::NONE;
    // The client gets the record as the database returned it, not the one built here, so it shows
    // what was stored.
    response.characterData = created.Response.CharacterData;
    result(Engine::ResponseCode::Success, response);
}

void MMOServerLobbyMessageHandlers::HandleRequestDeleteCharacter(
    Engine::RequestHandlerData& requestHandler, const RequestDeleteCharacterMessage& request,
    Engine::RequestResponder<ResponseDeleteCharacterMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    // The connection id goes along because the user id finds the record, while the character
    // standing in the lobby is found by connection.
    DeleteCharacter(requestHandler.connectionId, std::move(*userId), request.characterId, std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::DeleteCharacter(
    Engine::ConnectionId connectionId, std::string userId, std::string characterId,
    Engine::RequestResponder<ResponseDeleteCharacterMessage> result)
{
    const Engine::Ref<IDatabaseClient> database = Database();
    // May be null. The record is then still deleted and the request still succeeds; just the step
    // that clears the lobby is skipped.
    const Engine::Ref<BaseGameNetworkManager> manager = Owner().GetComponent<BaseGameNetworkManager>();
    const lobby_characters::OwnCharacter own =
        co_await lobby_characters::FindOwnCharacter(database, userId, characterId);
    if (own.key != UITextKeys::NONE)
        co_return lobby_characters::Refuse(result, own.key);
    // Comes after FindOwnCharacter has confirmed the owner, and before the despawn, so that a
    // failed delete leaves the character standing.
    const DatabaseApiResult<> deleted = co_await database->DeleteCharacterAsync({userId, characterId});
    if (deleted.IsError)
        co_return lobby_characters::Refuse(result, lobby_characters::DatabaseFailure("delete a character", deleted));
    // A deleted character no longer stands in the lobby for its player.
    if (manager && manager->IsServer() && manager->IsLobby() &&
        lobby_characters::StandingAs(manager, connectionId, characterId))
        co_await manager->DespawnLobbyPlayerCharacter(connectionId);
    // Sent after the despawn has been waited for, so a client that reads success no longer has the
    // deleted character standing.
    lobby_characters::Succeed(result);
}

void MMOServerLobbyMessageHandlers::HandleRequestSelectCharacter(
    Engine::RequestHandlerData& requestHandler, const RequestSelectCharacterMessage& request,
    Engine::RequestResponder<ResponseSelectCharacterMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    SelectCharacter(requestHandler.connectionId, std::move(*userId), request.characterId, std::move(result)).Forget();
}

// Puts the chosen character into the lobby in place of the one standing there. Reading and
// checking the record may overlap with other requests of the connection, but the swap itself is
// done by one selection at a time.
Engine::Task<> MMOServerLobbyMessageHandlers::SelectCharacter(
    Engine::ConnectionId connectionId, std::string userId, std::string characterId,
    Engine::RequestResponder<ResponseSelectCharacterMessage> result)
{
    // Unlike in DeleteCharacter, the manager is required from the start, because without a lobby
    // on a server there is nowhere to put the character.
    const Engine::Ref<BaseGameNetworkManager> manager = Owner().GetComponent<BaseGameNetworkManager>();
    if (!manager || !manager->IsServer() || !manager->IsLobby())
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    const lobby_characters::OwnCharacter own =
        co_await lobby_characters::FindOwnCharacter(Database(), userId, characterId);
    if (own.key != UITextKeys::NONE)
        co_return lobby_characters::Refuse(result, own.key);
    // The list sent to the client leaves such characters out, but the id comes from the request
    // and may still name one. The character is not null here, as the key was NONE.
    if (!LobbyCharacterRules::IsPlayable(*own.character))
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_INVALID_CHARACTER_DATA);
    // The lobby's pages buy and claim with the user's balances, which the character record does not hold.
    co_await TakeUserCurrencies(Database(), own.character);
    // Polls once a frame while another selection of this connection is running. Say the player
    // picks A and then B at once: A enters the set and is suspended in its despawn, B waits here,
    // and when A ends its entry is erased and B goes on. Without the wait both could spawn a
    // character for the same connection.
    while (_selecting.contains(connectionId))
        co_await Engine::Wait::NextFrame();
    // No co_await lies between the last look at the set and this insert, so no other coroutine on
    // the same thread can take the turn in between.
    _selecting.insert(connectionId);
    // Made right after the insert so that each co_return below, and an exception too, gives the
    // turn back. An entry left in the set would keep later selections of this connection waiting
    // forever.
    const lobby_characters::SelectingGuard guard{_selecting, connectionId};
    // Waiting for the turn can take many frames, so the manager is tested again, as it is after
    // each step below. When it is gone the routine ends without an answer.
    if (!manager)
        co_return;
    // The previous character goes before the new one is put down, so that two do not stand for one
    // connection.
    co_await manager->DespawnLobbyPlayerCharacter(connectionId);
    if (!manager)
        co_return;
    co_await manager->SpawnLobbyPlayerCharacter(connectionId, own.character);
    if (!manager)
        co_return;
    // A player who left while the character was put down leaves nobody standing for it.
    if (!lobby_characters::ConfirmedUserId(connectionId)) {
        co_await manager->DespawnLobbyPlayerCharacter(connectionId);
        // No answer is sent, as the connection no longer belongs to a confirmed user.
        co_return;
    }
    // The spawn call gives nothing to judge it by, so the result is read back from the user
    // handlers. Success is reported only if the character now standing has the requested id.
    const Engine::Ref<IPlayerCharacterData> standing = lobby_characters::LobbyCharacter(*manager, connectionId);
    if (!standing || standing->Id() != characterId) {
        Engine::Log::Warning(lobby_characters::LogTag, "The character '{}' could not be put in the lobby", characterId);
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    }
    lobby_characters::Succeed(result);
}

void MMOServerLobbyMessageHandlers::HandleRequestCustomizeCharacter(
    Engine::RequestHandlerData& requestHandler, const RequestCustomizeCharacterMessage& request,
    Engine::RequestResponder<ResponseCustomizeCharacterMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    CustomizeCharacter(requestHandler.connectionId, std::move(*userId), request, std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::CustomizeCharacter(
    Engine::ConnectionId connectionId, std::string userId, RequestCustomizeCharacterMessage request,
    Engine::RequestResponder<ResponseCustomizeCharacterMessage> result)
{
    const Engine::Ref<IDatabaseClient> database = Database();
    const Engine::Ref<BaseGameNetworkManager> manager = Owner().GetComponent<BaseGameNetworkManager>();
    const lobby_characters::OwnCharacter own =
        co_await lobby_characters::FindOwnCharacter(database, userId, request.characterId);
    if (own.key != UITextKeys::NONE)
        co_return lobby_characters::Refuse(result, own.key);
    // The database is written first. If it fails, the standing character keeps its old look and
    // does not show something that was never stored.
    const DatabaseApiResult<> written =
        co_await database->UpdateCharacterAppearancesAsync({userId, request.characterId, request.appearances});
    if (written.IsError)
        co_return lobby_characters::Refuse(result,
                                           lobby_characters::DatabaseFailure("write a character's look", written));
    // The character standing in the lobby shows its new look at once.
    if (const auto standing = lobby_characters::StandingAs(manager, connectionId, request.characterId))
        standing->SetAppearances(request.appearances);
    // It is also a success when the character is not standing in the lobby, since the stored
    // record is what was asked to change.
    lobby_characters::Succeed(result);
}

void MMOServerLobbyMessageHandlers::HandleRequestSetCharacterPresets(
    Engine::RequestHandlerData& requestHandler, const RequestSetCharacterPresetsMessage& request,
    Engine::RequestResponder<ResponseSetCharacterPresetsMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    SetCharacterPresets(std::move(*userId), request, std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::SetCharacterPresets(
    std::string userId, RequestSetCharacterPresetsMessage request,
    Engine::RequestResponder<ResponseSetCharacterPresetsMessage> result)
{
    const Engine::Ref<IDatabaseClient> database = Database();
    if (!database)
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    // Reads the raw list instead of calling ListCharacters, because a character that cannot be
    // played is still the user's own and may keep its place.
    const DatabaseApiResult<CharactersResp> read = co_await database->GetCharactersAsync({userId});
    if (read.IsError)
        co_return lobby_characters::Refuse(result, lobby_characters::DatabaseFailure("list the characters", read));
    // With own characters a and b, a request for a and an empty place passes. A request for a and
    // c is refused as a whole, before anything is written, because c is not in this set.
    std::unordered_set<std::string> own;
    for (const std::shared_ptr<PlayerCharacterData>& character :
         read.Response.List.value_or(std::vector<std::shared_ptr<PlayerCharacterData>>{}))
        if (character && character->UserId() == userId)
            own.insert(character->Id());
    // A place is left empty or holds one of the user's own characters.
    for (const PresetLocation& preset : request.presetLocations)
        if (!preset.characterId.empty() && !own.contains(preset.characterId))
            co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    const DatabaseApiResult<> written =
        co_await database->UpdatePresetLocationsAsync({userId, request.presetLocations});
    if (written.IsError)
        co_return lobby_characters::Refuse(result,
                                           lobby_characters::DatabaseFailure("write the preset locations", written));
    lobby_characters::Succeed(result);
}

void MMOServerLobbyMessageHandlers::HandleRequestUserHandle(Engine::RequestHandlerData& requestHandler,
                                                            const Engine::EmptyMessage&,
                                                            Engine::RequestResponder<ResponseUserHandleMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    UserHandle(std::move(*userId), std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::UserHandle(std::string userId,
                                                         Engine::RequestResponder<ResponseUserHandleMessage> result)
{
    // The key tells a failed read from a user without a handle, so the client does not offer to
    // make a handle when the database merely failed to answer.
    const lobby_characters::OwnHandle read = co_await lobby_characters::ReadUserHandle(Database(), userId);
    if (read.key != UITextKeys::NONE)
        co_return lobby_characters::Refuse(result, read.key);
    // A user without a handle is answered with an empty one, and the client offers to make it.
    ResponseUserHandleMessage response;
    response.message = UITextKeys::NONE;
    response.userHandleData = read.handle;
    result(Engine::ResponseCode::Success, response);
}

void MMOServerLobbyMessageHandlers::HandleRequestSetPetDataId(
    Engine::RequestHandlerData& requestHandler, const RequestSetPetDataIdMessage& request,
    Engine::RequestResponder<ResponseSetPetDataIdMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    // 0 sends the pet away; any other id must be a pet of this game.
    if (request.dataId != 0 && !GameInstance::RemotePetEntities().contains(request.dataId))
        return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE);
    // An online client plays no character in the lobby and so names none: the pet is then for the character that
    // the user chose to stand in the lobby (which was checked to be theirs), and is checked again below.
    RequestSetPetDataIdMessage chosen = request;
    // A request that names a character keeps that name, and FindOwnCharacter decides whether it is
    // the user's. If none is named and nobody stands in the lobby, the id stays empty and is
    // refused there with UI_ERROR_CHARACTER_NOT_FOUND.
    if (chosen.characterId.empty())
        if (const Engine::Ref<BaseGameNetworkManager> manager = Owner().GetComponent<BaseGameNetworkManager>())
            if (const Engine::Ref<IPlayerCharacterData> standing =
                    lobby_characters::LobbyCharacter(*manager, requestHandler.connectionId))
                chosen.characterId = standing->Id();
    // The character is settled before the coroutine starts, so picking another one while the
    // database is busy does not move the pet to it.
    SetPetDataId(requestHandler.connectionId, std::move(*userId), std::move(chosen), std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::SetPetDataId(Engine::ConnectionId connectionId, std::string userId,
                                                           RequestSetPetDataIdMessage request,
                                                           Engine::RequestResponder<ResponseSetPetDataIdMessage> result)
{
    const Engine::Ref<IDatabaseClient> database = Database();
    const Engine::Ref<BaseGameNetworkManager> manager = Owner().GetComponent<BaseGameNetworkManager>();
    const lobby_characters::OwnCharacter own =
        co_await lobby_characters::FindOwnCharacter(database, userId, request.characterId);
    if (own.key != UITextKeys::NONE)
        co_return lobby_characters::Refuse(result, own.key);
    // The record is written back whole as it was read, with only the pet changed; the lists kept beside it in the
    // database (summoned buffs, storages) are not sent and so stay as they are.
    own.character->SetPetDataId(request.dataId);
    // Only the character record is filled in; the other members of the request keep their
    // defaults.
    UpdateCharacterReq update;
    update.CharacterData = own.character;
    // Moving the request away does not empty `own.character`, as the request holds its own copy of
    // the shared pointer. The log line below still needs it.
    const DatabaseApiResult<CharacterResp> written = co_await database->UpdateCharacterAsync(std::move(update));
    if (written.IsError)
        co_return lobby_characters::Refuse(result,
                                           lobby_characters::DatabaseFailure("write a character's pet", written));
    // The character standing in the lobby has it at once.
    if (const auto standing = lobby_characters::StandingAs(manager, connectionId, request.characterId))
        standing->SetPetDataId(request.dataId);
    Engine::Log::Info(lobby_characters::LogTag, "Character '{}' has the pet {}", own.character->CharacterName(),
                      request.dataId);
    lobby_characters::Succeed(result);
}

void MMOServerLobbyMessageHandlers::HandleRequestCreateUserHandle(
    Engine::RequestHandlerData& requestHandler, const RequestCreateUserHandleMessage& request,
    Engine::RequestResponder<ResponseCreateUserHandleMessage> result)
{
    std::optional<std::string> userId = lobby_characters::SignedInUserId(requestHandler.connectionId, result);
    if (!userId)
        return;
    // A name of the wrong length or form is refused here, so the coroutine starts only with a name
    // fit to look up.
    const UITextKeys key = HandleNameKey(request.handleName);
    if (key != UITextKeys::NONE)
        return lobby_characters::Refuse(result, key);
    CreateUserHandle(std::move(*userId), request.handleName, std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::CreateUserHandle(
    std::string userId, std::string handleName, Engine::RequestResponder<ResponseCreateUserHandleMessage> result)
{
    const Engine::Ref<IDatabaseClient> database = Database();
    if (!database)
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    // A user has one handle: a second one is not made over it.
    const lobby_characters::OwnHandle existing = co_await lobby_characters::ReadUserHandle(database, userId);
    if (existing.key != UITextKeys::NONE)
        co_return lobby_characters::Refuse(result, existing.key);
    // A filled id is the sign that a handle exists. ReadUserHandle has blanked one that belongs to
    // another user, so what is left here is this user's own.
    if (!existing.handle.id.empty())
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_INVALID_DATA);
    // Tested again because the read above suspended the coroutine, as in AllCharactersAndPresets.
    if (!database)
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    const DatabaseApiResult<FindUserHandleNameResp> named =
        co_await database->FindUserHandleNameAsync({userId, handleName, 0, 1});
    if (named.IsError)
        co_return lobby_characters::Refuse(result, lobby_characters::DatabaseFailure("look the handle name up", named));
    // The name must be free before the handle is created, so one match refuses the request and
    // nothing is stored.
    if (named.Response.FoundAmount > 0)
        co_return lobby_characters::Refuse(result, UITextKeys::UI_ERROR_USER_HANDLE_NAME_EXISTED);
    const DatabaseApiResult<UserHandleResp> created = co_await database->CreateUserHandleAsync({userId, handleName});
    if (created.IsError)
        co_return lobby_characters::Refuse(result,
                                           lobby_characters::DatabaseFailure("create the user handle", created));
    ResponseCreateUserHandleMessage response;
    response.message = UITextKeys::NONE;
    // The handle is sent as the database returned it, in line with the rule that the database is
    // where handles are made.
    response.userHandleData = created.Response.UserHandleData;
    result(Engine::ResponseCode::Success, response);
}

}  // namespace Korvane::MMO
