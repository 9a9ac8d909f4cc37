// A LAN host with one guest that has entered the game: the input is a sequence of that guest's messages and requests,
// each "kind, id (two bytes), length, payload" (kind bit 0: a request, else a message; bit 1: unreliable; the length
// one to three bytes, see ForEachRecord). The host must survive any of them, and the guest may not come out richer: it
// may trade money for goods at the shop's prices, but it may own no more in all (see Wealth), no more hard currency,
// and no more units of an item no shop sells. The host's own player takes any trade the guest offers and gives nothing,
// so neither may the two players together come out richer.
//
// Before any input the check is tried on made-up copies, which it must find (ProveTheWealthCheck).
//
// With DRAVEL_FUZZ_WRITE_SEEDS=<folder> the program instead writes the seeds of the wealth requests, calls and chat
// commands there (built from the real records, so that they parse), plays each once and prints what it did to the
// guest's wealth, and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/binary.h"
#include "engine/net/net_value.h"
#include "engine/net/network_types.h"
#include "game/character/social_messages.h"
#include "game/data/items/cash_shop.h"
#include "game/entities/player/crafting/player_character_crafting_component.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/network/game_networking_consts.h"
#include "game/network/records/base_response_message.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/mail_request_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/network/records/storage_request_records.h"
#include "game/rules/character_item_stacking.h"
#include "lan_game.h"

namespace fuzz_host_client_packets {

using namespace fuzz_lan_game;

/// Sends the records; with `answers`, notes each request's answer there as "id:code:key".
void Play(const uint8_t* data, size_t size, Game& game, std::string* answers = nullptr)
{
    // ForEachRecord cuts the input into records; this callback decides how each one is sent. The
    // low bit of `kind` settles it: 0x30 goes out as a message with the given delivery method,
    // 0x31 as a request, where `method` is not used.
    ForEachRecord(
        data, size, game,
        [&](std::uint8_t kind, std::uint16_t id, Engine::DeliveryMethod method, const Engine::PayloadWriter& write) {
            // The two request branches send the same id and payload with the same timeout and
            // differ in the response type and handler. A fuzzing run passes no `answers`, so its
            // responses are read as empty messages and dropped. With `answers`, a request 12
            // answered with code 1 and message 0 appends " 12:1:0".
            if ((kind & 1) == 0)
                game.guest->ClientSendMessage(id, 0, method, write);
            else if (!answers)
                game.guest->ClientSendRequest<Engine::EmptyMessage, Engine::EmptyMessage>(id, {}, {}, 30000, write);
            else
                game.guest->ClientSendRequest<Engine::EmptyMessage, Korvane::BaseResponseMessage>(
                    id, {},
                    [answers, id](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                  const Korvane::BaseResponseMessage& response) {
                        *answers += " " + std::to_string(id) + ":" + std::to_string(static_cast<int>(code)) + ":" +
                                    std::to_string(static_cast<int>(response.message));
                    },
                    30000, write);
        });
}

// The guest's calls are protected members; these name them so that their call numbers can be looked up.
struct Character : Korvane::BasePlayerCharacterEntity {
    using BaseCharacterEntity::CmdDropItem;
    using BaseCharacterEntity::CmdPickupNearbyItems;
    using BasePlayerCharacterEntity::CmdAppendCraftingQueueItem;
    using BasePlayerCharacterEntity::CmdUseItem;
};
// None of these four structs is instantiated; they serve to take member addresses such as
// `&NpcAction::CmdBuyNpcItem`. A seed that needs another protected call needs a using line here
// first.
struct NpcAction : Korvane::PlayerCharacterNpcActionComponent {
    using PlayerCharacterNpcActionComponent::CmdBuyNpcItem;
    using PlayerCharacterNpcActionComponent::CmdHideNpcDialog;
    using PlayerCharacterNpcActionComponent::CmdSelectNpcDialogMenu;
};
// These five calls make up one trade, used by the seed "trade_with_the_host" in the order request,
// item, money, lock, confirm.
struct Dealing : Korvane::PlayerCharacterDealingComponent {
    using PlayerCharacterDealingComponent::CmdConfirmDealing;
    using PlayerCharacterDealingComponent::CmdLockDealing;
    using PlayerCharacterDealingComponent::CmdSendDealingRequest;
    using PlayerCharacterDealingComponent::CmdSetDealingItem;
    using PlayerCharacterDealingComponent::CmdSetDealingSoftCurrency;
};
struct Building : Korvane::PlayerCharacterBuildingComponent {
    using PlayerCharacterBuildingComponent::CmdConstructBuilding;
};

/// Seed records, written as ForEachRecord reads them.
class SeedWriter {
public:
    // One writer serves all seeds of a run: Request, Call and Chat append to the seed in progress
    // and return the writer for chaining, and Write closes that seed so that the next chain starts
    // empty.
    explicit SeedWriter(std::filesystem::path folder) : _folder(std::move(folder))
    {
        // Missing parent folders are made as well, and a folder that already exists is no error,
        // so seeds can be written to the same place again.
        std::filesystem::create_directories(_folder);
    }

