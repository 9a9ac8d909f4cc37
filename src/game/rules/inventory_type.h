#pragma once

#include <cstdint>

namespace Korvane {

/// Where an item request points: a list of the character, a hand of the active weapon set, or a place elsewhere.
/// Travels as one byte; the values are fixed.
enum class InventoryType : std::uint8_t {
    NonEquipItems = 0,
    EquipItems = 1,
    EquipWeaponRight = 2,
    EquipWeaponLeft = 3,
    StorageItems = 4,
    ItemsContainer = 5,
    Vending = 6,
    Unknow = 254,
};

}  // namespace Korvane
