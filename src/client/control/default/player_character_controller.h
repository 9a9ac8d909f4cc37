#pragma once

#include "client/control/base_player_character_controller.h"
#include "client/control/input_state_manager.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterEntity;
class BaseGameEntity;
class IDamageableEntity;
class FollowCameraControls;
class IBaseActivatableEntity;
class IPhysicFunctions;
class NearbyEntityDetector;
struct CharacterItem;
enum class MovementState : uint32_t;

enum class PlayerCharacterControllerMode : int32_t { PointClick = 0, WASD = 1, Both = 2 };

enum class TargetActionType : int32_t { ClickActivate = 0, Attack = 1, UseSkill = 2, HoldClickActivate = 3 };

/// The point-and-click and direction-key controller: a click on the ground walks there, a second click on an entity
/// (or one click, for entities that ask for it) walks to it and attacks, uses the queued skill, activates or picks
/// it up once in range; direction keys move relative to the camera and attack what is nearest (or locked).
/// It owns the destination marker and three nearby-entity detectors, each on an object of its own that it destroys
/// with itself; it adds the camera and aim controllers it does not find on its object.
/// Pitfall: the pointer target position lives for one frame only; the destination it makes lives on until arrival.
class PlayerCharacterController : public BasePlayerCharacterController {
public:
    static constexpr float DETECT_MOUSE_DRAG_DISTANCE_SQUARED = 100.0f;
    static constexpr float DETECT_MOUSE_HOLD_DURATION = 1.0f;
    static constexpr float MIN_START_MOVE_DISTANCE = 0.01f;

    Engine::Ref<FollowCameraControls> gameplayCameraPrefab;
    Engine::Ref<FollowCameraControls> minimapCameraPrefab;
    PlayerCharacterControllerMode controllerMode = PlayerCharacterControllerMode::PointClick;
    bool wasdLockAttackTarget = false;
    float lockAttackTargetDistance = 10.0f;
    float wasdClearTargetDistance = 15.0f;
    bool pointClickSetTargetImmediately = false;
    bool pointClickInterruptCastingSkill = false;
    float turnSmoothSpeed = 10.0f;
    Engine::Ref<Engine::SceneObject> targetObjectPrefab;  ///< Optional destination marker.
    bool buildGridSnap = false;
    glm::vec3 buildGridOffsets{0.0f};
    float buildGridSize = 4.0f;
    bool buildRotationSnap = false;
    float buildRotateAngle = 45.0f;
    float buildRotateSpeed = 200.0f;
    /// 0 or less: the game instance's conversation distance.
    float distanceToActivateByActivateKey = 0.0f;
    /// 0 or less: the game instance's pick-up distance.
    float distanceToActivateByPickupKey = 0.0f;
    bool uiNotBlockForStandalone = true;
    bool uiNotBlockForMobile = true;
    bool uiNotBlockForConsole = false;

    /// The hotkey's related id and the aim it was used with.
    Engine::Event<const std::string&, const AimPosition&> onBeforeUseSkillHotkey;
    Engine::Event<const std::string&, const AimPosition&> onAfterUseSkillHotkey;
    Engine::Event<const std::string&, const AimPosition&> onBeforeUseItemHotkey;
    Engine::Event<const std::string&, const AimPosition&> onAfterUseItemHotkey;

    PlayerCharacterController();
    ~PlayerCharacterController() override;

    uint8_t HotkeyEquipWeaponSet() const { return _hotkeyEquipWeaponSet; }
    const Engine::Ref<NearbyEntityDetector>& ActivatableEntityDetector() const { return _activatableEntityDetector; }
    const Engine::Ref<NearbyEntityDetector>& ItemDropEntityDetector() const { return _itemDropEntityDetector; }
    const Engine::Ref<NearbyEntityDetector>& EnemyEntityDetector() const { return _enemyEntityDetector; }
    const Engine::Ref<IGameplayCameraController>& CacheGameplayCameraController() const
    {
        return _cacheGameplayCameraController;
    }
    const Engine::Ref<IMinimapCameraController>& CacheMinimapCameraController() const
    {
        return _cacheMinimapCameraController;
    }
    const Engine::Ref<Engine::SceneObject>& CacheTargetObject() const { return _cacheTargetObject; }
    /// Where a ground click sent the character, until it arrives.
    const std::optional<glm::vec3>& Destination() const { return _destination; }
    TargetActionType CurrentTargetActionType() const { return _targetActionType; }
    bool IsFollowingTarget() const { return _isFollowingTarget; }
    bool IsLeftHandAttacking() const { return _isLeftHandAttacking; }

