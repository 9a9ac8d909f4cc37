/*
 * Drives trading from the test peer: deals between players, shops, duels, riding vehicles and
 * gifts of gold. RunCommerceCommand first checks that the command belongs here, then has the
 * shared Notices object follow the playing character, and passes the words to a handler or
 * straight to the character's component. What comes back later arrives through component events,
 * which Notices tells as lines of their own and partly remembers. trade-state joins that memory
 * with what can be read from the scene at that moment. Events raised before the first command that
 * makes Notices follow the character are not heard.
 */
#include "peer.h"

#include "engine/base/object.h"
#include "engine/net/network_identity.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/entities/player/player_character_dueling_component.h"
#include "game/entities/player/player_character_vending_component.h"
#include "game/entities/vehicle/vehicle_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/warp_portal_entity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace DravelPeer {
namespace peer_commerce_commands_cpp {

using Json = nlohmann::ordered_json;
using Player = Korvane::BasePlayerCharacterEntity;

Json Position(glm::vec3 position)
{
    return Json::array({position.x, position.y, position.z});
}

// The names are part of the peer's output, so whoever reads the lines depends on their spelling. A
// value outside the four cases gives "unknown".
std::string StateName(Korvane::DealingState state)
{
    switch (state) {
        case Korvane::DealingState::None:
            return "none";
        case Korvane::DealingState::Dealing:
            return "dealing";
        case Korvane::DealingState::LockDealing:
            return "locked";
        case Korvane::DealingState::ConfirmDealing:
            return "confirmed";
    }
    return "unknown";
}

// Events may carry an empty player; 0 is told in that case instead of dereferencing it.
std::uint32_t IdOf(const Engine::Ref<Player>& player)
{
    return player ? player->GetObjectId() : 0;
}

// An entry whose item data cannot be found stays in the list with an empty name, so positions in
// the list still match positions in the shop.
Json Listing(const Korvane::VendingItems& items)
{
    Json list = Json::array();
    for (const Korvane::VendingItem& entry : items) {
        const Engine::Ref<Korvane::BaseItem> data = entry.item.GetItem();
        list.push_back(
            {{"item", data ? data->Id() : std::string()}, {"amount", entry.item.amount}, {"price", entry.price}});
    }
    return list;
}

/// What the client hears of its trades: the server tells the owner only, through events on its own components and,
/// for a shop it browses, on the seller's.
struct Notices : Engine::Object {
    Engine::Ref<Player> watched;
    // Kept so that Browse can take its listener off the last shop before it turns to another.
    Engine::Ref<Korvane::PlayerCharacterVendingComponent> browsed;
    std::string dealState = "none";
    std::string partnerDealState = "none";
    std::uint32_t dealPartner = 0;
    // The last item list heard from the browsed shop; empty again as soon as another shop is
    // opened or this one is left.
    Korvane::VendingItems shopSeen;

    // Subscribes to the deal and duel events of the playing character. It may be called before
    // every command: the same character again returns at once, so its listeners are not added
    // twice, while a new character starts with cleared deal state.
    void Follow(const Engine::Ref<Player>& self)
    {
        if (!self || self == watched)
            return;
        watched = self;
        dealState = partnerDealState = "none";
        dealPartner = 0;
        Engine::Object& me = *this;
        // This object is the owner of the listeners, and some of the lambdas below also write to
        // it through this. That holds because the one instance is the static in Heard.
        self->Dealing->onRequestDealing.AddListener(me, [](const Engine::Ref<Player>& from) {
            Say(Json{{"event", "deal_request"}, {"from", IdOf(from)}}.dump());
        });
        self->Dealing->onStartDealing.AddListener(me, [this](const Engine::Ref<Player>& partner) {
            dealPartner = IdOf(partner);
            Say(Json{{"event", "deal_start"}, {"partner", dealPartner}}.dump());
        });
        self->Dealing->onUpdateDealingState.AddListener(me, [this](Korvane::DealingState state) {
            dealState = StateName(state);
            // The end of a deal arrives as state None, the point where the partner is forgotten;
            // otherwise trade-state would go on naming the last one.
            if (state == Korvane::DealingState::None)
                dealPartner = 0;
            Say(Json{{"event", "deal_state"}, {"state", dealState}}.dump());
        });
        // The partner's state is only remembered and tells no line of its own, so it has to be
        // read with trade-state.
        self->Dealing->onUpdateAnotherDealingState.AddListener(
            me, [this](Korvane::DealingState state) { partnerDealState = StateName(state); });
        self->Dueling->onRequestDueling.AddListener(me, [](const Engine::Ref<Player>& from) {
            Say(Json{{"event", "duel_request"}, {"from", IdOf(from)}}.dump());
        });
        self->Dueling->onStartDueling.AddListener(me, [](const Engine::Ref<Player>& opponent, float countDown,
                                                         float duration) {
            Say(Json{
                {"event", "duel_start"}, {"opponent", IdOf(opponent)}, {"countDown", countDown}, {"duration", duration}}
                    .dump());
        });
        self->Dueling->onEndDueling.AddListener(me, [](const Engine::Ref<Player>& loser) {
            Say(Json{{"event", "duel_end"}, {"loser", IdOf(loser)}}.dump());
        });
    }