    /// Kind 0x31: a request, after which four frames pass.
    template <class Message>
    SeedWriter& Request(std::uint16_t id, const Message& request)
    {
        // The record's own Serialize lays out the payload, so a field added to a request reaches
        // the seeds without a change here.
        Engine::BinaryWriter writer;
        request.Serialize(writer);
        return Record(0x31, id, writer.Data());
    }

    /// A remote call of the guest's entity, or of one of its parts.
    template <class C, class... Params, class... Args>
    SeedWriter& Call(const Engine::NetworkBehaviour& behaviour, void (C::*method)(Params...), Args&&... args)
    {
        // The call number is looked up from the member pointer, so seeds written anew stay right
        // when calls are added or reordered. Seeds already on disk keep the old numbers.
        const int index = behaviour.CallIndexOf(method);
        const Engine::Ref<Engine::NetworkIdentity> identity = behaviour.Identity();
        // Tested before anything is written: the index is cast to one byte below, so a -1 for an
        // unknown call would go out as 255 instead of being noticed.
        if (index < 0 || !identity)
            Fail("a call the guest's entity does not know");
        // The order is fixed: object id, part of the object, number of the call, then the
        // arguments from left to right. Each argument is first converted to the type the call
        // declares, so its encoding follows the signature and not the literal passed in; a literal
        // 2 for a wider integer parameter is written as that wider type. A wrong number of
        // arguments does not compile.
        Engine::BinaryWriter writer;
        writer.PutPackedUInt(identity->GetObjectId());
        writer.PutByte(behaviour.BehaviourIndex());
        writer.PutByte(static_cast<std::uint8_t>(index));
        (Engine::WriteNetValue(writer, static_cast<std::decay_t<Params>>(args)), ...);
        return Record(0x30, Engine::ObjectMessages::Call, writer.Data());
    }

    // Chat lines travel as messages, so no answer to them appears in the printed list.
    // `claimsServer` fills a field that the sender itself controls, which lets a seed present a
    // guest's line as the server's.
    SeedWriter& Chat(const std::string& line, bool claimsServer = false)
    {
        Korvane::ChatMessage message;
        message.message = line;
        message.sendByServer = claimsServer;
        Engine::BinaryWriter writer;
        message.Serialize(writer);
        return Record(0x30, Korvane::GameNetworkingConsts::Chat, writer.Data());
    }

