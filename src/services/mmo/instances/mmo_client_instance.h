#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/net/net_types.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {
class BattlePassRestClient;
class DailyRewardingRestClient;
class ExchangeRestClient;
class GachaRestClient;
class GateRestClient;
class GuildActivityRestClient;
class GuildDonationRestClient;
class GuildRewardingRestClient;
class IAPShopRestClient;
class MailRestClient;
class MissionRestClient;
class ShopRestClient;
class SubscriptionRestClient;
class UnlockableContentRestClient;
class UserRestClient;
enum class UITextKeys : std::uint16_t;
}  // namespace Korvane

namespace Korvane::MMO {

class AuthRestClient;
class MapNetworkManager;
class PartyMatchMakingRoomManager;
class UserNotificationRoomManager;

/// One selectable server entry.
struct MmoNetworkSetting {
    std::string networkAddress = "127.0.0.1";
    std::int32_t networkPort = 6000;
};
/// Carries one server entry to authored reactions.
using MmoNetworkSettingEvent = Engine::Event<const MmoNetworkSetting&>;

/// The client's one object of the online layer, alive from its creation to the end of the process: the user
/// web-service clients (each given the client configuration), the connection to a map server and the process-wide
/// events of that connection. The first one made wins; a later one destroys its own object before it makes anything.
class MMOClientInstance : public Engine::Component {
public:
    Engine::Ref<MapNetworkManager> mapNetworkManager;
    bool useWebSocket = false;
    bool webSocketSecure = false;
    std::vector<MmoNetworkSetting> networkSettings;
    /// The relay manager, comms network and voice chat that the player's voice goes through, made with the
    /// instance when the content holds it and none is there yet; kept across scene loads.
    std::string voiceChatTemplate = "templates/voice/voice_chat.json";

    static Engine::Ref<MMOClientInstance> Singleton();
    static std::string SelectedCentralAddress;
    static std::int32_t SelectedCentralPort;
    static Engine::Event<>& OnMapClientConnectedEvent();
    static Engine::Event<Engine::DisconnectReason, int, UITextKeys>& OnMapClientDisconnectedEvent();
    static Engine::Event<>& OnMapClientStoppedEvent();

    std::string SelectedChannelId;
    bool UseWebSocket() const { return useWebSocket; }
    bool WebSocketSecure() const { return webSocketSecure; }
    const std::vector<MmoNetworkSetting>& NetworkSettings() const { return networkSettings; }

    const Engine::Ref<Korvane::MMO::AuthRestClient>& AuthRestClient() const { return _auth; }
    const Engine::Ref<Korvane::GateRestClient>& GateRestClient() const { return _gate; }
    const Engine::Ref<Korvane::MailRestClient>& MailRestClient() const { return _mail; }
    const Engine::Ref<Korvane::UserRestClient>& UserRestClient() const { return _user; }
    const Engine::Ref<Korvane::ExchangeRestClient>& ExchangeRestClient() const { return _exchange; }
    const Engine::Ref<Korvane::ShopRestClient>& ShopRestClient() const { return _shop; }
    const Engine::Ref<Korvane::IAPShopRestClient>& IAPShopRestClient() const { return _iapShop; }
    const Engine::Ref<Korvane::GachaRestClient>& GachaRestClient() const { return _gacha; }
    const Engine::Ref<Korvane::DailyRewardingRestClient>& DailyRewardingRestClient() const { return _dailyRewarding; }
    const Engine::Ref<Korvane::SubscriptionRestClient>& SubscriptionRestClient() const { return _subscription; }
    const Engine::Ref<Korvane::BattlePassRestClient>& BattlePassRestClient() const { return _battlePass; }
    const Engine::Ref<Korvane::MissionRestClient>& MissionRestClient() const { return _mission; }
    const Engine::Ref<Korvane::UnlockableContentRestClient>& UnlockableContentRestClient() const
    {
        return _unlockableContent;
    }
    const Engine::Ref<Korvane::GuildActivityRestClient>& GuildActivityRestClient() const { return _guildActivity; }
    const Engine::Ref<Korvane::GuildDonationRestClient>& GuildDonationRestClient() const { return _guildDonation; }
    const Engine::Ref<Korvane::GuildRewardingRestClient>& GuildRewardingRestClient() const { return _guildRewarding; }
    /// Owned by the instance and made with it; their rooms never keep them.
    const Engine::Ref<Korvane::MMO::PartyMatchMakingRoomManager>& PartyMatchMakingRoomManager() const
    {
        return _partyMatchMaking;
    }
    const Engine::Ref<Korvane::MMO::UserNotificationRoomManager>& UserNotificationRoomManager() const
    {
        return _userNotification;
    }
    /// The authored manager, else the first among the children, else the first in the loaded scenes; throws with
    /// none.
    Engine::Ref<Korvane::MMO::MapNetworkManager> MapNetworkManager();

    /// Starts the map client at the address with the instance's WebSocket choice; the result is not reported.
    void StartMapClient(const std::string& address, std::int32_t port);
    void StopMapClient();
    /// Forgets the signed-in user and the selected central server.
    static void ClearClientData();

    void OnMapConnected();
    void OnMapDisconnected(Engine::DisconnectReason reason, int socketError, UITextKeys message);
    void OnMapStopped();

    std::int32_t ExecutionOrder() const override { return -898; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Voice joins the room of the game map played, at the relay that the client configuration names.
    void InstallVoiceChatRoomSource();
    void MakeVoiceChat();
    /// The client of this type on the instance's object, added when missing, with the client configuration applied.
    template <class T>
    void TakeClient(Engine::Ref<T>& slot);

    Engine::Ref<Korvane::MMO::AuthRestClient> _auth;
    Engine::Ref<Korvane::GateRestClient> _gate;
    Engine::Ref<Korvane::MailRestClient> _mail;
    Engine::Ref<Korvane::UserRestClient> _user;
    Engine::Ref<Korvane::ExchangeRestClient> _exchange;
    Engine::Ref<Korvane::ShopRestClient> _shop;
    Engine::Ref<Korvane::IAPShopRestClient> _iapShop;
    Engine::Ref<Korvane::GachaRestClient> _gacha;
    Engine::Ref<Korvane::DailyRewardingRestClient> _dailyRewarding;
    Engine::Ref<Korvane::SubscriptionRestClient> _subscription;
    Engine::Ref<Korvane::BattlePassRestClient> _battlePass;
    Engine::Ref<Korvane::MissionRestClient> _mission;
    Engine::Ref<Korvane::GuildActivityRestClient> _guildActivity;
    Engine::Ref<Korvane::GuildDonationRestClient> _guildDonation;
    Engine::Ref<Korvane::GuildRewardingRestClient> _guildRewarding;
    Engine::Ref<Korvane::UnlockableContentRestClient> _unlockableContent;
    Engine::Ref<Korvane::MMO::PartyMatchMakingRoomManager> _partyMatchMaking;
    Engine::Ref<Korvane::MMO::UserNotificationRoomManager> _userNotification;
};

}  // namespace Korvane::MMO
