/*
 * Runs the commands with which this peer acts on the world: harvesting, building, storage,
 * crafting, npcs and item piles. RunWorldCommand checks the name and the playing character, then
 * passes the words to one function per group of commands. Harvestables, buildings, npcs and piles
 * are named by object id and found by Spawned; bag items are named by item id and found by
 * BagIndex. Calls on the character or its components are answered at once with their return value,
 * while storage moves and sales are answered from the callback of their request.
 */
#include "peer.h"

#include "engine/base/object.h"
#include "engine/base/rotation.h"
#include "engine/net/net_messages.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/transform.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_craft.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/data/world/quest.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/crafting/player_character_crafting_component.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/storage_request_records.h"
#include "game/rules/inventory_type.h"
#include "game/world/building_entity.h"
#include "game/world/camp_fire_entity.h"
#include "game/world/harvestable_entity.h"
#include "game/world/item_drop_entity.h"
#include "game/world/queued_workbench_entity.h"
#include "game/world/storage_entity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace DravelPeer {
namespace peer_world_commands_cpp {

using Json = nlohmann::ordered_json;

// Common end of the request callbacks: ok comes from the code, the detail from the name of the
// message key, also on success.
void RequestAnswer(const std::string& command, Engine::ResponseCode code, Korvane::UITextKeys message)
{
    Answer(command, code == Engine::ResponseCode::Success, std::string(Korvane::KeyName(message)));
}

// Takes a word only if the whole of it is a number: for "1.5m" stod stops after 3 of 4 characters,
// so the result is empty. Text that is no number or out of range throws and ends up empty too.
std::optional<double> Number(const std::string& word)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(word, &used);
        if (used == word.size())
            return value;
    } catch (const std::exception&) {}
    return std::nullopt;
}

Json Position(glm::vec3 position)
{
    return Json::array({position.x, position.y, position.z});
}

std::string ItemId(const Korvane::CharacterItem& item)
{
    const Engine::Ref<Korvane::BaseItem> data = item.GetItem();
    return data ? data->Id() : std::string();
}

// Keeps every entry in order, also one without item data, because from-storage takes a position in
// the storage's list as INDEX.
Json Items(const std::vector<Korvane::CharacterItem>& items)
{
    Json list = Json::array();
    for (const Korvane::CharacterItem& item : items)
        list.push_back({{"item", ItemId(item)}, {"amount", item.amount}});
    return list;
}

Json Queue(Korvane::SyncListCraftingQueueItem& queue)
{
    Json list = Json::array();
    for (std::size_t index = 0; index < queue.Count(); ++index) {
        const Korvane::CraftingQueueItem& order = queue[index];
        std::string formula;
        const auto& formulas = Korvane::GameInstance::ItemCraftFormulas();
        if (auto found = formulas.find(order.dataId); found != formulas.end() && found->second)
            formula = found->second->Id();
        list.push_back({{"formula", formula},
                        {"amount", order.amount},
                        {"remains", order.craftRemainsDuration},
                        {"place", order.sourceObjectId}});
    }
    return list;
}

// The first test that fits decides, so a class that derives from another one listed here has to be
// tested before it. Any other building is plain "building".
std::string BuildingKind(Korvane::BuildingEntity& building)
{
    if (dynamic_cast<Korvane::CampFireEntity*>(&building))
        return "camp_fire";
    if (dynamic_cast<Korvane::StorageEntity*>(&building))
        return "storage";
    if (dynamic_cast<Korvane::QueuedWorkbenchEntity*>(&building))
        return "workbench";
    return "building";
}

/// The bag index of the first entry holding that item, or -1.
int BagIndex(Korvane::BasePlayerCharacterEntity& self, const std::string& itemId)
{
    // With several entries of one item the lowest index wins: for wood, stone, wood the answer for
    // wood is 0. Commands that take an item id thus name that entry alone, even if its amount is
    // smaller than the one asked for.
    for (int index = 0; index < self.NonEquipItems().Count(); ++index)
        if (ItemId(self.NonEquipItems()[index]) == itemId)
            return index;
    return -1;
}

// Looks only among entities of type T that exist on this client, so the id of another kind of
// object isn't found. A word that is no number and an id with no match both give an empty
// reference, which the callers test before going on.
template <typename T>
Engine::Ref<T> Spawned(const std::string& word)
{
    const std::optional<double> id = Number(word);
    if (!id)
        return {};
    for (const auto& entity : Engine::FindObjectsOfType<T>())
        if (entity && entity->GetObjectId() == static_cast<std::uint32_t>(*id))
            return entity;
    return {};
}

