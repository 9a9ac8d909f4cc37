/*
 * Generates the event and the response callback for each request row that has an action, and holds
 * the hand-written guild, party and storage notifications beside them. A response first hands its
 * message key to ClientGenericActions and then reaches the listeners of its own event. Guild
 * updates also refresh the guild info cache, and storage notices keep GameInstance's opened
 * storages in step. The events are function-local statics that live until the process ends, so
 * listeners stay attached until they are removed or a Clean runs. CleanAll is registered with the
 * process reset to empty all sets together.
 */
#include "game/network/client_response_actions.h"

#include "engine/base/process_reset.h"
#include "game/character/character_item.h"
#include "game/character/storage_ids.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"
#include "game/network/network_ui_interfaces.h"
#include "game/rules/guild_data.h"
#include "game/rules/guild_info_cache_manager.h"

namespace Korvane {

// The accessor's return type and its static object both use this macro, so the two cannot drift
// apart; it must also match the type declared in the header.
#define DRAVEL_RESPONSE_EVENT_TYPE(Response) \
    Engine::Event<Engine::ResponseHandlerData&, Engine::ResponseCode, const Response&>
// Act is pasted onto DRAVEL_IF_ to decide whether a row yields any code. A row named EquipArmor
// with an action becomes onResponseEquipArmor() and ResponseEquipArmor(). ShowMessage may be
// defined further down because the name is looked up only where the macro is expanded.
#define DRAVEL_RESPONSE_ACTION_DEFINE(id, Name, Operation, RequestRecord, ResponseRecord, Act)                \
    DRAVEL_IF_##Act(                                                                                          \
        DRAVEL_RESPONSE_EVENT_TYPE(ResponseRecord) &                                                          \
        onResponse##Name() {                                                                                  \
            static DRAVEL_RESPONSE_EVENT_TYPE(ResponseRecord) ev;                                             \
            return ev;                                                                                        \
        } void Response##Name(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode, \
                              const ResponseRecord& response) {                                               \
            client_response_actions_cpp::ShowMessage(response);                                               \
            onResponse##Name().Invoke(requestHandler, responseCode, response);                                \
        })
// Uses the same Act switch as the definition, so a row without an action does not name an event
// accessor that was never generated.
#define DRAVEL_RESPONSE_ACTION_CLEAN(id, Name, Operation, RequestRecord, ResponseRecord, Act) \
    DRAVEL_IF_##Act(onResponse##Name().RemoveAllListeners();)

namespace client_response_actions_cpp {

/// Every response but the mail list carries its key first.
template <class Response>
void ShowMessage(const Response& response)
{
    // The test is made at compile time, so a response type without a message member still compiles
    // and simply shows nothing. Renaming that member in a record would silence its message without
    // a compile error.
    if constexpr (requires { response.message; })
        ClientGenericActions::ClientReceiveGameMessage(response.message);
}

}  // namespace client_response_actions_cpp

// Expands one row list twice, once for the definitions and once for the body of Clean, so a new
// row is also cleaned without further edits. ExtraClean takes the statements for events that are
// not in the row list.
#define DRAVEL_ACTION_SET(Set, Rows, ExtraClean)      \
    namespace Set {                                   \
    Rows(DRAVEL_RESPONSE_ACTION_DEFINE) void Clean()  \
    {                                                 \
        Rows(DRAVEL_RESPONSE_ACTION_CLEAN) ExtraClean \
    }                                                 \
    }

// The empty last argument means the set has no events beyond its rows. The guild, party and
// storage sets pass their notification events there; a new hand-written event must be added to
// that argument or Clean will miss it.
DRAVEL_ACTION_SET(ClientCashShopActions, DRAVEL_CASH_SHOP_REQUESTS, )
DRAVEL_ACTION_SET(ClientMailActions, DRAVEL_MAIL_REQUESTS, )
DRAVEL_ACTION_SET(ClientCharacterActions, DRAVEL_CHARACTER_REQUESTS, )
DRAVEL_ACTION_SET(ClientInventoryActions, DRAVEL_INVENTORY_REQUESTS, )
DRAVEL_ACTION_SET(ClientGachaActions, DRAVEL_GACHA_REQUESTS, )
DRAVEL_ACTION_SET(ClientFriendActions, DRAVEL_FRIEND_REQUESTS, )
DRAVEL_ACTION_SET(ClientBankActions, DRAVEL_BANK_REQUESTS, )
DRAVEL_ACTION_SET(ClientGuildActions, DRAVEL_GUILD_REQUESTS, onNotifyGuildInvitation().RemoveAllListeners();
                  onNotifyGuildUpdated().RemoveAllListeners(); onNotifyGuildMemberUpdated().RemoveAllListeners();)
