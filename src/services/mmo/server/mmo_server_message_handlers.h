#pragma once

#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/network/server/default_server_character_message_handlers.h"
#include "game/network/server_handlers.h"
#include "game/network/server_message_handlers.h"
#include "services/rest/mail_rest_client.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Engine {
class BinaryReader;
}

namespace Korvane {
class GateRestClient;
class GuildData;
class IDatabaseClient;
class IPlayerCharacterData;
class PlayerCharacterData;
class Mail;
struct MailExchangeUnlockable;
struct SocialCharacterData;
enum class UITextKeys : std::uint16_t;
enum class UnlockableContentType : std::uint8_t;
}  // namespace Korvane

namespace Korvane::MMO {

// The map server's request handlers, one component per request group. The server-side work of these requests lives
// with the services that keep the players' records: a request that this map server does not serve is left without
// an answer (the client's time-out ends it), and nothing is changed or logged for it.
#define DRAVEL_MMO_UNANSWERED_REQUEST(id, Name, Operation, Request, Response, Act) \
    void Operation(Engine::RequestHandlerData&, const Request&, Engine::RequestResponder<Response>) override {}
#define DRAVEL_MMO_UNANSWERED_CLASS(Class, Interface, Rows)    \
    class Class : public Engine::Component, public Interface { \
    public:                                                    \
        Rows(DRAVEL_MMO_UNANSWERED_REQUEST)                    \
    };
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerBankMessageHandlers, IServerBankMessageHandlers, DRAVEL_BANK_REQUESTS)
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerCashShopMessageHandlers, IServerCashShopMessageHandlers, DRAVEL_CASH_SHOP_REQUESTS)
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerGachaMessageHandlers, IServerGachaMessageHandlers, DRAVEL_GACHA_REQUESTS)
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerGuildUnansweredRequests, IServerGuildMessageHandlers, DRAVEL_GUILD_REQUESTS)
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerMailUnansweredRequests, IServerMailMessageHandlers, DRAVEL_MAIL_REQUESTS)
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerPartyMessageHandlers, IServerPartyMessageHandlers, DRAVEL_PARTY_REQUESTS)
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerStorageMessageHandlers, IServerStorageMessageHandlers, DRAVEL_STORAGE_REQUESTS)
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerUserContentMessageHandlers, IServerUserContentMessageHandlers,
                            DRAVEL_USER_CONTENT_REQUESTS)
DRAVEL_MMO_UNANSWERED_CLASS(MMOServerLobbyUnansweredRequests, IServerLobbyMessageHandlers, DRAVEL_LOBBY_REQUESTS)
#undef DRAVEL_MMO_UNANSWERED_CLASS
#define DRAVEL_MMO_ANSWERED_REQUEST(id, Name, Operation, Request, Response, Act)       \
    void Operation(Engine::RequestHandlerData& requestHandler, const Request& request, \
                   Engine::RequestResponder<Response> result) override;

/// The friend requests, kept in the database service's friend links. They always act for the connection's own
/// playing character, or for its user when the social settings keep friends per account; an id the client names is
/// only ever the other end of a link. A link from A to B in state 0 means B is A's friend; in state 1, that A asked B
/// to be friends. Adding a friend links one way; accepting a request links both ways and removing unlinks both. The
/// other player must exist, may not be the asker, and a request can only be accepted or declined while it is open. A
/// connection without a playing character is answered UI_ERROR_NOT_LOGGED_IN, a failed database request
/// UI_ERROR_INTERNAL_SERVER_ERROR.
class MMOServerFriendMessageHandlers : public Engine::Component, public IServerFriendMessageHandlers {
public:
    /// Where the links are kept; the server instance's database client when not set.
    Engine::Ref<IDatabaseClient> databaseClient;

    DRAVEL_FRIEND_REQUESTS(DRAVEL_MMO_ANSWERED_REQUEST)

private:
    struct Asker;
    Engine::Ref<IDatabaseClient> Database() const;
    std::optional<Asker> AskerOf(Engine::ConnectionId connectionId) const;
};

/// The guild requests, none served here. Adding a member is left to the guild's keeper: it answers NONE at once and
/// changes nothing.
class MMOServerGuildMessageHandlers : public MMOServerGuildUnansweredRequests {
public:
    Engine::Task<UITextKeys> CreateGuildMember(const GuildData& guild, const SocialCharacterData& member,
                                               Engine::ConnectionId notifyConnectionId);
};

/// The mail requests, none served here. Exchanging the unlockable fashion of claimed mails is left to the mail
/// service: it answers no list at once.
class MMOServerMailMessageHandlers : public MMOServerMailUnansweredRequests {
public:
    Engine::Task<std::optional<std::vector<MailExchangeUnlockable>>> HandleRequestExchangeUnlockableFashion(
        Engine::ConnectionId connectionId, std::vector<MailRestClient::ClaimableMailDto> mails,
        UnlockableContentType type);
};

