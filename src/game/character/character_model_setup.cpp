/*
 * Turns a character record into a dressed model for display. InstantiateModel finds the entity
 * template through TryGetEntityRemotePrefab, copies only its model below the given parent and adds
 * the customisation components that live on the entity. The Setup functions then work on that
 * copy: they find its components and feed them the record's appearances, saved integers and saved
 * floats. InstantiateModel must therefore come first, and its null result may be passed on, since
 * each Setup function returns at once on a null model.
 */
#include "game/character/character_model_setup.h"

#include "engine/base/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/player_character_data.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/entities/player/appearance/player_character_blendshape_component.h"
#include "game/entities/player/appearance/player_character_body_part_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"

namespace Korvane {

// Tries two sources in turn, the metadata's own template and then the registered templates. On
// false assetRef is left as the caller passed it, while metaDataId has been through the lookup
// either way.
bool PlayerCharacterDataExtensions::TryGetEntityRemotePrefab(const IPlayerCharacterData& data,
                                                             AssetReferenceBasePlayerCharacterEntity& assetRef,
                                                             int32_t& metaDataId)
{
    // This call also fills metaDataId, which the next test reads, so it has to run first. The
    // returned hash is used only by the second source.
    const std::int32_t hashAssetId = GameInstance::GetPlayerCharacterEntityHashAssetId(data.EntityId(), metaDataId);
    if (metaDataId != 0) {
        const auto& metaDataList = GameInstance::PlayerCharacterEntityMetaDataList();
        // A metadata entry that is missing, null or without a valid reference is no failure: the
        // search goes on with the hash, and metaDataId keeps its non-zero value.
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

// Sets the layer on the object and, by recursion, on all its descendants, because setting it on
// the root alone would leave the child meshes on the template's layers.
void SetLayerBelow(Engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    Engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        SetLayerBelow(transform.GetChild(i).Owner(), layer);
}

/// The object of `copyRoot` at the place that `original` has below `sourceRoot`; none when it is not below it.
Engine::SceneObject* SamePlaceIn(const Engine::Transform& sourceRoot, Engine::Transform& copyRoot,
                                 const Engine::Transform& original)
{
    // Child indexes from the original up to the root, deepest first. An original that is child 2
    // of the root's child 0 gives {2, 0}, and walking it backwards from the copy's root takes
    // child 0, then its child 2. An original that is the root itself gives an empty path and so
    // the copy's root.
    std::vector<std::size_t> path;
    const Engine::Transform* at = &original;
    while (at != &sourceRoot) {
        // Running out of parents before meeting sourceRoot means the original lies elsewhere in
        // the entity, where the copied model has no counterpart.
        const Engine::Transform* parent = at->Parent();
        if (!parent)
            return nullptr;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (&parent->GetChild(i) == at) {
                path.push_back(i);
                break;
            }
        at = parent;
    }
    Engine::Transform* found = &copyRoot;
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        // The path holds only while the copy has the same children in the same order as the
        // source, so look places up before adding or moving children of the copy. A missing child
        // gives null instead of an index past the end.
        if (*step >= found->ChildCount())
            return nullptr;
        found = &found->GetChild(*step);
    }
    return &found->Owner();
}

/// The entity's body-part and blend-shape settings live beside the entity, not on its model; a preview gets its
/// own copies on the copied model, so the creation page can shape it and saved choices can be shown on it.
void CopyCustomisation(const BasePlayerCharacterEntity& entity, const BaseCharacterModel& source,
                       Engine::SceneObject& copy)
{
    // The loops read from the entity's object and add to the copy's, so the template is not
    // changed. Adding components leaves the copy's child order alone, which SamePlaceIn depends
    // on.
    for (const Engine::Ref<PlayerCharacterBodyPartComponent>& part :
         entity.Owner().GetComponents<PlayerCharacterBodyPartComponent>()) {
        auto& own = copy.AddComponent<PlayerCharacterBodyPartComponent>();
        own.modelSettingId = part->modelSettingId;
        own.colorSettingId = part->colorSettingId;
        own.options = part->options;
    }
    for (const Engine::Ref<PlayerCharacterBlendshapeComponent>& shape :
         entity.Owner().GetComponents<PlayerCharacterBlendshapeComponent>()) {
        auto& own = copy.AddComponent<PlayerCharacterBlendshapeComponent>();
        own.settingIdPrefix = shape->settingIdPrefix;
        own.options = shape->options;
        // The entity's component refers to a mesh of the template. It is mapped to the same place
        // in the copy, or shaping the preview would act on the template's mesh. This and the
        // options must be set before EntityAwake, which works from them. Without a counterpart the
        // renderer stays unset.
        if (shape->skinnedMeshRenderer)
            if (Engine::SceneObject* mesh = SamePlaceIn(source.Owner().GetTransform(), copy.GetTransform(),
                                                        shape->skinnedMeshRenderer->Owner().GetTransform()))
                own.skinnedMeshRenderer = mesh->GetComponent<Engine::SkinnedMeshRenderer>();
        // No entity wakes it: it sets itself up now, from its options' defaults.
        own.EntityAwake();
    }
}

}  // namespace character_model_setup_cpp

// Each lookup step leaves entity empty when it fails, so all failures meet at the one test of
// source instead of being handled one by one.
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
    // Covers a record without a template, a template that did not load, a loaded object without
    // the entity component and an entity without a model. Nothing has been created under parent at
    // this point, so there is nothing to undo.
    if (!source) {
        Engine::Log::Warning("Korvane.PlayerCharacterDataExtensions",
                             "[InstantiateModel] Cannot find character entity with id: {}", data.EntityId());
        return nullptr;
    }
    Engine::SceneObject& copy = Engine::Instantiate(source->Owner(), parent);
    // The copy would otherwise keep the offset and turn that the model has inside its entity. The
    // quaternion constructor of glm takes w first, so these values mean no rotation.
    copy.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    copy.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Layer 17 stands in when there is no GameInstance to ask, so a model can still be made then.
    character_model_setup_cpp::SetLayerBelow(copy, instance ? instance->playerLayer.LayerIndex() : 17);
    // source can only be set when entity is, so both may be dereferenced here.
    character_model_setup_cpp::CopyCustomisation(*entity, *source, copy);
    // Fetched from the copy, because source still refers to the template's model, which must not
    // be dressed or animated.
    const Engine::Ref<BaseCharacterModel> model = copy.GetComponent<BaseCharacterModel>();
    return model ? model.Get() : nullptr;
}