/// `world`: what the peer's character holds and what stands around it to harvest, build on and talk to.
std::string WorldLine(Korvane::BasePlayerCharacterEntity& self)
{
    Json line{{"event", "world"}};
    line["gold"] = Korvane::PlayerCharacterDataExtensions::GetCharacterSoftCurrency(self);
    line["position"] = Position(self.GetTransform().Position());
    Json bag = Json::array();
    for (int index = 0; index < self.NonEquipItems().Count(); ++index)
        bag.push_back({{"item", ItemId(self.NonEquipItems()[index])}, {"amount", self.NonEquipItems()[index].amount}});
    line["bag"] = bag;
    Json quests = Json::array();
    for (int index = 0; index < self.Quests().Count(); ++index) {
        const Korvane::CharacterQuest& quest = self.Quests()[index];
        const Engine::Ref<Korvane::Quest> data = quest.GetQuest();
        quests.push_back({{"quest", data ? data->Id() : std::string()}, {"complete", quest.isComplete}});
    }
    line["quests"] = quests;
    // Without the crafting component this is [], the same as an empty queue.
    line["queue"] = self.Crafting ? Queue(self.Crafting->QueueItems()) : Json::array();
    Json harvestables = Json::array();
    // The ids in this list and in the building and npc lists below are the ones that the commands
    // take.
    for (const auto& harvestable : Engine::FindObjectsOfType<Korvane::HarvestableEntity>())
        if (harvestable)
            harvestables.push_back({{"id", harvestable->GetObjectId()},
                                    {"position", Position(harvestable->GetTransform().Position())},
                                    {"hp", harvestable->CurrentHp()}});
    line["harvestables"] = harvestables;
    Json buildings = Json::array();
    // "id" names the building in commands, while "key" is the id that to-storage and from-storage
    // send as the storage's owner.
    for (const auto& building : Engine::FindObjectsOfType<Korvane::BuildingEntity>())
        if (building)
            buildings.push_back({{"id", building->GetObjectId()},
                                 {"key", building->Id()},
                                 {"kind", BuildingKind(*building)},
                                 {"position", Position(building->GetTransform().Position())},
                                 {"locked", building->IsLocked()},
                                 {"creator", building->CreatorName()},
                                 {"hp", building->CurrentHp()}});
    line["buildings"] = buildings;
    Json npcs = Json::array();
    for (const auto& npc : Engine::FindObjectsOfType<Korvane::NpcEntity>())
        if (npc)
            npcs.push_back({{"id", npc->GetObjectId()},
                            {"title", npc->Title()},
                            {"position", Position(npc->GetTransform().Position())}});
    line["npcs"] = npcs;
    return line.dump();
}

Engine::Object& Listener()
{
    static Engine::Object listener;
    return listener;
}

/// Storage notices become lines: which storage opened, and each new list of a storage's items.
void WatchStorages()
{
    // RunWorldCommand comes through here on every command it knows, so the flag keeps the
    // listeners from being added again.
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    namespace Actions = Korvane::ClientStorageActions;
    Actions::onNotifyStorageOpened().AddListener(
        Listener(), [](Korvane::StorageType type, const std::string& owner, std::uint32_t objectId, std::int32_t,
                       std::int32_t slotLimit) {
            Say(Json{{"event", "storage_opened"},
                     {"type", static_cast<int>(type)},
                     {"owner", owner},
                     {"objectId", objectId},
                     {"slotLimit", slotLimit}}
                    .dump());
        });
    Actions::onNotifyStorageClosed().AddListener(Listener(), [](Korvane::StorageType type, const std::string& owner) {
        Say(Json{{"event", "storage_closed"}, {"type", static_cast<int>(type)}, {"owner", owner}}.dump());
    });
    Actions::onNotifyStorageItemsUpdated().AddListener(
        Listener(),
        [](Korvane::StorageType type, const std::string& owner, const std::vector<Korvane::CharacterItem>& items) {
            Say(Json{
                {"event", "storage_items"}, {"type", static_cast<int>(type)}, {"owner", owner}, {"items", Items(items)}}
                    .dump());
        });
}

