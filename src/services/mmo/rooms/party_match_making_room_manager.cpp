/*
 * Enters a party room with the playing character's data, mirrors the room's synchronised state and
 * passes changes and messages on as events. Create, Join and JoinById first rebuild the join
 * options. InitRoomData connects the room: its listeners write state changes into _joinedState and
 * raise static events shared by all managers, with the manager itself as first argument.
 * TakeSetting replaces CurrentSetting whenever a settings text parses, be it from the state, on
 * join or in a start message. The Send methods leave this mirror alone. A start message leads on
 * to the request to enter the game and then to EnterGame.
 */
#include "services/mmo/rooms/party_match_making_room_manager.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/net/net_messages.h"
#include "engine/net/room_state.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

#include <stdexcept>

namespace Korvane::MMO {

namespace party_match_making_room_manager_cpp {

using namespace PartyMatchMaking;
constexpr std::string_view LogTag = "PartyMatchMakingRoomManager";

// The records made here have fresh notices, so a caller that wants to keep subscriptions must
// carry the old notices over, as the "players" listener does.
PlayerMap PlayersOf(const Engine::RoomStateMap& map)
{
    PlayerMap players;
    for (const auto& [key, item] : map)
        if (item)
            players.emplace(key, Player::Read(*item));
    return players;
}

// The events are static and outlive any one manager, so their listeners have to be dropped
// explicitly. A new static event needs a line here too, or its listeners would survive a reset.
void Reset()
{
    using Manager = PartyMatchMakingRoomManager;
    Manager::OnRecvMsgChat.RemoveAllListeners();
    Manager::OnRecvMsgStart.RemoveAllListeners();
    Manager::OnLeaderIdChange.RemoveAllListeners();
    Manager::OnSettingsChange.RemoveAllListeners();
    Manager::OnPlayersChange.RemoveAllListeners();
    Manager::OnPlayerAdd.RemoveAllListeners();
    Manager::OnPlayerChange.RemoveAllListeners();
    Manager::OnPlayerRemove.RemoveAllListeners();
    Manager::OnLeave.RemoveAllListeners();
}

// Its construction during static initialisation registers Reset, so nothing else has to call for
// it.
const Engine::ProcessReset::Registration registration{"party match-making room events", &Reset};

}  // namespace party_match_making_room_manager_cpp

// The empty record is a stand-by: PrepareJoinRoomOptions sets the options that are used on
// entering.
PartyMatchMakingRoomManager::PartyMatchMakingRoomManager()
    : PartyMatchMakingRoomManager("party-match-making-room", Engine::RoomValue::MakeRecord())
{}

PartyMatchMakingRoomManager::PartyMatchMakingRoomManager(std::string roomName, Engine::RoomValue options)
    : BaseRoomManager(std::move(roomName), std::move(options))
{}

// Without a playing character the task yields false before the base class is asked for anything.
// The options are rebuilt at each entry, so the room gets the character as it is at that moment.
Engine::Task<bool> PartyMatchMakingRoomManager::Create()
{
    if (!PrepareJoinRoomOptions())
        co_return false;
    co_return co_await BaseRoomManager::Create();
}

Engine::Task<bool> PartyMatchMakingRoomManager::Join()
{
    if (!PrepareJoinRoomOptions())
        co_return false;
    co_return co_await BaseRoomManager::Join();
}

// The text is taken by value because the coroutine may still need it after the caller's string is
// gone.
Engine::Task<bool> PartyMatchMakingRoomManager::JoinById(std::string id)
{
    if (!PrepareJoinRoomOptions())
        co_return false;
    co_return co_await BaseRoomManager::JoinById(std::move(id));
}

// From would give its placeholder for a missing character, but PrepareJoinRoomOptions checks for
// one before it calls this.
std::string PartyMatchMakingRoomManager::GetJoinRoomData() const
{
    return PartyMatchMaking::PlayerDataSerializer::From(GameInstance::PlayingCharacter().get());
}

// Has to succeed before a base call that enters a room. On failure it returns before touching the
// options, the reconnect flag or the token, so earlier ones stay in place.
bool PartyMatchMakingRoomManager::PrepareJoinRoomOptions()
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character) {
        Engine::Log::Error(party_match_making_room_manager_cpp::LogTag,
                           "Cannot enter the party match-making room without a playing character");
        return false;
    }
    // A new record is started, so options given to the constructor are not merged in.
    Engine::RoomValue options = Engine::RoomValue::MakeRecord();
    options.Set("id", character->Id());
    options.Set("data", GetJoinRoomData());
    SetOptions(std::move(options));
    SetIsReconnect(false);
    SetToken(GameInstance::AccessToken());
    return true;
}

