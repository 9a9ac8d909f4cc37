#pragma once

#include "game/data/items/item_drop.h"
#include "game/data/settings/network_setting.h"
#include "game/world/building_entity.h"

#include <vector>

namespace Korvane {

/// A building that opens a shared item storage, named by the building's id. Its items live in the server storage
/// handlers; `isOpen` only shows observers whether anyone has it open. A scene storage starts with its authored and
/// randomly rolled items and is open to every player.
class StorageEntity : public BuildingEntity {
public:
    Korvane::Storage storage;
    bool lockable = false;
    bool canUseByEveryone = false;
    std::vector<ItemAmount> sceneStorageItems;
    ItemDropManager sceneStorageRandomItemManager;
    Engine::AuthoredEvent<> onInitialOpen;
    Engine::AuthoredEvent<> onInitialClose;
    Engine::AuthoredEvent<> onOpen;
    Engine::AuthoredEvent<> onClose;

    const Korvane::Storage& Storage() const { return storage; }
    bool Lockable() const override { return lockable; }
    bool CanUseByEveryone() const { return canUseByEveryone; }
    bool IsOpen() const { return isOpen.Value(); }

    bool CanActivate() const override { return CurrentHp() >= 1; }
    /// Client: asks to open it, through the password dialog when it is locked.
    void OnActivate() override;
    void InitSceneObject() override;
    void PrepareRelatesData() override;
    void OnSetup() override;

protected:
    void EntityUpdate() override;
    void EntityOnDestroy() override;
    void SetupNetElements() override;
    void Clean() override;

    Engine::SyncField<bool> isOpen{*this};

private:
    void OnIsOpenChange(bool isInitial, const bool& value);

    bool _dirtyIsOpen = false;
};

}  // namespace Korvane
