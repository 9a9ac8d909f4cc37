#pragma once

#include "game/models/equipment/equipment_container.h"
#include "game/models/game_entity_model.h"
#include "game/models/model_interfaces.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/base/vector.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

enum class AnimActionType : uint8_t;
class BaseEquipmentEntity;
class BaseSkill;
class CharacterModelManager;
class VehicleType;
class WeaponType;
struct CharacterBuff;
struct CharacterItem;
struct EquipWeapons;
struct EquipmentModel;
struct EquipmentModelsUpdate;

/// Cancels an equipment rebuild; the rebuild notices at its next check.
struct EquipmentUpdateCancellation {
    bool isCancellationRequested = false;
    /// Set once the rebuild has run to its end uncancelled: what it made stands for the lists it was given.
    bool hasEnded = false;
    void Cancel() { isCancellationRequested = true; }
};
using EquipmentUpdateCancellationSource = std::shared_ptr<EquipmentUpdateCancellation>;
/// Socket key → record, in insertion order.
using EquipmentModelMap = tsl::ordered_map<std::string, EquipmentModel>;
using EquipmentModelDelegate =
    std::function<void(const EquipmentModel&, Engine::Ref<Engine::SceneObject>, Engine::Ref<BaseEquipmentEntity>,
                       Engine::Ref<EquipmentInstantiatedObjectGroup>, const EquipmentContainer&)>;

/// The seat models of one vehicle type, one per seat index.
struct VehicleCharacterModel {
    Engine::Ref<VehicleType> vehicleType;
    std::vector<Engine::Ref<BaseCharacterModel>> modelsForEachSeats;
};