DRAVEL_ACTION_SET(ClientPartyActions, DRAVEL_PARTY_REQUESTS, onNotifyPartyInvitation().RemoveAllListeners();
                  onNotifyPartyUpdated().RemoveAllListeners(); onNotifyPartyMemberUpdated().RemoveAllListeners();)
DRAVEL_ACTION_SET(ClientStorageActions, DRAVEL_STORAGE_REQUESTS, onNotifyStorageOpened().RemoveAllListeners();
                  onNotifyStorageClosed().RemoveAllListeners(); onNotifyStorageItemsUpdated().RemoveAllListeners();)

namespace ClientGuildActions {

Engine::Event<const GuildInvitationData&>& onNotifyGuildInvitation()
{
    // Created on the first call and shared by all later ones, so subscribing, raising and cleaning
    // reach the same listeners. It also makes the event usable during static initialization of
    // other objects.
    static Engine::Event<const GuildInvitationData&> ev;
    return ev;
}

Engine::Event<UpdateGuildMessage::UpdateType, const std::shared_ptr<GuildData>&>& onNotifyGuildUpdated()
{
    static Engine::Event<UpdateGuildMessage::UpdateType, const std::shared_ptr<GuildData>&> ev;
    return ev;
}

Engine::Event<SocialMemberUpdateType, std::int32_t, const SocialCharacterData&>& onNotifyGuildMemberUpdated()
{
    static Engine::Event<SocialMemberUpdateType, std::int32_t, const SocialCharacterData&> ev;
    return ev;
}

void NotifyGuildInvitation(const GuildInvitationData& invitation)
{
    onNotifyGuildInvitation().Invoke(invitation);
}

// Listeners are told first, so one that needs the new state must read it from the guild argument
// and not from the cache.
void NotifyGuildUpdated(UpdateGuildMessage::UpdateType updateType, const std::shared_ptr<GuildData>& guild)
{
    onNotifyGuildUpdated().Invoke(updateType, guild);
    // Tested only after the event, so listeners also receive an empty guild and must check for it.
    // The cache is then left as it was.
    if (!guild)
        return;
    GuildListEntry entry;
    entry.Id = guild->id;
    entry.GuildName = guild->guildName;
    entry.Level = guild->level;
    entry.GuildMessage = guild->guildMessage;
    entry.GuildMessage2 = guild->guildMessage2;
    entry.Score = guild->score;
    entry.Options = guild->options;
    entry.AutoAcceptRequests = guild->autoAcceptRequests;
    entry.Rank = guild->rank;
    // The member count and limit are computed here, after the listeners ran, and stored as plain
    // numbers; later changes to the guild reach the cache only through another notification.
    entry.CurrentMembers = guild->CountMember();
    entry.MaxMembers = guild->MaxMember();
    entry.FieldOptions = GuildListFieldOptions::All;
    GuildInfoCacheManager::SetCache(entry);
}

void NotifyGuildMemberUpdated(SocialMemberUpdateType updateType, std::int32_t socialId,
                              const SocialCharacterData& character)
{
    onNotifyGuildMemberUpdated().Invoke(updateType, socialId, character);
}

}  // namespace ClientGuildActions

namespace ClientPartyActions {

Engine::Event<const PartyInvitationData&>& onNotifyPartyInvitation()
{
    static Engine::Event<const PartyInvitationData&> ev;
    return ev;
}

// The party pointer is handed on without a check, so listeners must be ready for an empty one.
Engine::Event<UpdatePartyMessage::UpdateType, const std::shared_ptr<PartyData>&>& onNotifyPartyUpdated()
{
    static Engine::Event<UpdatePartyMessage::UpdateType, const std::shared_ptr<PartyData>&> ev;
    return ev;
}

Engine::Event<SocialMemberUpdateType, std::int32_t, const SocialCharacterData&>& onNotifyPartyMemberUpdated()
{
    static Engine::Event<SocialMemberUpdateType, std::int32_t, const SocialCharacterData&> ev;
    return ev;
}

void NotifyPartyInvitation(const PartyInvitationData& invitation)
{
    onNotifyPartyInvitation().Invoke(invitation);
}

// Unlike its guild counterpart, this fills no cache, so the listeners are the only receivers of
// the update.
void NotifyPartyUpdated(UpdatePartyMessage::UpdateType updateType, const std::shared_ptr<PartyData>& party)
{
    onNotifyPartyUpdated().Invoke(updateType, party);
}

void NotifyPartyMemberUpdated(SocialMemberUpdateType updateType, std::int32_t socialId,
                              const SocialCharacterData& character)
{
    onNotifyPartyMemberUpdated().Invoke(updateType, socialId, character);
}

}  // namespace ClientPartyActions