    // Moves the shop listener from the old seller to the new one. An empty seller only drops the
    // old listener and the remembered items, which is how vend-leave uses it.
    void Browse(const Engine::Ref<Player>& seller)
    {
        if (browsed)
            browsed->onUpdateItems.RemoveListeners(*this);
        // Cleared before the new shop has sent anything, so that trade-state does not show the
        // last shop's items under the new seller.
        shopSeen.clear();
        browsed = seller ? seller->Vending : Engine::Ref<Korvane::PlayerCharacterVendingComponent>();
        if (browsed)
            browsed->onUpdateItems.AddListener(*this, [this](const Korvane::VendingItems& items) {
                // The whole list is replaced on each update, so items that were sold out of it
                // disappear here too.
                shopSeen = items;
                Say(Json{{"event", "shop_items"}, {"items", Listing(items)}}.dump());
            });
    }
};

// The one Notices object, shared by all commands; the listeners it owns and the state it gathers
// last from one command to the next.
Notices& Heard()
{
    static Notices notices;
    return notices;
}

// Only players present in this instance's scene can be found; for others the Ref is empty, and
// Browse accepts that.
Engine::Ref<Player> PlayerById(long long id)
{
    for (const auto& player : Engine::FindObjectsOfType<Player>())
        if (player && player->GetObjectId() == static_cast<std::uint32_t>(id))
            return player;
    return {};
}

Engine::Ref<Korvane::VehicleEntity> VehicleById(long long id)
{
    for (const auto& vehicle : Engine::FindObjectsOfType<Korvane::VehicleEntity>())
        if (vehicle && vehicle->GetObjectId() == static_cast<std::uint32_t>(id))
            return vehicle;
    return {};
}

/// `trade-state`: the playing character's currency, bag, deal, shop, browsed shop and duel, and the vehicles and
/// portals in view with their seats.
void TradeState(Player& self)
{
    Notices& heard = Heard();
    Json bag = Json::array();
    // The bag is told in index order with nothing left out, so a position in this list is the
    // BAG_INDEX that deal-item and vend-start expect.
    for (int index = 0; index < self.NonEquipItems().Count(); ++index) {
        const Korvane::CharacterItem entry = self.NonEquipItems()[index];
        const Engine::Ref<Korvane::BaseItem> data = entry.GetItem();
        bag.push_back({{"item", data ? data->Id() : std::string()}, {"amount", entry.amount}});
    }
    Json vehicles = Json::array();
    for (const auto& vehicle : Engine::FindObjectsOfType<Korvane::VehicleEntity>()) {
        if (!vehicle)
            continue;
        Json seats = Json::array();
        // One entry for each seat, in seat order, so the position in the list is the seat number
        // used by `ride`.
        for (std::size_t seat = 0; seat < vehicle->SyncPassengerIds().Count(); ++seat)
            seats.push_back(vehicle->SyncPassengerIds()[seat]);
        vehicles.push_back({{"id", vehicle->GetObjectId()},
                            {"title", vehicle->EntityTitle()},
                            {"position", Position(vehicle->GetTransform().Position())},
                            {"seats", seats}});
    }
    Json portals = Json::array();
    for (const auto& portal : Engine::FindObjectsOfType<Korvane::WarpPortalEntity>())
        if (portal)
            portals.push_back(
                {{"id", portal->GetObjectId()}, {"position", Position(portal->GetTransform().Position())}});
    Json safe = Json::array();
    for (const auto& player : Engine::FindObjectsOfType<Player>())
        if (player && player->IsInSafeArea())
            safe.push_back(player->GetObjectId());
    // Empty when the character rides nothing, in which case the line below gives null instead of a
    // vehicle and seat.
    const Engine::Ref<Korvane::IVehicleEntity> riding = self.PassengingVehicleEntity();
    const Korvane::VendingData& shop = self.Vending->Data();
    Say(Json{{"event", "trade_state"},
             {"id", self.GetObjectId()},
             {"name", self.CharacterName()},
             {"position", Position(self.GetTransform().Position())},
             {"gold", Korvane::PlayerCharacterDataExtensions::GetCharacterSoftCurrency(self)},
             {"bag", bag},
             {"deal",
              {{"state", heard.dealState}, {"partner", heard.dealPartner}, {"partnerState", heard.partnerDealState}}},
             {"shop", {{"open", shop.isStarted}, {"title", shop.title}}},
             {"browsing", heard.browsed ? Json(heard.browsed->GetObjectId()) : Json()},
             {"shopSeen", Listing(heard.shopSeen)},
             {"duel", static_cast<int>(self.Dueling->State())},
             {"riding", riding ? Json{{"vehicle", riding->Identity() ? riding->Identity()->GetObjectId() : 0},
                                      {"seat", self.PassengingVehicleSeatIndex()}}
                               : Json()},
             {"vehicles", vehicles},
             {"safe", self.IsInSafeArea()},
             {"playersInSafeAreas", safe},
             {"portals", portals}}
            .dump());
}

/// `vend-start TITLE BAG_INDEX:AMOUNT:PRICE...`
void StartVending(const std::vector<std::string>& words, Player& self)
{
    // Gathers all entries first and sends them in one call. A single bad entry ends the command
    // with the usage answer, so a shop never opens with part of the list.
    Korvane::StartVendingItems listing;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Splits the word at its first two colons. For "0:5:100" they are at 1 and 3, which gives
        // index 0, amount 5 and price 100. With fewer than two colons second is npos, all three
        // values stay empty and the entry is refused.
        const std::size_t first = word.find(':');
        const std::size_t second = first == std::string::npos ? first : word.find(':', first + 1);
        const std::optional<long long> index =
            second != std::string::npos ? Whole(word.substr(0, first)) : std::nullopt;
        const std::optional<long long> amount =
            second != std::string::npos ? Whole(word.substr(first + 1, second - first - 1)) : std::nullopt;
        const std::optional<long long> price =
            second != std::string::npos ? Whole(word.substr(second + 1)) : std::nullopt;
        // The index is checked against the bag here because the next statement reads the bag with
        // it.
        if (!index || !amount || !price || *index < 0 || *index >= self.NonEquipItems().Count())
            return Answer("vend-start", false, "usage: vend-start TITLE BAG_INDEX:AMOUNT:PRICE...");
        // The listing names the item by its id, not by its place in the bag, so the index serves
        // only to find it here.
        listing.push_back({self.NonEquipItems()[static_cast<int>(*index)].id, static_cast<std::int32_t>(*amount),
                           static_cast<std::int32_t>(*price)});
    }
    // With fewer than three words the loop above has not run, so this catches a missing title as
    // well as a shop without entries, before words[1] is read.
    if (words.size() < 3)
        return Answer("vend-start", false, "usage: vend-start TITLE BAG_INDEX:AMOUNT:PRICE...");
    Answer("vend-start", self.Vending->CallCmdStartVending(words[1], listing));
}

