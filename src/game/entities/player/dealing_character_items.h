#pragma once

#include "game/character/character_item.h"

#include <vector>

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {

/// The items one side of a trade offers, in the order offered. The list is a plain value: the dealing component
/// owns one and replaces its entries, never the list. On the wire: a packed count, then each entry.
struct DealingCharacterItems : std::vector<CharacterItem> {
    using std::vector<CharacterItem>::vector;

    void Serialize(Engine::BinaryWriter& writer) const;
    /// Empties the list first; a count beyond the remaining bytes throws ReadError before anything is read.
    void Deserialize(Engine::BinaryReader& reader);
};

}  // namespace Korvane
