#pragma once

#include "game/character/character_item.h"

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {

/// What clients see of an item drop: whether the item's own model goes on the placeholder, and the item shown.
/// Wire form: putOnPlaceholder as one byte, then the item in its own wire form.
struct ItemDropData {
    bool putOnPlaceholder = false;
    CharacterItem characterItem;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const ItemDropData& other) const;
};

}  // namespace Korvane