/// `deal-item BAG_INDEX AMOUNT`
void DealItem(const std::vector<std::string>& words, Player& self)
{
    const std::optional<long long> index = words.size() == 3 ? Whole(words[1]) : std::nullopt;
    const std::optional<long long> amount = words.size() == 3 ? Whole(words[2]) : std::nullopt;
    // With three items in the bag the valid indexes are 0 to 2; the check comes before the bag is
    // read to get the item's id.
    if (!index || !amount || *index < 0 || *index >= self.NonEquipItems().Count())
        return Answer("deal-item", false, "usage: deal-item BAG_INDEX AMOUNT");
    Answer("deal-item", self.Dealing->CallCmdSetDealingItem(self.NonEquipItems()[static_cast<int>(*index)].id,
                                                            static_cast<std::int32_t>(*amount)));
}

/// `gold NAME AMOUNT`, on the host: adds soft currency to that player on the server.
void Gold(const std::vector<std::string>& words)
{
    const std::optional<long long> amount = words.size() == 3 ? Whole(words[2]) : std::nullopt;
    if (!amount)
        return Answer("gold", false, "usage: gold NAME AMOUNT");
    for (const auto& player : Engine::FindObjectsOfType<Player>())
        if (player && player->CharacterName() == words[1]) {
            // The currency is changed directly on the character, so this is refused where the
            // instance is not the server for that player.
            if (!player->IsServer())
                return Answer("gold", false, "only the host gives");
            Korvane::PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*player, *amount);
            return Answer("gold", true);
        }
    Answer("gold", false, "no such player");
}

