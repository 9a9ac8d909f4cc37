/*
 * Declares what the client's item requests carry, such as moving, equipping, refining, repairing
 * and selling, each paired with a response type that adds nothing to the key-only base. Numbers
 * default to 0, flags to false and lists to empty. Since 0 can also be a real index, a field left
 * unset cannot be told from one set to 0.
 */
#pragma once

#include "game/network/records/base_response_message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

// Declared without its enumerators. The fixed underlying type makes it a complete type, so the
// records can hold it by value, and it must match the one in the full definition.
enum class InventoryType : uint8_t;

// The records of the inventory requests. Every response of this family carries its key alone. Indexes point into
// the requesting character's lists; the records check none of them.

struct RequestSwapOrMergeItemMessage {
    int32_t fromIndex = 0;
    int32_t toIndex = 0;
    WIRE_OPERATIONS;
};
struct ResponseSwapOrMergeItemMessage : BaseResponseMessage {};

struct RequestEquipWeaponMessage {
    int32_t nonEquipIndex = 0;
    // One byte wide in memory as on the wire, so no value is cut when it is sent.
    uint8_t equipWeaponSet = 0;
    bool isLeftHand = false;
    WIRE_OPERATIONS;
};
struct ResponseEquipWeaponMessage : BaseResponseMessage {};

struct RequestEquipArmorMessage {
    int32_t nonEquipIndex = 0;
    uint8_t equipSlotIndex = 0;
    WIRE_OPERATIONS;
};
struct ResponseEquipArmorMessage : BaseResponseMessage {};

struct RequestUnEquipWeaponMessage {
    uint8_t equipWeaponSet = 0;
    bool isLeftHand = false;
    int32_t nonEquipIndex = 0;
    WIRE_OPERATIONS;
};
struct ResponseUnEquipWeaponMessage : BaseResponseMessage {};

struct RequestUnEquipArmorMessage {
    // Armor is addressed here by a 32-bit index, not by the one-byte slot index of the equip
    // request.
    int32_t equipIndex = 0;
    int32_t nonEquipIndex = 0;
    WIRE_OPERATIONS;
};
struct ResponseUnEquipArmorMessage : BaseResponseMessage {};

struct RequestSwitchEquipWeaponSetMessage {
    uint8_t equipWeaponSet = 0;
    WIRE_OPERATIONS;
};
struct ResponseSwitchEquipWeaponSetMessage : BaseResponseMessage {};

struct RequestDismantleItemMessage {
    int32_t index = 0;
    int32_t amount = 0;
    WIRE_OPERATIONS;
};
struct ResponseDismantleItemMessage : BaseResponseMessage {};

struct RequestDismantleItemsMessage {
    // Indexes alone, with no amounts as in the single-item request. Duplicates and negative
    // numbers are carried as they are, so the handler has to deal with them.
    std::vector<int32_t> selectedIndexes;
    WIRE_OPERATIONS;
};
struct ResponseDismantleItemsMessage : BaseResponseMessage {};

struct RequestEnhanceSocketItemMessage {
    // Starts as the enum value 0. It belongs with index, which means little without knowing the
    // inventory it points into.
    InventoryType inventoryType{};
    int32_t index = 0;
    int32_t enhancerId = 0;
    int32_t socketIndex = 0;
    WIRE_OPERATIONS;
};
struct ResponseEnhanceSocketItemMessage : BaseResponseMessage {};

struct RequestRefineItemMessage {
    InventoryType inventoryType{};
    int32_t index = 0;
    // May be empty or repeat an id; the record keeps whatever it is given.
    std::vector<int32_t> enhancerDataIds;
    WIRE_OPERATIONS;
};
struct ResponseRefineItemMessage : BaseResponseMessage {};

struct RequestRemoveEnhancerFromItemMessage {
    InventoryType inventoryType{};
    int32_t index = 0;
    int32_t socketIndex = 0;
    WIRE_OPERATIONS;
};
struct ResponseRemoveEnhancerFromItemMessage : BaseResponseMessage {};

struct RequestRepairItemMessage {
    InventoryType inventoryType{};
    int32_t index = 0;
    WIRE_OPERATIONS;
};
struct ResponseRepairItemMessage : BaseResponseMessage {};

/// RepairEquipItems sends the empty record.
struct ResponseRepairEquipItemsMessage : BaseResponseMessage {};

struct RequestSellItemMessage {
    int32_t index = 0;
    int32_t amount = 0;
    WIRE_OPERATIONS;
};
struct ResponseSellItemMessage : BaseResponseMessage {};

struct RequestSellItemsMessage {
    std::vector<int32_t> selectedIndexes;
    WIRE_OPERATIONS;
};
struct ResponseSellItemsMessage : BaseResponseMessage {};

struct RequestSortItemsMessage {
    bool asc = false;
    WIRE_OPERATIONS;
};
struct ResponseSortItemsMessage : BaseResponseMessage {};

struct RequestChangeAmmoItemMessage {
    InventoryType inventoryType{};
    int32_t index = 0;
    // A string id, unlike the enhancer ids above, which are integers.
    std::string ammoItemId;
    WIRE_OPERATIONS;
};
struct ResponseChangeAmmoItemMessage : BaseResponseMessage {};

struct RequestRemoveAmmoFromItemMessage {
    InventoryType inventoryType{};
    int32_t index = 0;
    WIRE_OPERATIONS;
};
struct ResponseRemoveAmmoFromItemMessage : BaseResponseMessage {};

}  // namespace Korvane
