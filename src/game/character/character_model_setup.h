#pragma once

#include <cstdint>

namespace Engine {
class Transform;
}

namespace Korvane {

class AssetReferenceBasePlayerCharacterEntity;
class BaseCharacterModel;
class IPlayerCharacterData;

/// From a player record to a model on a screen that is not the world (lobby lists, creation, presets, social views)
/// and for the LAN host's spawning: find the entity template of the record's entity id, make an inert copy of it
/// and dress it with the record's appearances. The appearances travel to observers in SyncFieldCharacterAppearances
/// (sync_record_lists.h).
namespace PlayerCharacterDataExtensions {

/// The template of the record's EntityId: its player entity metadata's own template when that reference is usable,
/// else the registered player entity template under the resolved hash asset id. `metaDataId` is 0 when the entity
/// id names no metadata.
bool TryGetEntityRemotePrefab(const IPlayerCharacterData& data, AssetReferenceBasePlayerCharacterEntity& assetRef,
                              int32_t& metaDataId);
/// Loads the template (blocking the caller), copies it under `parent` at its origin with no rotation, on the player
/// layer, with networking, movement and owner- and observer-only objects switched off and inverse kinematics
/// disabled, and gives its character model. The entity's body-part and blend-shape components are copied onto the
/// model's object, so the preview can be shaped. Null, with a warning, when no template is found.
BaseCharacterModel* InstantiateModel(const IPlayerCharacterData& data, Engine::Transform& parent);
/// Shows the record's saved body-part and blend-shape choices on a preview model (see InstantiateModel).
void SetupModelBodyParts(BaseCharacterModel* characterModel, const IPlayerCharacterData& data);
/// Shows the record's appearances; a model without the player appearance component is left alone.
void SetupModelAppearances(BaseCharacterModel* characterModel, const IPlayerCharacterData& data);
/// Shows the metadata's default part of each slot; with `updateData` the record then holds what the model shows.
void SetupModelDefaultAppearances(BaseCharacterModel* characterModel, IPlayerCharacterData& data, bool updateData);
/// Shows the base part of each slot; with `updateData` the record then holds what the model shows.
void SetupModelBaseAppearances(BaseCharacterModel* characterModel, IPlayerCharacterData& data, bool updateData);

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