/// The lobby's requests, always for the user whom the connection was confirmed as (never a user id the client
/// names). The user's characters are listed, created, deleted, selected, re-dressed and placed in presets through the
/// database service: a character id that is not the user's is answered UI_ERROR_CHARACTER_NOT_FOUND, and a failed
/// database request UI_ERROR_INTERNAL_SERVER_ERROR with nothing changed. A selected character stands in the lobby as
/// the connection's own until another is selected or it is deleted. The user's handle is read from the user web
/// service and created in the database. Entering the game names the game channel's map server as the gate lists it
/// (the asked channel, else the first game channel), and whether it needs a password. Setting a pet answers that the
/// service is not available; listing channels and the presets are not served here.
class MMOServerLobbyMessageHandlers : public MMOServerLobbyUnansweredRequests {
public:
    std::int32_t minHandleNameLength = 4;
    std::int32_t maxHandleNameLength = 24;
    std::int32_t minCharacterNameLength = 4;
    std::int32_t maxCharacterNameLength = 24;
    /// Where the game channels are listed; the server instance's gate client when not set.
    Engine::Ref<Korvane::GateRestClient> gateRestClient;
    /// Where the characters are kept; the server instance's database client when not set.
    Engine::Ref<IDatabaseClient> databaseClient;

    void HandleRequestCharacters(Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
                                 Engine::RequestResponder<ResponseCharactersMessage> result) override;
    void HandleRequestCreateCharacter(Engine::RequestHandlerData& requestHandler,
                                      const RequestCreateCharacterMessage& request,
                                      Engine::RequestResponder<ResponseCreateCharacterMessage> result) override;
    void HandleRequestDeleteCharacter(Engine::RequestHandlerData& requestHandler,
                                      const RequestDeleteCharacterMessage& request,
                                      Engine::RequestResponder<ResponseDeleteCharacterMessage> result) override;
    void HandleRequestSelectCharacter(Engine::RequestHandlerData& requestHandler,
                                      const RequestSelectCharacterMessage& request,
                                      Engine::RequestResponder<ResponseSelectCharacterMessage> result) override;
    void HandleRequestCustomizeCharacter(Engine::RequestHandlerData& requestHandler,
                                         const RequestCustomizeCharacterMessage& request,
                                         Engine::RequestResponder<ResponseCustomizeCharacterMessage> result) override;
    void HandleRequestSetCharacterPresets(Engine::RequestHandlerData& requestHandler,
                                          const RequestSetCharacterPresetsMessage& request,
                                          Engine::RequestResponder<ResponseSetCharacterPresetsMessage> result) override;
    void HandleRequestCreateUserHandle(Engine::RequestHandlerData& requestHandler,
                                       const RequestCreateUserHandleMessage& request,
                                       Engine::RequestResponder<ResponseCreateUserHandleMessage> result) override;
    /// The game channels that the gate lists, filtered by the request's tag and title as the gate filters them.
    void HandleRequestMapChannels(Engine::RequestHandlerData& requestHandler, const RequestMapChannelsMessage& request,
                                  Engine::RequestResponder<ResponseMapChannelsMessage> result) override;
    /// The user's characters as the character list has them, the places the user gave them and the places the user
    /// has unlocked (their unlocked character-preset contents).
    void HandleRequestAllCharactersAndPresets(
        Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
        Engine::RequestResponder<ResponseCharactersFromPresetMessage> result) override;
    /// NONE when a character of that name may be asked for: its length within the two settings (in UTF-16 units)
    /// and only letters, marks, numbers and "_". Whether the name is taken is the database's to say.
    UITextKeys CharacterNameKey(const std::string& characterName) const;
    /// The same for a user handle's name, with the handle settings and the handle name rule.
    UITextKeys HandleNameKey(const std::string& handleName) const;

    void HandleRequestEnterGame(Engine::RequestHandlerData& requestHandler, const RequestEnterGameMessage& request,
                                Engine::RequestResponder<ResponseEnterGameMessage> result) override;
    void HandleRequestUserHandle(Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
                                 Engine::RequestResponder<ResponseUserHandleMessage> result) override;
    /// Keeps the pet chosen for one of the user's own characters in its database record (0 sends the pet away), so
    /// that the map server makes the pet with the character; refuses a pet that the game does not have. A request
    /// that names no character is for the one the connection has standing in the lobby.
    void HandleRequestSetPetDataId(Engine::RequestHandlerData& requestHandler,
                                   const RequestSetPetDataIdMessage& request,
                                   Engine::RequestResponder<ResponseSetPetDataIdMessage> result) override;
    /// Not bound to a request id (the networking layer refuses 205 as not implemented); called directly it answers
    /// that the service is not available.
    void HandleRequestMoveToSafeArea(Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
                                     Engine::RequestResponder<ResponseMoveToSafeAreaMessage> result);