void PartyMatchMakingRoomManager::InitRoomData(const Engine::Ref<Engine::Room>& room)
{
    using namespace PartyMatchMaking;
    BaseRoomManager::InitRoomData(room);
    // The callbacks below are kept by the room and may run after the manager is gone, so they hold
    // it weakly and look it up at each call.
    const WeakManager<Self> weak(*this);
    // Removing first keeps a repeated InitRoomData on the same room from registering the handler
    // twice.
    room->onJoin.RemoveListener(*this, &Self::Room_OnJoin);
    room->onJoin.AddListener(*this, &Self::Room_OnJoin);
    room->OnMessage(MSG_CHAT, [weak](const Engine::RoomValue& value) {
        const RespChat message = RespChat::FromRoomValue(value);
        if (Self* self = weak.Get())
            self->OnMsgChat(message);
    });
    room->OnMessage(MSG_START, [weak](const Engine::RoomValue& value) {
        const RespStart message = RespStart::FromRoomValue(value);
        if (Self* self = weak.Get())
            self->OnMsgStart(message);
    });
    // Reading a new record also makes new notices, so handlers subscribed to an earlier
    // _joinedState are not carried over. It must happen before the subscriptions further down,
    // which would otherwise be attached to notices that are then replaced.
    Engine::RoomState& state = room->State();
    // The room's notices keep the state record; the record's own handlers raise the manager's events.
    _joinedState = RoomState::Read(state.Root());
    // The field is stored before the trigger, so a handler that looks at _joinedState already
    // finds the new value; "settings" and "players" keep the same order.
    state.ListenChange("leaderId",
                       [weak](const Engine::RoomFieldValue& current, const Engine::RoomFieldValue& previous) {
                           if (Self* self = weak.Get()) {
                               self->_joinedState.leaderId = current.text;
                               self->_joinedState.TriggerFieldChange({"leaderId", current.text, previous.text});
                           }
                       });
    state.ListenChange("settings",
                       [weak](const Engine::RoomFieldValue& current, const Engine::RoomFieldValue& previous) {
                           if (Self* self = weak.Get()) {
                               self->_joinedState.settings = current.text;
                               self->_joinedState.TriggerFieldChange({"settings", current.text, previous.text});
                           }
                       });
    state.ListenChange(
        "players", [weak](const Engine::RoomFieldValue& current, const Engine::RoomFieldValue& previous) {
            if (Self* self = weak.Get()) {
                // PlayersOf returns records with new, empty notices, and the loop gives known keys
                // their old ones back. With a and b held and a and c arriving, a keeps its
                // subscriptions, c starts with none and b is dropped.
                PlayerMap players = party_match_making_room_manager_cpp::PlayersOf(current.map);
                // A member that stays keeps its record, and with it its subscriptions.
                for (auto it = players.begin(); it != players.end(); ++it)
                    if (const auto kept = self->_joinedState.players.find(it->first);
                        kept != self->_joinedState.players.end())
                        it.value().notices = kept->second.notices;
                // Copied, not moved, because the same map goes into the change below; both copies
                // share their players' notices.
                self->_joinedState.players = players;
                self->_joinedState.TriggerFieldChange(
                    {"players", std::move(players), party_match_making_room_manager_cpp::PlayersOf(previous.map)});
            }
        });
    // The immediate argument defaults to true, so these three subscriptions can call their
    // handlers at once and the manager's events can fire from inside InitRoomData. A listener that
    // wants the first values must be attached before that. On this first call the previous value
    // is an empty text or map.
    _joinedState.OnLeaderIdChange([weak](const std::string& current, const std::string& previous) {
        if (Self* self = weak.Get())
            self->OnLeaderIdStateChange(current, previous);
    });
    _joinedState.OnSettingsChange([weak](const std::string& current, const std::string& previous) {
        if (Self* self = weak.Get())
            self->OnSettingStateChange(current, previous);
    });
    _joinedState.OnPlayersChange([weak](const PlayerMap& current, const PlayerMap& previous) {
        if (Self* self = weak.Get())
            self->OnPlayersStateChange(current, previous);
    });
    state.ListenAdd(
        "players",
        [weak](const std::string& key, const Engine::RoomStateNode& item) {
            if (Self* self = weak.Get()) {
                const Player player = Player::Read(item);
                // For a key already stored, emplace changes nothing, so the held record and its
                // subscriptions stay.
                self->_joinedState.players.emplace(key, player);
                self->OnPlayerStateAdd(key, player);
            }
        },
        true);
    state.ListenItemChange("players", [weak](const std::string& key, const Engine::RoomStateNode& item) {
        if (Self* self = weak.Get()) {
            const Player player = Player::Read(item);
            // The held record is updated first, so its handlers for single fields run before the
            // event for the whole player.
            self->ApplyPlayer(key, player);
            self->OnPlayerStateChange(key, player);
        }
    });
    state.ListenRemove("players", [weak](const std::string& key, const Engine::RoomStateNode& item) {
        if (Self* self = weak.Get()) {
            // Erased before the event, so listeners find the mirror already without the member and
            // take its values from the argument.
            self->_joinedState.players.erase(key);
            self->OnPlayerStateRemove(key, Player::Read(item));
        }
    });
    // Attached at each initialisation because EnterGame detaches it; the removal beforehand
    // prevents a double registration.
    onLeave.RemoveListener(*this, &Self::OnLeaveImplementation);
    onLeave.AddListener(*this, &Self::OnLeaveImplementation);
}

