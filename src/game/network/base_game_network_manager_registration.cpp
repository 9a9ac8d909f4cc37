/*
 * Connects message ids and request types to the code that handles them, for both the client and
 * the server side. RegisterMessages runs the base registration first, then the built-in messages,
 * then the named extension hooks, and finally the components. The handler objects are captured at
 * registration time, so their properties must be set beforehand: one assigned later gets no
 * bindings, and one replaced later stays in use.
 */
#include "game/network/base_game_network_manager.h"

#include "game/core/dev_ext_utils.h"
#include "game/network/base_game_network_manager_component.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_consts.h"
#include "game/network/server_handlers.h"
#include "game/network/server_message_handlers.h"

namespace Korvane {

// The string is the key under which RegisterMessages invokes the method. The combat messages hang
// on "RegisterClientMessages", and the social requests on "RegisterMessages", whatever their
// method names suggest.
DEV_EXT_INSTANCE_HOOK(BaseGameNetworkManager, "RegisterClientMessages",
                      &BaseGameNetworkManager::RegisterClientMessages_CombatNotifications);
DEV_EXT_INSTANCE_HOOK(BaseGameNetworkManager, "RegisterMessages",
                      &BaseGameNetworkManager::RegisterClientMessages_SocialExtensions);

void BaseGameNetworkManager::RegisterMessages()
{
    Engine::NetworkManager::RegisterMessages();
    RegisterHandlerMessages();
    // The same id is used for the request on the server and for its response on the client, so
    // both must be registered with matching message types.
    RegisterServerRequest<EmptyMessage, EmptyMessage>(
        GameNetworkingConsts::SafeDisconnect,
        [this](Engine::RequestHandlerData& data, const EmptyMessage& request,
               Engine::RequestResponder<EmptyMessage> result) { HandleSafeDisconnectRequest(data, request, result); });
    RegisterClientResponse<EmptyMessage>(
        GameNetworkingConsts::SafeDisconnect,
        [this](Engine::ResponseHandlerData& data, Engine::ResponseCode code, const EmptyMessage& response) {
            HandleSafeDisconnectResponse(data, code, response);
        });
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "RegisterClientMessages");
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "RegisterServerMessages");
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "RegisterMessages");
    // Components come last, when the built-in and extension registrations are already in place.
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.RegisterMessages(*this); });
}

void BaseGameNetworkManager::RegisterHandlerMessages()
{
    using namespace GameNetworkingConsts;
    // Wraps a member function pointer in a callable bound to this manager. The inner lambda copies
    // both pointers, so it stays usable after this helper goes out of scope.
    const auto own = [this](void (BaseGameNetworkManager::*handler)(Engine::MessageContext&)) {
        return [this, handler](Engine::MessageContext& context) { (this->*handler)(context); };
    };
    RegisterClientMessage(Warp, own(&BaseGameNetworkManager::HandleWarpAtClient));
    RegisterClientMessage(Chat, own(&BaseGameNetworkManager::HandleChatAtClient));
    RegisterClientMessage(UpdateTimeOfDay, own(&BaseGameNetworkManager::HandleUpdateTimeOfDayAtClient));
    RegisterClientMessage(UpdateMapInfo, own(&BaseGameNetworkManager::HandleUpdateMapInfoAtClient));
    RegisterClientMessage(UpdateServerInfo, own(&BaseGameNetworkManager::HandleUpdateServerInfoAtClient));
    RegisterClientMessage(EntityState, own(&BaseGameNetworkManager::HandleServerEntityStateAtClient));
    // The lambdas copy the reference into themselves, so they do not look at the property again
    // when a message arrives. With no handler set, these ids are simply not bound here.
    if (Engine::Ref<IClientOnlinePlayerHandlers> handlers = ClientOnlinePlayerHandlers) {
        RegisterClientMessage(NotifyOnlineCharacter, [handlers](Engine::MessageContext& context) {
            handlers->HandleNotifyOnlineCharacter(context);
        });
        RegisterClientMessage(NotifyOnlineUser, [handlers](Engine::MessageContext& context) {
            handlers->HandleNotifyOnlineUser(context);
        });
    }
    if (Engine::Ref<IClientGameMessageHandlers> handlers = ClientGameMessageHandlers) {
// Expands to one registration for each row of the message list, so a message added to that list is
// bound here without further edits. It relies on the local name handlers from the enclosing if.
#define DRAVEL_BIND_CLIENT_GAME_MESSAGE(Message, Operation) \
    RegisterClientMessage(GameNetworkingConsts::Message,    \
                          [handlers](Engine::MessageContext& context) { handlers->Operation(context); });
        DRAVEL_CLIENT_GAME_MESSAGES(DRAVEL_BIND_CLIENT_GAME_MESSAGE)
#undef DRAVEL_BIND_CLIENT_GAME_MESSAGE
    }
    RegisterServerMessage(Chat, own(&BaseGameNetworkManager::HandleChatAtServer));
    RegisterServerMessage(EntityState, own(&BaseGameNetworkManager::HandleClientEntityStateAtServer));
    if (Engine::Ref<IServerPlayerHandlers> handlers = ServerPlayerHandlers) {
        // The same id works in both directions: a client asks with it, and the server's answer
        // arrives at the client under it.
        RegisterServerMessage(NotifyOnlineCharacter, [handlers](Engine::MessageContext& context) {
            handlers->HandleRequestOnlineCharacter(context);
        });
        RegisterServerMessage(NotifyOnlineUser, [handlers](Engine::MessageContext& context) {
            handlers->HandleRequestOnlineUser(context);
        });
    }
// Binds one request row. The name handlers is not a parameter; it must come from the scope that
// DRAVEL_BIND_GROUP opens, so this macro works only inside such a group.
#define DRAVEL_BIND_REQUEST(id, Name, Operation, Request, Response, Act)         \
    RegisterServerRequest<Request, Response>(                                    \
        id, [handlers](Engine::RequestHandlerData& data, const Request& request, \
                       Engine::RequestResponder<Response> result) { handlers->Operation(data, request, result); });
// Opens a scope with the group's handler object and expands the group's rows in it. A group whose
// property is unset registers none of its requests.
#define DRAVEL_BIND_GROUP(Property, Interface, Sender, Rows) \
    if (Engine::Ref<Interface> handlers = Property) {        \
        Rows(DRAVEL_BIND_REQUEST)                            \
    }
    DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_BIND_GROUP)
#undef DRAVEL_BIND_GROUP
#undef DRAVEL_BIND_REQUEST
}

}  // namespace Korvane
