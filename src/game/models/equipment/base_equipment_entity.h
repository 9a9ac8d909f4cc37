#pragma once

#include "game/character/character_item.h"
#include "game/core/pool_descriptor.h"
#include "game/entities/game_entity_component.h"
#include "game/models/effects/game_effect_pool_container.h"
#include "game/models/game_entity_model.h"
#include "game/models/material_collection.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
class BaseMeshRenderer;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class GameEffect;
class ModelHiddingUpdater;
class MuzzleEntity;
class ScopeEntity;

using EquipmentEntityItemEvent = Engine::Event<CharacterItem>;

/// The component on an equipment object (weapon, shield, armour) that a character model placed on one of its
/// sockets. It shows the item, follows the model's visible state, plays the weapon's effects on request and offers
/// the aiming and firing transforms. The model owns the object; `CharacterModel` is cleared when it goes.
/// Pitfall: an override of a muzzle or scope counts only while its object exists.
class BaseEquipmentEntity : public ComponentWithPrefabRef<BaseEquipmentEntity>, public IPoolDescriptorCollection {
public:
    Engine::Ref<BaseCharacterModel> CharacterModel;
    Engine::Ref<Korvane::ModelHiddingUpdater> ModelHiddingUpdater;
    std::string EquipPosition;
    std::vector<MaterialCollection> visibleMaterials;
    std::vector<MaterialCollection> invisibleMaterials;
    std::vector<MaterialCollection> fpsMaterials;
    std::vector<Engine::Ref<Engine::SceneObject>> hiddingObjects;
    std::vector<Engine::Ref<Engine::BaseMeshRenderer>> hiddingRenderers;
    std::vector<Engine::Ref<Engine::SceneObject>> fpsHiddingObjects;
    std::vector<Engine::Ref<Engine::BaseMeshRenderer>> fpsHiddingRenderers;
    std::vector<Engine::Ref<GameEffect>> weaponLaunchEffects;
    std::vector<GameEffectPoolContainer> poolingWeaponLaunchEffects;
    Engine::Ref<Engine::Transform> missileDamageTransform;
    Engine::Ref<Engine::Transform> magazineParent;
    Engine::Ref<Engine::Transform> magazine;
    Engine::Event<> onSetup;
    Engine::Event<> onEnable;
    Engine::Event<> onDisable;
    Engine::Event<> onPlayLaunch;
    Engine::Event<> onPlayReload;
    Engine::Event<> onPlayReloaded;
    Engine::Event<> onPlayCharge;
    EquipmentEntityItemEvent onItemChanged;
    static const int PARAM_IS_CROUCH;
    static const int PARAM_IS_PRONE;
    static const int PARAM_IS_SPRINT;
    static const int PARAM_IS_RELOAD;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Transform> supportHandTransform;
    Engine::Vec3 reloadAnimPosOffsets{0.0f};
    Engine::Ref<Engine::Transform> adsTransform;
    Engine::Ref<Korvane::MuzzleEntity> muzzleEntity;
    Engine::Ref<Korvane::ScopeEntity> scopeEntity;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToHideWhenAttachedScopeOn;

    BaseEquipmentEntity();
    ~BaseEquipmentEntity() override;

    std::vector<Engine::Ref<IPoolDescriptor>> PoolDescriptors() const override { return {}; }
    virtual void Setup(Engine::Ref<BaseCharacterModel> characterModel, std::string equipPosition, CharacterItem item);

    const CharacterItem& Item() const { return _item; }
    /// Reacts only when level, id, data id or sockets differ; otherwise the item is stored silently.
    void SetItem(CharacterItem item);
    void InvokeOnItemChanged();

    virtual void PlayLaunch();
    virtual void PlayReload() { onPlayReload.Invoke(); }
    virtual void PlayReloaded() { onPlayReloaded.Invoke(); }
    virtual void PlayCharge() { onPlayCharge.Invoke(); }
    virtual void SetVisibleState(GameEntityModel::EVisibleState visibleState);

    void SetIsCrouch(bool value);
    void SetIsProne(bool value);
    void SetIsSprint(bool value);
    void SetIsReload(bool value);
    bool GetIsCrouch() const;
    bool GetIsProne() const;
    bool GetIsSprint() const;
    bool GetIsReload() const;

    Engine::Ref<Korvane::MuzzleEntity> CurrentMuzzleEntity() const;
    Engine::Ref<Korvane::ScopeEntity> CurrentScopeEntity() const;
    Engine::Ref<Engine::Transform> CurrentAdsTransform() const;
    /// The muzzle's pooled effects when there is a muzzle (taking `missileDamageTransform` as their container when
    /// any lacks one), else this object's.
    std::vector<GameEffectPoolContainer> CurrentWeaponLaunchEffects();
    void SetMissileDamageTransformAsPoolingEffectsContainer();

    Engine::Ref<Korvane::MuzzleEntity> OverrideMuzzleEntity() const { return _overrideMuzzleEntity; }
    void SetOverrideMuzzleEntity(Engine::Ref<Korvane::MuzzleEntity> value) { _overrideMuzzleEntity = std::move(value); }
    Engine::Ref<Korvane::ScopeEntity> OverrideScopeEntity() const { return _overrideScopeEntity; }
    void SetOverrideScopeEntity(Engine::Ref<Korvane::ScopeEntity> value) { _overrideScopeEntity = std::move(value); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnItemChanged(const CharacterItem& item) = 0;
    /// The hiding and materials part of a visible state; false for an unknown state.
    bool ApplyVisibleState(GameEntityModel::EVisibleState visibleState,
                           const std::vector<MaterialCollection>& visibleStateMaterials);

    CharacterItem _item;

private:
    void SetFlag(int id, bool value);
    bool GetFlag(int id) const;

    Engine::Ref<Korvane::MuzzleEntity> _overrideMuzzleEntity;
    Engine::Ref<Korvane::ScopeEntity> _overrideScopeEntity;
};

/// One refine-level entry: from `level` on, these materials and objects show.
struct EquipmentEntityEffect {
    int level = 1;
    std::vector<Engine::Ref<Engine::MaterialAsset>> materials;
    std::vector<MaterialCollection> visibleMaterials;
    std::vector<Engine::Ref<Engine::SceneObject>> effectObjects;

    int CompareTo(const EquipmentEntityEffect& other) const { return level < other.level ? -1 : level > other.level; }
    void ApplyMaterials() const { MaterialCollectionExtensions::ApplyMaterials(visibleMaterials); }
};

/// The stock equipment object: adds the refine-level effects. The effect objects are its own and go with it.
class EquipmentEntity : public BaseEquipmentEntity {
public:
    std::vector<EquipmentEntityEffect> effects;

    void SetVisibleState(GameEntityModel::EVisibleState visibleState) override;
    /// Authoring: fills the material lists from the object's renderer; true when anything changed.
    bool MigrateMaterials();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnItemChanged(const CharacterItem& item) override;

private:
    bool IsModelVisible() const;
    void SetCurrentEffectObjectsActive(bool isActive);

    std::vector<Engine::Ref<Engine::SceneObject>> _allEffectObjects;
    int _currentLevel = -1;
    int _currentEffect = -1;
    std::vector<MaterialCollection> _currentVisibleMaterials;
    bool _currentVisibleMaterialsSet = false;
    std::vector<Engine::Ref<Engine::SceneObject>> _currentEffectObjects;
};

}  // namespace Korvane
