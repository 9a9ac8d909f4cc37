#include "game/character/character_model_setup.h"

#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/player_character_data.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"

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

namespace character_model_setup_cpp {

void SetLayerBelow(Engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    Engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        SetLayerBelow(transform.GetChild(i).Owner(), layer);
}

}  // namespace character_model_setup_cpp

BaseCharacterModel* PlayerCharacterDataExtensions::InstantiateModel(const IPlayerCharacterData& data,
                                                                    Engine::Transform& parent)
{
    AssetReferenceBasePlayerCharacterEntity assetRef;
    std::int32_t metaDataId = 0;
    Engine::Ref<BasePlayerCharacterEntity> entity;
    if (TryGetEntityRemotePrefab(data, assetRef, metaDataId))
        if (const Engine::Ref<Engine::SceneObject> loaded =
                RemoteAssetsManager::GetOrLoadObject<Engine::SceneObject>(assetRef))
            entity = loaded->GetComponent<BasePlayerCharacterEntity>();
    // Only the entity's third-person model is copied: it has no networking, movement or owner-only parts, so the
    // preview does nothing of its own but show and animate.
    const Engine::Ref<BaseCharacterModel> source =
        entity ? entity->Owner().GetComponentInChildren<BaseCharacterModel>(true) : Engine::Ref<BaseCharacterModel>();
    if (!source) {
        Engine::Log::Warning("Korvane.PlayerCharacterDataExtensions",
                             "[InstantiateModel] Cannot find character entity with id: {}", data.EntityId());
        return nullptr;
    }
    Engine::SceneObject& copy = Engine::Instantiate(source->Owner(), parent);
    copy.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    copy.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    character_model_setup_cpp::SetLayerBelow(copy, instance ? instance->playerLayer.LayerIndex() : 17);
    const Engine::Ref<BaseCharacterModel> model = copy.GetComponent<BaseCharacterModel>();
    return model ? model.Get() : nullptr;
}

namespace character_model_setup_cpp {

Engine::Ref<PlayerCharacterAppearancesComponent> AppearancesOf(BaseCharacterModel* characterModel)
{
    if (characterModel == nullptr)
        return {};
    return characterModel->Owner().GetComponentInChildren<PlayerCharacterAppearancesComponent>(true);
}

std::int32_t AppearanceMetaDataId(const IPlayerCharacterData& data)
{
    std::int32_t metaDataId = 0;
    GameInstance::GetPlayerCharacterEntityHashAssetId(data.EntityId(), metaDataId);
    return metaDataId;
}

}  // namespace character_model_setup_cpp

void PlayerCharacterDataExtensions::SetupModelAppearances(BaseCharacterModel* characterModel,
                                                          const IPlayerCharacterData& data)
{
    const Engine::Ref<PlayerCharacterAppearancesComponent> appearances =
        character_model_setup_cpp::AppearancesOf(characterModel);
    if (!appearances)
        return;
    appearances->ChangeAllParts(character_model_setup_cpp::AppearanceMetaDataId(data), data.Appearances(), false);
}

void PlayerCharacterDataExtensions::SetupModelBaseAppearances(BaseCharacterModel* characterModel,
                                                              IPlayerCharacterData& data, bool updateData)
{
    const Engine::Ref<PlayerCharacterAppearancesComponent> appearances =
        character_model_setup_cpp::AppearancesOf(characterModel);
    if (!appearances)
        return;
    appearances->UseBases(character_model_setup_cpp::AppearanceMetaDataId(data));
    if (updateData)
        data.SetAppearances(appearances->CurrentAppearances);
}

void PlayerCharacterDataExtensions::SetupModelDefaultAppearances(BaseCharacterModel* characterModel,
                                                                 IPlayerCharacterData& data, bool updateData)
{
    const Engine::Ref<PlayerCharacterAppearancesComponent> appearances =
        character_model_setup_cpp::AppearancesOf(characterModel);
    if (!appearances)
        return;
    appearances->UseDefaults(character_model_setup_cpp::AppearanceMetaDataId(data));
    if (updateData)
        data.SetAppearances(appearances->CurrentAppearances);
}

void PlayerCharacterDataExtensions::SetupModelBodyParts(BaseCharacterModel*, const IPlayerCharacterData&) {}

}  // namespace Korvane