/// The model of a character: entities push state into it (movement, death, buffs, equipment) and ask it for action
/// animations and their timing; how animation plays is left to the concrete models. A model that is not its own main
/// model shares the main model's caches (buff effects, hand equipment, recoiler, effect sockets), so switching
/// between a character's models loses none of them. Buff effect sets are owned here until their buff is gone.
/// Pitfall: equipment and effect loads finish late; a result that is no longer wanted is ended, never recorded.
class BaseCharacterModel : public GameEntityModel,
                           public IMoveableModel,
                           public IHittableModel,
                           public IJumppableModel,
                           public IPickupableModel,
                           public IDeadableModel {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> activateObjectsWhenSwitchModel;
    std::vector<Engine::Ref<Engine::SceneObject>> deactivateObjectsWhenSwitchModel;
    std::vector<VehicleCharacterModel> vehicleModels;
    bool setEquipmentLayerFollowEntity = true;
    int equipmentLayer = 0;
    std::vector<EquipmentContainer> equipmentContainers;
    /// Raised at the start of each equipment rebuild; listeners may add records to the three collections.
    Engine::Event<EquipmentUpdateCancellationSource, Engine::Ref<BaseCharacterModel>,
                  std::shared_ptr<EquipmentModelsUpdate>>
        onBeforeUpdateEquipmentModels;
    /// Raised for each socket filled by a rebuild: the record, the object, its entity, the group, the container.
    Engine::Event<const EquipmentModel&, Engine::Ref<Engine::SceneObject>, Engine::Ref<BaseEquipmentEntity>,
                  Engine::Ref<EquipmentInstantiatedObjectGroup>, const EquipmentContainer&>
        onInstantiatedEquipment;

    BaseCharacterModel();
    ~BaseCharacterModel() override;

    int32_t Id() const { return _id; }
    Engine::Ref<BaseCharacterModel> MainModel() const { return _mainModel; }
    void SetMainModel(Engine::Ref<BaseCharacterModel> value) { _mainModel = std::move(value); }
    bool IsMainModel() const;
    bool IsActiveModel() const { return _isActiveModel; }
    void SetIsActiveModel(bool value) { _isActiveModel = value; }
    bool IsTpsModel() const { return _isTpsModel; }
    void SetIsTpsModel(bool value) { _isTpsModel = value; }
    bool IsFpsModel() const { return _isFpsModel; }
    void SetIsFpsModel(bool value) { _isFpsModel = value; }
    bool DisableIKs() const { return _disableIKs; }
    void SetDisableIKs(bool value) { _disableIKs = value; }
    bool UpdateEquipmentImmediately() const { return _updateEquipmentImmediately; }
    Engine::Ref<CharacterModelManager> Manager() const { return _manager; }

    const tsl::ordered_map<int32_t, VehicleCharacterModel>& CacheVehicleModels() const;
    const tsl::ordered_map<std::string, std::vector<Engine::Ref<GameEffect>>>& CacheEffects() const;
    Engine::Ref<BaseEquipmentEntity> CacheRightHandEquipmentEntity() const;
    void SetCacheRightHandEquipmentEntity(Engine::Ref<BaseEquipmentEntity> value);
    Engine::Ref<BaseEquipmentEntity> CacheLeftHandEquipmentEntity() const;
    void SetCacheLeftHandEquipmentEntity(Engine::Ref<BaseEquipmentEntity> value);
    Engine::Ref<IAttackRecoiler> CacheAttackRecoiler() const;
    void SetCacheAttackRecoiler(Engine::Ref<IAttackRecoiler> value);
    const tsl::ordered_map<std::string, EffectContainer>& CacheEffectContainers() const override;
    const tsl::ordered_map<std::string, EquipmentContainer>& CacheEquipmentModelContainers() const;
    /// Socket key → record shown; shared through the main model.
    const EquipmentModelMap& EquippedModels() const;
    /// Socket key → object made for it; sockets that only switch a pre-placed object on have no entry.
    const tsl::ordered_map<std::string, Engine::Ref<Engine::SceneObject>>& EquippedModelObjects() const;

    const std::vector<EquipWeapons>& SelectableWeaponSets() const;
    uint8_t EquipWeaponSet() const { return _equipWeaponSet; }
    bool IsWeaponsSheathed() const { return _isWeaponsSheathed; }
    const std::vector<CharacterItem>& EquipItems() const;
    const std::vector<CharacterBuff>& Buffs() const;
    bool IsDead() const { return _isDead; }
    float MoveAnimationSpeedMultiplier() const { return _moveAnimationSpeedMultiplier; }
    Korvane::MovementState MovementState() const { return _movementState; }
    Korvane::ExtraMovementState ExtraMovementState() const { return _extraMovementState; }
    Engine::Vec2 Direction2D() const { return _direction2D; }
    bool IsFreezeAnimation() const { return _isFreezeAnimation; }

    void InitCacheData() override;

    void SetMoveAnimationSpeedMultiplier(float moveAnimationSpeedMultiplier) final;
    void SetMovementState(Korvane::MovementState movementState, Korvane::ExtraMovementState extraMovementState,
                          Engine::Vec2 direction2D, bool isFreezeAnimation) final;
    void SetIsDead(bool isDead) final;
    /// Makes this the active model of its view, taking over the state of `previousModel` (may be empty).
    virtual void SwitchModel(Engine::Ref<BaseCharacterModel> previousModel);
    virtual void OnSwitchingToAnotherModel() {}
    virtual void OnSwitchedToAnotherModel() {}
    virtual void OnSwitchingToThisModel() {}
    virtual void OnSwitchedToThisModel() {}
    /// Stores the equipment and rebuilds the equipment objects; not awaited by callers.
    virtual Engine::Task<> SetEquipItems(std::vector<CharacterItem> equipItems,
                                         std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                                         bool isWeaponsSheathed);
    void SetEquipItemsImmediately(std::vector<CharacterItem> equipItems, std::vector<EquipWeapons> selectableWeaponSets,
                                  uint8_t equipWeaponSet, bool isWeaponsSheathed);
    /// SetEquipItems for a caller that knows nothing else the equipment objects are made from has changed (body parts,
    /// appearance): when the lists differ from the stored ones only in the rounds loaded in items and in their wear,
    /// and this model's last rebuild ran to its end with no rebuild of its caches since, the lists are stored and
    /// nothing is rebuilt.
    void SetEquipItemsKeepingAppearance(std::vector<CharacterItem> equipItems,
                                        std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                                        bool isWeaponsSheathed);
    /// Rebuilds the equipment objects from the lists. A newer rebuild cancels this one, which then ends at its next
    /// check without changing EquippedModels; objects it placed stay recorded under their sockets.
    Engine::Task<> UpdateEquipmentModels(std::vector<CharacterItem> equipItems,
                                         std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                                         bool isWeaponsSheathed);
    /// Adds the wanted records of one item to the rebuild's collections. `source` may be empty.
    Engine::Task<> SetupEquippingModels(EquipmentUpdateCancellationSource source,
                                        std::shared_ptr<EquipmentModelsUpdate> update,
                                        std::vector<EquipmentModel> equipmentModels, std::string equipPosition,
                                        CharacterItem item, bool isSheathModels = false, uint8_t equipWeaponSet = 0,
                                        EquipmentModelDelegate onInstantiated = {});
    void ClearEquippedModel(const std::string& equipSocket);
    virtual void OnInstantiatedEquipment(const EquipmentModel& model,
                                         Engine::Ref<Engine::SceneObject> instantiatedObject,
                                         Engine::Ref<BaseEquipmentEntity> instantiatedEntity,
                                         Engine::Ref<EquipmentInstantiatedObjectGroup> instantiatedObjectGroup,
                                         const EquipmentContainer& equipmentContainer);
    /// Shows one effect set per buff kind and per ailment; sets no longer listed are ended.
    virtual void SetBuffs(std::vector<CharacterBuff> buffs);
    virtual void SetDefaultAnimations();
    void PlayHitAnimation() override {}
    float GetJumpAnimationDuration() override { return 0; }
    void PlayJumpAnimation() override {}
    void PlayPickupAnimation() override {}

    // How the concrete models animate. Out values keep the caller's defaults when nothing is found.
    virtual void PlayMoveAnimation() = 0;
    virtual void PlayActionAnimation(AnimActionType animActionType, int32_t dataId, int32_t index,
                                     bool& skipMovementValidation, bool& shouldUseRootMove,
                                     float playSpeedMultiplier = 1) = 0;
    virtual void PlaySkillCastClip(int32_t dataId, float duration, bool& skipMovementValidation,
                                   bool& shouldUseRootMove) = 0;
    virtual void PlayWeaponChargeClip(int32_t dataId, bool isLeftHand, bool& skipMovementValidation,
                                      bool& shouldUseRootMove) = 0;
    virtual void StopActionAnimation() = 0;
    virtual void StopSkillCastAnimation() = 0;
    virtual void StopWeaponChargeAnimation() = 0;
    virtual int32_t GetRightHandAttackRandomMax(int32_t dataId) = 0;
    virtual int32_t GetLeftHandAttackRandomMax(int32_t dataId) = 0;
    /// The index must be the same on every peer for one seed.
    virtual bool GetRandomRightHandAttackAnimation(int32_t dataId, int32_t randomSeed, int32_t& animationIndex,
                                                   float& animSpeedRate, std::vector<float>& triggerDurations,
                                                   float& totalDuration) = 0;
    virtual bool GetRandomLeftHandAttackAnimation(int32_t dataId, int32_t randomSeed, int32_t& animationIndex,
                                                  float& animSpeedRate, std::vector<float>& triggerDurations,
                                                  float& totalDuration) = 0;
    virtual bool GetRightHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                             std::vector<float>& triggerDurations, float& totalDuration) = 0;
    virtual bool GetLeftHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                            std::vector<float>& triggerDurations, float& totalDuration) = 0;
    virtual bool GetSkillActivateAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                           float& totalDuration) = 0;
    virtual bool GetRightHandReloadAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                             float& totalDuration) = 0;
    virtual bool GetLeftHandReloadAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                            float& totalDuration) = 0;
    virtual SkillActivateAnimationType GetSkillActivateAnimationType(int32_t dataId) = 0;

    // The same by data object.
    bool GetRandomRightHandAttackAnimation(const WeaponType& weaponType, int32_t randomSeed, int32_t& animationIndex,
                                           float& animSpeedRate, std::vector<float>& triggerDurations,
                                           float& totalDuration);
    bool GetRandomLeftHandAttackAnimation(const WeaponType& weaponType, int32_t randomSeed, int32_t& animationIndex,
                                          float& animSpeedRate, std::vector<float>& triggerDurations,
                                          float& totalDuration);
    bool GetRightHandReloadAnimation(const WeaponType& weaponType, float& animSpeedRate,
                                     std::vector<float>& triggerDurations, float& totalDuration);
    bool GetLeftHandReloadAnimation(const WeaponType& weaponType, float& animSpeedRate,
                                    std::vector<float>& triggerDurations, float& totalDuration);
    bool GetSkillActivateAnimation(const BaseSkill& skill, float& animSpeedRate, std::vector<float>& triggerDurations,
                                   float& totalDuration);
    SkillActivateAnimationType UseSkillActivateAnimationType(const BaseSkill& skill);

    Engine::Ref<BaseEquipmentEntity> GetRightHandEquipmentEntity() const { return CacheRightHandEquipmentEntity(); }
    Engine::Ref<BaseEquipmentEntity> GetLeftHandEquipmentEntity() const { return CacheLeftHandEquipmentEntity(); }
    Engine::Ref<Engine::Transform> GetRightHandMissileDamageTransform() const;
    Engine::Ref<Engine::Transform> GetLeftHandMissileDamageTransform() const;
    void PlayEquippedWeaponLaunch(bool isLeftHand);
    void PlayEquippedWeaponReload(bool isLeftHand);
    void PlayEquippedWeaponReloaded(bool isLeftHand);
    void PlayEquippedWeaponCharge(bool isLeftHand);

    void InstantiateBuffEffect(const std::string& buffId, const std::vector<Engine::Ref<GameEffect>>& buffEffects);
    /// Loads, then records the set; a set that is no longer wanted when it arrives is ended instead.
    void InstantiateBuffEffect(const std::string& buffId, const std::vector<AssetReferenceGameEffect>& buffEffects);
    /// Records the set unless `buffId` already has one.
    void CreateCacheEffect(const std::string& buffId, std::optional<std::vector<Engine::Ref<GameEffect>>> effects);
    void DestroyCacheEffect(const std::string& buffId);
    void DestroyCacheEffects();

