#pragma once

#include "client/control/base_player_character_controller.h"
#include "client/control/input_state_manager.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/render/frustum.h"
#include "game/core/movement_state.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/aim_position.h"
#include "game/data/items/weapon_ability.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class ImageGraphic;
class RectTransform;
class SceneObject;
struct RaycastHit;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class BaseSkill;
class FollowCameraControls;
class IActivatableEntity;
class IHoldActivatableEntity;
class IPickupActivatableEntity;
class IMinimapCameraController;
class IShooterGameplayCameraController;
class IWeaponItem;
class NearbyEntityDetector;
class ShooterCrosshairUpdater;
class ShooterRecoilUpdater;
class ShooterReloadUpdater;
struct CharacterItem;
struct EquipWeapons;
enum class ExtraMovementState : uint8_t;
enum class HotkeyType : uint8_t;

/// The shooter player controller: the camera sits behind, over the shoulder of or in the eyes of the owned
/// character, the screen centre is the aim, direction keys move relative to the camera. It brings up its camera,
/// aim and updater companions on its own object when it wakes. The bodies are split by topic over shooter_*.cpp.
/// Pitfall: the battle input routine may wait several frames for the character to face the aim; while it waits no
/// new one starts, and it must test the character again after every wait.
class ShooterPlayerCharacterController : public BasePlayerCharacterController,
                                         public IShooterWeaponController,
                                         public IWeaponAbilityController,
                                         public IZoomWeaponAbilityController {
public:
    enum class ControllerMode : int32_t { Adventure = 0, Combat = 1 };
    enum class ExtraMoveActiveMode : int32_t { None = 0, Toggle = 1, Hold = 2 };
    enum class EmptyAmmoAutoReload : int32_t { ReloadImmediately = 0, ReloadOnKeysReleased = 1, DoNotReload = 2 };

    static constexpr uint8_t PAUSE_FIRE_INPUT_FRAMES_AFTER_CONFIRM_BUILD = 3;

    /// Camera rig templates handed to a camera controller that has to be added.
    Engine::Ref<FollowCameraControls> gameplayCameraPrefab;
    Engine::Ref<FollowCameraControls> minimapCameraPrefab;
    ControllerMode mode = ControllerMode::Adventure;
    bool alwaysTurnForwardWhileCombat = false;
    EmptyAmmoAutoReload emptyAmmoAutoReload = EmptyAmmoAutoReload::ReloadImmediately;
    bool canSwitchViewMode = false;
    ShooterControllerViewMode viewMode = ShooterControllerViewMode::Tps;
    ExtraMoveActiveMode sprintActiveMode = ExtraMoveActiveMode::None;
    ExtraMoveActiveMode walkActiveMode = ExtraMoveActiveMode::None;
    ExtraMoveActiveMode crouchActiveMode = ExtraMoveActiveMode::None;
    ExtraMoveActiveMode crawlActiveMode = ExtraMoveActiveMode::None;
    bool unToggleCrouchWhenJump = false;
    bool unToggleCrawlWhenJump = false;
    float findTargetRaycastDistance = 16;
    bool showConfirmConstructionUI = false;
    bool buildRotationSnap = false;
    float buildRotateAngle = 45;
    float buildRotateSpeed = 200;
    /// Optional: when left empty, the gameplay screen's child object "Crosshair" is used from each Setup on.
    Engine::Ref<Engine::RectTransform> crosshairRect;
    std::string thirdPersonCameraRotationSpeedScaleSaveKey = "3RD_PERSON_CAMERA_SCALE";
    std::string firstPersonCameraRotationSpeedScaleSaveKey = "1ST_PERSON_CAMERA_SCALE";
    std::string thirdPersonGyroscopeRotationSpeedScaleSaveKey = "3RD_GYROSCOPE_CAMERA_SCALE";
    std::string firstPersonGyroscopeRotationSpeedScaleSaveKey = "1ST_GYROSCOPE_CAMERA_SCALE";
    float sprintDelayAfterActions = 1;
    float tpsZoomDistance = 3;
    float tpsMinZoomDistance = 3;
    float tpsMaxZoomDistance = 3;
    glm::vec3 tpsTargetOffset{0.75f, 1.25f, 0.0f};
    glm::vec3 tpsTargetOffsetWhileCrouching{0.75f, 0.75f, 0.0f};
    glm::vec3 tpsTargetOffsetWhileCrawling{0.75f, 0.5f, 0.0f};
    glm::vec3 tpsTargetOffsetWhileSprinting{0.75f, 0.5f, 0.0f};
    float tpsTargetOffsetDamping = 10;
    float tpsFov = 60;
    float tpsNearClipPlane = 0.3f;
    float tpsFarClipPlane = 1000;
    bool turnForwardWhileDoingAction = true;
    float durationBeforeStopAimming = 0.5f;
    float turnSpeed = 0;
    float turnSpeedWhileSprinting = 0;
    float turnSpeedWhileWalking = 0;
    float turnSpeedWhileCrouching = 0;
    float turnSpeedWhileCrawling = 0;
    float turnSpeedWhileSwimming = 0;
    float turnSpeedWhileDoingAction = 0;
    float shoulderZoomDistance = 0;
    glm::vec3 shoulderTargetOffset{0.0f};
    glm::vec3 shoulderTargetOffsetWhileSprinting{0.0f, -0.25f, 0.0f};
    glm::vec3 shoulderTargetOffsetWhileCrouching{0.0f, -0.25f, 0.0f};
    glm::vec3 shoulderTargetOffsetWhileCrawling{0.0f, -0.5f, 0.0f};
    float shoulderFov = 40;
    float shoulderNearClipPlane = 0.01f;
    float shoulderFarClipPlane = 1000;
    float fpsZoomDistance = 0;
    glm::vec3 fpsTargetOffset{0.0f};
    glm::vec3 fpsTargetOffsetWhileCrouching{0.0f, -0.25f, 0.0f};
    glm::vec3 fpsTargetOffsetWhileCrawling{0.0f, -0.5f, 0.0f};
    float fpsFov = 40;
    float fpsNearClipPlane = 0.01f;
    float fpsFarClipPlane = 1000;
    bool enableAimAssist = false;
    bool enableAimAssistX = false;
    bool enableAimAssistY = true;
    bool aimAssistOnFireOnly = true;
    float aimAssistRadius = 0.5f;
    float aimAssistXSpeed = 20;
    float aimAssistYSpeed = 20;
    bool aimAssistPlayer = true;
    bool aimAssistMonster = true;
    bool aimAssistBuilding = false;
    bool aimAssistHarvestable = false;
    float recoilRateWhileMoving = 1.5f;
    float recoilRateWhileSprinting = 2;
    float recoilRateWhileWalking = 0.5f;
    float recoilRateWhileCrouching = 1;
    float recoilRateWhileCrawling = 0.5f;
    float recoilRateWhileSwimming = 0.5f;
    Engine::Ref<Engine::ImageGraphic> zoomCrosshairImage;

    /// (relate id, aim position) of the hotkey.
    Engine::Event<const std::string&, const AimPosition&> onBeforeUseSkillHotkey;
    Engine::Event<const std::string&, const AimPosition&> onAfterUseSkillHotkey;
    Engine::Event<const std::string&, const AimPosition&> onBeforeUseItemHotkey;
    Engine::Event<const std::string&, const AimPosition&> onAfterUseItemHotkey;

    ShooterPlayerCharacterController();
    ~ShooterPlayerCharacterController() override;

    uint8_t HotkeyEquipWeaponSet = 0;
    Engine::Ref<IShooterGameplayCameraController> CacheGameplayCameraController;
    Engine::Ref<IMinimapCameraController> CacheMinimapCameraController;
    Engine::Ref<BaseCharacterModel> CacheFpsModel;
    Engine::Ref<ShooterCrosshairUpdater> CrosshairUpdater;
    Engine::Ref<ShooterRecoilUpdater> RecoilUpdater;
    Engine::Ref<ShooterReloadUpdater> ReloadUpdater;
    int32_t WeaponAbilityIndex = 0;
    uint8_t PauseFireInputFrames = 0;

    ControllerMode Mode() const;
    float CurrentTurnSpeed() const;
    const Engine::Ref<Engine::RectTransform>& CrosshairRect() const { return crosshairRect; }
    float CurrentCameraZoomDistance() const;
    void SetCurrentCameraZoomDistance(float value);
    float CurrentCameraMinZoomDistance() const;
    void SetCurrentCameraMinZoomDistance(float value);
    float CurrentCameraMaxZoomDistance() const;
    void SetCurrentCameraMaxZoomDistance(float value);
    float CurrentCameraNearClipPlane() const;
    void SetCurrentCameraNearClipPlane(float value);
    float CurrentCameraFarClipPlane() const;
    void SetCurrentCameraFarClipPlane(float value);

    // The camera side that weapon abilities and widgets drive (shooter_view_mode.cpp).
    ShooterControllerViewMode ViewMode() const override { return viewMode; }
    /// Applied at the end of the frame, not at once.
    void SetViewMode(ShooterControllerViewMode value) override { viewMode = value; }
    float CameraZoomDistance() const;
    float CameraMinZoomDistance() const;
    float CameraMaxZoomDistance() const;
    glm::vec3 CameraTargetOffset() const;
    float CameraFov() const override;
    float CameraNearClipPlane() const;
    float CameraFarClipPlane() const;
    float CurrentCameraFov() const override;
    void SetCurrentCameraFov(float value) override;
    float ThirdPersonCameraRotationSpeedScale() const;
    float FirstPersonCameraRotationSpeedScale() const;
    float ThirdPersonGyroscopeRotationSpeedScale() const;
    float FirstPersonGyroscopeRotationSpeedScale() const;
    float CameraRotationSpeedScale() const;
    void SetCameraRotationSpeedScale(float value) override;
    float CameraRotationGyroscopeSpeedScale() const;
    void SetCameraRotationGyroscopeSpeedScale(float value) override;
    bool HideCrosshair() const { return _hideCrosshair; }
    void SetHideCrosshair(bool value) override { _hideCrosshair = value; }
    bool IsZoom() const { return _isZoom; }
    void SetIsZoom(bool value) override { _isZoom = value; }
    void UpdateCameraSettings() override;
    virtual void UpdateViewMode();

    // Weapon ability (shooter_weapon_ability.cpp).
    bool IsSprinting() const override;
    const Engine::Ref<BaseWeaponAbility>& WeaponAbility() const { return _weaponAbility; }
    Korvane::WeaponAbilityState WeaponAbilityState() const { return _weaponAbilityState; }
    void SetWeaponAbilityState(Korvane::WeaponAbilityState value) { _weaponAbilityState = value; }
    virtual void SetupEquipWeapons(const EquipWeapons& equipWeapons);
    virtual void ChangeWeaponAbility(int32_t index);
    virtual void ActivateWeaponAbility();
    virtual void UpdateWeaponAbilityActivation(float deltaTime);
    virtual void DeactivateWeaponAbility();
    void InitialZoomCrosshair() override;
    void SetZoomCrosshairSprite(const std::string& sprite) override;
    bool ShowZoomCrosshair() const;
    void SetShowZoomCrosshair(bool value) override;

    void Setup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity) override;
    void Desetup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity) override;

    // Actions (shooter_actions.cpp).
    void ConfirmBuild() override;
    virtual void Attack(bool& isLeftHand);
    virtual void WeaponCharge(bool& isLeftHand);
    virtual void HoldActivate();
    virtual void Activate();
    void Reload();
    virtual bool GetPrimaryAttackButton();
    virtual bool GetSecondaryAttackButton();
    virtual bool GetPrimaryAttackButtonUp();
    virtual bool GetSecondaryAttackButtonUp();
    virtual bool GetPrimaryAttackButtonDown();
    virtual bool GetSecondaryAttackButtonDown();
    bool IsUsingHotkey() const;
    bool FindTarget(const Engine::SceneObject& target, float actDistance, uint32_t layerMask);

    // Hotkeys (shooter_hotkeys.cpp).
    void UseHotkey(HotkeyType type, const std::string& relateId, const AimPosition& aimPosition) override;
    /// Also while a drop lies within pick-up reach that the crosshair is not on: the pick-up key takes that one.
    bool ShouldShowPickUpButtons() override;
    virtual void UseSkill(const std::string& id, const AimPosition& aimPosition);
    virtual void UseSkill(bool isLeftHand);
    virtual void UseItem(const std::string& id, const AimPosition& aimPosition);
    void UseGuildSkill(const std::string& id);

    // Aim and targeting (shooter_aim.cpp).
    virtual bool IsInFront(glm::vec3 target);
    const glm::vec3& AimTargetPosition() const { return _aimTargetPosition; }
    bool IsUpdatingInputs() const { return _updatingInputs; }
    bool IsCharging() const { return _isCharging; }
    bool MustReleaseFireKey() const { return _mustReleaseFireKey; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    virtual void UpdateTarget_BattleMode(bool isBlockController);
    virtual void UpdateTarget_BuildMode(bool isBlockController);
    virtual void UpdateMovementInputs();
    virtual Engine::Task<> UpdateInputs_BattleMode(bool isBlockController);
    virtual Engine::Task<> UpdateInputs_BuildMode(bool isBlockController);
    /// Completes when the character faces the aim and may act, or when the character goes (the answer is then
    /// false and the caller must stop).
    virtual Engine::Task<bool> Aimming();
    virtual bool SetTargetLookDirectionWhileDoingAction();
    virtual void SetTargetLookDirectionWhileMoving();

private:
    Engine::Task<> SetupRoutine(Engine::Ref<BasePlayerCharacterEntity> characterEntity, uint32_t setupVersion);
    void TakeCrosshairFromScreen();
    Engine::Task<> RunBattleInputs(bool isBlockController);
    Engine::Task<bool> BattleReleaseFire(bool isBlockController, int32_t rightHandFireType, int32_t leftHandFireType);
    Engine::Task<bool> BattleAction(Engine::Ref<BasePlayerCharacterEntity> character, int32_t rightHandFireType,
                                    int32_t leftHandFireType);
    void BattleButtons(BasePlayerCharacterEntity& character, int32_t rightHandFireType, int32_t leftHandFireType,
                       bool& anyKeyPressed);
    void BattleAutoReload(BasePlayerCharacterEntity& character);
    void SetupEquipWeaponsFromCharacter();
    void RetireAuthoredRig(const Engine::Ref<FollowCameraControls>& rig);
    void OnLaunchDamageEntity(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed, uint8_t triggerIndex,
                              uint8_t spreadIndex, const std::vector<DamageMap>& damageAmounts,
                              Engine::Ref<BaseSkill> skill, int32_t skillLevel, const AimPosition& aimPosition);
    void UpdateCameraFollowing(BasePlayerCharacterEntity& character, float deltaTime);
    void UpdateCursorAndRotationFlags(BasePlayerCharacterEntity& character, bool isBlockController);
    void ApplyRotationSpeedScales();
    void UpdateCenterRayAndCameraAxes(BasePlayerCharacterEntity& character);
    void UpdateCharacterAimPosition(BasePlayerCharacterEntity& character);
    void UpdateExtraMovementInputs(BasePlayerCharacterEntity& character, bool blockMove);
    void UpdateMovementFlags(BasePlayerCharacterEntity& character);
    void UpdateViewModeSwitching(BasePlayerCharacterEntity& character, float deltaTime);
    void ForceThirdPerson();
    void ClearExtraMoveToggles();
    bool DetectExtraActive(const char* key, ExtraMoveActiveMode activeMode, bool isBlockController, bool& state);
    /// Both scans pass over a dead thing when not attacking, keeping the first in `passedDead` for when nothing else
    /// is found behind it.
    bool DamageRayScan(BasePlayerCharacterEntity& character, float reach, bool isAttack,
                       Engine::Ref<ITargetableEntity>& passedDead);
    void TargetRayScan(BasePlayerCharacterEntity& character, Engine::Ref<ITargetableEntity>& passedDead);
    /// The nearest drop within pick-up reach that can be picked up, or none.
    Engine::Ref<IPickupActivatableEntity> NearestPickup() const;
    void UpdateAimAssist(bool attacking);

    bool _hideCrosshair = false;
    bool _isZoom = false;
    Engine::Ref<BaseWeaponAbility> _weaponAbility;
    Korvane::WeaponAbilityState _weaponAbilityState = Korvane::WeaponAbilityState::Deactivated;
    std::unique_ptr<InputStateManager> _activateInput;
    std::unique_ptr<InputStateManager> _emoteInput;
    std::unique_ptr<InputStateManager> _pickupItemInput;
    std::unique_ptr<InputStateManager> _reloadInput;
    std::unique_ptr<InputStateManager> _exitVehicleInput;
    std::unique_ptr<InputStateManager> _switchEquipWeaponSetInput;
    double _lastAimmingTime = 0;
    bool _updatingInputs = false;
    // A pick-up press made while the input routine waits for the character to turn: the tracker shows it for one
    // frame only, so it is kept here, with what the crosshair selected then, for the routine's buttons step.
    bool _pickupPressedWhileUpdating = false;
    Engine::Ref<IPickupActivatableEntity> _pickupSelectedWhilePressed;
    Engine::Ref<NearbyEntityDetector> _warpPortalEntityDetector;
    // The drops within pick-up reach, which the "On the ground" list shows: the pick-up key takes the nearest when the
    // crosshair is on none, since a player whose pointer is captured cannot click that list.
    Engine::Ref<NearbyEntityDetector> _itemDropEntityDetector;
    // A panel blocked the controller last frame: a click that went down and up within this frame was the panel's.
    bool _blockedLastFrame = false;
    std::vector<Engine::RaycastHit> _raycasts;
    std::vector<Engine::Ref<Engine::Collider>> _overlapColliders;
    Engine::Ref<IActivatableEntity> _activatableEntity;
    Engine::Ref<IHoldActivatableEntity> _holdActivatableEntity;
    Engine::Ray _centerRay{};
    float _centerOriginToCharacterDistance = 0;
    glm::vec3 _moveDirection{0.0f};
    glm::vec3 _cameraForward{0.0f, 0.0f, 1.0f};
    glm::vec3 _cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 _cameraEulerAngles{0.0f};
    float _inputV = 0;
    float _inputH = 0;
    glm::vec3 _moveLookDirection{0.0f};
    glm::vec3 _targetLookDirection{0.0f, 0.0f, 1.0f};
    bool _tempPressAttackRight = false;
    bool _tempPressAttackLeft = false;
    bool _tempPressWeaponAbility = false;
    bool _isLeftHandAttacking = false;
    glm::vec3 _aimTargetPosition{0.0f};
    bool _toggleSprintOn = false;
    bool _toggleWalkOn = false;
    bool _toggleCrouchOn = false;
    bool _toggleCrawlOn = false;
    ShooterControllerViewMode _dirtyViewMode = ShooterControllerViewMode::Tps;
    Engine::Ref<IWeaponItem> _rightHandWeapon;
    Engine::Ref<IWeaponItem> _leftHandWeapon;
    MovementState _movementState = MovementState::None;
    ExtraMovementState _extraMovementState{};
    std::optional<ShooterControllerViewMode> _viewModeBeforeForcedToSwitch;
    bool _mustReleaseFireKey = false;
    /// The last fire-key release is owed only to a hotkey's aim (or a building hotkey), not to a fire press.
    bool _releaseOwedToHotkey = false;
    bool _isAimming = false;
    bool _isCharging = false;
    double _lastActionTime = 0;
    /// Counts bindings, so that a Setup overtaken by a newer one knows it and stops.
    uint32_t _setupVersion = 0;
};

}  // namespace Korvane
