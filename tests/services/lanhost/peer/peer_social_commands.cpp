/*
 * Runs the party, guild, bank, storage and shop commands typed to this peer and prints what it
 * learns as JSON lines. RunSocialCommand picks out the words that belong here, requires a playing
 * character and hands over to Run, which fills a request and sends it through the matching client
 * handler. The handler gets a callback made by Reply, so the answer line of a request is printed
 * by that callback and not by Run. Watch keeps the latest invitations in the shared Pending
 * record, from which the accept commands take their ids.
 */
#include "peer.h"

#include "engine/base/object.h"
#include "engine/scene/find_objects.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/social_messages.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/party_request_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/network/records/storage_request_records.h"
#include "game/rules/guild_data.h"
#include "game/rules/inventory_type.h"
#include "game/rules/party_data.h"
#include "game/rules/social_group_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace DravelPeer {
namespace peer_social_commands_cpp {

using Json = nlohmann::ordered_json;

/// The callback of a request whose response action runs as the client's screens would run it, and whose outcome
/// becomes the answer line of `command`.
template <class Response>
Engine::ResponseHandler<Response> Reply(const std::string& command,
                                        void (*action)(Engine::ResponseHandlerData&, Engine::ResponseCode,
                                                       const Response&))
{
    // Captures the command and the action by value, because the callback may run after the words
    // of the command line are gone.
    return [command, action](Engine::ResponseHandlerData& data, Engine::ResponseCode code, const Response& response) {
        // The client's own action comes first, so whatever it changes is in place before a reader
        // sees the answer and sends the next command.
        action(data, code, response);
        Answer(command, code == Engine::ResponseCode::Success, std::string(Korvane::KeyName(response.message)));
    };
}

/// The last invitations this client was sent, to be accepted by the next `party-accept` or `guild-accept`.
struct Invitations {
    // One slot for each kind: a newer party invitation replaces the older one, but leaves the
    // guild invitation alone. Accepting doesn't clear a slot.
    Korvane::PartyInvitationData party;
    Korvane::GuildInvitationData guild;
    bool watching = false;
};

// The single record shared by the listeners, which write it, and Run, which reads it.
Invitations& Pending()
{
    static Invitations invitations;
    return invitations;
}

Engine::Object& Listener()
{
    static Engine::Object listener;
    return listener;
}

/// Invitations and storage changes become lines as they arrive.
void Watch()
{
    Invitations& pending = Pending();
    if (pending.watching)
        return;
    pending.watching = true;
    Korvane::ClientPartyActions::onNotifyPartyInvitation().AddListener(
        Listener(), [](const Korvane::PartyInvitationData& invitation) {
            // Stored before the line is printed, so a reader that reacts at once with party-accept
            // finds the ids in place. InviterId isn't printed but is sent back with the
            // acceptance.
            Pending().party = invitation;
            Say(Json{{"event", "party_invitation"},
                     {"inviter", invitation.InviterName},
                     {"partyId", invitation.PartyId},
                     {"shareExp", invitation.ShareExp}}
                    .dump());
        });
    Korvane::ClientGuildActions::onNotifyGuildInvitation().AddListener(
        Listener(), [](const Korvane::GuildInvitationData& invitation) {
            Pending().guild = invitation;
            Say(Json{{"event", "guild_invitation"},
                     {"inviter", invitation.InviterName},
                     {"guildId", invitation.GuildId},
                     {"guildName", invitation.GuildName}}
                    .dump());
        });
}

// Searches the player entities that exist on this client and returns the id of the first with that
// name. When there is none the result is empty, and the invite commands send it on as it is.
std::string PlayerIdByName(const std::string& name)
{
    for (const auto& player : Engine::FindObjectsOfType<Korvane::BasePlayerCharacterEntity>())
        if (player && player->CharacterName() == name)
            return player->Id();
    return {};
}

// An item without data keeps its entry, with an empty id. Dropping it would shift the later
// positions, which storage-take uses as indexes.
Json Items(const std::vector<Korvane::CharacterItem>& items)
{
    Json list = Json::array();
    for (const Korvane::CharacterItem& item : items) {
        const Engine::Ref<Korvane::BaseItem> data = item.GetItem();
        list.push_back({{"item", data ? data->Id() : std::string()}, {"amount", item.amount}});
    }
    return list;
}

/// `social`: the playing character's currencies and groups as this client knows them, and its open storages.
std::string SocialLine(const Korvane::BasePlayerCharacterEntity& self)
{
    Json line{{"event", "social"},
              {"name", self.CharacterName()},
              {"id", self.Id()},
              {"level", self.Level()},
              {"exp", self.Exp()},
              {"gold", Korvane::PlayerCharacterDataExtensions::GetCharacterSoftCurrency(self)},
              {"cash", self.UserCurrencies().hardCurrency},
              {"partyId", self.PartyId()},
              {"guildId", self.GuildId()},
              {"guildRole", self.GuildRole()},
              {"userLevel", self.UserLevel},
              {"safeArea", self.CurrentSafeArea()}};
    // Stays null in the line when the client is in no party; the guild below works the same way.
    Json party;
    if (const std::shared_ptr<Korvane::PartyData>& joined = Korvane::GameInstance::JoinedParty())
        party = {{"id", joined->id},
                 {"leader", joined->leaderId},
                 {"members", joined->GetMemberIds()},
                 {"shareExp", joined->shareExp}};
    line["party"] = party;
    Json guild;
    if (const std::shared_ptr<Korvane::GuildData>& joined = Korvane::GameInstance::JoinedGuild()) {
        // The character's own role field stays on the server; a client reads the roles from the guild.
        Json roles = Json::object();
        // Maps each member id to its role; the object starts as {} so that it is never null for a
        // joined guild.
        for (const std::string& member : joined->GetMemberIds())
            roles[member] = joined->GetMemberRole(member);
        guild = {{"id", joined->id},
                 {"name", joined->guildName},
                 {"leader", joined->leaderId},
                 {"members", joined->GetMemberIds()},
                 {"gold", joined->softCurrency},
                 {"roles", roles}};
    }
    line["guild"] = guild;
    Json storages = Json::array();
    for (const auto& [key, entry] : Korvane::GameInstance::OpenedStorages())
        storages.push_back({{"type", static_cast<int>(entry.first.storageType)},
                            {"owner", entry.first.storageOwnerId},
                            {"items", Items(entry.second)}});
    line["storages"] = storages;
    Json offers = Json::array();
    // These are the ids cash-buy accepts, since DataIdNamed searches the same registry; the gacha
    // list below serves gacha-open in the same way.
    for (const auto& [dataId, offer] : Korvane::GameInstance::CashShopItems())
        offers.push_back(offer ? offer->Id() : std::string());
    line["cashShop"] = offers;
    Json gachas = Json::array();
    for (const auto& [dataId, gacha] : Korvane::GameInstance::Gachas())
        gachas.push_back(gacha ? gacha->Id() : std::string());
    line["gachas"] = gachas;
    return line.dump();
}

// Knows the two storages these commands handle; other words give no value, and Run then ends in
// the "bad arguments" answer. Building storages are served by to-storage and from-storage.
std::optional<Korvane::StorageType> StorageTypeNamed(const std::string& word)
{
    if (word == "player")
        return Korvane::StorageType::Player;
    if (word == "guild")
        return Korvane::StorageType::Guild;
    return std::nullopt;
}

/// The storage of that type that this client has open.
std::optional<Korvane::StorageId> OpenStorage(Korvane::StorageType type)
{
    for (const auto& [key, entry] : Korvane::GameInstance::OpenedStorages())
        if (entry.first.storageType == type)
            return entry.first;
    return std::nullopt;
}

// Registries are keyed by number, so finding a string id takes a walk over the entries. Null
// entries are passed over and 0 stands for not found; the callers put that 0 into the request
// without a check.
template <class Registry>
std::int32_t DataIdNamed(const Registry& registry, const std::string& id)
{
    for (const auto& [dataId, data] : registry)
        if (data && data->Id() == id)
            return dataId;
    return 0;
}

/// `chat-forged SENDER GUILD_ID GUILD_NAME CHANNEL TEXT...`: a chat message that claims another sender and a guild
/// tag, as a dishonest client would send it.
void ChatForged(const std::string& line, const std::vector<std::string>& words)
{
    static const std::pair<const char*, Korvane::ChatChannel> names[] = {
        {"local", Korvane::ChatChannel::Local},     {"global", Korvane::ChatChannel::Global},
        {"whisper", Korvane::ChatChannel::Whisper}, {"party", Korvane::ChatChannel::Party},
        {"guild", Korvane::ChatChannel::Guild},     {"system", Korvane::ChatChannel::System}};
    const Engine::Ref<Korvane::IClientChatHandlers>& handlers = Korvane::GameInstance::ClientChatHandlers();
    // Six words are the least: the command, four fields and one word of text. The size test also
    // keeps words[2] from being read in a shorter line.
    const std::optional<long long> guildId = words.size() >= 6 ? Whole(words[2]) : std::nullopt;
    std::optional<Korvane::ChatChannel> channel;
    for (const auto& [name, value] : names)
        if (words.size() >= 6 && words[4] == name)
            channel = value;
    // A missing handler, too few words, a bad number and an unknown channel share one answer.
    // Returning the call is allowed because Answer returns void.
    if (!handlers || !guildId || !channel)
        return Answer("chat-forged", false, "usage: chat-forged SENDER GUILD_ID GUILD_NAME CHANNEL TEXT");
    Korvane::ChatMessage message;
    message.channel = *channel;
    message.senderName = words[1];
    message.guildId = static_cast<std::int32_t>(*guildId);
    message.guildName = words[3];
    // The claimed party or guild channel is the one the named sender's group would have.
    message.channelId = message.guildId;
    // The text is cut from the raw line and not joined from words, which keeps its spacing. In
    // "chat-forged Bob 7 Red guild hi  all" the end positions run 11, 15, 17, 21, 27, and the
    // message starts at 28 as "hi  all" with both spaces.
    std::size_t start = 0;
    // Searching from the end of the previous word finds a repeated word in its own place, such as
    // a sender called 7 with guild id 7.
    for (std::size_t word = 0; word < 5; ++word)
        start = line.find(words[word], start) + words[word].size();
    message.message = start + 1 < line.size() ? line.substr(start + 1) : std::string();
    handlers->SendChatMessage(message);
    // True means that the message was handed to the chat handler, not that the server accepted it.
    Answer("chat-forged", true);
}

/// The party, guild, bank, storage and shop requests of a player; true when `words` was one of them.
bool Run(const std::string& line, const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    namespace K = Korvane;
    const std::string& command = words[0];
    // The request branches below test their handler, so a command whose handler is missing matches
    // none of them and Run returns false.
    const auto& party = K::GameInstance::ClientPartyHandlers();
    const auto& guild = K::GameInstance::ClientGuildHandlers();
    const auto& bank = K::GameInstance::ClientBankHandlers();
    const auto& storage = K::GameInstance::ClientStorageHandlers();
    const auto& shop = K::GameInstance::ClientCashShopHandlers();
    const auto& gacha = K::GameInstance::ClientGachaHandlers();
    // Parsed for all commands, also those with a name in that place. A value that is missing or
    // isn't a whole number stays empty and matters only to the branches that test it.
    const std::optional<long long> first = words.size() >= 2 ? Whole(words[1]) : std::nullopt;
    const std::optional<long long> second = words.size() >= 3 ? Whole(words[2]) : std::nullopt;
    if (command == "social") {
        Say(SocialLine(self));
    } else if (command == "chat-forged") {
        ChatForged(line, words);
    } else if (command == "party-create" && party) {
        party->RequestCreateParty({true, true}, Reply(command, &K::ClientPartyActions::ResponseCreateParty));
    } else if (command == "party-invite" && party && words.size() == 2) {
        K::RequestSendPartyInvitationMessage request;
        request.inviteeId = PlayerIdByName(words[1]);
        party->RequestSendPartyInvitation(request, Reply(command, &K::ClientPartyActions::ResponseSendPartyInvitation));
    } else if (command == "party-accept" && party) {
        K::RequestAcceptPartyInvitationMessage request;
        // Both ids come from the last party invitation stored by Watch, so a second party-accept
        // sends the same ids again until a newer invitation arrives.
        request.partyId = Pending().party.PartyId;
        request.inviterId = Pending().party.InviterId;
        party->RequestAcceptPartyInvitation(request,
                                            Reply(command, &K::ClientPartyActions::ResponseAcceptPartyInvitation));
    } else if (command == "party-leave" && party) {
        party->RequestLeaveParty({}, Reply(command, &K::ClientPartyActions::ResponseLeaveParty));
    } else if (command == "guild-create" && guild && words.size() == 2) {
        K::RequestCreateGuildMessage request;
        // The name is a single word: a name with a space makes three or more words and fails the
        // test above.
        request.guildName = words[1];
        guild->RequestCreateGuild(request, Reply(command, &K::ClientGuildActions::ResponseCreateGuild));
    } else if (command == "guild-invite" && guild && words.size() == 2) {
        K::RequestSendGuildInvitationMessage request;
        request.inviteeId = PlayerIdByName(words[1]);
        guild->RequestSendGuildInvitation(request, Reply(command, &K::ClientGuildActions::ResponseSendGuildInvitation));
    } else if (command == "guild-accept" && guild) {
        K::RequestAcceptGuildInvitationMessage request;
        request.guildId = Pending().guild.GuildId;
        request.inviterId = Pending().guild.InviterId;
        guild->RequestAcceptGuildInvitation(request,
                                            Reply(command, &K::ClientGuildActions::ResponseAcceptGuildInvitation));
    } else if (command == "guild-storage-role" && guild && first && K::GameInstance::JoinedGuild()) {
        // `guild-storage-role ROLE`: the leader lets the guild's role ROLE use the guild storage.
        K::RequestChangeGuildRoleMessage request;
        // ROLE is narrowed to eight bits, so 257 would be sent as 1.
        request.guildRole = static_cast<std::uint8_t>(*first);
        // The request carries the whole role record, so it starts from the role's current data;
        // only the storage right is switched on and the rest goes back as it was.
        request.guildRoleData = K::GameInstance::JoinedGuild()->GetRole(request.guildRole);
        request.guildRoleData.canUseStorage = true;
        guild->RequestChangeGuildRole(request, Reply(command, &K::ClientGuildActions::ResponseChangeGuildRole));
    } else if (command == "guild-deposit" && bank && first) {
        K::RequestDepositGuildSoftCurrencyMessage request;
        request.softCurrency = *first;
        bank->RequestDepositGuildSoftCurrency(request,
                                              Reply(command, &K::ClientBankActions::ResponseDepositGuildSoftCurrency));
    } else if (command == "guild-withdraw" && bank && first) {
        K::RequestWithdrawGuildSoftCurrencyMessage request;
        request.softCurrency = *first;
        bank->RequestWithdrawGuildSoftCurrency(
            request, Reply(command, &K::ClientBankActions::ResponseWithdrawGuildSoftCurrency));
    } else if (command == "storage-open" && storage && words.size() == 2 && StorageTypeNamed(words[1])) {
        K::RequestOpenStorageMessage request;
        request.storageType = *StorageTypeNamed(words[1]);
        storage->RequestOpenStorage(request, Reply(command, &K::ClientStorageActions::ResponseOpenStorage));
    } else if (command == "storage-close" && storage) {
        storage->RequestCloseStorage({}, Reply(command, &K::ClientStorageActions::ResponseCloseStorage));
    } else if ((command == "storage-put" || command == "storage-take") && storage && words.size() == 4 &&
               StorageTypeNamed(words[1]) && second && Whole(words[3])) {
        // `storage-put TYPE BAG_INDEX AMOUNT`, `storage-take TYPE STORAGE_INDEX AMOUNT`, with the open storage.
        const std::optional<K::StorageId> id = OpenStorage(*StorageTypeNamed(words[1]));
        // This branch answers by itself and Run still returns true, so no second answer follows.
        if (!id)
            Answer(command, false, "that storage is not open");
        else if (command == "storage-put") {
            K::RequestMoveItemToStorageMessage request;
            request.storageType = id->storageType;
            request.storageOwnerId = id->storageOwnerId;
            request.inventoryItemIndex = static_cast<std::int32_t>(*second);
            request.inventoryItemAmount = static_cast<std::int32_t>(*Whole(words[3]));
            // -1 names no slot in the storage, so the request asks for no particular place.
            request.storageItemIndex = -1;
            request.inventoryType = K::InventoryType::NonEquipItems;
            storage->RequestMoveItemToStorage(request,
                                              Reply(command, &K::ClientStorageActions::ResponseMoveItemToStorage));
        } else {
            K::RequestMoveItemFromStorageMessage request;
            request.storageType = id->storageType;
            request.storageOwnerId = id->storageOwnerId;
            // Here the index is a position in the storage's item list, as the "items" of the
            // social line show it.
            request.storageItemIndex = static_cast<std::int32_t>(*second);
            request.storageItemAmount = static_cast<std::int32_t>(*Whole(words[3]));
            request.inventoryItemIndex = -1;
            request.inventoryType = K::InventoryType::NonEquipItems;
            storage->RequestMoveItemFromStorage(request,
                                                Reply(command, &K::ClientStorageActions::ResponseMoveItemFromStorage));
        }
    } else if (command == "cash-package" && shop && words.size() == 2) {
        // What a store's purchase would confirm: the package's cash is added by the host.
        K::RequestCashPackageBuyValidationMessage request;
        request.dataId = DataIdNamed(K::GameInstance::CashPackages(), words[1]);
        shop->RequestCashPackageBuyValidation(
            request, Reply(command, &K::ClientCashShopActions::ResponseCashPackageBuyValidation));
    } else if (command == "cash-buy" && shop && words.size() == 4 && second && Whole(words[3])) {
        // `cash-buy ITEM AMOUNT CURRENCY`: currency 0 pays cash, 1 soft currency, any other number is sent as it is.
        K::RequestCashShopBuyMessage request;
        request.dataId = DataIdNamed(K::GameInstance::CashShopItems(), words[1]);
        request.amount = static_cast<std::int32_t>(*second);
        request.currencyType = static_cast<K::CashShopItemCurrencyType>(*Whole(words[3]));
        shop->RequestCashShopBuy(request, Reply(command, &K::ClientCashShopActions::ResponseCashShopBuy));
    } else if (command == "gacha-open" && gacha && words.size() == 3) {
        K::RequestOpenGachaMessage request;
        request.dataId = DataIdNamed(K::GameInstance::Gachas(), words[1]);
        // Any word but "multiple" asks for a single opening, a misspelt word included.
        request.openMode = words[2] == "multiple" ? K::GachaOpenMode::Multiple : K::GachaOpenMode::Single;
        gacha->RequestOpenGacha(request, Reply(command, &K::ClientGachaActions::ResponseOpenGacha));
    } else {
        return false;
    }
    return true;
}

}  // namespace peer_social_commands_cpp