namespace ClientStorageActions {

// Arguments arrive as type, owner id, object id, weight limit and slot limit. The last two are
// both plain integers, so a listener that swaps them still compiles.
Engine::Event<StorageType, const std::string&, std::uint32_t, std::int32_t, std::int32_t>& onNotifyStorageOpened()
{
    static Engine::Event<StorageType, const std::string&, std::uint32_t, std::int32_t, std::int32_t> ev;
    return ev;
}

Engine::Event<StorageType, const std::string&>& onNotifyStorageClosed()
{
    static Engine::Event<StorageType, const std::string&> ev;
    return ev;
}

Engine::Event<StorageType, const std::string&, const std::vector<CharacterItem>&>& onNotifyStorageItemsUpdated()
{
    static Engine::Event<StorageType, const std::string&, const std::vector<CharacterItem>&> ev;
    return ev;
}

void NotifyStorageOpened(StorageType type, const std::string& ownerId, std::uint32_t objectId, std::int32_t weightLimit,
                         std::int32_t slotLimit)
{
    // The key is built from type and owner id only. Two notices that differ just in objectId
    // therefore share one opened entry.
    const StorageId storageId(type, ownerId);
    auto& opened = GameInstance::OpenedStorages();
    // A repeated notice keeps the items already held: a storage listed with three items still has
    // three afterwards. The entry exists before the screen and the listeners run, so both can look
    // it up.
    if (!opened.contains(storageId.GetId()))
        opened.insert({storageId.GetId(), {storageId, {}}});
    // With no screen installed (no gameplay or lobby screen enabled) there is nothing to show.
    if (const Engine::Ref<IItemUIVisibilityManager>& screens = GameInstance::ItemUIVisibilityManager())
        screens->ShowStorageDialog(type, ownerId, objectId, weightLimit, slotLimit);
    // Raised whether or not a screen was there and whether or not the storage was already open, so
    // listeners can get it more than once for one storage.
    onNotifyStorageOpened().Invoke(type, ownerId, objectId, weightLimit, slotLimit);
}

void NotifyStorageClosed(StorageType type, const std::string& ownerId)
{
    // Whether the storage was open is not checked, so the hide step and the event follow in either
    // case. Code run by them no longer finds the entry.
    GameInstance::OpenedStorages().erase(StorageId(type, ownerId).GetId());
    if (const Engine::Ref<IItemUIVisibilityManager>& screens = GameInstance::ItemUIVisibilityManager())
        screens->HideStorageDialog(type, ownerId);
    onNotifyStorageClosed().Invoke(type, ownerId);
}

void NotifyStorageItemsUpdated(StorageType type, const std::string& ownerId,
                               const std::vector<CharacterItem>& storageItems)
{
    // Until the listeners return, the opened entry still holds the previous items; the new ones
    // are in the argument. It is a reference, so a listener that needs the list later must copy
    // it.
    onNotifyStorageItemsUpdated().Invoke(type, ownerId, storageItems);
    auto& opened = GameInstance::OpenedStorages();
    // Looked up after the event, so a storage closed by a listener is not brought back, and no
    // iterator is held while listeners may change the map. Only the items are replaced; the
    // StorageId beside them stays.
    if (auto found = opened.find(StorageId(type, ownerId).GetId()); found != opened.end())
        found.value().second = storageItems;
}

}  // namespace ClientStorageActions

namespace client_response_actions_cpp {

// A new action set must be added here by hand, or its listeners outlive the reset. Each Clean
// touches only its own events, so the order is free. Opened storages and the events of
// ClientGenericActions are not cleared here.
void CleanAll()
{
    ClientCashShopActions::Clean();
    ClientMailActions::Clean();
    ClientCharacterActions::Clean();
    ClientInventoryActions::Clean();
    ClientGachaActions::Clean();
    ClientFriendActions::Clean();
    ClientBankActions::Clean();
    ClientGuildActions::Clean();
    ClientPartyActions::Clean();
    ClientStorageActions::Clean();
}

// Constructing this object is what registers CleanAll; nothing else in this code calls it.
const Engine::ProcessReset::Registration reset{"Korvane.ClientResponseActions", &CleanAll};

}  // namespace client_response_actions_cpp

}  // namespace Korvane
