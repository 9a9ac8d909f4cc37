/*
 * Sets up the server role's online services on one object and supplies the receipt validators and
 * the default chat filter. Awake claims the process-wide slot, then makes the database client and
 * its cache, the web-service clients, the gate room and the chat filter, in that order; until it
 * has run, the accessors hand out empty references. The validators stand apart: the instance does
 * not create them, and each turns a cash package and a receipt into a task that yields success and
 * an amount of cash.
 */
#include "services/mmo/instances/mmo_server_instance.h"

#include "engine/base/describe.h"
#include "engine/base/wait.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/core/generic_utils_scene.h"
#include "game/core/on_screen_log_view.h"
#include "game/data/items/cash_shop.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/config/config_manager.h"
#include "services/mmo/config/configs.h"
#include "services/mmo/database/database_rest_client.h"
#include "services/mmo/database/local_database_cache.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/mmo/rooms/gate_room_manager.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/gacha_rest_client.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/guild_rest_clients.h"
#include "services/rest/iap_shop_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/party_match_making_rest_client.h"
#include "services/rest/shop_rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/unlockable_content_rest_client.h"
#include "services/rest/user_rest_client.h"
#include "services/rest/user_web_service_link.h"

DESCRIBE(Korvane::MMO::DisabledChatProfanityDetector, Engine::Component);
DESCRIBE(Korvane::MMO::DefaultIAPReceiptValidator, Engine::Component);
DESCRIBE(Korvane::MMO::RESTIAPReceiptValidator, Engine::Component, FIELDS(apiUrl, secretKey));
DESCRIBE(Korvane::MMO::MMOServerInstance, Engine::Component,
         FIELDS(useWebSocket, webSocketSecure, webSocketCertPath, webSocketCertPassword, mapNetworkManager));

namespace Korvane::MMO {

namespace mmo_server_instance_cpp {

Engine::Ref<MMOServerInstance>& Current()
{
    static Engine::Ref<MMOServerInstance> current;
    return current;
}

/// The body the validation service reads, members in this order.
struct ReceiptValidation {
    std::string userId;
    std::string characterId;
    std::string receipt;
    std::string packageId;
};

}  // namespace mmo_server_instance_cpp

}  // namespace Korvane::MMO

// Stands at global scope, after the record is complete, which is why the namespaces are closed
// above and opened again below.
DESCRIBE_RECORD(Korvane::MMO::mmo_server_instance_cpp::ReceiptValidation,
                FIELDS(userId, characterId, receipt, packageId));

