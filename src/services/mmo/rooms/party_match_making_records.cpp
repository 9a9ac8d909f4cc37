/*
 * Turns requests into room values and answers back into records, reads and writes the settings
 * JSON and the packed player text, and delivers field changes to subscribers. Player and RoomState
 * are snapshots read from a state node: a Read makes a record with its own FieldNotices, while
 * copying a record shares them. The change methods add handlers to those notices and
 * TriggerFieldChange raises them, but it does not store the new value, so the caller writes the
 * field before triggering. PlayerDataSerializer::From and To must agree on separators and field
 * order.
 */
#include "services/mmo/rooms/party_match_making_records.h"

#include "services/mmo/rooms/base_room_manager.h"

#include "engine/base/json.h"
#include "engine/base/parse.h"
#include "engine/base/text.h"
#include "engine/base/value.h"
#include "engine/net/room_state.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"

#include <fmt/core.h>

#include <stdexcept>

namespace Korvane::MMO::PartyMatchMaking {

namespace party_match_making_records_cpp {

Engine::RoomValue OneText(std::string_view name, const std::string& text)
{
    Engine::RoomValue value = Engine::RoomValue::MakeRecord();
    value.Set(name, text);
    return value;
}

// The index is tested before the element is read, so a field past the end of a short list gives
// nullopt just as a non-number does.
std::optional<std::int32_t> Integer(const std::vector<std::string>& fields, std::size_t index)
{
    std::int32_t value = 0;
    if (index < fields.size() && Engine::Strings::TryParse(fields[index], value))
        return value;
    return std::nullopt;
}

/// "dataId:level" as a new item, when the piece is exactly two integers.
std::optional<CharacterItem> ItemOf(const std::string& piece)
{
    const std::vector<std::string> parts = Engine::Strings::Split(piece, ':');
    if (parts.size() != 2)
        return std::nullopt;
    const auto dataId = Integer(parts, 0);
    const auto level = Integer(parts, 1);
    if (!dataId || !level)
        return std::nullopt;
    // The text has no third value, so 1 is passed for it: "12:3" becomes Create(12, 3, 1).
    return CharacterItem::Create(*dataId, *level, 1);
}

// Writes the form that ItemOf reads back; whatever else the item holds is not carried.
std::string ItemText(const CharacterItem& item)
{
    return fmt::format("{}:{}", item.dataId, item.level);
}

}  // namespace party_match_making_records_cpp

Engine::RoomValue ReqKick::ToRoomValue() const
{
    return party_match_making_records_cpp::OneText("id", id);
}

Engine::RoomValue ReqChangeLeader::ToRoomValue() const
{
    return party_match_making_records_cpp::OneText("id", id);
}

Engine::RoomValue ReqChangeSetting::ToRoomValue() const
{
    return party_match_making_records_cpp::OneText("settings", settings);
}

Engine::RoomValue ReqChat::ToRoomValue() const
{
    return party_match_making_records_cpp::OneText("message", message);
}

RespChat RespChat::FromRoomValue(const Engine::RoomValue& value)
{
    return RespChat{value.TextAt("sender"), value.TextAt("message")};
}

RespStart RespStart::FromRoomValue(const Engine::RoomValue& value)
{
    return RespStart{value.TextAt("id"), value.TextAt("settings")};
}

// The member names must match those FromJson looks up; a name changed on one side alone would read
// as the default without an error.
std::string Setting::ToJson() const
{
    Engine::Value value = Engine::Value::MakeObject();
    value.Set("shareExp", shareExp);
    value.Set("shareItem", shareItem);
    value.Set("channelId", channelId);
    value.Set("enterSafeArea", enterSafeArea);
    return Engine::Json::Write(value);
}

// Starts from a new Setting, not from the one in use, so {"shareExp":true} gives shareExp true,
// both other flags false and an empty channelId.
Setting Setting::FromJson(const std::string& text)
{
    Engine::Value value;
    try {
        value = Engine::Json::Parse(text);
    } catch (const Engine::JsonError& error) {
        // A parse error leaves as the same exception type as a non-object, so a caller such as
        // TakeSetting needs one catch for both.
        throw std::invalid_argument(fmt::format("the settings are no JSON: {}", error.what()));
    }
    // Texts such as [1] or 5 are valid JSON and get past the parser, but have no named members to
    // read.
    if (!value.IsObject())
        throw std::invalid_argument("the settings are no JSON object");
    Setting setting;
    setting.shareExp = value["shareExp"].AsBool(setting.shareExp);
    setting.shareItem = value["shareItem"].AsBool(setting.shareItem);
    setting.channelId = value["channelId"].AsString(setting.channelId);
    setting.enterSafeArea = value["enterSafeArea"].AsBool(setting.enterSafeArea);
    return setting;
}

// Adds the handler by building a new list and swapping it in, because Raise may be walking the
// stored one. A handler subscribed during a raise is therefore first called at the next raise.
Unsubscribe FieldNotices::Subscribe(const std::string& field, Handler handler)
{
    const std::uint64_t id = ++_nextId;
    ++_counts[field];
    auto list = std::make_shared<std::vector<Entry>>();
    if (const auto found = _handlers.find(field); found != _handlers.end() && found->second)
        *list = *found->second;
    list->push_back(Entry{id, std::move(handler)});
    _handlers[field] = std::move(list);
    // The closure holds the notices weakly, so a kept Unsubscribe neither prolongs their life nor
    // touches them once they are gone. This needs the object to be owned by a shared_ptr, as the
    // records' make_shared provides. The flag is shared because a std::function can be copied, and
    // all copies must count as one subscription.
    return [weak = weak_from_this(), field, id, done = std::make_shared<bool>(false)] {
        const std::shared_ptr<FieldNotices> self = weak.lock();
        if (*done || !self)
            return;
        *done = true;
        --self->_counts[field];
        const auto found = self->_handlers.find(field);
        if (found == self->_handlers.end() || !found->second)
            return;
        // Works on a copy as well, since a handler may end its own subscription while it runs, and
        // erasing in place would destroy the closure being executed. A handler removed during a
        // raise is still called if that walk has not reached it yet.
        auto list = std::make_shared<std::vector<Entry>>(*found->second);
        std::erase_if(*list, [id](const Entry& entry) { return entry.id == id; });
        found->second = std::move(list);
    };
}

bool FieldNotices::Raise(const std::string& field, const std::any& current, const std::any& previous) const
{
    const auto found = _handlers.find(field);
    // The map entry stays, with an empty list, after the last handler is removed, so finding the
    // key is not enough.
    if (found == _handlers.end() || !found->second || found->second->empty())
        return false;
    // This owning pointer keeps the list alive if a handler replaces the map's entry during the
    // loop.
    const std::shared_ptr<const std::vector<Entry>> list = found->second;
    for (const Entry& entry : *list)
        entry.handler(current, previous);
    return true;
}

int FieldNotices::ListenerCount(std::string_view field) const
{
    const auto found = _counts.find(field);
    return found != _counts.end() ? found->second : 0;
}

namespace party_match_making_records_cpp {

// The pointer form of any_cast gives null instead of throwing, so an empty value and one of
// another type both read as empty text. The type must match exactly: a const char* stored in the
// any would read as empty too.
std::string TextOf(const std::any& value)
{
    const std::string* text = std::any_cast<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

bool FlagOf(const std::any& value)
{
    const bool* flag = std::any_cast<bool>(&value);
    return flag != nullptr && *flag;
}

// Returns a copy of the map, whose players still share their notices with the originals.
PlayerMap MapOf(const std::any& value)
{
    const PlayerMap* map = std::any_cast<PlayerMap>(&value);
    return map != nullptr ? *map : PlayerMap{};
}

/// Subscribes a text field's handler, handing over a held value at once when asked.
Unsubscribe SubscribeText(FieldNotices& notices, const std::string& field, const std::string& current,
                          TextChangeHandler handler, bool immediate)
{
    // The handler is copied into the closure, not moved, because it may be called directly below.
    Unsubscribe unsubscribe = notices.Subscribe(field, [handler](const std::any& value, const std::any& previous) {
        handler(TextOf(value), TextOf(previous));
    });
    // This first call runs before the caller has received the Unsubscribe, so the handler cannot
    // rely on it yet. Asking Holds instead of testing the text lets a held empty text through.
    if (immediate && notices.Holds(field))
        handler(current, std::string());
    return unsubscribe;
}

}  // namespace party_match_making_records_cpp

Player Player::Read(const Engine::RoomStateNode& node)
{
    Player player{node.Text("id"), node.Text("userId"), node.Text("data"), node.Flag("isReady")};
    // isReady is left out because OnIsReadyChange decides from the flag itself whether there is
    // something to hand over.
    for (const char* field : {"id", "userId", "data"})
        player.notices->Hold(field);
    return player;
}

Unsubscribe Player::OnIdChange(TextChangeHandler handler, bool immediate) const
{
    return party_match_making_records_cpp::SubscribeText(*notices, "id", id, std::move(handler), immediate);
}

Unsubscribe Player::OnUserIdChange(TextChangeHandler handler, bool immediate) const
{
    return party_match_making_records_cpp::SubscribeText(*notices, "userId", userId, std::move(handler), immediate);
}

Unsubscribe Player::OnDataChange(TextChangeHandler handler, bool immediate) const
{
    return party_match_making_records_cpp::SubscribeText(*notices, "data", data, std::move(handler), immediate);
}

Unsubscribe Player::OnIsReadyChange(FlagChangeHandler handler, bool immediate) const
{
    using party_match_making_records_cpp::FlagOf;
    Unsubscribe unsubscribe = notices->Subscribe("isReady", [handler](const std::any& value, const std::any& previous) {
        handler(FlagOf(value), FlagOf(previous));
    });
    if (immediate && isReady)
        handler(true, false);
    return unsubscribe;
}

// A field with a change method must be named in this list, or its handlers would never be raised
// from here.
void Player::TriggerFieldChange(const FieldChange& change) const
{
    for (const char* field : {"id", "userId", "data", "isReady"})
        if (change.field == field) {
            notices->Raise(field, change.value, change.previousValue);
            return;
        }
}

RoomState RoomState::Read(const Engine::RoomStateNode& node)
{
    RoomState state;
    // A null item is skipped, so the record may have fewer players than the node has keys.
    for (const auto& [key, item] : node.Map("players"))
        if (item)
            state.players.emplace(key, Player::Read(*item));
    state.leaderId = node.Text("leaderId");
    state.settings = node.Text("settings");
    // The players field is not marked, since OnPlayersChange does not ask Holds.
    state.notices->Hold("leaderId");
    state.notices->Hold("settings");
    return state;
}

Unsubscribe RoomState::OnPlayersChange(PlayersChangeHandler handler, bool immediate) const
{
    using party_match_making_records_cpp::MapOf;
    Unsubscribe unsubscribe = notices->Subscribe("players", [handler](const std::any& value, const std::any& previous) {
        handler(MapOf(value), MapOf(previous));
    });
    if (immediate)
        handler(players, PlayerMap{});
    return unsubscribe;
}

Unsubscribe RoomState::OnLeaderIdChange(TextChangeHandler handler, bool immediate) const
{
    return party_match_making_records_cpp::SubscribeText(*notices, "leaderId", leaderId, std::move(handler), immediate);
}

Unsubscribe RoomState::OnSettingsChange(TextChangeHandler handler, bool immediate) const
{
    return party_match_making_records_cpp::SubscribeText(*notices, "settings", settings, std::move(handler), immediate);
}

// The values for "players" must hold a PlayerMap and those for the other two a std::string, or the
// handlers receive an empty map or text.
void RoomState::TriggerFieldChange(const FieldChange& change) const
{
    for (const char* field : {"players", "leaderId", "settings"})
        if (change.field == field) {
            notices->Raise(field, change.value, change.previousValue);
            return;
        }
}

namespace PlayerDataSerializer {

std::string From(const IPlayerCharacterData* playerCharacter)
{
    using party_match_making_records_cpp::ItemText;
    if (playerCharacter == nullptr)
        return "UNKNOW_ID:UNKNOW";
    const IPlayerCharacterData& character = *playerCharacter;
    const CharacterAppearances looks = character.Appearances();
    // To reads these eleven fields back by position: in "c1:Ann:3:12:5:0:0:0:0:0:0" the level 5 is
    // at index 4 and the head at index 5.
    std::string text = fmt::format("{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{}", character.Id(), character.CharacterName(),
                                   character.EntityId(), character.DataId(), character.Level(), looks.head,
                                   looks.headAccessory, looks.faceAccessory, looks.upper, looks.lower, looks.shoes);
    const EquipWeapons weapons = character.EquipWeapons();
    // With 100 at level 2 on the right, 0 at level 0 on the left and one equipped item 200 at
    // level 1, the text goes on as ";100:2|0:0;200:1". The second semicolon is written even when
    // no items follow.
    text += ";" + ItemText(weapons.rightHand) + "|" + ItemText(weapons.leftHand) + ";";
    const auto& items = character.EquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        if (i > 0)
            text += "|";
        text += ItemText(items.Get(i));
    }
    return text;
}

// Fills a new record section by section and returns where the text stops, so later parts keep what
// the record started with. "UNKNOW_ID:UNKNOW" comes back as these two texts with all appearances
// at 0.
std::shared_ptr<PlayerCharacterData> To(const std::string& text)
{
    using namespace party_match_making_records_cpp;
    auto character = std::make_shared<PlayerCharacterData>();
    if (IsBlank(text))
        return character;
    const std::vector<std::string> sections = Engine::Strings::Split(text, ';');
    const std::vector<std::string> fields = Engine::Strings::Split(sections[0], ':');
    character->SetId(fields[0]);
    if (fields.size() > 1)
        character->SetCharacterName(fields[1]);
    if (const auto value = Integer(fields, 2))
        character->SetEntityId(*value);
    if (const auto value = Integer(fields, 3))
        character->SetDataId(*value);
    if (const auto value = Integer(fields, 4))
        character->SetLevel(*value);
    // The setters above are skipped for an unreadable field, but the appearances are set as a
    // whole, so a missing one becomes 0.
    CharacterAppearances looks;
    looks.head = Integer(fields, 5).value_or(0);
    looks.headAccessory = Integer(fields, 6).value_or(0);
    looks.faceAccessory = Integer(fields, 7).value_or(0);
    looks.upper = Integer(fields, 8).value_or(0);
    looks.lower = Integer(fields, 9).value_or(0);
    looks.shoes = Integer(fields, 10).value_or(0);
    character->SetAppearances(looks);
    if (sections.size() < 2)
        return character;
    // The hands are read independently: "x|7:2" leaves the right hand at its default and puts item
    // 7 at level 2 in the left.
    const std::vector<std::string> hands = Engine::Strings::Split(sections[1], '|');
    EquipWeapons weapons;
    if (const auto right = ItemOf(hands[0]))
        weapons.rightHand = *right;
    if (hands.size() > 1)
        if (const auto left = ItemOf(hands[1]))
            weapons.leftHand = *left;
    character->SetEquipWeapons(weapons);
    if (sections.size() < 3)
        return character;
    // Unreadable pieces are dropped without a placeholder, so "7:1|x|9:2" gives two items and the
    // second sits at index 1.
    std::vector<CharacterItem> items;
    for (const std::string& piece : Engine::Strings::Split(sections[2], '|'))
        if (const auto item = ItemOf(piece))
            items.push_back(*item);
    character->SetEquipItems(std::move(items));
    return character;
}

}  // namespace PlayerDataSerializer

}  // namespace Korvane::MMO::PartyMatchMaking
