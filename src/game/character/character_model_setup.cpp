#include "game/character/character_model_setup.h"

#include "game/assets/asset_reference_utils.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/player_character_data.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"

namespace Korvane {

bool PlayerCharacterDataExtensions::TryGetEntityRemotePrefab(const IPlayerCharacterData& data,
                                                             AssetReferenceBasePlayerCharacterEntity& assetRef,
                                                             int32_t& metaDataId)
{
    const std::int32_t hashAssetId = GameInstance::GetPlayerCharacterEntityHashAssetId(data.EntityId(), metaDataId);
    if (metaDataId != 0) {
        const auto& metaDataList = GameInstance::PlayerCharacterEntityMetaDataList();
        if (const auto found = metaDataList.find(metaDataId);
            found != metaDataList.end() && found->second &&
            AssetReferenceUtils::IsDataValid(found->second->RemoteEntityPrefab())) {
            assetRef = found->second->RemoteEntityPrefab();
            return true;
        }
    }
    const auto& templates = GameInstance::RemotePlayerCharacterEntities();
    const auto found = templates.find(hashAssetId);
    if (found == templates.end())
        return false;
    assetRef = found->second;
    return true;
}

// TODO(game/models): InstantiateModel copies the template inert and returns its BaseCharacterModel with DisableIKs
// set; SetupModelAppearances, SetupModelDefaultAppearances and SetupModelBaseAppearances drive the model's
// PlayerCharacterAppearancesComponent (ChangeAllParts, UseDefaults, UseBases). Neither the character model nor the
// appearance component exists yet.

void PlayerCharacterDataExtensions::SetupModelBodyParts(BaseCharacterModel*, const IPlayerCharacterData&) {}

}  // namespace Korvane