/// The commands that name another object by its id: `ride VEHICLE SEAT`, `deal-request`, `vend-open`,
/// `duel-request` PLAYER.
bool RunNamingCommand(const std::vector<std::string>& words, Player& self)
{
    const std::string& command = words[0];
    const std::optional<long long> id = words.size() >= 2 ? Whole(words[1]) : std::nullopt;
    if (command == "ride") {
        const std::optional<long long> seat = words.size() == 3 ? Whole(words[2]) : std::nullopt;
        // The seat is sent as one byte, so it must lie within 0 to 255; without the check 256
        // would be cast to 0 and name another seat.
        if (!id || !seat || *seat < 0 || *seat > 255)
            return Answer(command, false, "usage: ride VEHICLE_ID SEAT"), true;
        // Checked here because entering a vehicle gives no result to answer with: the ok below
        // only means that the request was made.
        if (!VehicleById(*id))
            return Answer(command, false, "no such vehicle in view"), true;
        self.CallCmdEnterVehicle(static_cast<std::uint32_t>(*id), static_cast<std::uint8_t>(*seat));
        return Answer(command, true), true;
    }
    if (command != "deal-request" && command != "vend-open" && command != "duel-request")
        return false;
    if (!id)
        return Answer(command, false, "usage: " + command + " PLAYER_ID"), true;
    // The player is not looked up first; the id goes out as given, and the answer is what the call
    // returns.
    if (command == "deal-request")
        return Answer(command, self.Dealing->CallCmdSendDealingRequest(static_cast<std::uint32_t>(*id))), true;
    if (command == "duel-request")
        return Answer(command, self.Dueling->CallCmdSendDuelingRequest(static_cast<std::uint32_t>(*id))), true;
    // The listener is put in place before the subscription is sent, so that the first item list
    // cannot arrive unheard.
    Heard().Browse(PlayerById(*id));
    return Answer(command, self.Vending->CallCmdSubscribe(static_cast<std::uint32_t>(*id))), true;
}

}  // namespace peer_commerce_commands_cpp

// Returns false for a command of another group and true once the command has been answered, even
// if it failed. Reads words[0], so words must not be empty.
bool RunCommerceCommand(const std::vector<std::string>& words)
{
    using namespace peer_commerce_commands_cpp;
    // This list decides what belongs to the group. A new command needs an entry here and a branch
    // below; with only the entry it would run to the last line and decline a duel.
    static const std::vector<std::string> names = {
        "trade-state", "gold",       "ride",      "get-off",      "deal-request", "deal-accept", "deal-decline",
        "deal-item",   "deal-gold",  "deal-lock", "deal-confirm", "deal-cancel",  "vend-start",  "vend-stop",
        "vend-open",   "vend-leave", "vend-buy",  "duel-request", "duel-accept",  "duel-decline"};
    const std::string& command = words[0];
    if (std::find(names.begin(), names.end(), command) == names.end())
        return false;
    // Handled ahead of the character check because it acts on a player found by name, so the host
    // needs no playing character of its own for it.
    if (command == "gold")
        return Gold(words), true;
    const Engine::Ref<Player> self = Korvane::GameInstance::PlayingCharacterEntity();
    if (!self)
        return Answer(command, false, "no playing character"), true;
    // Done before any other command is carried out, so that the events it leads to already find
    // their listeners.
    Heard().Follow(self);
    if (command == "trade-state")
        return TradeState(*self), true;
    if (RunNamingCommand(words, *self))
        return true;
    // Empty when the word is missing or not a whole number. The commands that use it test it
    // first, so they then answer false without calling the component.
    const std::optional<long long> number = words.size() >= 2 ? Whole(words[1]) : std::nullopt;
    if (command == "get-off")
        return self->CallCmdExitVehicle(), Answer(command, true), true;
    if (command == "deal-accept")
        return Answer(command, self->Dealing->CallCmdAcceptDealingRequest()), true;
    if (command == "deal-decline")
        return Answer(command, self->Dealing->CallCmdDeclineDealingRequest()), true;
    if (command == "deal-item")
        return DealItem(words, *self), true;
    if (command == "deal-gold")
        return Answer(command, number && self->Dealing->CallCmdSetDealingSoftCurrency(*number)), true;
    if (command == "deal-lock")
        return Answer(command, self->Dealing->CallCmdLockDealing()), true;
    if (command == "deal-confirm")
        return Answer(command, self->Dealing->CallCmdConfirmDealing()), true;
    if (command == "deal-cancel")
        return Answer(command, self->Dealing->CallCmdCancelDealing()), true;
    if (command == "vend-start")
        return StartVending(words, *self), true;
    if (command == "vend-stop")
        return Answer(command, self->Vending->CallCmdStopVending()), true;
    if (command == "vend-leave") {
        // The listener is taken off and the remembered items are cleared before the server is
        // told, so updates still on their way are no longer reported.
        Heard().Browse({});
        return Answer(command, self->Vending->CallCmdUnsubscribe()), true;
    }
    if (command == "vend-buy")
        return Answer(command, number && self->Vending->CallCmdBuyItem(static_cast<std::int32_t>(*number))), true;
    if (command == "duel-accept")
        return Answer(command, self->Dueling->CallCmdAcceptDuelingRequest()), true;
    // Only duel-decline is left at this point, since every other name in the list has returned
    // above.
    return Answer(command, self->Dueling->CallCmdDeclineDuelingRequest()), true;
}

}  // namespace DravelPeer
