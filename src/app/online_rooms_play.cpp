/*
 * Plays the party and mail steps that run beside the online road, as one component driven by
 * events. Sign-in hands it the client and adds the listeners; arriving in a game opens the
 * inviter's party room, while an invitation makes a waiting client join one. The inviter starts
 * the room when the invited user appears in it. Mail notices come through a separate room and can
 * set off a chain of list, read and delete requests. Longer steps are coroutines nobody awaits, so
 * they log their results and test the client again before using it after a wait.
 */
#include "app/online_rooms_play.h"

#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/net/room_client.h"
#include "game/character/new_character_setup.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/core/generic_utils.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/records/mail_request_records.h"
#include "services/mmo/config/config_manager.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/mmo/rooms/party_match_making_records.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"
#include "services/mmo/rooms/user_notification_room_manager.h"

#include <memory>

namespace Dravel {

namespace online_rooms_play_cpp {

constexpr std::string_view LogTag = "Dravel.Online";

}  // namespace online_rooms_play_cpp

using online_rooms_play_cpp::LogTag;
using PartyRoom = Korvane::MMO::PartyMatchMakingRoomManager;

// Must be called before the other steps, as they return early without the client. The room
// listeners are added for both party roles, the invitation listener only for the one that waits;
// the notification room is tried in either case.
void OnlineRoomsPlay::OnSignedIn(Engine::Ref<Korvane::MMO::MMOClientInstance> client)
{
    _client = std::move(client);
    if (partyWait || !partyInvite.empty()) {
        PartyRoom::OnPlayerAdd.AddListener(*this, &OnlineRoomsPlay::OnPlayerAdd);
        PartyRoom::OnSettingsChange.AddListener(*this, &OnlineRoomsPlay::OnSettingsChange);
        PartyRoom::OnRecvMsgStart.AddListener(*this, &OnlineRoomsPlay::OnStart);
    }
    if (partyWait)
        Korvane::MMO::MapNetworkManager::OnPartyMatchMakingInvitationReceived().AddListener(
            *this, &OnlineRoomsPlay::OnInvitation);
    JoinNotifications().Forget();
}

// The events belong to their classes and not to this object, so they outlive it and would go on
// calling a destroyed component. All five are cleared whichever of them were added.
void OnlineRoomsPlay::OnDestroy()
{
    Korvane::MMO::MapNetworkManager::OnPartyMatchMakingInvitationReceived().RemoveListeners(*this);
    Korvane::MMO::UserNotificationRoomManager::OnRecvNotifyNewMail.RemoveListeners(*this);
    PartyRoom::OnPlayerAdd.RemoveListeners(*this);
    PartyRoom::OnSettingsChange.RemoveListeners(*this);
    PartyRoom::OnRecvMsgStart.RemoveListeners(*this);
}

Engine::Task<> OnlineRoomsPlay::JoinNotifications()
{
    // Without a room service in the configuration there is nobody to hear notices from.
    const std::optional<Korvane::MMO::ClientConfig> config =
        co_await Korvane::MMO::ConfigManager::ReadClientConfig(false);
    // The client is tested here and not at the top, since it may have gone while the configuration
    // was read.
    if (!config || config->realtimeServiceAddress.empty() || !_client || !_client->UserNotificationRoomManager())
        co_return;
    Korvane::MMO::UserNotificationRoomManager& room = *_client->UserNotificationRoomManager();
    // Address and token have to be set before the join below, which takes neither of them as an
    // argument.
    room.ApplyClientConfig(config->realtimeServiceAddress);
    room.SetToken(Korvane::GameInstance::AccessToken());
    // Clearing first keeps a second sign-in from adding the listener twice, which would handle
    // each notice two times.
    Korvane::MMO::UserNotificationRoomManager::OnRecvNotifyNewMail.RemoveListeners(*this);
    Korvane::MMO::UserNotificationRoomManager::OnRecvNotifyNewMail.AddListener(*this, &OnlineRoomsPlay::OnNewMail);
    if (co_await room.JoinWithReconnect(false))
        Engine::Log::Info(LogTag, "Listening for notices in the user notification room");
}

// Comes with each arrival on a game map server, but opens at most one room for the life of this
// component.
void OnlineRoomsPlay::OnInGame()
{
    if (partyInvite.empty() || _opened)
        return;
    // Set before the coroutine begins, so that another arrival during its waits does not open a
    // second room. It stays set when the room cannot be created, so there is no second try.
    _opened = true;
    OpenPartyRoom().Forget();
}

// Builds the character from the first class and the first entity the game data offers, then makes
// it the playing one. Callers can rely on a playing character being set when it returns.
void OnlineRoomsPlay::PlayNewCharacter()
{
    if (Korvane::GameInstance::PlayingCharacter())
        return;
    const auto& classes = Korvane::GameInstance::PlayerCharacters();
    // The first key of the metadata list is preferred, then the first remote entity; with both
    // lists empty the id stays 0.
    std::int32_t entityId = 0;
    if (!Korvane::GameInstance::PlayerCharacterEntityMetaDataList().empty())
        entityId = Korvane::GameInstance::PlayerCharacterEntityMetaDataList().begin()->first;
    else if (!Korvane::GameInstance::RemotePlayerCharacterEntities().empty())
        entityId = Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first;
    auto character = std::make_shared<Korvane::PlayerCharacterData>();
    // A given id is used as it is, so that the server can find the character by it; an empty one
    // is replaced by a new unique id.
    character->SetId(characterId.empty() ? Korvane::GenericUtils::GetUniqueId() : characterId);
    character->SetUserId(Korvane::GameInstance::UserId().value_or(std::string()));
    // Without a class there is nothing to build from, so the character gets just its name besides
    // the ids above.
    if (!classes.empty())
        Korvane::PlayerCharacterDataExtensions::SetNewPlayerCharacterData(*character, characterName,
                                                                          classes.begin()->first, entityId, 0);
    else
        character->SetCharacterName(characterName);
    Korvane::GameInstance::SetPlayingCharacter(std::move(character));
}

// The inviter's side: create the room, set its channel, then invite. The room does not start here
// but in OnPlayerAdd, once the invited user is in it.
Engine::Task<> OnlineRoomsPlay::OpenPartyRoom()
{
    // Comes first because the invitation below reads the level of the playing character without
    // testing that there is one.
    PlayNewCharacter();
    if (!_client || !_client->PartyMatchMakingRoomManager())
        co_return;
    const Engine::Ref<PartyRoom> room = _client->PartyMatchMakingRoomManager();
    // Success alone is not enough: the id is read from the room object, so that must exist too.
    if (!co_await room->Create() || !room->Room()) {
        Engine::Log::Warning(LogTag, "No party match-making room could be opened");
        co_return;
    }
    const std::string roomId = room->Room()->Id();
    Engine::Log::Info(LogTag, "Opened party match-making room {}", roomId);
    // SendChangeSetting takes no arguments, so the channel must stand in the current setting
    // before the call. Both come before the invitation, so the channel is named by the time the
    // other user hears of the room.
    room->CurrentSetting.channelId = channelId;
    room->SendChangeSetting();
    if (!_client)
        co_return;
    Korvane::PartyMatchMakingInvitationMessage invitation;
    invitation.inviterId = Korvane::GameInstance::UserId().value_or(std::string());
    invitation.inviterName = characterName;
    invitation.inviterLevel = Korvane::GameInstance::PlayingCharacter()->Level();
    invitation.inviteeId = partyInvite;
    invitation.roomId = roomId;
    // Sent through the map server, since the invited user is not in the room yet. The room id in
    // the message is what the other side joins by.
    _client->MapNetworkManager()->SendPartyMatchMakingInvitation(invitation);
    Engine::Log::Info(LogTag, "Invited user {} into party match-making room {}", partyInvite, roomId);
}

// Accepts at once, without asking the player. Only a client with `partyWait` listens for this.
void OnlineRoomsPlay::OnInvitation(const Korvane::PartyMatchMakingInvitationMessage& invitation)
{
    Engine::Log::Info(LogTag, "Invited by {} (level {}) into party match-making room {}", invitation.inviterName,
                      invitation.inviterLevel, invitation.roomId);
    JoinPartyRoom(invitation.roomId).Forget();
}

// The id is taken by value: the coroutine goes on after the listener has returned, when a
// reference into the invitation might no longer be valid.
Engine::Task<> OnlineRoomsPlay::JoinPartyRoom(std::string roomId)
{
    PlayNewCharacter();
    if (!_client || !_client->PartyMatchMakingRoomManager())
        co_return;
    const Engine::Ref<PartyRoom> room = _client->PartyMatchMakingRoomManager();
    if (co_await room->JoinById(roomId))
        Engine::Log::Info(LogTag, "Joined party match-making room {}", roomId);
    else
        Engine::Log::Warning(LogTag, "Could not join party match-making room {}", roomId);
}

// Logs each member and, on the inviter's side, starts the room. With `partyInvite` "42", the
// arrival of user "7" is only logged, the first arrival of "42" sends the start, and a later one
// does not send it again.
void OnlineRoomsPlay::OnPlayerAdd(PartyRoom& room, const std::string& key,
                                  const Korvane::MMO::PartyMatchMaking::Player& player)
{
    const std::shared_ptr<Korvane::PlayerCharacterData> look =
        Korvane::MMO::PartyMatchMaking::PlayerDataSerializer::To(player.data);
    Engine::Log::Info(LogTag, "Party member '{}' of user {} is in the room: class {}, level {}, look {}",
                      look->CharacterName(), player.userId, look->DataId(), look->Level(), player.data);
    // The room starts once the invited user is in it.
    if (!partyInvite.empty() && player.userId == partyInvite && !_started) {
        // Set before sending, so that an add event raised meanwhile cannot start the room twice.
        _started = true;
        Engine::Log::Info(LogTag, "Starting the party match-making room");
        room.SendStart();
    }
}

void OnlineRoomsPlay::OnSettingsChange(PartyRoom& room, const std::string& current, const std::string&)
{
    Engine::Log::Info(LogTag, "The party room's settings name channel '{}' (share exp {}, share items {})",
                      room.CurrentSetting.channelId, room.CurrentSetting.shareExp, room.CurrentSetting.shareItem);
}

// Only logs; the move into the channel is not asked for here.
void OnlineRoomsPlay::OnStart(PartyRoom& room, const Korvane::MMO::PartyMatchMaking::RespStart&)
{
    Engine::Log::Info(LogTag, "The party match-making room starts: entering channel '{}'",
                      room.CurrentSetting.channelId);
}

void OnlineRoomsPlay::OnNewMail(Korvane::MMO::UserNotificationRoomManager&, const std::string& userId)
{
    Engine::Log::Info(LogTag, "New mail for user {}", userId);
    if (readMail)
        ReadNewestMail();
}

// A chain of three requests, each sent from the answer to the one before: list, read, delete. A
// failure ends the chain there, so a mail that could not be read is not deleted.
void OnlineRoomsPlay::ReadNewestMail()
{
    using namespace Korvane;
    if (!_client)
        return;
    // The callbacks hold this reference themselves and test it again, as the answers come after
    // this method has returned.
    const Engine::Ref<IClientMailHandlers> mail = _client->MapNetworkManager()->ClientMailHandlers;
    if (!mail)
        return;
    mail->RequestMailList(RequestMailListMessage{false}, [mail](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                                const ResponseMailListMessage& list) {
        Engine::Log::Info(LogTag, "The mail list holds {} mails (response {})", list.mails.size(),
                          static_cast<int>(code));
        if (code != Engine::ResponseCode::Success || list.mails.empty() || !mail)
            return;
        // Takes the last entry as the newest, which relies on the list running from old to new: of
        // three mails the third is read.
        const MailListEntry newest = list.mails.back();
        RequestReadMailMessage read;
        read.id = newest.Id;
        // The id is copied into the callback because the list and the local entry are gone when
        // the answer comes.
        mail->RequestReadMail(read, [mail, id = newest.Id](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                           const ResponseReadMailMessage& response) {
            if (code != Engine::ResponseCode::Success || !mail) {
                Engine::Log::Warning(LogTag, "Mail {} could not be read", id);
                return;
            }
            Engine::Log::Info(LogTag, "Read mail {} '{}' from {}", id, response.mail.Title, response.mail.SenderName);
            RequestDeleteMailMessage remove;
            remove.id = id;
            // Needs only the id, for the log: no further request follows.
            mail->RequestDeleteMail(remove, [id](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                 const ResponseDeleteMailMessage&) {
                if (code == Engine::ResponseCode::Success)
                    Engine::Log::Info(LogTag, "Deleted mail {}", id);
                else
                    Engine::Log::Warning(LogTag, "Mail {} could not be deleted", id);
            });
        });
    });
}

}  // namespace Dravel
