/*
 * Holds the process-wide slots through which game code reaches the client handlers, the server
 * handlers and three managers, each known only by its interface. All slots sit in one Handlers
 * object; a getter hands out a reference to a slot and the matching setter replaces its content. A
 * slot is an empty Ref until something is set, so start-up code has to fill the ones it needs
 * before they are used. A process reset puts all of them back to empty at once.
 */
#include "game/instance/game_instance.h"

#include "engine/base/process_reset.h"

namespace Korvane {

namespace game_instance_handlers_cpp {

// One slot per interface. Reset assigns a whole new struct, so a slot added here is emptied with
// the others without a change to Reset; it only needs its own getter and setter below.
struct Handlers {
    Engine::Ref<IClientCashShopHandlers> clientCashShopHandlers;
    Engine::Ref<IClientMailHandlers> clientMailHandlers;
    Engine::Ref<IClientCharacterHandlers> clientCharacterHandlers;
    Engine::Ref<IClientInventoryHandlers> clientInventoryHandlers;
    Engine::Ref<IClientStorageHandlers> clientStorageHandlers;
    Engine::Ref<IClientPartyHandlers> clientPartyHandlers;
    Engine::Ref<IClientGuildHandlers> clientGuildHandlers;
    Engine::Ref<IClientGachaHandlers> clientGachaHandlers;
    Engine::Ref<IClientFriendHandlers> clientFriendHandlers;
    Engine::Ref<IClientBankHandlers> clientBankHandlers;
    Engine::Ref<IClientOnlinePlayerHandlers> clientOnlinePlayerHandlers;
    Engine::Ref<IClientLobbyHandlers> clientLobbyHandlers;
    Engine::Ref<IClientUserContentHandlers> clientUserContentHandlers;
    Engine::Ref<IClientChatHandlers> clientChatHandlers;
    // Client and server slots are separate fields even for the same subject, so a process that
    // plays both parts can hold a client and a server mail handler at the same time.
    Engine::Ref<IServerMailHandlers> serverMailHandlers;
    Engine::Ref<IServerUserHandlers> serverUserHandlers;
    Engine::Ref<IServerBuildingHandlers> serverBuildingHandlers;
    Engine::Ref<IServerGameMessageHandlers> serverGameMessageHandlers;
    Engine::Ref<IServerPlayerHandlers> serverPlayerHandlers;
    Engine::Ref<IServerStorageHandlers> serverStorageHandlers;
    Engine::Ref<IServerPartyHandlers> serverPartyHandlers;
    Engine::Ref<IServerGuildHandlers> serverGuildHandlers;
    Engine::Ref<IServerChatHandlers> serverChatHandlers;
    Engine::Ref<IServerLogHandlers> serverLogHandlers;
    Engine::Ref<IItemUIVisibilityManager> itemUIVisibilityManager;
    Engine::Ref<IItemsContainerUIVisibilityManager> itemsContainerUIVisibilityManager;
    Engine::Ref<ICustomSummonManager> customSummonManager;
};

// Built on the first call, not at program start, so static initialisers in other files can set a
// handler whatever order the files are initialised in. The language guards only that first
// construction against threads; reads and writes of the slots take no lock.
Handlers& TheHandlers()
{
    static Handlers handlers;
    return handlers;
}

// Assigning a default Handlers gives up the Ref held in each slot. References handed out by the
// getters stay valid, as the struct itself is kept, and read as empty afterwards.
void Reset()
{
    TheHandlers() = Handlers();
}

const Engine::ProcessReset::Registration reset{"Korvane.GameInstance handlers", &Reset};

}  // namespace game_instance_handlers_cpp

// Returns the slot itself, not a copy of the Ref. A reference kept across
// SetClientCashShopHandlers shows the new handler afterwards; code that must go on with one and
// the same handler copies the Ref instead.
const Engine::Ref<IClientCashShopHandlers>& GameInstance::ClientCashShopHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientCashShopHandlers;
}

// The Ref comes by value and is moved in, so a caller that passes a temporary or uses std::move
// hands its Ref over without a further copy. The slot gives up the handler set before; an empty
// Ref unsets it.
void GameInstance::SetClientCashShopHandlers(Engine::Ref<IClientCashShopHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientCashShopHandlers = std::move(value);
}