/// The dialogs the server shows this peer's character become `npc_dialog` lines (an empty id: the dialog closed).
void WatchDialogs(Korvane::BasePlayerCharacterEntity& self)
{
    // Remembers the component listened to last. Repeated npc commands for the same character add
    // no second listener, while a new playing character with another component is subscribed in
    // turn.
    static Engine::Ref<Korvane::PlayerCharacterNpcActionComponent> watched;
    if (!self.NpcAction || watched.Get() == self.NpcAction.Get())
        return;
    watched = self.NpcAction;
    self.NpcAction->onShowNpcDialog.AddListener(Listener(), [](const Engine::Ref<Korvane::BaseNpcDialog>& dialog) {
        Say(Json{{"event", "npc_dialog"}, {"dialog", dialog ? dialog->Id() : std::string()}}.dump());
    });
}

/// `harvest ID`: turns to that harvestable and swings (or fires) the weapon in hand at it once.
void Harvest(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const Engine::Ref<Korvane::HarvestableEntity> target =
        words.size() == 2 ? Spawned<Korvane::HarvestableEntity>(words[1]) : nullptr;
    if (!target)
        return Answer("harvest", false, "no such harvestable in view");
    const glm::vec3 point = target->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 flat = point - self.GetTransform().Position();
    // Without the height the character turns about the vertical axis only and doesn't tilt towards
    // a target above or below.
    flat.y = 0.0f;
    // Normalizing a zero vector would divide by zero, so a character standing right at the target
    // keeps its rotation. A flat offset of (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (glm::length(flat) > 0.0001f)
        self.SetLookRotation(Engine::Rotation::LookRotation(glm::normalize(flat)), true);
    bool isLeftHand = false;
    // The aim has to be set first, since Attack is given no point. The same hand goes to both
    // calls, so that the aim fits the weapon used.
    self.SetAimPosition(self.GetAttackAimPosition(isLeftHand, point));
    // The answer is what Attack returns; a change in the target's hp has to be read from a later
    // world line.
    Answer("harvest", self.Attack(isLeftHand));
}

/// `build ITEM X Z [YAW]`: sets the first bag entry of that building kit down at that point.
void Build(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::optional<double> x = words.size() >= 4 ? Number(words[2]) : std::nullopt;
    const std::optional<double> z = words.size() >= 4 ? Number(words[3]) : std::nullopt;
    // A missing YAW means 0, but one that is present and isn't a number stays empty and is refused
    // below, so a typing error doesn't build at a wrong angle.
    const std::optional<double> yaw = words.size() >= 5 ? Number(words[4]) : std::optional<double>(0.0);
    const int index = words.size() >= 4 ? BagIndex(self, words[1]) : -1;
    if (!x || !z || !yaw || index < 0 || !self.Building)
        return Answer("build", false, "usage: build ITEM X Z [YAW], with the kit in the bag");
    // Only X and Z are given; the height is the character's own. With the character at height 2,
    // "build KIT 10 5" asks for (10, 2, 5).
    const glm::vec3 at(static_cast<float>(*x), self.GetTransform().Position().y, static_cast<float>(*z));
    Answer("build",
           self.Building->CallCmdConstructBuilding(index, at, glm::vec3(0.0f, static_cast<float>(*yaw), 0.0f), 0));
}

/// The building commands that name a spawned building: `set-code ID CODE`, `open-storage ID [CODE]`, `fire-on ID`.
void BuildingCommand(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::string& command = words[0];
    const Engine::Ref<Korvane::BuildingEntity> building =
        words.size() >= 2 ? Spawned<Korvane::BuildingEntity>(words[1]) : nullptr;
    if (!building || !self.Building)
        return Answer(command, false, "no such building in view");
    const std::string code = words.size() >= 3 ? words[2] : std::string();
    if (command == "set-code")
        return Answer(command, self.Building->CallCmdSetBuildingPassword(building->GetObjectId(), code));
    if (command == "open-storage")
        return Answer(command, self.Building->CallCmdOpenStorage(building->GetObjectId(), code));
    // Reached by fire-on alone, since RunWorldCommand sends only three names here and the other
    // two have returned.
    Answer(command, self.Building->CallCmdTurnOnCampFire(building->GetObjectId()));
}