protected:
    void Awake() override;

private:
    struct SharedCaches;

    SharedCaches& Caches() const;
    void ApplySwitchObjects();
    void RevertSwitchObjects();
    Engine::Task<> InstantiateShowingModels(EquipmentUpdateCancellationSource source,
                                            std::shared_ptr<EquipmentModelsUpdate> update);
    void WantBuffEffect(const std::string& key, const std::vector<AssetReferenceGameEffect>& effects);
    static Engine::Task<> LoadBuffEffect(Engine::Ref<BaseCharacterModel> self, std::string buffId,
                                         std::vector<AssetReferenceGameEffect> buffEffects, uint64_t serial);

    int32_t _id = 0;
    Engine::Ref<BaseCharacterModel> _mainModel;
    bool _isActiveModel = false;
    bool _isTpsModel = false;
    bool _isFpsModel = false;
    bool _disableIKs = false;
    bool _updateEquipmentImmediately = false;
    bool _keepAppearanceIfOnlyRounds = false;
    /// This model's latest equipment rebuild.
    EquipmentUpdateCancellationSource _lastEquipmentRebuild;
    Engine::Ref<CharacterModelManager> _manager;
    std::unique_ptr<SharedCaches> _caches;
    std::unique_ptr<std::vector<EquipWeapons>> _selectableWeaponSets;
    uint8_t _equipWeaponSet = 0;
    bool _isWeaponsSheathed = false;
    std::unique_ptr<std::vector<CharacterItem>> _equipItems;
    std::unique_ptr<std::vector<CharacterBuff>> _buffs;
    bool _isDead = false;
    float _moveAnimationSpeedMultiplier = 0;
    Korvane::MovementState _movementState{};
    Korvane::ExtraMovementState _extraMovementState{};
    Engine::Vec2 _direction2D{0, 0};
    bool _isFreezeAnimation = false;
};

}  // namespace Korvane