namespace character_model_setup_cpp {

// Gives an empty reference both for a null model and for a model without the component, so the
// three appearance functions need just one test.
Engine::Ref<PlayerCharacterAppearancesComponent> AppearancesOf(BaseCharacterModel* characterModel)
{
    if (characterModel == nullptr)
        return {};
    return characterModel->Owner().GetComponentInChildren<PlayerCharacterAppearancesComponent>(true);
}

// Called only for the id it writes to metaDataId; the returned hash is dropped. The id stays 0
// when the entity id names no metadata.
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
    // The switch comes before the read of CurrentAppearances below, so the record receives the new
    // base parts and not those shown before. Without updateData only the model changes.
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
    // Same order as for the bases: the component takes the defaults first, and the record is then
    // filled from what it holds.
    appearances->UseDefaults(character_model_setup_cpp::AppearanceMetaDataId(data));
    if (updateData)
        data.SetAppearances(appearances->CurrentAppearances);
}

// Reaches the components that CopyCustomisation added to the preview. Part choices are stored
// among the record's integers and blend shapes among its floats, so each kind of component gets
// its own list.
void PlayerCharacterDataExtensions::SetupModelBodyParts(BaseCharacterModel* characterModel,
                                                        const IPlayerCharacterData& data)
{
    if (characterModel == nullptr)
        return;
    Engine::SceneObject& root = characterModel->Owner();
    // Shown by the model's next equipment rebuild, which the callers start by dressing it.
    const std::vector<CharacterDataInt32> ints = data.PublicInts().ToVector();
    // The saved integers are copied out once and given to every part, each picking its own from
    // the whole list.
    for (const Engine::Ref<PlayerCharacterBodyPartComponent>& part :
         root.GetComponentsInChildren<PlayerCharacterBodyPartComponent>(true)) {
        // The part is tied to the model's events before its choices are applied, since the choices
        // become visible through the model's later rebuild.
        part->SetupCharacterModelEvents(*characterModel);
        part->ApplyModelAndColorBySavedData(ints);
    }
    const std::vector<CharacterDataFloat32> floats = data.PublicFloats().ToVector();
    for (const Engine::Ref<PlayerCharacterBlendshapeComponent>& shape :
         root.GetComponentsInChildren<PlayerCharacterBlendshapeComponent>(true))
        shape->RestoreSavedValues(floats);
}

}  // namespace Korvane
