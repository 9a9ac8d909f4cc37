#include "game/character/character_model_setup.h"

namespace Korvane {

// TODO(game/entities): TryGetEntityRemotePrefab resolves the entity id with the game instance's
// GetPlayerCharacterEntityHashAssetId, which waits for the player entity; InstantiateModel takes the copy's
// BaseCharacterEntity, disables its networked behaviours and movement and applies SetupByMetaData; the three
// appearance set-ups drive the PlayerCharacterAppearancesComponent (ChangeAllParts, UseDefaults, UseBases).
// TODO(game/models): InstantiateModel returns the entity's BaseCharacterModel with DisableIKs set, and the appearance
// set-ups find their component on the model's object.

void PlayerCharacterDataExtensions::SetupModelBodyParts(BaseCharacterModel*, const IPlayerCharacterData&) {}

}  // namespace Korvane
