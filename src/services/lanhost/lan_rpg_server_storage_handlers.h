#pragma once

#include "engine/scene/component.h"
#include "game/character/storage_ids.h"
#include "game/network/server_handlers.h"

#include <tsl/ordered_map.h>

#include <vector>

namespace Korvane {

/// The storages of a LAN or offline host, kept in memory: the items of every storage, and which storages each
/// connection has open. Building storages opened through their world object are closed by a sweep, about once a
/// second, when the object is gone or the player walked out of its reach; storages opened by request stay open until
/// closed. Main thread only; the storage entities are not owned.
class LanRpgServerStorageHandlers : public Engine::Component, public IServerStorageHandlers {
public:
    StorageItemsMap storageItems;
    tsl::ordered_map<StorageId, std::vector<Engine::ConnectionId>> usingStorageClients;
    tsl::ordered_map<Engine::ConnectionId, std::vector<UserUsingStorageData>> userUsingStorages;

    StorageItemsMap& GetAllStorageItems() override { return storageItems; }
    void OpenStorage(Engine::ConnectionId connectionId, IPlayerCharacterData& playerCharacter,
                     Engine::Ref<IActivatableEntity> storageEntity, const StorageId& storageId) override;
    void CloseStorage(Engine::ConnectionId connectionId, const StorageId& storageId) override;
    /// Completes one frame after the storages are closed; the connection's emptied list stays.
    Engine::Task<> CloseAllStorages(Engine::ConnectionId connectionId) override;
    Engine::Task<std::vector<CharacterItem>> ConvertStorageItems(
        StorageId storageId, std::vector<StorageConvertItemsEntry> convertItems) override;
    std::vector<CharacterItem> GetStorageItems(const StorageId& storageId) override;
    void SetStorageItems(const StorageId& storageId, std::vector<CharacterItem> items) override;
    bool IsStorageEntityOpen(const Engine::Ref<IActivatableEntity>& storageEntity) const override;
    std::vector<CharacterItem> GetStorageEntityItems(const Engine::Ref<IActivatableEntity>& storageEntity) override;
    /// Ownership, then the server kind's rules: the safe area for player and guild storages (and everything in the
    /// lobby), life unless an entity is used, and the entity's reach for building storages.
    bool CanAccessStorage(const IPlayerCharacterData& playerCharacter,
                          const Engine::Ref<IActivatableEntity>& storageEntity, const StorageId& storageId,
                          UITextKeys& uiTextKeys) const override;
    void ClearStorage() override;
    void NotifyStorageItemsUpdated(StorageType storageType, const std::string& storageOwnerId) override;

    /// Whether the connection has the storage open now.
    bool IsStorageOpenFor(Engine::ConnectionId connectionId, const StorageId& storageId) const;
    /// The building storage that a storage entity stands for; the empty id for an object that is no building.
    static StorageId StorageIdOfEntity(const Engine::Ref<IActivatableEntity>& storageEntity);

protected:
    void Update() override;

private:
    void SweepFarStorages();

    float _lastUpdateTime = 0;
};

}  // namespace Korvane
