#pragma once

#include "game/character/character_item.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {

/// Whether a player's shop is open, and its title; the title travels only while it is open.
struct VendingData {
    bool isStarted = false;
    std::string title;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const VendingData&) const = default;
};

/// One entry of a request to open a shop: an inventory entry's id, how many to sell as one entry, and its price.
struct StartVendingItem {
    std::string id;
    int32_t amount = 0;
    int32_t price = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

/// On the wire: a packed count, then each entry. Reading empties the list first.
struct StartVendingItems : std::vector<StartVendingItem> {
    using std::vector<StartVendingItem>::vector;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

/// One entry on sale: a copy of the inventory entry taken when the shop opened, with the listed amount.
struct VendingItem {
    CharacterItem item;
    int32_t price = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

/// On the wire: a packed count, then each entry. Reading empties the list first.
struct VendingItems : std::vector<VendingItem> {
    using std::vector<VendingItem>::vector;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

}  // namespace Korvane
