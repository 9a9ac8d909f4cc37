#pragma once

#include "game/character/player_value_records.h"
#include "game/models/animator/animator_lod_updater.h"
#include "game/models/tps/tps_animator_character_model.h"
#include "game/models/tps/tps_state.h"

#include "engine/base/ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class AimChain;
class Animator;
class Camera;
class HandReach;
class HeadLook;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterEntity;
class PlayerCharacterSoundController;
class BasePlayerCharacterEntity;
class IGameEntity;
class IWeaponItem;
class MovementStateChangingBehaviour;
class MovementStateChangingButPoseAimBehaviour;
class Recoil;
class SwayNBob;
enum class CombatAmountType : std::uint8_t;
enum class HitBoxPosition : std::int32_t;

/// Footstep directions; which sound a direction plays is the player's sound controller's business.
enum class FootstepDirection : uint8_t { None, Forward, Backward, Left, Right, Up, Down };

/// The third-person model of a player character. It plays no clips itself: it feeds an authored animator
/// controller named parameters and layer weights every frame, picks a TpsState per weapon (whose override controller
/// supplies the weapon's clips), and after the animator has posed the body corrects the hands, aim and head with the
/// IK components, which it keeps disabled and solves itself. Attack and reload only raise "AttackState" and
/// "ReloadState"; the controller's state behaviours clear them and report the action's timing, so the timing is the
/// same with or without graphics. Sits on the object of its player character entity, beside a RareIdlePlayer.
class TpsCharacterModel : public TpsAnimatorCharacterModel {
public:
    enum class DeadState : int { None = 0, FromFront = 1, FromBack = 2, FromLeft = 3, FromRight = 4 };
    using HitState = DeadState;

    static const int PARAM_LOBBY_STATE;
    static const int PARAM_RELOAD_STATE;
    static const int PARAM_ATTACK_STATE;
    static const int PARAM_HIT_STATE;
    static const int PARAM_DEAD_STATE;
    static const int PARAM_HORIZONTAL_MOVE;
    static const int PARAM_VERTICAL_MOVE;
    static const int PARAM_ATTACK_SPEED;
    static const int PARAM_IS_MOVING;
    static const int PARAM_IS_JUMPING;
    static const int PARAM_IS_GROUND;
    static const int PARAM_IS_STAND;
    static const int PARAM_IS_CROUCH;
    static const int PARAM_IS_PRONE;
    static const int PARAM_IS_WALK;
    static const int PARAM_IS_EQUIPPING_WEAPON;
    static const int PARAM_IS_UNEQUIPPING_WEAPON;
    static const int PARAM_IS_POSE_AIM;
    static const int PARAM_IS_POSE_FIGHTING;
    static const int PARAM_IS_SWIM;
    static const int PARAM_FALL_DAMAGE;

    AnimatorLODUpdater animationLodUpdater;
    Engine::Ref<TpsCharacterModelSettings> settings;
    Engine::Ref<Engine::HandReach> fullBodyBipedIk;
    Engine::Ref<Engine::AimChain> aimIk;
    Engine::Ref<Engine::HeadLook> lookAtIk;
    glm::vec3 handNonAdsPosOffsets{0.0f};
    Engine::Ref<Engine::Transform> adsHandTransform;
    glm::vec3 reloadAnimPosOffsets{0.0f};
    glm::vec3 supportHandRotOffsets{0.0f, 0.0f, 90.0f};
    float groundedAnimDistance = 1.25f;
    bool setLookPositionToCameraCenter = true;
    bool isAimming = false;
    bool isAttacking = false;
    bool isReloading = false;
    bool isWeaponChanging = false;

    TpsCharacterModel();
    ~TpsCharacterModel() override;

    Engine::Task<> SetEquipItems(std::vector<CharacterItem> equipItems, std::vector<EquipWeapons> selectableWeaponSets,
                                 uint8_t equipWeaponSet, bool isWeaponsSheathed) override;

    void RegisterMovementStateChanging(const MovementStateChangingBehaviour& behaviour);
    void UnregisterMovementStateChanging(const MovementStateChangingBehaviour& behaviour);
    void RegisterMovementStateChangingButPoseAim(const MovementStateChangingButPoseAimBehaviour& behaviour);
    void UnregisterMovementStateChangingButPoseAim(const MovementStateChangingButPoseAimBehaviour& behaviour);
    bool IsMovementStateChanging() const { return !_movementStateChangingBehaviours.empty(); }
    bool IsMovementStateChangingButPoseAim() const { return !_movementStateChangingButPoseAimBehaviours.empty(); }
    bool WillPauseMovement() const { return IsMovementStateChanging(); }

    void UpdateDataByCurrentState();
    Engine::Ref<BasePlayerCharacterEntity> ThisPlayerEntity() const;
    /// The sound controller of this model's player entity; none for any other entity.
    Engine::Ref<PlayerCharacterSoundController> SoundController() const;
    /// The footstep direction of a normalized move input: forward and backward diagonals read Up and Down.
    static FootstepDirection FootstepDirectionOf(glm::vec2 targetMovement);
    /// The animator move input of a movement state (x sideways, y forwards), and whether it is a walk.
    static glm::vec2 TargetMovementOf(Korvane::MovementState movementState,
                                      Korvane::ExtraMovementState extraMovementState, bool& isWalk);

