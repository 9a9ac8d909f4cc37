#pragma once

#include "services/mmo/rooms/base_room_manager.h"
#include "services/mmo/rooms/party_match_making_records.h"

#include <cstdint>
#include <string>

namespace Engine {
enum class ResponseCode : std::uint8_t;
}

namespace Korvane {
struct ResponseEnterGameMessage;
}

namespace Korvane::MMO {

/// The phone client's party match-making room: members see each other's look, settings and readiness, and when the
/// room starts every member asks the lobby to enter the game on the channel that the settings name. Every create and
/// join presents the playing character and the signed-in user's access token; without a playing character nothing
/// is sent. Its static events are shared by every manager of the process.
class PartyMatchMakingRoomManager : public BaseRoomManager<PartyMatchMaking::RoomState> {
public:
    static constexpr std::uint8_t MSG_KICK = 0;
    static constexpr std::uint8_t MSG_CHANGE_LEADER = 1;
    static constexpr std::uint8_t MSG_CHANGE_SETTING = 2;
    static constexpr std::uint8_t MSG_CHAT = 3;
    static constexpr std::uint8_t MSG_READY = 4;
    static constexpr std::uint8_t MSG_START = 5;

    using Self = PartyMatchMakingRoomManager;
    using TextChange = Engine::Event<Self&, const std::string&, const std::string&>;
    using PlayerEvent = Engine::Event<Self&, const std::string&, const PartyMatchMaking::Player&>;

    static inline Engine::Event<Self&, const PartyMatchMaking::RespChat&> OnRecvMsgChat;
    static inline Engine::Event<Self&, const PartyMatchMaking::RespStart&> OnRecvMsgStart;
    static inline TextChange OnLeaderIdChange;
    static inline TextChange OnSettingsChange;
    static inline Engine::Event<Self&, const PartyMatchMaking::PlayerMap&, const PartyMatchMaking::PlayerMap&>
        OnPlayersChange;
    static inline PlayerEvent OnPlayerAdd;
    static inline PlayerEvent OnPlayerChange;
    static inline PlayerEvent OnPlayerRemove;
    static inline Engine::Event<Self&> OnLeave;

    PartyMatchMakingRoomManager();
    PartyMatchMakingRoomManager(std::string roomName, Engine::RoomValue options);

    PartyMatchMaking::Setting CurrentSetting;
    /// The joined room's state record, kept up to date by the room's notices, whose field handlers it raises; a blank
    /// one before the first join.
    const PartyMatchMaking::RoomState& JoinedState() const noexcept { return _joinedState; }

    Engine::Task<bool> Create() override;
    Engine::Task<bool> Join() override;
    Engine::Task<bool> JoinById(std::string id) override;

    std::string GetJoinRoomData() const;
    /// False, having logged why, without a playing character.
    bool PrepareJoinRoomOptions();

    void SendKick(const PartyMatchMaking::ReqKick& request);
    void SendChangeLeader(const PartyMatchMaking::ReqChangeLeader& request);
    void SendChangeSetting(const PartyMatchMaking::ReqChangeSetting& request);
    void SendChangeSetting(const PartyMatchMaking::Setting& setting);
    void SendChangeSetting();
    void SendChat(const PartyMatchMaking::ReqChat& request);
    void SendReady();
    void SendStart();

    void Room_OnJoin();
    void OnMsgChat(const PartyMatchMaking::RespChat& message);
    void OnMsgStart(const PartyMatchMaking::RespStart& message);
    void OnRequestedEnterGame(Engine::ResponseCode code, const ResponseEnterGameMessage& response);
    void EnterGame(const ResponseEnterGameMessage& response);
    void OnLeaderIdStateChange(const std::string& current, const std::string& previous);
    void OnSettingStateChange(const std::string& current, const std::string& previous);
    void OnPlayersStateChange(const PartyMatchMaking::PlayerMap& current, const PartyMatchMaking::PlayerMap& previous);
    void OnPlayerStateAdd(const std::string& key, const PartyMatchMaking::Player& player);
    void OnPlayerStateChange(const std::string& key, const PartyMatchMaking::Player& player);
    void OnPlayerStateRemove(const std::string& key, const PartyMatchMaking::Player& player);
    void OnLeaveImplementation();

protected:
    void InitRoomData(const Engine::Ref<Engine::Room>& room) override;
    std::string ManagerName() const override { return "PartyMatchMakingRoomManager"; }

private:
    /// `CurrentSetting` takes the settings text; false, having logged it, for a text that does not read.
    bool TakeSetting(const std::string& text);
    /// Writes a member's new fields into the record and hands each changed one to its handlers.
    void ApplyPlayer(const std::string& key, const PartyMatchMaking::Player& player);

    PartyMatchMaking::RoomState _joinedState;
};

}  // namespace Korvane::MMO
