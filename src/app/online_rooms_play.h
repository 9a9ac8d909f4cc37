#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <string>

namespace Korvane {
struct PartyMatchMakingInvitationMessage;
}

namespace Korvane::MMO {
class MMOClientInstance;
class PartyMatchMakingRoomManager;
class UserNotificationRoomManager;
namespace PartyMatchMaking {
struct Player;
struct RespStart;
}  // namespace PartyMatchMaking
}  // namespace Korvane::MMO

namespace Dravel {

/// The online road's steps in the realtime rooms, until the party and mail screens come. Once signed in, a client
/// whose configuration names a room service joins its user notification room. With `partyInvite` it opens a party
/// match-making room once in the game, names its channel there, invites that user through the map server and starts
/// the room when that user has joined; with `partyWait` it stays in the lobby until an invitation comes and joins
/// that room by its id. The lobby has no characters to choose from, so a party member plays a new character of
/// `characterName` (of id `characterId`, which the game map server must find among the user's characters; a new id
/// when empty). With `readMail` a new-mail notice reads the list, then reads and deletes the newest mail. Each
/// step is logged.
class OnlineRoomsPlay : public Engine::Component {
public:
    std::string partyInvite;
    bool partyWait = false;
    bool readMail = false;
    std::string characterName = "Survivor";
    std::string characterId;
    std::string channelId;

    void OnSignedIn(Engine::Ref<Korvane::MMO::MMOClientInstance> client);
    void OnInGame();
    /// Plays a new character of `characterName` and `characterId` unless one plays already.
    void PlayNewCharacter();

    void OnInvitation(const Korvane::PartyMatchMakingInvitationMessage& invitation);
    void OnNewMail(Korvane::MMO::UserNotificationRoomManager& room, const std::string& userId);
    void OnPlayerAdd(Korvane::MMO::PartyMatchMakingRoomManager& room, const std::string& key,
                     const Korvane::MMO::PartyMatchMaking::Player& player);
    void OnSettingsChange(Korvane::MMO::PartyMatchMakingRoomManager& room, const std::string& current,
                          const std::string& previous);
    void OnStart(Korvane::MMO::PartyMatchMakingRoomManager& room, const Korvane::MMO::PartyMatchMaking::RespStart&);

protected:
    void OnDestroy() override;

private:
    Engine::Task<> JoinNotifications();
    Engine::Task<> OpenPartyRoom();
    Engine::Task<> JoinPartyRoom(std::string roomId);
    void ReadNewestMail();

    Engine::Ref<Korvane::MMO::MMOClientInstance> _client;
    bool _opened = false;
    bool _started = false;
};

}  // namespace Dravel