    void CharacterEntity_onReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                          Engine::Ref<IGameEntity> attacker, CombatAmountType combatAmountType,
                                          int32_t totalDamage, const CharacterItem& weapon,
                                          Engine::Ref<BaseSkill> skill, int32_t skillLevel, const CharacterBuff& buff,
                                          bool isDamageOverTime);

    // The smoothed weights the IK pass uses (main hand, support hand, aim, look-at, sway-and-bob, pose layers).
    float CurrentMainHandWeight() const { return _currentMainHandWeight; }
    float CurrentSupportHandWeight() const { return _currentSupportHandWeight; }
    float CurrentAimWeight() const { return _currentAimWeight; }
    float CurrentLookAtWeight() const { return _currentLookAtWeight; }
    float CurrentSwayNBobWeight() const { return _currentSwayNBobWeight; }
    float CurrentStandPoseLayer() const { return _currentStandPoseLayer; }
    float CurrentCrouchPoseLayer() const { return _currentCrouchPoseLayer; }
    float CurrentPronePoseLayer() const { return _currentPronePoseLayer; }
    glm::vec2 TargetMovement() const { return _targetMovement; }
    glm::vec3 CurrentLookAtPosition() const { return _currentLookAtPosition; }
    Engine::Ref<Engine::Transform> BonePreparer() const { return _bonePreparer; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class TpsIkBatch;

    Engine::Task<> SetEquipItemsRoutine(std::vector<CharacterItem> equipItems,
                                        std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                                        bool isWeaponsSheathed);
    void SelectState(const std::vector<EquipWeapons>& selectableWeaponSets, uint8_t equipWeaponSet,
                     bool isWeaponsSheathed);
    void UpdateWeights(float deltaTime, Korvane::MovementState movementState,
                       Korvane::ExtraMovementState extraMovementState, bool hasRightHand);
    void UpdateParameters(float deltaTime, Korvane::MovementState movementState,
                          Korvane::ExtraMovementState extraMovementState, bool isWalk);
    void UpdateFootstepSounds(Korvane::MovementState movementState, Korvane::ExtraMovementState extraMovementState);
    void UpdateLod(float deltaTime);
    /// The main camera, when the caller has looked it up already; else it is looked up when needed.
    void UpdateIk(const Engine::Ref<Engine::Camera>* mainCamera = nullptr);
    void UpdateLookTarget(float deltaTime, const Engine::Ref<Engine::Camera>* mainCamera);
    void PlayFootstepSound(FootstepDirection directionState, Korvane::ExtraMovementState moveTypeState);

    mutable Engine::Ref<BasePlayerCharacterEntity> _thisPlayerEntity;
    /// The object's number of components when the search for `_thisPlayerEntity` last found none (0: not searched).
    mutable std::size_t _thisPlayerEntitySearchedAt = 0;
    // Behaviours by their identity key: they belong to the animator, which may drop them first.
    std::vector<uint64_t> _movementStateChangingBehaviours;
    std::vector<uint64_t> _movementStateChangingButPoseAimBehaviours;
    Engine::Ref<Engine::Transform> _bonePreparer;
    float _currentMainHandWeight = 0, _targetMainHandWeight = 0;
    float _currentSupportHandWeight = 0, _targetSupportHandWeight = 0;
    float _currentAimWeight = 0, _targetAimWeight = 0;
    float _currentLookAtWeight = 0, _targetLookAtWeight = 0;
    float _currentSwayNBobWeight = 1, _targetSwayNBobWeight = 1;
    float _currentStandPoseLayer = 0, _targetStandPoseLayer = 0;
    float _currentCrouchPoseLayer = 0, _targetCrouchPoseLayer = 0;
    float _currentPronePoseLayer = 0, _targetPronePoseLayer = 0;
    glm::vec2 _targetMovement{0.0f};
    std::optional<bool> _dirtyIsAimming;
    glm::vec3 _currentHandIkPosition{0.0f}, _targetHandIkPosition{0.0f};
    glm::quat _currentHandIkRotation{1, 0, 0, 0}, _targetHandIkRotation{1, 0, 0, 0};
    glm::vec3 _currentLookAtPosition{0.0f}, _targetLookAtPosition{0.0f};
    std::optional<EquipWeapons> _oldEquipWeapons;
    bool _isSwimming = false;
    int _baseLayerIndex = -1;
    int _airbourneLayerIndex = -1;
    int _standUpperActionsLayerIndex = -1;
    int _crouchUpperActionsLayerIndex = -1;
    int _proneUpperActionsLayerIndex = -1;
    int _poseHandRLayerIndex = -1;
    bool _previouslyGrounded = false;
    bool _isUseDualHandWeapon = false;
    Engine::Ref<IWeaponItem> _weaponItem;
    Engine::Ref<BaseGameEntity> _lookEntity;
    Engine::Ref<BaseCharacterEntity> _lookCharacter;  ///< `_lookEntity` as a character.
    // The frame batches of the IK (TpsIkBatch): the frames of the last late update, of the last disable and of the
    // batch that solved this model, and whether the transforms its solve reaches lie below its object, for the
    // objects named in the key (held, so that no other object takes one's place) and its counts.
    std::int64_t _ikCalledFrame = -1;
    std::int64_t _ikDisabledFrame = -1;
    std::int64_t _ikBatchedFrame = -1;
    std::vector<Engine::Ref<Engine::Object>> _ikInsideObjects;
    std::vector<std::uint64_t> _ikInsideCounts;
    bool _ikInside = false;
};

}  // namespace Korvane
