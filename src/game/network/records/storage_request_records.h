/*
 * Defines the data that storage and bank requests carry, along with the response types. A request
 * declares its two wire operations here, and their bodies come from the field list in the source
 * file. A field added here but left out of that list still compiles, but it is not sent and keeps
 * its default at the receiver.
 */
#pragma once

#include "game/network/records/base_response_message.h"

#include <cstdint>
#include <string>

namespace Korvane {

// Both enums must stay one byte wide: the field lists encode them as Byte, and a field of another
// size fails to compile there.
enum class InventoryType : uint8_t;
enum class StorageType : uint8_t;

// The records of the storage and bank requests. Every response carries its key alone; CloseStorage sends the empty
// record.

struct RequestMoveItemFromStorageMessage {
    // The braces set the enum to 0, so a new record never holds an indeterminate value.
    StorageType storageType{};
    std::string storageOwnerId;
    int32_t storageItemIndex = 0;
    int32_t storageItemAmount = 0;
    int32_t inventoryItemIndex = 0;
    InventoryType inventoryType{};
    uint8_t equipSlotIndexOrWeaponSet = 0;
    WIRE_OPERATIONS;
};
struct ResponseMoveItemFromStorageMessage : BaseResponseMessage {};

struct RequestMoveItemToStorageMessage {
    StorageType storageType{};
    std::string storageOwnerId;
    int32_t inventoryItemIndex = 0;
    int32_t inventoryItemAmount = 0;
    int32_t storageItemIndex = 0;
    InventoryType inventoryType{};
    uint8_t equipSlotIndexOrWeaponSet = 0;
    WIRE_OPERATIONS;
};
struct ResponseMoveItemToStorageMessage : BaseResponseMessage {};

struct RequestSwapOrMergeStorageItemMessage {
    StorageType storageType{};
    std::string storageOwnerId;
    int32_t fromIndex = 0;
    int32_t toIndex = 0;
    WIRE_OPERATIONS;
};
struct ResponseSwapOrMergeStorageItemMessage : BaseResponseMessage {};

struct RequestOpenStorageMessage {
    StorageType storageType{};
    WIRE_OPERATIONS;
};
struct ResponseOpenStorageMessage : BaseResponseMessage {};

struct ResponseCloseStorageMessage : BaseResponseMessage {};

/// A soft-currency amount into or out of the user's or the guild's bank.
struct RequestDepositUserSoftCurrencyMessage {
    int64_t softCurrency = 0;
    WIRE_OPERATIONS;
};
struct ResponseDepositUserSoftCurrencyMessage : BaseResponseMessage {};
// Derives only to reuse the amount and its wire form under a distinct type. The inherited
// Serialize knows the base's field list alone, so a field added here would need a list of its own.
struct RequestWithdrawUserSoftCurrencyMessage : RequestDepositUserSoftCurrencyMessage {};
struct ResponseWithdrawUserSoftCurrencyMessage : BaseResponseMessage {};
struct RequestDepositGuildSoftCurrencyMessage : RequestDepositUserSoftCurrencyMessage {};
struct ResponseDepositGuildSoftCurrencyMessage : BaseResponseMessage {};
struct RequestWithdrawGuildSoftCurrencyMessage : RequestDepositUserSoftCurrencyMessage {};
struct ResponseWithdrawGuildSoftCurrencyMessage : BaseResponseMessage {};

}  // namespace Korvane