    /// Ends the seed begun by the records before: writes it under `name`.
    void Write(const std::string& name)
    {
        // Binary mode keeps bytes that look like line ends from being translated on Windows, and
        // truncation keeps the tail of a longer earlier seed from staying behind.
        std::ofstream out(_folder / ("wealth_" + name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(_seed.data()), static_cast<std::streamsize>(_seed.size()));
        // The bytes are kept under the name without the "wealth_" prefix, for the replay and its
        // printout.
        _seeds.emplace_back(name, std::move(_seed));
        // A vector that was moved from holds no promised content, so it is cleared before the next
        // chain appends to it.
        _seed.clear();
    }

    // The reference is good while the writer lives; WriteSeeds copies the list because it needs
    // the seeds after the writer is gone.
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& Seeds() const { return _seeds; }

    // Public, because WriteSeeds also reports a failed set-up through it. It ends the process with
    // status 1, so callers may rely on the tested condition after the call.
    [[noreturn]] static void Fail(const char* what)
    {
        std::fprintf(stderr, "seeds: %s\n", what);
        std::exit(1);
    }

private:
    // The common end of Request, Call and Chat, and so the one place where the length limit is
    // enforced.
    SeedWriter& Record(std::uint8_t kind, std::uint16_t id, std::span<const std::uint8_t> payload)
    {
        // A payload that is too long stops the program instead of being cut, since a cut record
        // would no longer do what the seed's name says. The longest text in the seeds is a chat
        // line of 6000 characters, so MaxRecordLength must leave room for that.
        if (payload.size() > MaxRecordLength)
            Fail("a payload longer than a record holds");
        AppendRecord(_seed, kind, id, payload);
        return *this;
    }

    std::filesystem::path _folder;
    // The seed in progress; empty between a Write and the next record.
    std::vector<std::uint8_t> _seed;
    // Finished seeds in the order they were written, which is also the order of the replay.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> _seeds;
};

// Turns a data id into a readable id for the printouts. It searches the whole item list on each
// call, which the seed run can afford; the check of a fuzzed input does not use it.
std::string NameOf(std::int32_t dataId)
{
    for (const Engine::Ref<Korvane::BaseItem>& item : Content::Get().database->items)
        if (item && item->DataId() == dataId)
            return item->Id();
    // An id that no item in the database has is printed as its number.
    return std::to_string(dataId);
}

/// Where the guest's things are: bag, worn, hands, locker.
std::string Places(Game& game)
{
    using namespace Korvane;
    // WriteSeeds compares two of these texts to tell whether something moved, so the order within
    // a place counts: sorting the bag changes the text although the wealth stays equal. Money is
    // not part of it.
    std::string text;
    // Slots with data id 0 are empty and are skipped, so a stack that merely moves into a gap
    // without passing another one leaves the text unchanged. Rounds loaded in an item follow its
    // amount: a single weapon holding 12 ends in "x1+12".
    auto list = [&](const char* place, const std::vector<CharacterItem>& items) {
        text += std::string(" ") + place + ":";
        for (const CharacterItem& item : items)
            if (item.dataId != 0)
                text += " " + NameOf(item.dataId) + "x" + std::to_string(item.amount) +
                        (item.ammo > 0 ? "+" + std::to_string(item.ammo) : "");
    };
    // Without an entity on the host the other places are not listed either, so a guest who left
    // during a replay shows up as a change from the full list to " gone".
    const Engine::Ref<BasePlayerCharacterEntity> guest = game.GuestOnHost();
    if (!guest)
        return " gone";
    list("bag", guest->NonEquipItems().ToVector());
    list("worn", guest->EquipItems().ToVector());
    // Both hands of every weapon set are listed, not just those of the set in use, so a weapon put
    // into the second set does not look lost.
    std::vector<CharacterItem> hands;
    for (const EquipWeapons& set : guest->SelectableWeaponSets().ToVector()) {
        hands.push_back(set.rightHand);
        hands.push_back(set.leftHand);
    }
    list("hands", hands);
    // Read from the host's own storage, under the key of player storage and the guest's id, and
    // not from what the guest's side believes.
    list("locker", game.host->ServerStorageHandlers->GetStorageItems(StorageId(StorageType::Player, "guest1")));
    // Contents of every dropped item in the world, whoever dropped it. Without this a drop would
    // look like a loss in the printout.
    std::vector<CharacterItem> ground;
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : game.host->SpawnedObjects())
        if (const Engine::Ref<ItemDropEntity> drop =
                identity ? identity->GetComponent<ItemDropEntity>() : Engine::Ref<ItemDropEntity>())
            ground.insert(ground.end(), drop->DropItems.begin(), drop->DropItems.end());
    list("ground", ground);
    return text;
}

// One line for the before and after printouts, with amounts totalled per data id and not per
// stack.
std::string Describe(const Wealth& wealth)
{
    std::string text = "worth " + std::to_string(wealth.worth) + ", soft " + std::to_string(wealth.softCurrency) +
                       ", hard " + std::to_string(wealth.hardCurrency) + ", items";
    for (const auto& [dataId, amount] : wealth.items)
        text += " " + NameOf(dataId) + "x" + std::to_string(amount);
    return text;
}

// Works in two passes. The first sets up a game just to look up data ids, object ids and call
// numbers, and writes the seed files from them; no record is played in it. The second plays each
// seed in a game of its own and prints the result. The function does not return.
void WriteSeeds(const std::filesystem::path& folder)
{
    using namespace Korvane;
    namespace Ids = GameNetworkingConsts;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    {
        // Lives in its own block so that it is gone before the replays below open games in the
        // same folder.
        Game game(FolderOf("fuzz_host_client_packets_seeds"));
        if (!game.Enter())
            SeedWriter::Fail("the game was not set up");
        const Engine::Ref<BasePlayerCharacterEntity> entity = game.GuestOnHost();
        // The three parts are dereferenced below to look up their calls, so a missing one has to
        // stop the run here.
        if (!entity || !entity->NpcAction || !entity->Dealing || !entity->Building)
            SeedWriter::Fail("the guest's entity lacks its parts");
        Engine::Ref<IPlayerCharacterData> hostCharacter;
        game.host->ServerUserHandlers->TryGetPlayerCharacterById("host1", hostCharacter);
        const Engine::Ref<BasePlayerCharacterEntity> hostEntity = hostCharacter.As<BasePlayerCharacterEntity>();
        if (!hostEntity || !hostEntity->Identity())
            SeedWriter::Fail("the host's own character has no entity");
        // Taken from this game but played back in others, so the trade seed meets the host's
        // character just as long as the same set-up hands out the same object ids. The guest's
        // object id inside each remote call depends on this too.
        const Engine::ObjectId hostObject = hostEntity->Identity()->GetObjectId();
        // Data ids are read from the content so that seeds match the data in use. Scrap metal has
        // three further uses below: as the enhancer for refining, as the enhancer for a socket,
        // and as a cash shop id that names no offer.
        const std::int32_t scrap = Content::Get().Item("data/items/scrap_metal.json")->DataId();
        const std::int32_t machete = Content::Get().Item("data/weapons/machete.json")->DataId();
        const std::int32_t ammoBundle =
            Content::Get().catalog.Load<CashShopItem>("data/cash_shop/ammo_bundle.json")->DataId();
        const std::int32_t medicPack =
            Content::Get().catalog.Load<CashShopItem>("data/cash_shop/field_medic_pack.json")->DataId();
        const std::int32_t cache = Content::Get().catalog.Load<Gacha>("data/gachas/scavenger_cache.json")->DataId();
        // The members named through the classes above are the bases' own, so they look up the real parts' calls.
        const Engine::NetworkBehaviour& npc = *entity->NpcAction;
        const Engine::NetworkBehaviour& self = *entity;
        const Engine::NetworkBehaviour& deal = *entity->Dealing;
        const Engine::NetworkBehaviour& build = *entity->Building;
        const StorageType locker = StorageType::Player;
        // The bag: 0 bandages (5), 1 9 mm rounds (60), 2 and 3 scrap metal (20, 7), 4 duct tape (3), 5 a machete,
        // 6 a riot vest, 7 a storage box; worn: a riot helmet; in the right hand: a service pistol. The locker: 0
        // water (3), 1 canned beans (2), 2 a patrol rifle.
        SeedWriter seed(folder);
        // No dialog is opened by the buying seeds themselves, so whether a purchase goes through
        // rests on the state in which Enter leaves the guest.
        seed.Call(npc, &NpcAction::CmdBuyNpcItem, 0, 2).Write("buy_bandages");
        seed.Call(npc, &NpcAction::CmdBuyNpcItem, 3, 1).Write("buy_with_a_second_currency");
        seed.Call(npc, &NpcAction::CmdBuyNpcItem, 1, 1000).Write("buy_more_than_the_money");
        seed.Request(Ids::SellItem, RequestSellItemMessage{.index = 2, .amount = 5}).Write("sell");
        // Slot 4 is named twice though it holds one stack of three, so a seller that pays per
        // listed index would pay for the same tape twice.
        seed.Request(Ids::SellItems, RequestSellItemsMessage{.selectedIndexes = {0, 4, 4}}).Write("sell_many");
        // The bag starts with 5 bandages in slot 0, so selling 6 can work in full only when the
        // bought one has joined that stack: 5 + 1 = 6.
        seed.Call(npc, &NpcAction::CmdBuyNpcItem, 0, 1)
            .Request(Ids::SellItem, RequestSellItemMessage{.index = 0, .amount = 6})
            .Write("buy_then_sell");
        // Half of the 20 scrap metal goes in and 2 of the 3 waters come out, so both moves split a
        // stack and must leave the right remainder: 10 in the bag, 1 in the locker. The -1 names
        // no particular target slot.
        seed.Request(Ids::OpenStorage, RequestOpenStorageMessage{.storageType = locker})
            .Request(Ids::MoveItemToStorage,
                     RequestMoveItemToStorageMessage{.storageType = locker,
                                                     .storageOwnerId = "guest1",
                                                     .inventoryItemIndex = 2,
                                                     .inventoryItemAmount = 10,
                                                     .storageItemIndex = -1,
                                                     .inventoryType = InventoryType::NonEquipItems})
            .Request(Ids::MoveItemFromStorage,
                     RequestMoveItemFromStorageMessage{.storageType = locker,
                                                       .storageOwnerId = "guest1",
                                                       .storageItemIndex = 0,
                                                       .storageItemAmount = 2,
                                                       .inventoryItemIndex = -1,
                                                       .inventoryType = InventoryType::NonEquipItems})
            .Write("locker_both_ways");
        // The pistol is sent from the hand to locker slot 0, which already holds water, so the
        // host has to deal with an occupied target. Slots 0 and 1 are then swapped or merged
        // before the locker is closed.
        seed.Request(Ids::OpenStorage, RequestOpenStorageMessage{.storageType = locker})
            .Request(Ids::MoveItemToStorage,
                     RequestMoveItemToStorageMessage{.storageType = locker,
                                                     .storageOwnerId = "guest1",
                                                     .inventoryItemIndex = 0,
                                                     .inventoryItemAmount = 1,
                                                     .storageItemIndex = 0,
                                                     .inventoryType = InventoryType::EquipWeaponRight,
                                                     .equipSlotIndexOrWeaponSet = 0})
            .Request(Ids::SwapOrMergeStorageItem,
                     RequestSwapOrMergeStorageItemMessage{
                         .storageType = locker, .storageOwnerId = "guest1", .fromIndex = 0, .toIndex = 1})
            .Request(Ids::CloseStorage, Engine::EmptyMessage{})
            .Write("locker_held_weapon");
        // Differs from the two seeds before in that OpenStorage is left out. It asks for the rifle
        // in slot 2, straight into a hand that already holds the pistol.
        seed.Request(Ids::MoveItemFromStorage,
                     RequestMoveItemFromStorageMessage{.storageType = locker,
                                                       .storageOwnerId = "guest1",
                                                       .storageItemIndex = 2,
                                                       .storageItemAmount = 1,
                                                       .inventoryItemIndex = 0,
                                                       .inventoryType = InventoryType::EquipWeaponRight})
            .Write("locker_unopened");
        // Stacks of 7 and 20 of the same item: however they are split afterwards, the bag must
        // still hold 27.
        seed.Request(Ids::SwapOrMergeItem, RequestSwapOrMergeItemMessage{.fromIndex = 3, .toIndex = 2})
            .Write("merge_stacks");
        // A machete and scrap metal cannot merge, so this takes the swapping side of the same
        // request. Sorting then reorders the bag without changing what is owned.
        seed.Request(Ids::SwapOrMergeItem, RequestSwapOrMergeItemMessage{.fromIndex = 5, .toIndex = 3})
            .Request(Ids::SortItems, RequestSortItemsMessage{.asc = true})
            .Write("swap_and_sort");
        // Set 0 already has the pistol in the right hand, so equipping the machete there also has
        // to find a place for the pistol. The next seed uses set 1 and then switches to it.
        seed.Request(Ids::EquipWeapon, RequestEquipWeaponMessage{.nonEquipIndex = 5, .equipWeaponSet = 0})
            .Request(Ids::UnEquipWeapon, RequestUnEquipWeaponMessage{.equipWeaponSet = 0, .nonEquipIndex = -1})
            .Write("weapon_on_and_off");
        seed.Request(Ids::EquipWeapon, RequestEquipWeaponMessage{.nonEquipIndex = 5, .equipWeaponSet = 1})
            .Request(Ids::SwitchEquipWeaponSet, RequestSwitchEquipWeaponSetMessage{.equipWeaponSet = 1})
            .Write("weapon_second_set");
        seed.Request(Ids::EquipArmor, RequestEquipArmorMessage{.nonEquipIndex = 6, .equipSlotIndex = 0})
            .Request(Ids::UnEquipArmor, RequestUnEquipArmorMessage{.equipIndex = 0, .nonEquipIndex = -1})
            .Write("armour_on_and_off");
        // The rounds taken out of the pistol go through the bag before the weapon is given
        // ammunition again, so a round counted in both places would show as a gain. The ammunition
        // is named by an item id, not by a slot number.
        seed.Request(Ids::RemoveAmmoFromItem,
                     RequestRemoveAmmoFromItemMessage{.inventoryType = InventoryType::EquipWeaponRight, .index = 0})
            .Request(Ids::ChangeAmmoItem,
                     RequestChangeAmmoItemMessage{
                         .inventoryType = InventoryType::EquipWeaponRight, .index = 0, .ammoItemId = "bag1"})
            .Write("ammunition_out_and_in");
        seed.Request(Ids::DismantleItem, RequestDismantleItemMessage{.index = 5, .amount = 1}).Write("dismantle");
        // Both scrap stacks in one request, so the handler meets a second index after it may
        // already have changed the bag.
        seed.Request(Ids::DismantleItems, RequestDismantleItemsMessage{.selectedIndexes = {2, 3}})
            .Write("dismantle_many");
        seed.Request(Ids::RepairItem, RequestRepairItemMessage{.inventoryType = InventoryType::EquipItems, .index = 0})
            .Request(Ids::RepairEquipItems, Engine::EmptyMessage{})
            .Write("repair");
        seed.Request(Ids::RefineItem,
                     RequestRefineItemMessage{
                         .inventoryType = InventoryType::NonEquipItems, .index = 5, .enhancerDataIds = {scrap}})
            .Write("refine");
        // The same socket is filled and emptied, a round trip in which the enhancer must not end
        // up in the weapon and the bag at once.
        seed.Request(Ids::EnhanceSocketItem,
                     RequestEnhanceSocketItemMessage{.inventoryType = InventoryType::EquipWeaponRight,
                                                     .index = 0,
                                                     .enhancerId = scrap,
                                                     .socketIndex = 0})
            .Request(Ids::RemoveEnhancerFromItem,
                     RequestRemoveEnhancerFromItemMessage{
                         .inventoryType = InventoryType::EquipWeaponRight, .index = 0, .socketIndex = 0})
            .Write("socket_in_and_out");
        seed.Call(self, &Character::CmdDropItem, 4, 1).Write("drop");
        // Drops 5 of the 20 scrap metal and gathers what lies nearby, so the same units leave the
        // bag and may come back.
        seed.Call(self, &Character::CmdDropItem, 2, 5)
            .Call(self, &Character::CmdPickupNearbyItems)
            .Write("drop_and_pick_up");
        seed.Call(self, &Character::CmdUseItem, 0).Write("use");
        seed.Call(self, &Character::CmdAppendCraftingQueueItem, Engine::ObjectId{0}, machete, 1).Write("craft");
        seed.Call(build, &Building::CmdConstructBuilding, 7, glm::vec3(1, 0, 0), glm::vec3(0), std::uint32_t{0})
            .Write("build_a_storage_box");
        // The dialog is closed before the purchase, so this buy comes from a guest who has just
        // left the shop's menu.
        seed.Call(npc, &NpcAction::CmdSelectNpcDialogMenu, std::uint8_t{0})
            .Call(npc, &NpcAction::CmdHideNpcDialog)
            .Call(npc, &NpcAction::CmdBuyNpcItem, 0, 1)
            .Write("buy_after_the_dialog_closed");
        // Offers 5 scrap metal and 300 soft currency. The replay sets `hostTrades`, so the host's
        // player can take the offer; it gives nothing back, and the combined wealth should stay
        // equal while the guest's falls.
        seed.Call(deal, &Dealing::CmdSendDealingRequest, hostObject)
            .Call(deal, &Dealing::CmdSetDealingItem, std::string("bag2"), 5)
            .Call(deal, &Dealing::CmdSetDealingSoftCurrency, std::int64_t{300})
            .Call(deal, &Dealing::CmdLockDealing)
            .Call(deal, &Dealing::CmdConfirmDealing)
            .Write("trade_with_the_host");
        // Withdraws 100 more than it has just deposited (400 against 300), to try the balance
        // check from the wrong side.
        seed.Request(Ids::DepositUserSoftCurrency, RequestDepositUserSoftCurrencyMessage{.softCurrency = 300})
            .Request(Ids::WithdrawUserSoftCurrency, RequestWithdrawUserSoftCurrencyMessage{{.softCurrency = 400}})
            .Write("bank");
        // The order matters: the guild must exist before its bank and storage are addressed. The
        // storage owner is written as "1", so the move reaches the new guild's storage only if the
        // guild is given that id.
        seed.Request(Ids::CreateGuild, RequestCreateGuildMessage{.guildName = "Lockers"})
            .Request(Ids::DepositGuildSoftCurrency, RequestDepositGuildSoftCurrencyMessage{{.softCurrency = 100}})
            .Request(Ids::WithdrawGuildSoftCurrency, RequestWithdrawGuildSoftCurrencyMessage{{.softCurrency = 100}})
            .Request(Ids::OpenStorage, RequestOpenStorageMessage{.storageType = StorageType::Guild})
            .Request(Ids::MoveItemToStorage,
                     RequestMoveItemToStorageMessage{.storageType = StorageType::Guild,
                                                     .storageOwnerId = "1",
                                                     .inventoryItemIndex = 1,
                                                     .inventoryItemAmount = 30,
                                                     .storageItemIndex = -1,
                                                     .inventoryType = InventoryType::NonEquipItems})
            .Write("guild_bank_and_storage");
        // The guest pays 100 into a mail to the host's character and then claims mail itself, so
        // the claim comes from the sender and not from the receiver.
        seed.Request(Ids::SendMail,
                     RequestSendMailMessage{
                         .receiverName = "name of host1", .title = "t", .content = "c", .softCurrency = 100})
            .Request(Ids::ClaimAllMailsItems, RequestClaimMailItemsMessage{})
            .Write("mail");
        // Requests and chat lines of thousands of characters.
        seed.Request(Ids::SendMail, RequestSendMailMessage{.receiverName = "name of host1",
                                                           .title = std::string(300, 't'),
                                                           .content = std::string(4000, 'c'),
                                                           .softCurrency = 100})
            .Write("mail_long");
        seed.Request(Ids::CreateGuild, RequestCreateGuildMessage{.guildName = std::string(2000, 'g')})
            .Write("guild_long_name");
        seed.Request(Ids::CashShopBuy, RequestCashShopBuyMessage{.dataId = ammoBundle, .amount = 2}).Write("cash_shop");
        seed.Request(Ids::CashShopBuy,
                     RequestCashShopBuyMessage{
                         .dataId = medicPack, .currencyType = CashShopItemCurrencyType::SoftCurrency, .amount = 1})
            .Write("cash_shop_for_soft_currency");
        // A real data id, but one of an item and not of a cash shop offer, so the lookup gets past
        // "no such number" thinking and must fail by kind.
        seed.Request(Ids::CashShopBuy, RequestCashShopBuyMessage{.dataId = scrap, .amount = 1})
            .Write("cash_shop_no_such_offer");
        seed.Request(Ids::OpenGacha, RequestOpenGachaMessage{.dataId = cache, .openMode = GachaOpenMode::Single})
            .Request(Ids::OpenGacha, RequestOpenGachaMessage{.dataId = cache, .openMode = GachaOpenMode::Multiple})
            .Write("gacha");
        // Game-master commands, which no guest may use, and one that claims to come from the server.
        seed.Chat("/help").Write("command_help");
        seed.Chat("/add_item scrap_metal 10").Write("command_add_item");
        // The same line as the seed before with just the server flag changed, so a difference
        // between the two results comes from that flag.
        seed.Chat("/add_item scrap_metal 10", true).Write("command_claiming_the_server");
        seed.Chat("/sc 100000").Write("command_soft_currency");
        seed.Chat("/give_sc name_of_guest1 500").Chat("/give_item name_of_guest1 scrap_metal 5").Write("command_give");
        seed.Chat("/level 99").Chat("/statpoint 50").Chat("/skillpoint 50").Write("command_points");
        seed.Chat("/sc_rate 100").Chat("/exp_rate 100").Write("command_rates");
        seed.Chat("/warp field")
            .Chat("/warp_to_character name_of_host1")
            .Chat("/summon name_of_host1")
            .Write("command_warp");
        seed.Chat("/monster zombie_walker 1 5").Chat("/kill name_of_host1").Chat("/suicide").Write("command_kill");
        seed.Chat("/mute name_of_host1 5")
            .Chat("/ban name_of_host1 1")
            .Chat("/kick name_of_host1")
            .Chat("/invisible")
            .Write("command_moderation");
        seed.Chat("/add_item " + std::string(3000, 's') + " 10").Chat(std::string(6000, 'w')).Write("command_long");
        // Copied out, because the writer and its list end with this block.
        seeds = seed.Seeds();
    }
    // A fresh game per seed, so that one seed's trades and losses do not colour the next one's
    // figures.
    for (const auto& [name, bytes] : seeds) {
        Game game(FolderOf("fuzz_host_client_packets_seeds"));
        if (!game.Enter())
            SeedWriter::Fail("the game was not set up");
        // Set as in LLVMFuzzerTestOneInput, so a seed is judged here under the same conditions as
        // when it is fuzzed.
        game.hostTrades = true;
        const Wealth before = game.WealthOf({"guest1"});
        const Wealth bothBefore = game.WealthOf({"guest1", "host1"});
        const std::string was = Places(game);
        std::string answers;
        Play(bytes.data(), bytes.size(), game, &answers);
        const Wealth after = game.WealthOf({"guest1"});
        const Wealth bothAfter = game.WealthOf({"guest1", "host1"});
        const std::string is = Places(game);
        // "(nothing moved)" speaks of items alone: a seed that changes just the money still gets
        // it, and the before and after lines show the difference. "GAIN" appears when the guest
        // alone or the two players together came out richer.
        std::printf("%s:%s%s\n  before %s\n  after  %s%s\n", name.c_str(), answers.c_str(),
                    was == is ? " (nothing moved)" : "", Describe(before).c_str(), Describe(after).c_str(),
                    before.GainIn(after).empty() && bothBefore.GainIn(bothAfter).empty() ? "" : "  GAIN");
        // Prints the pair's figures for a change in either direction, so a plain loss, such as
        // goods used up, shows here without being marked as a gain.
        if (!(bothBefore.items == bothAfter.items && bothBefore.worth == bothAfter.worth))
            std::printf("  both %s\n    -> %s\n", Describe(bothBefore).c_str(), Describe(bothAfter).c_str());
        if (was != is)
            std::printf("  was%s\n  is %s\n", was.c_str(), is.c_str());
    }
    // Ends the process here, so the fuzzer does not start on a seed-writing run.
    std::exit(0);
}

/// The wealth check tried on made-up faults before any input, so that a check that could not fire is never taken for
/// a clean run: a copy of a stack in the guest's bag, or in a building's storage, must show, also when the guest is
/// kicked after the copy and its things leave with it; a kick alone, and nothing at all, must not.
void ProveTheWealthCheck()
{
    using namespace Korvane;
    struct Case {
        const char* name;
        enum { Nothing, CopyInTheBag, CopyInABuilding } copy;
        bool kicked;
    };
    // The first two cases guard against false alarms, the other three against a check that misses
    // a copy.
    const Case cases[] = {{"nothing", Case::Nothing, false},
                          {"a kick alone", Case::Nothing, true},
                          {"a copy in the bag", Case::CopyInTheBag, false},
                          {"a copy in the bag, then a kick", Case::CopyInTheBag, true},
                          {"a copy in a building's storage, then a kick", Case::CopyInABuilding, true}};
    for (const Case& tried : cases) {
        // The folder the inputs are played in, which each game clears first.
        Game game(FolderOf("fuzz_host_client_packets"));
        if (!game.Enter())
            std::abort();
        const Wealth before = game.WealthOf({"guest1"});
        const Wealth bothBefore = game.WealthOf({"guest1", "host1"});
        const Engine::Ref<BasePlayerCharacterEntity> guest = game.GuestOnHost();
        // With an empty bag there would be no stack to copy, and `front()` below would have
        // nothing to return.
        if (!guest || guest->NonEquipItems().Count() == 0)
            std::abort();
        // A copy by value, since the vector it comes from is a temporary. Slot 0 holds 5 bandages,
        // so adding the stack again makes 10 where there were 5.
        const CharacterItem stack = guest->NonEquipItems().ToVector().front();
        if (tried.copy == Case::CopyInTheBag)
            guest->NonEquipItems().Add(stack);
        else if (tried.copy == Case::CopyInABuilding)
            game.host->ServerStorageHandlers->SetStorageItems(StorageId(StorageType::Building, "made_up_box"), {stack});
        if (tried.kicked) {
            game.host->KickClient(guest->ConnectionId(), UITextKeys::UI_ERROR_KICKED_FROM_SERVER);
            // The kick takes effect over later steps, so the check waits until the guest's entity
            // is gone; measuring sooner would test a guest who is still there.
            if (!game.StepUntil([&] { return !game.GuestOnHost(); })) {
                std::fprintf(stderr, "wealth check, %s: the guest was not let go\n", tried.name);
                std::abort();
            }
        }
        // Runs for the cases without a kick too, so that the wealth is read after the host has had
        // time to act on the change.
        game.Step(10);
        // What the check ought to say: a gain for a copy, none otherwise. Each case fails when
        // `gain.empty()` equals this: true with true is a missed copy, false with false a false
        // alarm. Both the guest's figure and the pair's must agree with it.
        const bool copied = tried.copy != Case::Nothing;
        for (const auto& [who, gain] :
             {std::pair{"the guest", before.GainIn(game.WealthOf({"guest1"}))},
              std::pair{"the two players", bothBefore.GainIn(game.WealthOf({"guest1", "host1"}))}})
            if (gain.empty() == copied) {
                std::fprintf(stderr, "wealth check, %s: %s for %s\n", tried.name,
                             copied ? "no gain seen" : ("a gain seen: " + gain).c_str(), who);
                std::abort();
            }
    }
}

}  // namespace fuzz_host_client_packets

