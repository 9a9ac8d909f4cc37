#pragma once

#include "engine/base/event.h"
#include "engine/net/net_messages.h"
#include "game/character/social_messages.h"
#include "game/network/game_records.h"
#include "game/network/game_request_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

struct CharacterItem;
struct SocialCharacterData;
struct GuildInvitationData;
struct PartyInvitationData;
class GuildData;
class PartyData;
enum class StorageType : std::uint8_t;

// The client side of every feature request: for each request with a response action in the request lists,
// `Response<Name>(requestHandler, responseCode, response)` hands the response's key to
// ClientGenericActions::ClientReceiveGameMessage (nothing for NONE) and then raises `onResponse<Name>` with the
// three values unchanged. Neither step looks at the code: listeners tell success from failure by it. The mail list
// has no key and only raises its event. `Clean` empties every event of its set, the notification events included.

#define DRAVEL_RESPONSE_ACTION_DECLARE(id, Name, Operation, RequestRecord, ResponseRecord, Act)                       \
    DRAVEL_IF_##Act(                                                                                                  \
        Engine::Event<Engine::ResponseHandlerData&, Engine::ResponseCode, const ResponseRecord&>& onResponse##Name(); \
        void Response##Name(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,           \
                            const ResponseRecord& response);)

namespace ClientCashShopActions {
DRAVEL_CASH_SHOP_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
void Clean();
}  // namespace ClientCashShopActions

namespace ClientMailActions {
DRAVEL_MAIL_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
void Clean();
}  // namespace ClientMailActions

namespace ClientCharacterActions {
DRAVEL_CHARACTER_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
void Clean();
}  // namespace ClientCharacterActions

namespace ClientInventoryActions {
DRAVEL_INVENTORY_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
void Clean();
}  // namespace ClientInventoryActions

namespace ClientGachaActions {
DRAVEL_GACHA_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
void Clean();
}  // namespace ClientGachaActions

namespace ClientFriendActions {
DRAVEL_FRIEND_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
void Clean();
}  // namespace ClientFriendActions

namespace ClientBankActions {
DRAVEL_BANK_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
void Clean();
}  // namespace ClientBankActions

/// Member update type of a social member message: Add 0, Update 1, Remove 2, Clear 3.
using SocialMemberUpdateType = std::uint8_t;

/// The guild notifications come from the client's game-message handlers after they applied the change to the joined
/// guild; `guild` is empty after Terminate or when no guild is joined.
namespace ClientGuildActions {
DRAVEL_GUILD_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
Engine::Event<const GuildInvitationData&>& onNotifyGuildInvitation();
Engine::Event<UpdateGuildMessage::UpdateType, const std::shared_ptr<GuildData>&>& onNotifyGuildUpdated();
Engine::Event<SocialMemberUpdateType, std::int32_t, const SocialCharacterData&>& onNotifyGuildMemberUpdated();
void NotifyGuildInvitation(const GuildInvitationData& invitation);
/// Raises the event, then, for a guild, stores its list entry (every field, member count and limit) in the guild
/// info cache: a listener still reads the entry from before this update.
void NotifyGuildUpdated(UpdateGuildMessage::UpdateType updateType, const std::shared_ptr<GuildData>& guild);
void NotifyGuildMemberUpdated(SocialMemberUpdateType updateType, std::int32_t socialId,
                              const SocialCharacterData& character);
void Clean();
}  // namespace ClientGuildActions

namespace ClientPartyActions {
DRAVEL_PARTY_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
Engine::Event<const PartyInvitationData&>& onNotifyPartyInvitation();
Engine::Event<UpdatePartyMessage::UpdateType, const std::shared_ptr<PartyData>&>& onNotifyPartyUpdated();
Engine::Event<SocialMemberUpdateType, std::int32_t, const SocialCharacterData&>& onNotifyPartyMemberUpdated();
void NotifyPartyInvitation(const PartyInvitationData& invitation);
/// Raises the event and changes nothing else.
void NotifyPartyUpdated(UpdatePartyMessage::UpdateType updateType, const std::shared_ptr<PartyData>& party);
void NotifyPartyMemberUpdated(SocialMemberUpdateType updateType, std::int32_t socialId,
                              const SocialCharacterData& character);
void Clean();
}  // namespace ClientPartyActions

/// Keeps the game instance's opened storages and shows or hides the storage screen through the item-UI visibility
/// manager; with none installed the screen step is skipped and the rest still runs.
namespace ClientStorageActions {
DRAVEL_STORAGE_REQUESTS(DRAVEL_RESPONSE_ACTION_DECLARE)
Engine::Event<StorageType, const std::string&, std::uint32_t, std::int32_t, std::int32_t>& onNotifyStorageOpened();
Engine::Event<StorageType, const std::string&>& onNotifyStorageClosed();
Engine::Event<StorageType, const std::string&, const std::vector<CharacterItem>&>& onNotifyStorageItemsUpdated();
/// Adds an empty entry unless the storage is open already, shows the screen, raises the event.
void NotifyStorageOpened(StorageType type, const std::string& ownerId, std::uint32_t objectId, std::int32_t weightLimit,
                         std::int32_t slotLimit);
/// Removes the entry before the screen is hidden and before listeners run.
void NotifyStorageClosed(StorageType type, const std::string& ownerId);
/// Raises the event first, then replaces the list of an open storage; items of one that is not open are not kept.
void NotifyStorageItemsUpdated(StorageType type, const std::string& ownerId,
                               const std::vector<CharacterItem>& storageItems);
void Clean();
}  // namespace ClientStorageActions

}  // namespace Korvane
