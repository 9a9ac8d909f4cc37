#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Korvane {

enum class StorageType : std::uint8_t;
enum class UITextKeys : std::uint16_t;
enum class InventoryType : std::uint8_t;
class ItemsContainerEntity;
enum class InputFieldContentType : uint8_t;

/// The item screens' visibility, installed on the game instance by the gameplay and lobby screens while they are
/// enabled. The network code calls it only when one is installed.
class IItemUIVisibilityManager {
public:
    virtual ~IItemUIVisibilityManager() = default;
    virtual bool IsShopDialogVisible() const = 0;
    virtual bool IsRefineItemDialogVisible() const = 0;
    virtual bool IsDismantleItemDialogVisible() const = 0;
    virtual bool IsRepairItemDialogVisible() const = 0;
    virtual bool IsEnhanceSocketItemDialogVisible() const = 0;
    virtual bool IsStorageDialogVisible() const = 0;
    virtual bool IsDealingDialogVisibleWithDealingState() const = 0;
    virtual bool IsStartVendingDialogVisible() const = 0;
    /// Opens the workshop dialog on the playing character's entry (inventoryType, indexOfData).
    virtual void ShowRefineItemDialog(InventoryType inventoryType, std::int32_t indexOfData) = 0;
    virtual void ShowDismantleItemDialog(InventoryType inventoryType, std::int32_t indexOfData) = 0;
    virtual void ShowRepairItemDialog(InventoryType inventoryType, std::int32_t indexOfData) = 0;
    virtual void ShowEnhanceSocketItemDialog(InventoryType inventoryType, std::int32_t indexOfData) = 0;
    virtual void ShowStorageDialog(StorageType storageType, const std::string& storageOwnerId, std::uint32_t objectId,
                                   std::int32_t weightLimit, std::int32_t slotLimit) = 0;
    virtual void HideStorageDialog(StorageType storageType, const std::string& storageOwnerId) = 0;
};

/// The open items container (a corpse, a chest) whose content the screens show; installed by the gameplay screen.
class IItemsContainerUIVisibilityManager {
public:
    virtual ~IItemsContainerUIVisibilityManager() = default;
    /// None while no container is open.
    virtual Engine::Ref<Korvane::ItemsContainerEntity> ItemsContainerEntity() const = 0;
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

/// The global scene's password dialog, which the locked doors and storages ask for their code; installed by the global
/// scene screen. Closing it without confirming calls nothing.
class IPasswordDialog {
public:
    virtual ~IPasswordDialog() = default;
    virtual void ShowPasswordDialog(const std::string& title, const std::string& description,
                                    std::function<void(const std::string&)> onConfirmText,
                                    InputFieldContentType contentType, int characterLimit,
                                    const std::string& placeHolder) = 0;
    static const Engine::Ref<IPasswordDialog>& Current();
    static void SetCurrent(Engine::Ref<IPasswordDialog> dialog);
};

}  // namespace Korvane
