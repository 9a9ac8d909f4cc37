/*
 * Declares the stock sender classes by running one class macro over the list of request groups.
 * For each group the macro looks up the class name, declares a method per request row and splices
 * in that group's extra members, which may be empty. The matching source file walks the same lists
 * to define the bodies, so a new row appears in both without edits here. The name macro stays
 * defined after this header because that source file needs it, while the class and row macros are
 * removed at the end.
 */
#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/network/client_handlers.h"

#include <memory>
#include <string>

namespace Korvane {

// Forward declarations are enough here: the classes are used only through references and smart
// pointers, which keeps their headers out of everything that includes this one.
class BaseGameNetworkManager;
class GuildData;
class IPlayerCharacterData;
class PartyData;
// The fixed underlying type makes this a complete type, so a class can hold a value of it without
// the full definition. The definition must name the same underlying type. A member initialised
// with {} starts at the value 0.
enum class StorageType : uint8_t;

/// The stock request senders, one component per request group, put on the network manager's object. Each operation
/// builds nothing and tests nothing locally: it sends its record under its id with a 30000 ms time-out through the
/// manager found on the same object at wake, and answers whether the request went out (false without a manager or
/// a running client).
/// The stock class name of each sender interface.
#define DRAVEL_DEFAULT_CLIENT_NAME(Sender) DRAVEL_DEFAULT_CLIENT_NAME_##Sender
// The name macro pastes the interface name onto its own and the result is expanded again:
// IClientMailHandlers gives DRAVEL_DEFAULT_CLIENT_NAME_IClientMailHandlers, which gives
// DefaultClientMailHandlers. A new group needs a line here, or its class would be left with the
// pasted token as its name.
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientCashShopHandlers DefaultClientCashShopHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientMailHandlers DefaultClientMailHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientStorageHandlers DefaultClientStorageHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientCharacterHandlers DefaultClientCharacterHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientInventoryHandlers DefaultClientInventoryHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientPartyHandlers DefaultClientPartyHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientGuildHandlers DefaultClientGuildHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientGachaHandlers DefaultClientGachaHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientFriendHandlers DefaultClientFriendHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientBankHandlers DefaultClientBankHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientLobbyHandlers DefaultClientLobbyHandlers
#define DRAVEL_DEFAULT_CLIENT_NAME_IClientUserContentHandlers DefaultClientUserContentHandlers

// Only the name and the two record types matter for the declaration; the id is used where the body
// is defined. The override makes the compiler reject a row whose signature differs from the
// interface's.
#define DRAVEL_DEFAULT_CLIENT_REQUEST_OPERATION(id, Name, Operation, RequestRecord, ResponseRecord, Act) \
    bool Request##Name(const RequestRecord& data, Engine::ResponseHandler<ResponseRecord> callback) override;
// Rows is itself the name of a list macro, which is handed the row macro to expand. Manager()
// returns what has been found so far and does not search, so it can be empty where
// ResolveManager() would still find one. The extra members are spliced into the public part, so a
// block that opens a private section must switch back to public at its end, as the storage, party
// and guild blocks do. Each group needs an extra macro even when it adds nothing, because an
// undefined one would stay in the class body as a stray token and fail to compile.
#define DRAVEL_DEFAULT_CLIENT_REQUEST_CLASS(Property, Interface, Sender, Rows)           \
    class DRAVEL_DEFAULT_CLIENT_NAME(Sender) : public Engine::Component, public Sender { \
    public:                                                                              \
        Engine::Ref<BaseGameNetworkManager> Manager() const                              \
        {                                                                                \
            return _manager;                                                             \
        }                                                                                \
    Rows(DRAVEL_DEFAULT_CLIENT_REQUEST_OPERATION) DRAVEL_DEFAULT_CLIENT_EXTRA_##Sender   \
                                                                                         \
        protected : void Awake() override;                                               \
                                                                                         \
    private:                                                                             \
        Engine::Ref<BaseGameNetworkManager> ResolveManager();                            \
        Engine::Ref<BaseGameNetworkManager> _manager;                                    \
    };

#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientCashShopHandlers
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientMailHandlers
/// The storage the screens are looking at; the senders do not read it.
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientStorageHandlers \
    Korvane::StorageType StorageType() const               \
    {                                                      \
        return _storageType;                               \
    }                                                      \
    void SetStorageType(Korvane::StorageType value)        \
    {                                                      \
        _storageType = value;                              \
    }                                                      \
    const std::string& StorageOwnerId() const              \
    {                                                      \
        return _storageOwnerId;                            \
    }                                                      \
    void SetStorageOwnerId(std::string value)              \
    {                                                      \
        _storageOwnerId = std::move(value);                \
    }                                                      \
                                                           \
private:                                                   \
    Korvane::StorageType _storageType{};                   \
    std::string _storageOwnerId;                           \
                                                           \
public:
/// The other players' characters this client sees, by id and by name (process-wide; a null record is ignored).
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientCharacterHandlers                                               \
    void SubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>& playerCharacter) override;      \
    void UnsubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>& playerCharacter) override;    \
    static bool TryGetSubscribedPlayerCharacterById(const std::string& id,                                 \
                                                    Engine::Ref<IPlayerCharacterData>& playerCharacter);   \
    static bool TryGetSubscribedPlayerCharacterByName(const std::string& name,                             \
                                                      Engine::Ref<IPlayerCharacterData>& playerCharacter); \
    void ClearSubscribedPlayerCharacters() override;
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientInventoryHandlers
/// The party the screens show; the senders do not read it.
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientPartyHandlers  \
    const std::shared_ptr<PartyData>& ClientParty() const \
    {                                                     \
        return _clientParty;                              \
    }                                                     \
    void SetClientParty(std::shared_ptr<PartyData> value) \
    {                                                     \
        _clientParty = std::move(value);                  \
    }                                                     \
                                                          \
private:                                                  \
    std::shared_ptr<PartyData> _clientParty;              \
                                                          \
public:
/// The guild the screens show; the senders do not read it.
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientGuildHandlers  \
    const std::shared_ptr<GuildData>& ClientGuild() const \
    {                                                     \
        return _clientGuild;                              \
    }                                                     \
    void SetClientGuild(std::shared_ptr<GuildData> value) \
    {                                                     \
        _clientGuild = std::move(value);                  \
    }                                                     \
                                                          \
private:                                                  \
    std::shared_ptr<GuildData> _clientGuild;              \
                                                          \
public:
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientGachaHandlers
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientFriendHandlers
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientBankHandlers
// This request carries no record and so does not fit the row signature; it is declared by hand
// here and defined by hand in the source file.
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientLobbyHandlers \
    bool RequestMoveToSafeArea(Engine::ResponseHandler<ResponseMoveToSafeAreaMessage> callback) override;
#define DRAVEL_DEFAULT_CLIENT_EXTRA_IClientUserContentHandlers

// Everything above must be defined by this point, since the macros are expanded here and not where
// they are written. A group added to the list becomes a class here once it has its name and extra
// macros.
DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_DEFAULT_CLIENT_REQUEST_CLASS)

#undef DRAVEL_DEFAULT_CLIENT_REQUEST_CLASS
#undef DRAVEL_DEFAULT_CLIENT_REQUEST_OPERATION

}  // namespace Korvane