    void Setup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity) override;
    void Desetup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity) override;
    void DeselectBuilding() override;
    void UseHotkey(HotkeyType type, const std::string& relateId, const AimPosition& aimPosition) override;
    bool ShouldShowActivateButtons() override;
    bool ShouldShowHoldActivateButtons() override;
    bool ShouldShowPickUpButtons() override;

    virtual void UpdateInput();
    virtual void UpdatePointClickInput();
    virtual void OnPointClickOnGround(glm::vec3 targetPosition);
    virtual void SetTarget(const Engine::Ref<ITargetableEntity>& entity, TargetActionType targetActionType,
                           bool checkControllerMode = true);
    virtual void ClearTarget(bool exceptSelectedTarget = false);
    virtual void UpdateWASDInput();
    virtual bool OverlappedEntity(const Engine::Ref<ITargetableEntity>& entity, glm::vec3 sourcePosition,
                                  glm::vec3 targetPosition, float distance);
    /// The hit-box test of OverlappedEntity; false for no entity.
    virtual bool OverlappedEntityHitBox(const Engine::Ref<BaseGameEntity>& entity, glm::vec3 sourcePosition,
                                        glm::vec3 targetPosition, float distance);
    virtual void DoActionOrMoveToEntity(const Engine::Ref<IBaseActivatableEntity>& entity, float distance,
                                        const std::function<void()>& action);
    virtual void OnDoActionOnEntity() {}
    virtual void AttackOrMoveToEntity(const Engine::Ref<IDamageableEntity>& entity, float distance, int32_t layerMask);
    virtual void OnAttackOnEntity() {}
    virtual void UseSkillOrMoveToEntity(const Engine::Ref<IDamageableEntity>& entity, float distance);
    virtual void OnUseSkillOnEntity() {}
    virtual void UpdateTargetEntityPosition(glm::vec3 sourcePosition, glm::vec3 targetPosition, float distance);

    /// Camera-relative in 3D (vertical parts removed), (horizontal, vertical, 0) in 2D; at most unit length.
    glm::vec3 GetMoveDirection(float horizontalInput, float verticalInput) const;
    void TurnCharacterToEntity(const Engine::Ref<ITargetableEntity>& entity);
    void TurnCharacterToPosition(glm::vec3 position);
    void UseSkill(const std::string& id, const AimPosition& aimPosition);
    void UseItem(const std::string& id, const AimPosition& aimPosition);
    void UseGuildSkill(const std::string& id);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum class PlatformKind { Standalone, Mobile, Console };
    static PlatformKind CurrentPlatform();

    void SetupCameraControllers();
    void SetupAimControllers();
    void SetupDetectors();
    Engine::Ref<NearbyEntityDetector> MakeDetector(const char* name);
    void Reload();
    void UpdateActivationInputs();
    void UpdateFindEnemy();
    void UpdateMovementToggles(BasePlayerCharacterEntity& character);
    void UpdateAutoReload(BasePlayerCharacterEntity& character);
    void UpdateFollowTarget();
    void UpdateWASDAttack();
    void UpdateQueuedSkill();
    void SetTargetActionType(TargetActionType type);
    void RequestAttack();
    void RequestUsePendingSkill();
    void ActivateTarget(const Engine::Ref<IActivatableEntity>& target);
    void HoldActivateTarget(const Engine::Ref<IHoldActivatableEntity>& target);
    void PickUpTarget(const Engine::Ref<IPickupActivatableEntity>& target);
    void FinishFollowing();
    bool IsMovingByPointer() const;
    void GetCastDistanceAndFov(float& castDistance, float& castFov);
    /// The target when the current action type is `type` and it is damageable; for attacks also not the playing
    /// character and open to its damage, for skills also with a skill queued.
    Engine::Ref<IDamageableEntity> TryGetAttackingEntity() const;
    Engine::Ref<IDamageableEntity> TryGetUsingSkillEntity() const;
    template <class T>
    Engine::Ref<T> TryGetDoActionEntity(TargetActionType type) const;
    /// The selected entity when it is another character the playing character may damage.
    Engine::Ref<BaseCharacterEntity> SelectedAttackTarget() const;
    Engine::Ref<BaseCharacterEntity> FindNearestEnemy(float distance) const;
    static bool IsDeadOrHidden(const Engine::Ref<IDamageableEntity>& entity);
    int32_t CharacterLayerMask() const;

    uint8_t _hotkeyEquipWeaponSet = 0;
    Engine::Ref<NearbyEntityDetector> _activatableEntityDetector;
    Engine::Ref<NearbyEntityDetector> _itemDropEntityDetector;
    Engine::Ref<NearbyEntityDetector> _enemyEntityDetector;
    Engine::Ref<IGameplayCameraController> _cacheGameplayCameraController;
    Engine::Ref<IMinimapCameraController> _cacheMinimapCameraController;
    Engine::Ref<Engine::SceneObject> _cacheTargetObject;
    std::optional<glm::vec3> _destination;
    TargetActionType _previousTargetActionType = TargetActionType::ClickActivate;
    TargetActionType _targetActionType = TargetActionType::ClickActivate;
    std::unique_ptr<IPhysicFunctions> _physicFunctions;
    bool _isLeftHandAttacking = false;
    bool _isFollowingTarget = false;
    std::unique_ptr<InputStateManager> _activateInput;
    std::unique_ptr<InputStateManager> _pickupItemInput;
    std::unique_ptr<InputStateManager> _reloadInput;
    std::unique_ptr<InputStateManager> _findEnemyInput;
    std::unique_ptr<InputStateManager> _exitVehicleInput;
    std::unique_ptr<InputStateManager> _switchEquipWeaponSetInput;
    bool _inputStatesUpdated = false;
    int32_t _findingEnemyIndex = -1;
    bool _isSprinting = false;
    bool _isWalking = false;
    // Pointer state of the current press.
    bool _getMouseDown = false;
    bool _getMouseUp = false;
    bool _getMouse = false;
    bool _isPointerOverUI = false;
    glm::vec2 _mouseDownPosition{0.0f};
    float _mouseDownTime = 0.0f;
    bool _isMouseDragDetected = false;
    bool _isMouseHoldDetected = false;
    bool _isMouseHoldAndNotDrag = false;
    bool _isMouseDragOrHoldOrOverUI = false;
    std::optional<glm::vec3> _targetPosition;
    glm::vec3 _previousPointClickPosition;
    bool _didActionOnTarget = false;
    bool _isBlockedLastFrame = false;
};

}  // namespace Korvane