namespace Korvane::MMO {

Engine::Task<ProfanityDetectResult> DisabledChatProfanityDetector::Proceed(std::string message)
{
    co_await Engine::Wait::NextFrame();
    // The message was taken by value, so the coroutine still owns it after the wait and can move
    // it into the result.
    co_return ProfanityDetectResult{std::move(message), false, false, 0};
}

namespace mmo_server_instance_cpp {

// Takes just the amount, so the task holds no reference to the caller's package.
Engine::Task<IAPReceiptValidateResult> Accept(std::int32_t cash)
{
    co_return IAPReceiptValidateResult{true, cash};
}

// Everything is taken by value because the coroutine uses it across the wait for the answer. The
// cash amount is filled in on failure too: a refused package of 500 gives IsSuccess false with
// ChangeCash 500, so callers must test IsSuccess before they use the amount.
Engine::Task<IAPReceiptValidateResult> Validate(std::string url, std::string secret, ReceiptValidation body,
                                                std::int32_t cash)
{
    const RestClient::Result<> result = co_await RestClient::Post(std::move(url), body, std::move(secret));
    co_return IAPReceiptValidateResult{!RestClientResultExtensions::IsError(result), cash};
}

}  // namespace mmo_server_instance_cpp

Engine::Task<IAPReceiptValidateResult> DefaultIAPReceiptValidator::ValidateIAPReceipt(const CashPackage& cashPackage,
                                                                                      std::string, std::string,
                                                                                      std::string)
{
    return mmo_server_instance_cpp::Accept(cashPackage.cashAmount);
}

// This is a plain function that starts a coroutine, not a coroutine itself. The package's id and
// cash amount are copied out before it returns, so the package need not outlive the call while the
// request is under way.
Engine::Task<IAPReceiptValidateResult> RESTIAPReceiptValidator::ValidateIAPReceipt(const CashPackage& cashPackage,
                                                                                   std::string userId,
                                                                                   std::string characterId,
                                                                                   std::string receipt)
{
    mmo_server_instance_cpp::ReceiptValidation body{std::move(userId), std::move(characterId), std::move(receipt),
                                                    cashPackage.Id()};
    return mmo_server_instance_cpp::Validate(RestClient::GetUrl(apiUrl, "/internal/iap-validate"),
                                             ConfiguredValue(secretKey, std::nullopt, "iapValidatorSecretKey"),
                                             std::move(body), cashPackage.cashAmount);
}

// Empty before the first instance has run Awake and after that instance is destroyed.
Engine::Ref<MMOServerInstance> MMOServerInstance::Singleton()
{
    return mmo_server_instance_cpp::Current();
}

// Reuses a client already on the object and adds one only when it is missing, so running it for an
// authored client does not make a second.
template <class T>
void MMOServerInstance::TakeClient(Engine::Ref<T>& slot)
{
    slot = GenericUtils::GetOrAddComponent<T>(&Owner());
    slot->ReadAndApplyServerConfig();
}

void MMOServerInstance::Awake()
{
    Engine::Ref<MMOServerInstance>& current = mmo_server_instance_cpp::Current();
    // A duplicate returns here with its services unmade and its references empty; the instance in
    // the slot is not touched.
    if (current && current.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    Engine::SceneManager::KeepAcrossLoads(Owner());
    // Set before the services are made, so code they run can already reach this instance through
    // Singleton().
    current = Engine::RefTo(*this);
    // Kept as the interface, so users of DatabaseClient() do not depend on the REST
    // implementation; another one would be swapped in on this line.
    _database = GenericUtils::GetOrAddComponent<DatabaseRestClient>(&Owner()).As<IDatabaseClient>();
    _databaseCache = std::make_shared<LocalDatabaseCache>();
    // Each applies the server configuration, then the environment, as it is made.
    TakeClient(_auth);
    TakeClient(_exchange);
    TakeClient(_gate);
    TakeClient(_gacha);
    TakeClient(_partyMatchMaking);
    TakeClient(_guildActivity);
    TakeClient(_mail);
    TakeClient(_shop);
    TakeClient(_iapShop);
    TakeClient(_subscription);
    TakeClient(_unlockableContent);
    TakeClient(_mission);
    TakeClient(_user);
    UserWebServiceLink::Link(Owner());
    // The configuration is read here once more because the gate room manager is no component and
    // is handed its address and secret directly.
    const ServerConfig config = ConfigManager::ReadServerConfig(false);
    _gateRoom = Engine::MakeShared<Korvane::MMO::GateRoomManager>();
    _gateRoom->ReadAndApplyServerConfig(config.realtimeServiceAddress, config.userAppSecret);
    // A detector authored on the object or its children comes first. The one that passes
    // everything on is added only when none is found, so chat code has a detector to call after
    // Awake.
    Engine::Ref<IChatProfanityDetector> detector = Owner().GetComponentInChildren<IChatProfanityDetector>();
    _profanity =
        detector
            ? detector
            : GenericUtils::GetOrAddComponent<DisabledChatProfanityDetector>(&Owner()).As<IChatProfanityDetector>();
    if (const Engine::Ref<IOnScreenLogView> view = CacheLogGUI())
        view->SwitchOff();
}

// The flag is separate from the reference so that a missing view is remembered as well and not
// searched for again. Awake makes the first call, so a view added to the object later is not
// picked up.
Engine::Ref<IOnScreenLogView> MMOServerInstance::CacheLogGUI()
{
    if (!_logViewLookedUp) {
        _logView = Owner().GetComponent<IOnScreenLogView>();
        _logViewLookedUp = true;
    }
    return _logView;
}

void MMOServerInstance::OnDestroy()
{
    UserWebServiceLink::Unlink(Owner());
    Engine::Ref<MMOServerInstance>& current = mmo_server_instance_cpp::Current();
    // Only the instance in the slot may empty it; a duplicate being destroyed must leave the
    // winner in place.
    if (current.Get() == this)
        current = {};
}

// A manager found by searching is stored in the field, which saves the scene search on later
// calls. With none to be found it throws, so callers never get an empty reference.
Engine::Ref<Korvane::MMO::MapNetworkManager> MMOServerInstance::MapNetworkManager()
{
    if (!mapNetworkManager)
        mapNetworkManager = Owner().GetComponentInChildren<Korvane::MMO::MapNetworkManager>();
    if (!mapNetworkManager)
        mapNetworkManager = Engine::FindObjectOfType<Korvane::MMO::MapNetworkManager>();
    if (!mapNetworkManager)
        throw std::runtime_error("no map network manager for the MMO server instance");
    return mapNetworkManager;
}

}  // namespace Korvane::MMO
