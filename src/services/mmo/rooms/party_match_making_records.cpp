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
    return CharacterItem::Create(*dataId, *level, 1);
}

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

std::string Setting::ToJson() const
{
    Engine::Value value = Engine::Value::MakeObject();
    value.Set("shareExp", shareExp);
    value.Set("shareItem", shareItem);
    value.Set("channelId", channelId);
    value.Set("enterSafeArea", enterSafeArea);
    return Engine::Json::Write(value);
}

Setting Setting::FromJson(const std::string& text)
{
    Engine::Value value;
    try {
        value = Engine::Json::Parse(text);
    } catch (const Engine::JsonError& error) {
        throw std::invalid_argument(fmt::format("the settings are no JSON: {}", error.what()));
    }
    if (!value.IsObject())
        throw std::invalid_argument("the settings are no JSON object");
    Setting setting;
    setting.shareExp = value["shareExp"].AsBool(setting.shareExp);
    setting.shareItem = value["shareItem"].AsBool(setting.shareItem);
    setting.channelId = value["channelId"].AsString(setting.channelId);
    setting.enterSafeArea = value["enterSafeArea"].AsBool(setting.enterSafeArea);
    return setting;
}

Player Player::Read(const Engine::RoomStateNode& node)
{
    return Player{node.Text("id"), node.Text("userId"), node.Text("data"), node.Flag("isReady")};
}

RoomState RoomState::Read(const Engine::RoomStateNode& node)
{
    RoomState state;
    for (const auto& [key, item] : node.Map("players"))
        if (item)
            state.players.emplace(key, Player::Read(*item));
    state.leaderId = node.Text("leaderId");
    state.settings = node.Text("settings");
    return state;
}

namespace PlayerDataSerializer {

std::string From(const IPlayerCharacterData* playerCharacter)
{
    using party_match_making_records_cpp::ItemText;
    if (playerCharacter == nullptr)
        return "UNKNOW_ID:UNKNOW";
    const IPlayerCharacterData& character = *playerCharacter;
    const CharacterAppearances looks = character.Appearances();
    std::string text = fmt::format("{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{}", character.Id(), character.CharacterName(),
                                   character.EntityId(), character.DataId(), character.Level(), looks.head,
                                   looks.headAccessory, looks.faceAccessory, looks.upper, looks.lower, looks.shoes);
    const EquipWeapons weapons = character.EquipWeapons();
    text += ";" + ItemText(weapons.rightHand) + "|" + ItemText(weapons.leftHand) + ";";
    const auto& items = character.EquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        if (i > 0)
            text += "|";
        text += ItemText(items.Get(i));
    }
    return text;
}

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
    std::vector<CharacterItem> items;
    for (const std::string& piece : Engine::Strings::Split(sections[2], '|'))
        if (const auto item = ItemOf(piece))
            items.push_back(*item);
    character->SetEquipItems(std::move(items));
    return character;
}

}  // namespace PlayerDataSerializer

}  // namespace Korvane::MMO::PartyMatchMaking