const Engine::Ref<IClientMailHandlers>& GameInstance::ClientMailHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientMailHandlers;
}

// Replaces the slot silently: no event is raised, so code that copied the earlier Ref goes on with
// the earlier handler until it asks again.
void GameInstance::SetClientMailHandlers(Engine::Ref<IClientMailHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientMailHandlers = std::move(value);
}

// Reading does not create a default handler; before the first set, and after a reset, the Ref is
// empty and has to be tested before use.
const Engine::Ref<IClientCharacterHandlers>& GameInstance::ClientCharacterHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientCharacterHandlers;
}

void GameInstance::SetClientCharacterHandlers(Engine::Ref<IClientCharacterHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientCharacterHandlers = std::move(value);
}

const Engine::Ref<IClientInventoryHandlers>& GameInstance::ClientInventoryHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientInventoryHandlers;
}

void GameInstance::SetClientInventoryHandlers(Engine::Ref<IClientInventoryHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientInventoryHandlers = std::move(value);
}

const Engine::Ref<IClientStorageHandlers>& GameInstance::ClientStorageHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientStorageHandlers;
}

void GameInstance::SetClientStorageHandlers(Engine::Ref<IClientStorageHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientStorageHandlers = std::move(value);
}

const Engine::Ref<IClientPartyHandlers>& GameInstance::ClientPartyHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientPartyHandlers;
}

void GameInstance::SetClientPartyHandlers(Engine::Ref<IClientPartyHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientPartyHandlers = std::move(value);
}

const Engine::Ref<IClientGuildHandlers>& GameInstance::ClientGuildHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientGuildHandlers;
}

// There is no check for a slot already in use: a second call replaces the first, and the last one
// wins.
void GameInstance::SetClientGuildHandlers(Engine::Ref<IClientGuildHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientGuildHandlers = std::move(value);
}

const Engine::Ref<IClientGachaHandlers>& GameInstance::ClientGachaHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientGachaHandlers;
}

void GameInstance::SetClientGachaHandlers(Engine::Ref<IClientGachaHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientGachaHandlers = std::move(value);
}

const Engine::Ref<IClientFriendHandlers>& GameInstance::ClientFriendHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientFriendHandlers;
}

void GameInstance::SetClientFriendHandlers(Engine::Ref<IClientFriendHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientFriendHandlers = std::move(value);
}

const Engine::Ref<IClientBankHandlers>& GameInstance::ClientBankHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientBankHandlers;
}

void GameInstance::SetClientBankHandlers(Engine::Ref<IClientBankHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientBankHandlers = std::move(value);
}

// Each slot is read on its own, so the setters can be called in any order; what matters is that a
// setter runs before the first reader of its slot.
const Engine::Ref<IClientOnlinePlayerHandlers>& GameInstance::ClientOnlinePlayerHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientOnlinePlayerHandlers;
}

void GameInstance::SetClientOnlinePlayerHandlers(Engine::Ref<IClientOnlinePlayerHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientOnlinePlayerHandlers = std::move(value);
}

const Engine::Ref<IClientLobbyHandlers>& GameInstance::ClientLobbyHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientLobbyHandlers;
}

void GameInstance::SetClientLobbyHandlers(Engine::Ref<IClientLobbyHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientLobbyHandlers = std::move(value);
}

const Engine::Ref<IClientUserContentHandlers>& GameInstance::ClientUserContentHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientUserContentHandlers;
}

void GameInstance::SetClientUserContentHandlers(Engine::Ref<IClientUserContentHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientUserContentHandlers = std::move(value);
}

const Engine::Ref<IClientChatHandlers>& GameInstance::ClientChatHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().clientChatHandlers;
}

void GameInstance::SetClientChatHandlers(Engine::Ref<IClientChatHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().clientChatHandlers = std::move(value);
}

// First of the server slots. Nothing here checks which side is running: a process that has not set
// a server handler gets an empty Ref from these getters, not an error.
const Engine::Ref<IServerMailHandlers>& GameInstance::ServerMailHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverMailHandlers;
}

void GameInstance::SetServerMailHandlers(Engine::Ref<IServerMailHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverMailHandlers = std::move(value);
}