// Copies the values into the held record instead of replacing it, since a replacement would bring
// its own empty notices and lose the subscriptions. A player not held yet is stored whole, without
// raising field changes.
void PartyMatchMakingRoomManager::ApplyPlayer(const std::string& key, const PartyMatchMaking::Player& player)
{
    using PartyMatchMaking::FieldChange;
    auto found = _joinedState.players.find(key);
    if (found == _joinedState.players.end()) {
        _joinedState.players.emplace(key, player);
        return;
    }
    // A reference into the map, so the writes below reach the stored record. The iterator's
    // value() is needed because an ordered_map iterator otherwise gives read-only access.
    PartyMatchMaking::Player& held = found.value();
    // Must be copied before the writes, as it supplies both the comparison and the previous
    // values.
    const PartyMatchMaking::Player previous = held;
    held.id = player.id;
    held.userId = player.userId;
    held.data = player.data;
    held.isReady = player.isReady;
    // All four fields are written before the first trigger, so a handler for one field sees the
    // others up to date. If only isReady goes from false to true, the single change raised is
    // "isReady" with true and false.
    if (held.id != previous.id)
        held.TriggerFieldChange(FieldChange{"id", held.id, previous.id});
    if (held.userId != previous.userId)
        held.TriggerFieldChange(FieldChange{"userId", held.userId, previous.userId});
    if (held.data != previous.data)
        held.TriggerFieldChange(FieldChange{"data", held.data, previous.data});
    if (held.isReady != previous.isReady)
        held.TriggerFieldChange(FieldChange{"isReady", held.isReady, previous.isReady});
}

// FromJson throws before the assignment happens, so a refused text leaves CurrentSetting as it
// was. Callers use the result to decide whether to raise an event or go on into the game.
bool PartyMatchMakingRoomManager::TakeSetting(const std::string& text)
{
    try {
        CurrentSetting = PartyMatchMaking::Setting::FromJson(text);
        return true;
    } catch (const std::invalid_argument& error) {
        Engine::Log::Warning(party_match_making_room_manager_cpp::LogTag, "The room's settings were ignored: {}",
                             error.what());
        return false;
    }
}

// Brings CurrentSetting up to date without raising OnSettingsChange; a blank text is passed over
// without a warning.
void PartyMatchMakingRoomManager::Room_OnJoin()
{
    if (!Room())
        return;
    const std::string& settings = Room()->State().Root().Text("settings");
    if (!IsBlank(settings))
        TakeSetting(settings);
}

// CurrentSetting is replaced before the event, so listeners can read the parsed form there while
// the arguments carry the raw texts. A blank or refused text raises nothing.
void PartyMatchMakingRoomManager::OnSettingStateChange(const std::string& current, const std::string& previous)
{
    if (IsBlank(current))
        return;
    if (TakeSetting(current))
        OnSettingsChange.Invoke(*this, current, previous);
}

void PartyMatchMakingRoomManager::OnLeaderIdStateChange(const std::string& current, const std::string& previous)
{
    OnLeaderIdChange.Invoke(*this, current, previous);
}

void PartyMatchMakingRoomManager::OnPlayersStateChange(const PartyMatchMaking::PlayerMap& current,
                                                       const PartyMatchMaking::PlayerMap& previous)
{
    OnPlayersChange.Invoke(*this, current, previous);
}

void PartyMatchMakingRoomManager::OnPlayerStateAdd(const std::string& key, const PartyMatchMaking::Player& player)
{
    OnPlayerAdd.Invoke(*this, key, player);
}

