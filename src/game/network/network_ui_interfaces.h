#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_types.h"

#include <cstdint>
#include <string>

namespace Korvane {

class ItemsContainerEntity;
enum class InventoryType : std::uint8_t;
enum class StorageType : std::uint8_t;
enum class UITextKeys : std::uint16_t;

/// The item screens' visibility, installed on the game instance by the gameplay and lobby screens while they are
/// enabled. The network code calls it only when one is installed.
class IItemUIVisibilityManager {
public:
    virtual ~IItemUIVisibilityManager() = default;
    virtual bool IsShopDialogVisible() = 0;
    virtual bool IsRefineItemDialogVisible() = 0;
    virtual bool IsDismantleItemDialogVisible() = 0;
    virtual bool IsRepairItemDialogVisible() = 0;
    virtual bool IsEnhanceSocketItemDialogVisible() = 0;
    virtual bool IsStorageDialogVisible() = 0;
    /// The dealing panel is open and its state is Dealing.
    virtual bool IsDealingDialogVisibleWithDealingState() = 0;
    virtual bool IsStartVendingDialogVisible() = 0;
    virtual void ShowRefineItemDialog(InventoryType inventoryType, std::int32_t indexOfData) = 0;
    virtual void ShowDismantleItemDialog(InventoryType inventoryType, std::int32_t indexOfData) = 0;
    virtual void ShowRepairItemDialog(InventoryType inventoryType, std::int32_t indexOfData) = 0;
    virtual void ShowEnhanceSocketItemDialog(InventoryType inventoryType, std::int32_t indexOfData) = 0;
    virtual void ShowStorageDialog(StorageType storageType, const std::string& storageOwnerId, std::uint32_t objectId,
                                   std::int32_t weightLimit, std::int32_t slotLimit) = 0;
    virtual void HideStorageDialog(StorageType storageType, const std::string& storageOwnerId) = 0;
};

/// The items-container panel of the gameplay screen, installed on the game instance while that screen is enabled.
class IItemsContainerUIVisibilityManager {
public:
    virtual ~IItemsContainerUIVisibilityManager() = default;
    virtual bool IsItemsContainerDialogVisible() = 0;
    virtual void ShowItemsContainerDialog(const Engine::Ref<ItemsContainerEntity>& itemsContainerEntity) = 0;
    virtual void HideItemsContainerDialog() = 0;
    /// The container the panel shows; none when it shows none.
    virtual Engine::Ref<ItemsContainerEntity> ItemsContainerEntity() = 0;
};

/// The global scene's dialogs that the network manager opens itself; installed by the global scene screen.
class INetworkDialogs {
public:
    virtual ~INetworkDialogs() = default;
    /// `message` is the server's reason key, NONE when it gave none.
    virtual void ShowDisconnectDialog(Engine::DisconnectReason reason, int socketError, UITextKeys message) = 0;
};

/// The global scene's message dialog with only its OK button; installed by the global scene screen.
class IMessageDialog {
public:
    virtual ~IMessageDialog() = default;
    virtual void ShowMessageDialog(const std::string& title, const std::string& description) = 0;
};

}  // namespace Korvane