/// `to-storage ID ITEM AMOUNT` and `from-storage ID INDEX AMOUNT`: moves items between the bag and that building's
/// storage, which the peer has open.
void MoveStorageItem(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::string command = words[0];
    const Engine::Ref<Korvane::BuildingEntity> building =
        words.size() == 4 ? Spawned<Korvane::BuildingEntity>(words[1]) : nullptr;
    // Both forms need exactly four words. The test below refuses an empty amount, so the later
    // reads of words[2] stay within range.
    const std::optional<double> amount = words.size() == 4 ? Number(words[3]) : std::nullopt;
    const Engine::Ref<Korvane::IClientStorageHandlers>& handlers = Korvane::GameInstance::ClientStorageHandlers();
    if (!building || !amount || !handlers)
        return Answer(command, false, "usage: to-storage ID ITEM AMOUNT | from-storage ID INDEX AMOUNT");
    if (command == "to-storage") {
        Korvane::RequestMoveItemToStorageMessage request;
        request.storageType = Korvane::StorageType::Building;
        // The owner of a building's storage is given by the building's Id(), not by the object id
        // typed in the command.
        request.storageOwnerId = building->Id();
        request.inventoryType = Korvane::InventoryType::NonEquipItems;
        // The bag side is named by item id and looked up here, whereas from-storage takes a plain
        // index into the storage list.
        request.inventoryItemIndex = BagIndex(self, words[2]);
        request.inventoryItemAmount = static_cast<std::int32_t>(*amount);
        request.storageItemIndex = -1;
        // Stops before anything is sent: -1 would otherwise go out as a bag index.
        if (request.inventoryItemIndex < 0)
            return Answer(command, false, "no such item in the bag");
        // The callback captures nothing and names its command literally, so it can run after this
        // function has returned. It runs the client's own response action before printing, so
        // whatever that action changes is in place when the answer is read.
        handlers->RequestMoveItemToStorage(request, [](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                       const Korvane::ResponseMoveItemToStorageMessage& response) {
            Korvane::ClientStorageActions::ResponseMoveItemToStorage(data, code, response);
            RequestAnswer("to-storage", code, response.message);
        });
        return;
    }
    // Parsed only now because the same word is an item id for to-storage.
    const std::optional<double> index = Number(words[2]);
    if (!index)
        return Answer(command, false, "usage: from-storage ID INDEX AMOUNT");
    Korvane::RequestMoveItemFromStorageMessage request;
    request.storageType = Korvane::StorageType::Building;
    request.storageOwnerId = building->Id();
    request.storageItemIndex = static_cast<std::int32_t>(*index);
    request.storageItemAmount = static_cast<std::int32_t>(*amount);
    request.inventoryType = Korvane::InventoryType::NonEquipItems;
    request.inventoryItemIndex = -1;
    handlers->RequestMoveItemFromStorage(request, [](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                     const Korvane::ResponseMoveItemFromStorageMessage& response) {
        Korvane::ClientStorageActions::ResponseMoveItemFromStorage(data, code, response);
        RequestAnswer("from-storage", code, response.message);
    });
}

/// `craft PLACE FORMULA AMOUNT`: orders that formula into the queue of that place (the peer's own object id, or 0,
/// for its personal queue with no place).
void Craft(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::optional<double> place = words.size() == 4 ? Number(words[1]) : std::nullopt;
    const std::optional<double> amount = words.size() == 4 ? Number(words[3]) : std::nullopt;
    // Stays 0 when no formula has that id, and the test below refuses 0.
    std::int32_t dataId = 0;
    for (const auto& [id, formula] : Korvane::GameInstance::ItemCraftFormulas())
        if (formula && words.size() == 4 && formula->Id() == words[2])
            dataId = id;
    if (!place || !amount || dataId == 0)
        return Answer("craft", false, "usage: craft PLACE FORMULA AMOUNT");
    // For a character with object id 41, "craft 0 plank 2" orders from source 41. Any other place
    // is passed on without looking it up here, so the answer rests with the call.
    const Engine::ObjectId source = *place == 0 ? self.GetObjectId() : static_cast<Engine::ObjectId>(*place);
    Answer("craft", self.CallCmdAppendCraftingQueueItem(source, dataId, static_cast<std::int32_t>(*amount)));
}

