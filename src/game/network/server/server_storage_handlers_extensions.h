#pragma once

#include "game/character/storage_ids.h"
#include "game/data/settings/network_setting.h"

#include "engine/base/ref.h"
#include "engine/net/network_types.h"

namespace Korvane {

class IPlayerCharacterData;
class IActivatableEntity;
enum class UITextKeys : std::uint16_t;

/// Which storage a player's request means, its limits, and whether the player may use it. The storages' items live
/// in the storage handlers; these rules only name and guard them. Player and protected storages belong to the user
/// (every character of it), a guild storage to the guild, a building storage to the building.
namespace ServerStorageHandlersExtensions {

/// False, with the empty id, when no storage of that type can be named for the character.
bool GetStorageId(const IPlayerCharacterData& playerCharacter, StorageType storageType, Engine::ObjectId objectId,
                  StorageId& storageId);
/// The limits (0 or less: none) and, for a building storage, its networked object id (else 0).
Storage GetStorage(const StorageId& storageId, Engine::ObjectId& objectId);
bool CanAccessStorage(const IPlayerCharacterData& playerCharacter, const StorageId& storageId);
/// Ownership, then the running server's rules: on a lobby only non-building storages from a safe area; elsewhere
/// a dead character only with an entity (its own player storage always), player and guild storages from a safe
/// area, a building storage within the entity's reach. `uiTextKeys` is NONE exactly when it answers true.
bool CanAccessStorageHere(const IPlayerCharacterData& playerCharacter,
                          const Engine::Ref<IActivatableEntity>& storageEntity, const StorageId& storageId,
                          UITextKeys& uiTextKeys);

}  // namespace ServerStorageHandlersExtensions

}  // namespace Korvane