// False means that the command isn't one of these, so a caller can try others. True means that it
// was dealt with here, also when the printed answer is a failure.
bool RunSocialCommand(const std::string& line, const std::vector<std::string>& words)
{
    // A new command needs an entry here and a branch in Run: without the entry it never reaches
    // Run, without the branch it ends in the "bad arguments" answer.
    static const std::vector<std::string> commands = {
        "social",         "chat-forged",  "party-create",  "party-invite",      "party-accept",
        "party-leave",    "guild-create", "guild-invite",  "guild-accept",      "guild-deposit",
        "guild-withdraw", "storage-open", "storage-close", "storage-put",       "storage-take",
        "cash-package",   "cash-buy",     "gacha-open",    "guild-storage-role"};
    // Called before the name is tested, so any command line passed in starts the listening.
    // Invitations that arrive before the first call aren't stored.
    peer_social_commands_cpp::Watch();
    // Handled ahead of the list because it needs no playing character.
    if (!words.empty() && words[0] == "announcement") {
        Say(AnnouncementLine());
        return true;
    }
    if (words.empty() || std::find(commands.begin(), commands.end(), words[0]) == commands.end())
        return false;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
    if (!self) {
        Answer(words[0], false, "no playing character");
        return true;
    }
    if (!peer_social_commands_cpp::Run(line, words, *self))
        Answer(words[0], false, "bad arguments or no handlers");
    return true;
}

}  // namespace DravelPeer