/// `npc-talk ID`, `npc-menu INDEX`, `npc-buy INDEX AMOUNT` and `sell ITEM AMOUNT` (at an open shop).
void Npc(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::string& command = words[0];
    if (!self.NpcAction)
        return Answer(command, false, "no npc actions");
    // Done before any npc command is sent, so that the dialog it brings up isn't missed.
    WatchDialogs(self);
    if (command == "npc-talk") {
        const Engine::Ref<Korvane::NpcEntity> npc = words.size() == 2 ? Spawned<Korvane::NpcEntity>(words[1]) : nullptr;
        if (!npc)
            return Answer(command, false, "no such npc in view");
        return Answer(command, self.NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    }
    // For sell this word is an item id and need not be a number; only the second value is used
    // there.
    const std::optional<double> first = words.size() >= 2 ? Number(words[1]) : std::nullopt;
    const std::optional<double> second = words.size() >= 3 ? Number(words[2]) : std::nullopt;
    // A command whose arguments don't parse matches none of the tests from here on and falls
    // through to the usage answer.
    if (command == "npc-menu" && first)
        return Answer(command, self.NpcAction->CallCmdSelectNpcDialogMenu(static_cast<std::uint8_t>(*first)));
    if (command == "npc-buy" && first && second)
        return Answer(command, self.NpcAction->CallCmdBuyNpcItem(static_cast<std::int32_t>(*first),
                                                                 static_cast<std::int32_t>(*second)));
    const Engine::Ref<Korvane::IClientInventoryHandlers>& handlers = Korvane::GameInstance::ClientInventoryHandlers();
    if (command == "sell" && second && handlers) {
        Korvane::RequestSellItemMessage request;
        request.index = BagIndex(self, words[1]);
        request.amount = static_cast<std::int32_t>(*second);
        if (request.index < 0)
            return Answer(command, false, "no such item in the bag");
        handlers->RequestSellItem(request, [](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                              const Korvane::ResponseSellItemMessage& response) {
            Korvane::ClientInventoryActions::ResponseSellItem(data, code, response);
            RequestAnswer("sell", code, response.message);
        });
        return;
    }
    Answer(command, false, "usage: npc-talk ID | npc-menu INDEX | npc-buy INDEX AMOUNT | sell ITEM AMOUNT");
}

/// `drop ITEM AMOUNT`: part of a bag entry put on the ground.
void Drop(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    // Both values stay unusable unless there are exactly three words, so one test covers a wrong
    // count, a bad amount and an item that isn't in the bag.
    const std::optional<double> amount = words.size() == 3 ? Number(words[2]) : std::nullopt;
    const int index = words.size() == 3 ? BagIndex(self, words[1]) : -1;
    if (!amount || index < 0)
        return Answer("drop", false, "usage: drop ITEM AMOUNT (an item in the bag)");
    Answer("drop", self.CallCmdDropItem(index, static_cast<std::int32_t>(*amount)));
}

/// `pickup ID`: a pile on the ground taken into the bag.
void Pickup(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const Engine::Ref<Korvane::ItemDropEntity> pile =
        words.size() == 2 ? Spawned<Korvane::ItemDropEntity>(words[1]) : nullptr;
    if (!pile)
        return Answer("pickup", false, "no such pile in view");
    Answer("pickup", self.CallCmdPickup(pile->GetObjectId()));
}

}  // namespace peer_world_commands_cpp

// The caller must pass at least one word, as words[0] is read straight away. False means that the
// name isn't one of these; true means that the command was dealt with, also when its answer is a
// failure.
bool RunWorldCommand(const std::vector<std::string>& words)
{
    using namespace peer_world_commands_cpp;
    // Has to agree with the branches below: a name listed here without a branch of its own ends up
    // in Npc, which refuses it.
    static const std::vector<std::string> names{"world",    "harvest",    "build",        "set-code", "open-storage",
                                                "fire-on",  "to-storage", "from-storage", "craft",    "npc-talk",
                                                "npc-menu", "npc-buy",    "sell",         "drop",     "pickup"};
    const std::string& command = words[0];
    if (std::find(names.begin(), names.end(), command) == names.end())
        return false;
    // Comes before the dispatch so that the notices brought about by this very command, such as
    // open-storage, are printed.
    WatchStorages();
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
    // The comma runs Answer, which returns void, and makes the whole expression true.
    if (!self)
        return Answer(command, false, "no playing character"), true;
    // What is left for the final branch is npc-talk, npc-menu, npc-buy and sell.
    if (command == "world")
        Say(WorldLine(*self));
    else if (command == "harvest")
        Harvest(words, *self);
    else if (command == "build")
        Build(words, *self);
    else if (command == "set-code" || command == "open-storage" || command == "fire-on")
        BuildingCommand(words, *self);
    else if (command == "to-storage" || command == "from-storage")
        MoveStorageItem(words, *self);
    else if (command == "craft")
        Craft(words, *self);
    else if (command == "drop")
        Drop(words, *self);
    else if (command == "pickup")
        Pickup(words, *self);
    else
        Npc(words, *self);
    return true;
}

}  // namespace DravelPeer