const Engine::Ref<IServerUserHandlers>& GameInstance::ServerUserHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverUserHandlers;
}

void GameInstance::SetServerUserHandlers(Engine::Ref<IServerUserHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverUserHandlers = std::move(value);
}

const Engine::Ref<IServerBuildingHandlers>& GameInstance::ServerBuildingHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverBuildingHandlers;
}

void GameInstance::SetServerBuildingHandlers(Engine::Ref<IServerBuildingHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverBuildingHandlers = std::move(value);
}

const Engine::Ref<IServerGameMessageHandlers>& GameInstance::ServerGameMessageHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverGameMessageHandlers;
}

void GameInstance::SetServerGameMessageHandlers(Engine::Ref<IServerGameMessageHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverGameMessageHandlers = std::move(value);
}

// The const covers the slot, not the handler: a reader cannot store another Ref through the
// result, but can still call methods that change the object behind it.
const Engine::Ref<IServerPlayerHandlers>& GameInstance::ServerPlayerHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverPlayerHandlers;
}

void GameInstance::SetServerPlayerHandlers(Engine::Ref<IServerPlayerHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverPlayerHandlers = std::move(value);
}

const Engine::Ref<IServerStorageHandlers>& GameInstance::ServerStorageHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverStorageHandlers;
}

void GameInstance::SetServerStorageHandlers(Engine::Ref<IServerStorageHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverStorageHandlers = std::move(value);
}

const Engine::Ref<IServerPartyHandlers>& GameInstance::ServerPartyHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverPartyHandlers;
}

void GameInstance::SetServerPartyHandlers(Engine::Ref<IServerPartyHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverPartyHandlers = std::move(value);
}

const Engine::Ref<IServerGuildHandlers>& GameInstance::ServerGuildHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverGuildHandlers;
}

void GameInstance::SetServerGuildHandlers(Engine::Ref<IServerGuildHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverGuildHandlers = std::move(value);
}

const Engine::Ref<IServerChatHandlers>& GameInstance::ServerChatHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverChatHandlers;
}

void GameInstance::SetServerChatHandlers(Engine::Ref<IServerChatHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverChatHandlers = std::move(value);
}

const Engine::Ref<IServerLogHandlers>& GameInstance::ServerLogHandlers()
{
    return game_instance_handlers_cpp::TheHandlers().serverLogHandlers;
}

// To swap a handler for a while, copy the Ref from ServerLogHandlers first and set that copy back
// afterwards; a kept reference would already show the replacement.
void GameInstance::SetServerLogHandlers(Engine::Ref<IServerLogHandlers> value)
{
    game_instance_handlers_cpp::TheHandlers().serverLogHandlers = std::move(value);
}

// The managers follow the same rules as the handlers. Their storage lies outside the class, so
// every GameInstance object in the process sees the same manager.
const Engine::Ref<IItemUIVisibilityManager>& GameInstance::ItemUIVisibilityManager()
{
    return game_instance_handlers_cpp::TheHandlers().itemUIVisibilityManager;
}

void GameInstance::SetItemUIVisibilityManager(Engine::Ref<IItemUIVisibilityManager> value)
{
    game_instance_handlers_cpp::TheHandlers().itemUIVisibilityManager = std::move(value);
}

const Engine::Ref<IItemsContainerUIVisibilityManager>& GameInstance::ItemsContainerUIVisibilityManager()
{
    return game_instance_handlers_cpp::TheHandlers().itemsContainerUIVisibilityManager;
}

void GameInstance::SetItemsContainerUIVisibilityManager(Engine::Ref<IItemsContainerUIVisibilityManager> value)
{
    game_instance_handlers_cpp::TheHandlers().itemsContainerUIVisibilityManager = std::move(value);
}

const Engine::Ref<ICustomSummonManager>& GameInstance::CustomSummonManager()
{
    return game_instance_handlers_cpp::TheHandlers().customSummonManager;
}

// A manager that holds on to objects of one play session has to be replaced or unset here when
// they go, since ResetPlayState does not touch these slots.
void GameInstance::SetCustomSummonManager(Engine::Ref<ICustomSummonManager> value)
{
    game_instance_handlers_cpp::TheHandlers().customSummonManager = std::move(value);
}

}  // namespace Korvane
