#pragma once

#include "engine/base/binary.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/character/small_records.h"
#include "game/character/unlockable_content.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {
enum class UITextKeys : std::uint16_t;
}

namespace Korvane::MMO {

// The exchange requests 302 to 305 that a client sends its map server. Maps and lists carry a 32-bit count; a read
// never makes more entries than the bytes left can hold. Maps keep their order.

struct RequestExchangeCurrencyMessage {
    CurrencyType currencyType{};
    std::int32_t multiplier = 0;
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

struct RequestExchangeItemMessage {
    /// The data id of the item an exchange entry asks for, and how many times it is taken.
    tsl::ordered_map<std::int32_t, std::int32_t> selectedExchanges;
    /// An inventory item's id, and the amount of it given.
    tsl::ordered_map<std::string, std::int32_t> selectedItems;
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

struct RequestExchangeItemV2Message {
    /// "{category}_{rarity}" of an exchange entry, and how many times it is taken.
    tsl::ordered_map<std::string, std::int32_t> selectedExchanges;
    tsl::ordered_map<std::string, std::int32_t> selectedItems;
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

struct SelectedUnlockableContentMultiplier {
    UnlockableContentType type{};
    std::int32_t dataId = 0;
    std::int32_t multiplier = 0;
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

struct RequestExchangeUnlockableMessage {
    std::vector<SelectedUnlockableContentMultiplier> selectedUnlockables;
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

/// The answer of every exchange: the text key (NONE on success), the user's currency totals after it, and what it
/// gave.
struct ResponseExchangeMessage {
    UITextKeys message{};
    Korvane::UserCurrencies userCurrencies;
    std::vector<CharacterCurrency> currencies;
    std::vector<CharacterItem> items;
    std::vector<UnlockableContent> unlockableContents;
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};
struct ResponseExchangeCurrencyMessage : ResponseExchangeMessage {};
struct ResponseExchangeItemMessage : ResponseExchangeMessage {};
struct ResponseExchangeItemV2Message : ResponseExchangeMessage {};
struct ResponseExchangeUnlockableMessage : ResponseExchangeMessage {};

/// The key of a V2 exchange entry: category and rarity as decimal numbers joined by "_".
std::string ExchangeItemV2Key(std::int32_t category, std::int32_t rarity);

}  // namespace Korvane::MMO