void PartyMatchMakingRoomManager::OnPlayerStateChange(const std::string& key, const PartyMatchMaking::Player& player)
{
    OnPlayerChange.Invoke(*this, key, player);
}

void PartyMatchMakingRoomManager::OnPlayerStateRemove(const std::string& key, const PartyMatchMaking::Player& player)
{
    OnPlayerRemove.Invoke(*this, key, player);
}

void PartyMatchMakingRoomManager::OnMsgChat(const PartyMatchMaking::RespChat& message)
{
    OnRecvMsgChat.Invoke(*this, message);
}

void PartyMatchMakingRoomManager::OnLeaveImplementation()
{
    OnLeave.Invoke(*this);
}

// The event comes first, so its listeners run before the message's settings are taken over.
// Entering the game needs settings that parse; with a blank or refused text the event is all that
// happens.
void PartyMatchMakingRoomManager::OnMsgStart(const PartyMatchMaking::RespStart& message)
{
    OnRecvMsgStart.Invoke(*this, message);
    if (IsBlank(message.settings) || !TakeSetting(message.settings))
        return;
    // Has to precede the request, which reads the channel back from GameInstance.
    GameInstance::SetSelectedChannelId(CurrentSetting.channelId);
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(party_match_making_room_manager_cpp::LogTag, "There is no lobby to enter the game with");
        return;
    }
    RequestEnterGameMessage request;
    request.channelId = GameInstance::SelectedChannelId();
    request.characterId = GameInstance::SelectedCharacterId();
    request.enterSafeArea = false;
    // The answer may come after the manager is gone, so the closure holds it weakly and the answer
    // is then dropped.
    handlers->RequestEnterGame(
        request, [weak = WeakManager<Self>(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                   const ResponseEnterGameMessage& response) {
            if (Self* self = weak.Get())
                self->OnRequestedEnterGame(code, response);
        });
}

// A true result from the helper ends the attempt; otherwise the response is passed on to enter the
// game.
void PartyMatchMakingRoomManager::OnRequestedEnterGame(Engine::ResponseCode code,
                                                       const ResponseEnterGameMessage& response)
{
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    EnterGame(response);
}

// Detaches OnLeaveImplementation first, so leaving the room as part of entering the game does not
// raise OnLeave.
void PartyMatchMakingRoomManager::EnterGame(const ResponseEnterGameMessage& response)
{
    onLeave.RemoveListener(*this, &Self::OnLeaveImplementation);
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager) {
        Engine::Log::Error(party_match_making_room_manager_cpp::LogTag,
                           "There is no network manager to enter the game with");
        return;
    }
    manager->EnterGame(response, std::string());
}

// The task is not awaited here or in the other Send methods, so returning does not mean that the
// room has received the request.
void PartyMatchMakingRoomManager::SendKick(const PartyMatchMaking::ReqKick& request)
{
    Send(MSG_KICK, request.ToRoomValue()).Forget();
}

void PartyMatchMakingRoomManager::SendChangeLeader(const PartyMatchMaking::ReqChangeLeader& request)
{
    Send(MSG_CHANGE_LEADER, request.ToRoomValue()).Forget();
}

void PartyMatchMakingRoomManager::SendChangeSetting(const PartyMatchMaking::ReqChangeSetting& request)
{
    Send(MSG_CHANGE_SETTING, request.ToRoomValue()).Forget();
}

// Packs in two steps: the setting becomes JSON text, and that text becomes the "settings" entry of
// the request. CurrentSetting is not touched; it follows when a settings text arrives from the
// room and passes TakeSetting.
void PartyMatchMakingRoomManager::SendChangeSetting(const PartyMatchMaking::Setting& setting)
{
    SendChangeSetting(PartyMatchMaking::ReqChangeSetting{setting.ToJson()});
}

void PartyMatchMakingRoomManager::SendChangeSetting()
{
    SendChangeSetting(CurrentSetting);
}

// MSG_CHAT is used in both directions with different records: the request has a message alone,
// while the received RespChat has a sender as well.
void PartyMatchMakingRoomManager::SendChat(const PartyMatchMaking::ReqChat& request)
{
    Send(MSG_CHAT, request.ToRoomValue()).Forget();
}

void PartyMatchMakingRoomManager::SendReady()
{
    Send(MSG_READY).Forget();
}

// Sends no record and does not enter the game itself; that begins in OnMsgStart, when a start
// message with settings arrives.
void PartyMatchMakingRoomManager::SendStart()
{
    Send(MSG_START).Forget();
}

}  // namespace Korvane::MMO
