/*
 * Switches a glow on a character's materials as its immunity and safe-area state change. Awake
 * finds the model and its character and collects one entry per renderer, holding its materials and
 * a scrolling texture component; objects instantiated later go through the same building step.
 * LateUpdate polls the character and touches materials only when the answer differs from the state
 * applied last. Rebuilding clears the entries and the handled object ids together but keeps that
 * state, so new entries can take it over. The reflection texture comes from the component itself
 * or else from a shared manager in a process-wide holder.
 */
#include "title/ui/respawn_effect_manager.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/data/items/equipment_records.h"
#include "game/entities/player/appearance/part_preparer.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/models/equipment/equipment_container.h"
#include "title/ui/animated_texture.h"

DESCRIBE(Dravel::MatCapAssetManager, Engine::Component, FIELDS(TextureMatCap));
DESCRIBE(Dravel::RespawnEffectManager, Engine::Component,
         FIELDS(RimAmount, RimContrast, RimBlendMode, RimColor, TextureMatCap, MatCapBrightness, MatCapContrast,
                MatCapBlendMode, MatCapColor, MatCapStaticRotation));

namespace Dravel {
namespace respawn_effect_manager {

Engine::Ref<MatCapAssetManager>& Holder()
{
    // A function-local static is built on first use, so the holder is ready whatever the order in
    // which static objects are initialised.
    static Engine::Ref<MatCapAssetManager> instance;
    return instance;
}

// Empties the holder, so that the next manager to wake can claim it.
void Reset()
{
    Holder() = {};
}

const Engine::ProcessReset::Registration registration{"mat cap asset manager", &Reset};

// The parent search wins; children are searched only when it finds nothing.
template <class T>
Engine::Ref<T> InParentsElseChildren(const Engine::Component& component)
{
    if (Engine::Ref<T> found = component.GetComponentInParent<T>(true))
        return found;
    return component.GetComponentInChildren<T>(true);
}

}  // namespace respawn_effect_manager

Engine::Ref<MatCapAssetManager> MatCapAssetManager::Instance()
{
    return respawn_effect_manager::Holder();
}

void MatCapAssetManager::Awake()
{
    Engine::Ref<MatCapAssetManager>& holder = respawn_effect_manager::Holder();
    // A second manager destroys its whole owner object and returns before it can replace the
    // holder or be kept across loads. The comparison with this lets the holder's own instance
    // pass.
    if (holder && holder.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    holder = Engine::Ref<MatCapAssetManager>(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
}

void RespawnEffectManager::AnimatedTextureData::UpdateMaterials()
{
    // The renderer draws its own copies, which the entry edits in place: handing them back is a no-op here, but a
    // renderer whose list was replaced since takes the copies again.
    if (!Renderer)
        return;
    const std::vector<std::shared_ptr<Engine::Material>> current = Renderer->Materials();
    // The lists compare by material pointer. When they differ, the entry adopts the renderer's
    // list; the renderer itself is not written here.
    if (current != Materials)
        Materials = current;
}

void RespawnEffectManager::Awake()
{
    _model = respawn_effect_manager::InParentsElseChildren<Korvane::BaseCharacterModel>(*this);
    // A first-person model takes its character from the game instance and follows later changes.
    // Another model looks for the character in its own hierarchy, and builds its entries even if
    // it finds none.
    if (_model && _model->IsFpsModel()) {
        _isFpsModel = true;
        Korvane::GameInstance::OnSetPlayingCharacterEvent().AddListener(*this,
                                                                        &RespawnEffectManager::ApplyPlayingCharacter);
        // Picks up a character that is already playing, without waiting for the event.
        SetCharacter(Korvane::GameInstance::PlayingCharacterEntity());
    } else if (_model) {
        _characterEntity = respawn_effect_manager::InParentsElseChildren<Korvane::BasePlayerCharacterEntity>(*this);
        BuildEffectMaterialMap();
    }
    if (!_model)
        return;
    _model->onInstantiatedEquipment.AddListener(*this, &RespawnEffectManager::OnInstantiatedEquipment);
    _appearance = respawn_effect_manager::InParentsElseChildren<Korvane::PlayerCharacterAppearancesComponent>(*this);
    if (_appearance)
        _appearance->onInstantiatedAppearanceObject.AddListener(*this,
                                                                &RespawnEffectManager::OnInstantiatedAppearanceObject);
}

// Undoes the subscriptions made in Awake. The model and the appearance component may never have
// been found, hence the checks.
void RespawnEffectManager::OnDestroy()
{
    Korvane::GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    if (_model)
        _model->onInstantiatedEquipment.RemoveListeners(*this);
    if (_appearance)
        _appearance->onInstantiatedAppearanceObject.RemoveListeners(*this);
    _characterEntity = {};
}

// The data sent with the event is ignored; the entity is read from the game instance, as in Awake.
void RespawnEffectManager::ApplyPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>&)
{
    SetCharacter(Korvane::GameInstance::PlayingCharacterEntity());
}

void RespawnEffectManager::SetCharacter(Engine::Ref<Korvane::BasePlayerCharacterEntity> entity)
{
    _characterEntity = std::move(entity);
    // An empty entity keeps the present entries: IsEnableEffects then gives false, and the next
    // LateUpdate switches a running glow off on them.
    if (_characterEntity)
        BuildEffectMaterialMap();
}

void RespawnEffectManager::OnInstantiatedEquipment(const Korvane::EquipmentModel&,
                                                   Engine::Ref<Engine::SceneObject> object,
                                                   Engine::Ref<Korvane::BaseEquipmentEntity>,
                                                   Engine::Ref<Korvane::EquipmentInstantiatedObjectGroup>,
                                                   const Korvane::EquipmentContainer&)
{
    if (object)
        Reprocess(*object);
}

void RespawnEffectManager::OnInstantiatedAppearanceObject(Korvane::CharacterPartType, std::int32_t,
                                                          Engine::Ref<Engine::SceneObject> object)
{
    if (object)
        Reprocess(*object);
}

void RespawnEffectManager::Reprocess(Engine::SceneObject& object)
{
    // The id must be forgotten first, since the build step skips an object whose id is still in
    // the set.
    _lookupInstanceIds.erase(object.InstanceId());
    BuildEffectMaterialMap(object);
}

void RespawnEffectManager::BuildEffectMaterialMap()
{
    // Both are cleared together: with the ids left in place, objects handled before would be
    // skipped and would end up without entries.
    _lookupInstanceIds.clear();
    _entries.clear();
    if (!_model)
        return;
    BuildEffectMaterialMap(_model->FpsHiddingObjects());
    BuildEffectMaterialMap(_model->HiddingObjects());
}

void RespawnEffectManager::BuildEffectMaterialMap(const std::vector<Engine::Ref<Engine::SceneObject>>& objects)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            BuildEffectMaterialMap(*object);
}

void RespawnEffectManager::BuildEffectMaterialMap(const std::vector<Engine::Ref<Engine::Transform>>& transforms)
{
    for (const Engine::Ref<Engine::Transform>& transform : transforms)
        if (transform)
            BuildEffectMaterialMap(transform->Owner());
}

void RespawnEffectManager::BuildEffectMaterialMap(Engine::SceneObject& gameObject)
{
    // The insert doubles as the check for repeats, so an object found in both model lists is built
    // once. Only the id of the object passed in is recorded, not those of its descendants.
    if (!_lookupInstanceIds.insert(gameObject.InstanceId()).second)
        return;
    for (const Engine::Ref<Engine::BaseMeshRenderer>& renderer :
         gameObject.GetComponentsInChildren<Engine::BaseMeshRenderer>(false)) {
        AnimatedTextureData entry;
        entry.Renderer = renderer;
        entry.Materials = renderer->Materials();
        Engine::Ref<AnimatedTexture> animated = renderer->GetComponent<AnimatedTexture>();
        // An existing component is reused, but its list of animated textures is replaced below.
        if (!animated)
            animated = renderer->Owner().AddComponent<AnimatedTexture>();
        AnimatedTextureEntry scroll;
        scroll.materialIndex = 0;
        scroll.slot = TextureSlot::MatCap;
        scroll.scrollSpeed = {0.0f, -0.5f};
        scroll.framesPerSecond = 1.0f;
        animated->animatedTextures = {scroll};
        animated->SetEnabled(false);
        entry.AnimateTexture = animated;
        SetupMaterials(entry);
        // An entry made after the first frame takes the current state at once. UpdateEffects
        // returns early while the state is unchanged, so equipment put on during a glow would
        // otherwise stay dark until the next switch.
        if (_dirtyIsOn)
            UpdateEffect(entry, *_dirtyIsOn);
        _entries.push_back(std::move(entry));
    }
}

// The null check comes first, so a missing character means no glow.
bool RespawnEffectManager::IsEnableEffects() const
{
    return _characterEntity && _characterEntity->IsImmune() && !_characterEntity->IsInSafeArea();
}

void RespawnEffectManager::LateUpdate()
{
    UpdateEffects(IsEnableEffects());
}

void RespawnEffectManager::UpdateEffects(bool isOn)
{
    // An empty optional equals neither true nor false, so the first call goes through even when
    // the effect is off and brings the materials to a known state.
    if (_dirtyIsOn == isOn)
        return;
    _dirtyIsOn = isOn;
    for (AnimatedTextureData& entry : _entries)
        UpdateEffect(entry, isOn);
}

// Writes the fixed look once, when the entry is built. UpdateEffect does not repeat these values,
// so a later change to a field such as RimColor reaches the materials only through a rebuild.
void RespawnEffectManager::SetupMaterials(AnimatedTextureData& entry)
{
    for (const std::shared_ptr<Engine::Material>& material : entry.Materials) {
        if (!material)
            continue;
        material->SetColor("_RimColor", RimColor);
        material->SetFloat("_RimAmount", RimAmount);
        material->SetFloat("_RimContrast", RimContrast);
        material->SetFloat("_RimBlendMode", RimBlendMode);
        material->SetFloat("_RimInvert", 0.0f);
        material->SetVector("_RimDirection", glm::vec4(0.0f));
        material->SetColor("_MatCapColor", MatCapColor);
        material->SetFloat("_MatCapBrightness", MatCapBrightness);
        material->SetFloat("_MatCapContrast", MatCapContrast);
        material->SetFloat("_MatCapBlendMode", MatCapBlendMode);
        material->SetFloat("_PerspectiveCorrection", 1.0f);
        material->SetFloat("_UseStaticRotation", 1.0f);
        material->SetVector("_MatCapRot", MatCapStaticRotation);
        // Scale 1 and offset 0 on both axes: the texture starts untiled and unshifted.
        material->SetVector("_MatCapTex_ST", {1.0f, 1.0f, 0.0f, 0.0f});
    }
}

void RespawnEffectManager::UpdateEffect(AnimatedTextureData& entry, bool isOn)
{
    std::shared_ptr<Engine::Texture> texture;
    // Switching off clears the texture. Switching on prefers this component's own asset over the
    // shared one; with neither, setTexture turns false and the material keeps the texture it has.
    bool setTexture = true;
    if (!isOn)
        texture = nullptr;
    else if (TextureMatCap)
        texture = TextureMatCap->Texture();
    else if (const Engine::Ref<MatCapAssetManager> shared = MatCapAssetManager::Instance();
             shared && shared->TextureMatCap)
        texture = shared->TextureMatCap->Texture();
    else
        setTexture = false;
    for (const std::shared_ptr<Engine::Material>& material : entry.Materials) {
        if (!material)
            continue;
        if (isOn) {
            material->EnableKeyword("RIM");
            material->EnableKeyword("MATCAP");
        } else {
            material->DisableKeyword("RIM");
            material->DisableKeyword("MATCAP");
        }
        material->SetFloat("_EnableRimLight", isOn ? 1.0f : 0.0f);
        if (setTexture)
            material->SetTexture("_MatCapTex", texture);
    }
    entry.UpdateMaterials();
    // The scroll runs only while the glow is on.
    if (entry.AnimateTexture)
        entry.AnimateTexture->SetEnabled(isOn);
}

}  // namespace Dravel
