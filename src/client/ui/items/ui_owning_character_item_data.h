#pragma once

#include "game/rules/inventory_type.h"

#include <cstdint>

namespace Korvane {

/// Names one item of the playing character by where it lies, not by a copy: the workshop panels look it up again
/// whenever they need it. (NonEquipItems, -1) names nothing; the two weapon hands ignore the index.
struct UIOwningCharacterItemData {
    Korvane::InventoryType inventoryType = Korvane::InventoryType::NonEquipItems;
    int32_t indexOfData = -1;

    UIOwningCharacterItemData() = default;
    UIOwningCharacterItemData(Korvane::InventoryType type, int32_t index) : inventoryType(type), indexOfData(index) {}

    bool operator==(const UIOwningCharacterItemData&) const = default;
};

}  // namespace Korvane
