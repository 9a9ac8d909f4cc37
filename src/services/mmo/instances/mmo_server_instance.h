#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "services/rest/chat_profanity_detector.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvane {
class CashPackage;
class DatabaseRestClient;
class ExchangeRestClient;
class GachaRestClient;
class GateRestClient;
class GuildActivityRestClient;
class IAPShopRestClient;
class IDatabaseCache;
class IDatabaseClient;
class IOnScreenLogView;
class MailRestClient;
class MissionRestClient;
class PartyMatchMakingRestClient;
class ShopRestClient;
class SubscriptionRestClient;
class UnlockableContentRestClient;
class UserRestClient;
class IDatabaseClient;
}  // namespace Korvane

namespace Korvane::MMO {

class AuthRestClient;
class GateRoomManager;
class MapNetworkManager;

/// Passes every line on unchanged, one main-loop step later.
class DisabledChatProfanityDetector : public Engine::Component, public IChatProfanityDetector {
public:
    Engine::Task<ProfanityDetectResult> Proceed(std::string message) override;
};

struct IAPReceiptValidateResult {
    bool IsSuccess = false;
    std::int32_t ChangeCash = 0;
};

class IIAPReceiptValidator {
public:
    virtual ~IIAPReceiptValidator() = default;
    virtual Engine::Task<IAPReceiptValidateResult> ValidateIAPReceipt(const CashPackage& cashPackage,
                                                                      std::string userId, std::string characterId,
                                                                      std::string receipt) = 0;
};

/// Accepts every receipt for the package's cash.
class DefaultIAPReceiptValidator : public Engine::Component, public IIAPReceiptValidator {
public:
    Engine::Task<IAPReceiptValidateResult> ValidateIAPReceipt(const CashPackage& cashPackage, std::string userId,
                                                              std::string characterId, std::string receipt) override;
};

/// Asks the receipt validation service; success is any answer that is no error, the body is not read. The secret is
/// a setting (environment "iapValidatorSecretKey" over the authored value), never logged.
class RESTIAPReceiptValidator : public Engine::Component, public IIAPReceiptValidator {
public:
    std::string apiUrl = "http://localhost:9802";
    std::string secretKey = "plomby";

    Engine::Task<IAPReceiptValidateResult> ValidateIAPReceipt(const CashPackage& cashPackage, std::string userId,
                                                              std::string characterId, std::string receipt) override;
};

/// The server role's one object of the online layer: the database service client, the user web-service clients for
/// server calls (each with the server configuration applied), the gate room manager (address and token from the
/// server configuration and the environment; it joins when the map server starts), the chat profanity detector and
/// the map server's WebSocket settings. The first one made wins and lives across scene loads; a later one destroys
/// its own object.
class MMOServerInstance : public Engine::Component {
public:
    bool useWebSocket = false;
    bool webSocketSecure = false;
    std::string webSocketCertPath;
    std::string webSocketCertPassword;
    Engine::Ref<MapNetworkManager> mapNetworkManager;

    static Engine::Ref<MMOServerInstance> Singleton();

    bool UseWebSocket() const { return useWebSocket; }
    bool WebSocketSecure() const { return webSocketSecure; }
    const std::string& WebSocketCertificateFilePath() const { return webSocketCertPath; }
    const std::string& WebSocketCertificatePassword() const { return webSocketCertPassword; }

    const Engine::Ref<Korvane::MMO::AuthRestClient>& AuthRestClient() const { return _auth; }
    const Engine::Ref<Korvane::GateRestClient>& GateRestClient() const { return _gate; }
    const Engine::Ref<Korvane::MailRestClient>& MailRestClient() const { return _mail; }
    const Engine::Ref<Korvane::UserRestClient>& UserRestClient() const { return _user; }
    const Engine::Ref<Korvane::ExchangeRestClient>& ExchangeRestClient() const { return _exchange; }
    const Engine::Ref<Korvane::GachaRestClient>& GachaRestClient() const { return _gacha; }
    const Engine::Ref<Korvane::ShopRestClient>& ShopRestClient() const { return _shop; }
    const Engine::Ref<Korvane::IAPShopRestClient>& IAPShopRestClient() const { return _iapShop; }
    const Engine::Ref<Korvane::SubscriptionRestClient>& SubscriptionRestClient() const { return _subscription; }
    const Engine::Ref<Korvane::MissionRestClient>& MissionRestClient() const { return _mission; }
    const Engine::Ref<Korvane::UnlockableContentRestClient>& UnlockableContentRestClient() const
    {
        return _unlockableContent;
    }
    const Engine::Ref<IChatProfanityDetector>& ChatProfanityDetector() const { return _profanity; }
    const Engine::Ref<IDatabaseClient>& DatabaseClient() const { return _database; }
    /// What this server has read from and written to the database, shared by its roles; made with the instance.
    const std::shared_ptr<IDatabaseCache>& DatabaseCache() const { return _databaseCache; }
    /// Owned by the instance; its room never keeps it.
    const Engine::Ref<Korvane::MMO::GateRoomManager>& GateRoomManager() const { return _gateRoom; }
    /// The authored manager, else the first among the children, else the first in the loaded scenes.
    Engine::Ref<Korvane::MMO::MapNetworkManager> MapNetworkManager();
    /// The on-screen log view of this object, looked up once; switched off when the instance starts.
    Engine::Ref<IOnScreenLogView> CacheLogGUI();

    std::int32_t ExecutionOrder() const override { return -899; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The client of this type on the instance's object, added when missing, with the server configuration applied.
    template <class T>
    void TakeClient(Engine::Ref<T>& slot);

    Engine::Ref<Korvane::MMO::AuthRestClient> _auth;
    Engine::Ref<Korvane::GateRestClient> _gate;
    Engine::Ref<Korvane::MailRestClient> _mail;
    Engine::Ref<Korvane::UserRestClient> _user;
    Engine::Ref<Korvane::ExchangeRestClient> _exchange;
    Engine::Ref<Korvane::GachaRestClient> _gacha;
    Engine::Ref<Korvane::ShopRestClient> _shop;
    Engine::Ref<Korvane::IAPShopRestClient> _iapShop;
    Engine::Ref<Korvane::SubscriptionRestClient> _subscription;
    Engine::Ref<Korvane::MissionRestClient> _mission;
    Engine::Ref<Korvane::PartyMatchMakingRestClient> _partyMatchMaking;
    Engine::Ref<Korvane::GuildActivityRestClient> _guildActivity;
    Engine::Ref<Korvane::UnlockableContentRestClient> _unlockableContent;
    Engine::Ref<IChatProfanityDetector> _profanity;
    Engine::Ref<IOnScreenLogView> _logView;
    bool _logViewLookedUp = false;
    Engine::Ref<IDatabaseClient> _database;
    std::shared_ptr<IDatabaseCache> _databaseCache;
    Engine::Ref<Korvane::MMO::GateRoomManager> _gateRoom;
};

}  // namespace Korvane::MMO