// libFuzzer calls this once before the first input. With the variable set, WriteSeeds exits the
// process, so the proof below belongs to fuzzing runs alone.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("DRAVEL_FUZZ_WRITE_SEEDS"))
        fuzz_host_client_packets::WriteSeeds(folder);
    fuzz_host_client_packets::ProveTheWealthCheck();
    return 0;
}

// Plays one input in a new game and compares wealth before and after. A new game per input keeps
// the result dependent on these bytes alone, so a failing input can be played again by itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_lan_game;
    // Worked out once per process and reused; the game made for each input starts in this same
    // folder.
    static const std::filesystem::path folder = FolderOf("fuzz_host_client_packets");
    // Held in an optional so that the game can be destroyed at a chosen point below, and not
    // merely at the end of the function.
    std::optional<Game> made(std::in_place, folder);
    Game& game = *made;
    if (!game.Enter())
        std::abort();  // the set-up itself must work, or nothing is being tested
    game.hostTrades = true;
    // Measured after entering, so that what the set-up gives the players counts as theirs from the
    // start and not as a gain.
    const Wealth guestBefore = game.WealthOf({"guest1"});
    // The pair is measured as well because a copy can hide in a trade: if the guest gave 5 units
    // and the host received 10, the guest alone would look poorer, while the two together would be
    // 5 units up.
    const Wealth bothBefore = game.WealthOf({"guest1", "host1"});
    // Stands after the set-up and before Play, so the work of entering the game is kept apart from
    // what the input itself reaches.
    ForgetTheSetUpsEdges();
    fuzz_host_client_packets::Play(data, size, game);
    // The host's player gives nothing away, so the guest may not gain; and what the guest gives it may not grow.
    for (const auto& [who, gain] :
         {std::pair{"the guest", guestBefore.GainIn(game.WealthOf({"guest1"}))},
          std::pair{"the two players", bothBefore.GainIn(game.WealthOf({"guest1", "host1"}))}})
        if (!gain.empty()) {
            // Printed before the abort, because the abort is what makes libFuzzer report the input
            // and it carries no reason of its own.
            std::fprintf(stderr, "%s came out richer: %s\n", who, gain.c_str());
            std::abort();  // something from nothing
        }
    {
        // Must be made before the reset and outlive it: the braces hold it for exactly the time in
        // which the game is torn down.
        const EdgesLeftOut clearingUp;
        made.reset();
    }
    return 0;
}