    /// Where the character may enter the map `mapName` in its safe area: false with NOT_ALLOWED unless its user's
    /// benefits allow entering there, INVALID_DATA for a map the game does not hold, CONTENT_NOT_AVAILABLE when the
    /// map gives no position. `position` is the zero vector unless it answers true.
    bool TryMoveToSafeArea(const IPlayerCharacterData& playerCharacter, const std::string& mapName, UITextKeys& key,
                           glm::vec3& position) const;
    /// A new character of the class and look; the public lists are not applied.
    void SetNewPlayerCharacterData(IPlayerCharacterData& character, const std::string& characterName,
                                   std::int32_t dataId, std::int32_t entityId, std::int32_t factionId,
                                   const std::vector<bool>& publicBools, const std::vector<std::int32_t>& publicInts,
                                   const std::vector<float>& publicFloats) const;
    /// A character creation carries nothing more for this server: nothing is read.
    void DeserializeCreateCharacterExtra(IPlayerCharacterData& character, Engine::BinaryReader& reader) const {}

private:
    Engine::Task<> UserHandle(std::string userId, Engine::RequestResponder<ResponseUserHandleMessage> result);
    Engine::Task<> Characters(std::string userId, Engine::RequestResponder<ResponseCharactersMessage> result);
    Engine::Task<> CreateCharacter(std::string userId, RequestCreateCharacterMessage request,
                                   std::shared_ptr<PlayerCharacterData> character,
                                   Engine::RequestResponder<ResponseCreateCharacterMessage> result);
    Engine::Task<> DeleteCharacter(Engine::ConnectionId connectionId, std::string userId, std::string characterId,
                                   Engine::RequestResponder<ResponseDeleteCharacterMessage> result);
    Engine::Task<> SelectCharacter(Engine::ConnectionId connectionId, std::string userId, std::string characterId,
                                   Engine::RequestResponder<ResponseSelectCharacterMessage> result);
    Engine::Task<> CustomizeCharacter(Engine::ConnectionId connectionId, std::string userId,
                                      RequestCustomizeCharacterMessage request,
                                      Engine::RequestResponder<ResponseCustomizeCharacterMessage> result);
    Engine::Task<> SetCharacterPresets(std::string userId, RequestSetCharacterPresetsMessage request,
                                       Engine::RequestResponder<ResponseSetCharacterPresetsMessage> result);
    Engine::Task<> SetPetDataId(Engine::ConnectionId connectionId, std::string userId,
                                RequestSetPetDataIdMessage request,
                                Engine::RequestResponder<ResponseSetPetDataIdMessage> result);
    Engine::Task<> CreateUserHandle(std::string userId, std::string handleName,
                                    Engine::RequestResponder<ResponseCreateUserHandleMessage> result);
    Engine::Task<> MapChannels(RequestMapChannelsMessage request,
                               Engine::RequestResponder<ResponseMapChannelsMessage> result);
    Engine::Task<> AllCharactersAndPresets(std::string userId,
                                           Engine::RequestResponder<ResponseCharactersFromPresetMessage> result);
    Engine::Ref<IDatabaseClient> Database() const;
    Engine::Ref<Korvane::GateRestClient> Gate() const;

    /// Connections whose selection is under way; a later one waits for it.
    std::unordered_set<Engine::ConnectionId> _selecting;
    Engine::Task<> EnterGame(std::string channelId, std::string characterId,
                             Engine::RequestResponder<ResponseEnterGameMessage> result);
};

/// The character requests: attributes and respawn as the stock handlers answer them; skill levels and the icon,
/// frame and title shown are not served here.
class MMOServerCharacterMessageHandlers : public DefaultServerCharacterMessageHandlers {
public:
    void HandleRequestIncreaseSkillLevel(Engine::RequestHandlerData&, const RequestIncreaseSkillLevelMessage&,
                                         Engine::RequestResponder<ResponseIncreaseSkillLevelMessage>) override
    {}
    void HandleRequestSetIcon(Engine::RequestHandlerData&, const RequestSetIconMessage&,
                              Engine::RequestResponder<ResponseSetIconMessage>) override
    {}
    void HandleRequestSetFrame(Engine::RequestHandlerData&, const RequestSetFrameMessage&,
                               Engine::RequestResponder<ResponseSetFrameMessage>) override
    {}
    void HandleRequestSetTitle(Engine::RequestHandlerData&, const RequestSetTitleMessage&,
                               Engine::RequestResponder<ResponseSetTitleMessage>) override
    {}
};

/// Mail sent by server code. Sending goes through the mail service, which this map server does not reach for it:
/// every mail answers false.
class MMOServerMailHandlers : public Engine::Component, public IServerMailHandlers {
public:
    Engine::Task<bool> SendMail(Mail mail) override;
};

}  // namespace Korvane::MMO
