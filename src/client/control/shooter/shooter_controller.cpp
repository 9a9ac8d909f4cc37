/*
 * Binds the shooter controls to a character and runs their frame. Awake finds or adds the camera,
 * aim, reload, crosshair and recoil components on the controller's own object; Setup then attaches
 * a character through a coroutine, and Desetup detaches it. In a frame, Update turns input into a
 * target, a move direction and movement flags, starts the input routine and hands the movement to
 * the character, after which LateUpdate applies the look rotation. A setup version that rises with
 * each Setup lets an older binding notice that it has been replaced.
 */
#include "client/control/aim/shooter_area_skill_aim_controller.h"
#include "client/control/aim/shooter_build_aim_controller.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/camera/default_minimap_camera_controller.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/control/camera/shooter_gameplay_camera_controller.h"
#include "client/control/nearby_entity_detector.h"
#include "client/control/shooter/shooter_crosshair_updater.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/control/shooter/shooter_recoil_updater.h"
#include "client/control/shooter/shooter_reload_updater.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/character/player_value_records.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_sound_controller.h"
#include "game/instance/game_instance.h"
#include "game/models/character_model_manager.h"

#include <glm/geometric.hpp>

namespace Korvane {
namespace shooter_controller {
/// At this stamina or less a living character breathes hard.
constexpr std::int32_t ExhaustedStamina = 19;
}  // namespace shooter_controller

ShooterPlayerCharacterController::ShooterPlayerCharacterController() : _raycasts(100), _overlapColliders(200) {}

// Destroying the unique pointers to InputStateManager needs that type to be complete, as it is
// here, where Awake also creates the objects.
ShooterPlayerCharacterController::~ShooterPlayerCharacterController() = default;

ShooterPlayerCharacterController::ControllerMode ShooterPlayerCharacterController::Mode() const
{
    // The first-person view forces Combat without touching the stored mode: with mode at Adventure
    // and the view at Fps this gives Combat, and Adventure is back as soon as the view changes.
    return viewMode == ShooterControllerViewMode::Fps ? ControllerMode::Combat : mode;
}

float ShooterPlayerCharacterController::CurrentTurnSpeed() const
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return turnSpeed;
    // Water is tested ahead of the extra movement state, so a character that sprints under water
    // turns at turnSpeedWhileSwimming and not at turnSpeedWhileSprinting.
    if (HasFlag(character->MovementState(), MovementState::IsUnderWater))
        return turnSpeedWhileSwimming;
    switch (character->ExtraMovementState()) {
        case ExtraMovementState::IsSprinting:
            return turnSpeedWhileSprinting;
        case ExtraMovementState::IsWalking:
            return turnSpeedWhileWalking;
        case ExtraMovementState::IsCrouching:
            return turnSpeedWhileCrouching;
        case ExtraMovementState::IsCrawling:
            return turnSpeedWhileCrawling;
        default:
            return turnSpeed;
    }
}

void ShooterPlayerCharacterController::Awake()
{
    BasePlayerCharacterController::Awake();
    Engine::Ref<ShooterGameplayCameraController> gameplayCamera =
        Owner().GetComponent<ShooterGameplayCameraController>();
    // The same pattern serves the components below: one already on the object keeps its own
    // settings, and only one added here gets the controller's values. SetData comes before Init so
    // that Init finds them in place.
    if (!gameplayCamera) {
        gameplayCamera = Owner().AddComponent<ShooterGameplayCameraController>();
        gameplayCamera->SetData(gameplayCameraPrefab, true, true, true, true);
    }
    CacheGameplayCameraController = Engine::Ref<IShooterGameplayCameraController>(*gameplayCamera);
    gameplayCamera->Init();
    // This waits until the camera controller has had the prefab through SetData and Init, since
    // the rig is the source of its copy. It runs for a component that was already there as well.
    RetireAuthoredRig(gameplayCameraPrefab);
    ApplyRotationSpeedScales();
    Engine::Ref<DefaultMinimapCameraController> minimapCamera = Owner().GetComponent<DefaultMinimapCameraController>();
    if (!minimapCamera) {
        minimapCamera = Owner().AddComponent<DefaultMinimapCameraController>();
        minimapCamera->SetData(minimapCameraPrefab);
    }
    CacheMinimapCameraController = Engine::Ref<IMinimapCameraController>(*minimapCamera);
    minimapCamera->Init();
    RetireAuthoredRig(minimapCameraPrefab);
    Engine::Ref<ShooterBuildAimController> buildAim = Owner().GetComponent<ShooterBuildAimController>();
    if (!buildAim) {
        buildAim = Owner().AddComponent<ShooterBuildAimController>();
        buildAim->SetData(buildRotationSnap, buildRotateAngle, buildRotateSpeed);
    }
    SetBuildAimController(Engine::Ref<IBuildAimController>(*buildAim));
    buildAim->Init();
    Engine::Ref<ShooterAreaSkillAimController> areaAim = Owner().GetComponent<ShooterAreaSkillAimController>();
    if (!areaAim)
        areaAim = Owner().AddComponent<ShooterAreaSkillAimController>();
    SetAreaSkillAimController(Engine::Ref<IAreaSkillAimController>(*areaAim));
    _isLeftHandAttacking = false;
    SetBuildingItemIndex(-1);
    DestroyConstructingBuilding();
    // Update and LateUpdate use these trackers without a null test, so all six must exist before
    // the first frame runs.
    _activateInput = std::make_unique<InputStateManager>("Activate");
    _emoteInput = std::make_unique<InputStateManager>("Emote");
    _pickupItemInput = std::make_unique<InputStateManager>("PickUpItem");
    _reloadInput = std::make_unique<InputStateManager>("Reload");
    _exitVehicleInput = std::make_unique<InputStateManager>("ExitVehicle");
    _switchEquipWeaponSetInput = std::make_unique<InputStateManager>("SwitchEquipWeaponSet");

    // The two detectors sit on scene objects of their own and not on the controller's object, so
    // OnDestroy has to destroy them explicitly.
    Engine::SceneObject& detectorObject = Engine::CreateObject("_WarpPortalEntityDetector");
    _warpPortalEntityDetector = detectorObject.AddComponent<NearbyEntityDetector>();
    Engine::Ref<GameInstance> gameInstance = GameInstance::Singleton();
    // The distance is read once here. Without a game instance the radius falls back to 1, and a
    // later change of the instance's value does not reach the detector.
    _warpPortalEntityDetector->detectingRadius = gameInstance ? gameInstance->conversationDistance : 1.0f;
    _warpPortalEntityDetector->findWarpPortal = true;
    Engine::SceneObject& dropDetectorObject = Engine::CreateObject("_ItemDropEntityDetector");
    _itemDropEntityDetector = dropDetectorObject.AddComponent<NearbyEntityDetector>();
    _itemDropEntityDetector->detectingRadius = gameInstance ? gameInstance->pickUpItemDistance : 1.0f;
    _itemDropEntityDetector->findPickupActivatableEntity = true;

    ReloadUpdater = Owner().GetComponent<ShooterReloadUpdater>();
    if (!ReloadUpdater)
        ReloadUpdater = Owner().AddComponent<ShooterReloadUpdater>();
    // The back reference is set whether the updater was found or added. The crosshair updater, for
    // one, does nothing while its Controller is empty.
    ReloadUpdater->Controller = *this;
    CrosshairUpdater = Owner().GetComponent<ShooterCrosshairUpdater>();
    if (!CrosshairUpdater)
        CrosshairUpdater = Owner().AddComponent<ShooterCrosshairUpdater>();
    CrosshairUpdater->Controller = *this;
    RecoilUpdater = Owner().GetComponent<ShooterRecoilUpdater>();
    // The recoil rates are copied only into an updater created here. One authored on the object
    // keeps its own rates, and the controller's fields then have no influence on it.
    if (!RecoilUpdater) {
        RecoilUpdater = Owner().AddComponent<ShooterRecoilUpdater>();
        RecoilUpdater->recoilRateWhileMoving = recoilRateWhileMoving;
        RecoilUpdater->recoilRateWhileSprinting = recoilRateWhileSprinting;
        RecoilUpdater->recoilRateWhileWalking = recoilRateWhileWalking;
        RecoilUpdater->recoilRateWhileCrouching = recoilRateWhileCrouching;
        RecoilUpdater->recoilRateWhileCrawling = recoilRateWhileCrawling;
        RecoilUpdater->recoilRateWhileSwimming = recoilRateWhileSwimming;
    }
    RecoilUpdater->Controller = *this;
}

// Switches off a rig only if it lies below this controller's transform. An empty reference or a
// prefab from elsewhere is left as it is.
void ShooterPlayerCharacterController::RetireAuthoredRig(const Engine::Ref<FollowCameraControls>& rig)
{
    // A rig authored inside the controller's own template is only the source of the camera controller's copy; left
    // on, it would be a second camera.
    if (rig && rig->GetTransform().IsChildOf(GetTransform()))
        rig->Owner().SetActive(false);
}

// Decides anew at each binding which rectangle the crosshair uses. If there is no screen, or it
// has no child found as Crosshair, the reference ends up empty and the crosshair updater skips its
// work.
void ShooterPlayerCharacterController::TakeCrosshairFromScreen()
{
    // A crosshair authored on the controller stays; one taken from an earlier screen goes with that screen.
    if (crosshairRect && !crosshairRect->GetComponentInParent<BaseUISceneGameplay>(true))
        return;
    crosshairRect = {};
    if (!UISceneGameplay())
        return;
    if (const Engine::Ref<Engine::Transform> found = UISceneGameplay()->GetTransform().Find("Crosshair"))
        crosshairRect = found->Owner().GetComponent<Engine::RectTransform>();
}

// Starts the binding and does not wait for it, so the first-person model may arrive some frames
// after this returns. The version is raised before the routine gets it: if A is bound as 1 and B
// as 2 while A's model still loads, A's routine later compares 1 with 2 and gives up.
void ShooterPlayerCharacterController::Setup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity)
{
    SetupRoutine(characterEntity, ++_setupVersion).Forget();
}

// The character is taken by value because the coroutine goes on after the caller's reference may
// have ended. After each wait the routine must test both the version and the character again
// before it touches shared state.
Engine::Task<> ShooterPlayerCharacterController::SetupRoutine(Engine::Ref<BasePlayerCharacterEntity> characterEntity,
                                                              uint32_t setupVersion)
{
    BasePlayerCharacterController::Setup(characterEntity);
    TakeCrosshairFromScreen();
    if (CacheGameplayCameraController && characterEntity)
        CacheGameplayCameraController->Setup(*characterEntity);
    if (CacheMinimapCameraController && characterEntity)
        CacheMinimapCameraController->Setup(*characterEntity);
    // An empty character still goes through the base setup and the crosshair lookup, but gets no
    // listeners and no model.
    if (!characterEntity)
        co_return;
    // The look direction starts from where the character already faces. Otherwise LateUpdate could
    // turn it to a direction left over from an earlier character.
    if (Engine::Ref<Engine::Transform> movementTransform = MovementTransform())
        _targetLookDirection = movementTransform->Forward();
    characterEntity->ForceMakeCaches();
    // The weapons are set up directly this once, after the caches are made; later changes arrive
    // through the onRecached listener added next.
    SetupEquipWeapons(characterEntity->EquipWeapons());
    // Both listeners are paired with a RemoveListener in Desetup. A binding that skips Desetup
    // leaves the old character calling into this controller.
    characterEntity->onRecached.AddListener(*this, &ShooterPlayerCharacterController::SetupEquipWeaponsFromCharacter);
    characterEntity->onLaunchDamageEntity.AddListener(*this, &ShooterPlayerCharacterController::OnLaunchDamageEntity);
    // The old model goes before the load starts, and the reference is cleared with it, so that
    // nothing holds a destroyed model during the wait.
    if (CacheFpsModel)
        Engine::Destroy(CacheFpsModel->Owner());
    CacheFpsModel = nullptr;
    // A character without a model manager has no first-person model; its view settings are applied all the same.
    Engine::Ref<BaseCharacterModel> fpsModel;
    if (characterEntity->ModelManager) {
        Engine::Ref<Engine::Transform> container =
            CacheGameplayCameraController ? CacheGameplayCameraController->CameraTransform() : nullptr;
        fpsModel = co_await characterEntity->ModelManager->InstantiateFpsModel(container);
    }
    if (setupVersion != _setupVersion || !characterEntity) {
        // A newer binding overtook this one while the model loaded: the model belongs to nobody, and this routine
        // must not go on with its old character.
        if (fpsModel)
            Engine::Destroy(fpsModel->Owner());
        co_return;
    }
    CacheFpsModel = fpsModel;
    co_await Engine::Wait::NextFrame();
    // Unlike the exit above, this one does not destroy the model: CacheFpsModel holds it by now,
    // and the next binding that reaches the destroy step removes it.
    if (setupVersion != _setupVersion || !characterEntity)
        co_return;
    if (characterEntity->ModelManager)
        characterEntity->ModelManager->SetIsFps(viewMode == ShooterControllerViewMode::Fps);
    UpdateViewMode();
}

// Undoes a binding. The weapon, ability and pickup state is cleared even when the character is
// empty; only the camera calls and the listener removal need one.
void ShooterPlayerCharacterController::Desetup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity)
{
    BasePlayerCharacterController::Desetup(characterEntity);
    if (CacheGameplayCameraController && characterEntity)
        CacheGameplayCameraController->Desetup(*characterEntity);
    if (CacheMinimapCameraController && characterEntity)
        CacheMinimapCameraController->Desetup(*characterEntity);
    _rightHandWeapon = nullptr;
    _leftHandWeapon = nullptr;
    // The ability is told to stop while it can still be reached, as the next step drops the
    // reference to it.
    if (_weaponAbility)
        _weaponAbility->ForceDeactivated();
    _weaponAbility = nullptr;
    WeaponAbilityIndex = 0;
    _weaponAbilityState = WeaponAbilityState::Deactivated;
    // A pickup press remembered by Update belongs to the character being left, and must not be
    // carried out for the next one.
    _pickupPressedWhileUpdating = false;
    _pickupSelectedWhilePressed = nullptr;
    if (characterEntity) {
        characterEntity->onRecached.RemoveListener(*this,
                                                   &ShooterPlayerCharacterController::SetupEquipWeaponsFromCharacter);
        characterEntity->onLaunchDamageEntity.RemoveListener(*this,
                                                             &ShooterPlayerCharacterController::OnLaunchDamageEntity);
    }
}

void ShooterPlayerCharacterController::OnDestroy()
{
    BasePlayerCharacterController::OnDestroy();
    if (_warpPortalEntityDetector)
        Engine::Destroy(_warpPortalEntityDetector->Owner());
    if (_itemDropEntityDetector)
        Engine::Destroy(_itemDropEntityDetector->Owner());
    // The cursor state is global and outlives this object, so a cursor that was locked or hidden
    // during play would stay that way after the controller is gone.
    Engine::Input::SetCursorLockState(Engine::CursorLockMode::None);
    Engine::Input::SetCursorVisible(true);
}

void ShooterPlayerCharacterController::OnLaunchDamageEntity(bool isLeftHand, const CharacterItem& weapon,
                                                            int32_t simulateSeed, uint8_t triggerIndex,
                                                            uint8_t spreadIndex, const std::vector<DamageMap>&,
                                                            Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                                            const AimPosition&)
{
    // The updaters are tested one by one, so either may be absent without silencing the other. The
    // damage maps and the aim position of the shot are not passed on.
    if (CrosshairUpdater)
        CrosshairUpdater->Trigger(isLeftHand, weapon, simulateSeed, triggerIndex, spreadIndex, skill, skillLevel);
    if (RecoilUpdater)
        RecoilUpdater->Trigger(isLeftHand, weapon, simulateSeed, triggerIndex, spreadIndex, skill, skillLevel);
}

void ShooterPlayerCharacterController::Update()
{
    // This counts down ahead of the character test, so the pause also runs out while nobody is
    // controlled. A value of 2 becomes 1 in the next Update, where UseSkill still holds the queued
    // skill back, and 0 in the one after, where it may go out.
    if (PauseFireInputFrames > 0)
        --PauseFireInputFrames;
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character || !character->IsOwnerClient())
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    UpdateCameraFollowing(*character, deltaTime);
    // The trackers are advanced before anything below asks them for a press, and LateUpdate closes
    // their frame once those reads are done.
    for (InputStateManager* tracker : {_activateInput.get(), _emoteInput.get(), _pickupItemInput.get(),
                                       _reloadInput.get(), _exitVehicleInput.get(), _switchEquipWeaponSetInput.get()})
        tracker->OnUpdate(deltaTime);
    const Engine::Ref<BaseUISceneGameplay>& screen = UISceneGameplay();
    const bool isBlockController = screen && screen->IsBlockController();
    const bool isBlockActionController = screen && screen->IsBlockActionController();
    UpdateCursorAndRotationFlags(*character, isBlockController);
    // A focused text field keeps text entry on.
    const bool isFocusInputField = Engine::Input::IsTextEntryActive();
    // The selection and both movement states start empty in each frame. Whatever the steps below
    // do not set again lapses, so a released key needs no handling of its own here.
    SetSelectedEntity(nullptr);
    _movementState = MovementState::None;
    _extraMovementState = ExtraMovementState::None;
    ApplyRotationSpeedScales();
    UpdateCenterRayAndCameraAxes(*character);
    const bool blockMove = isBlockController || isFocusInputField;
    // Blocking is graded: whatever blocks movement blocks actions too, but not the reverse. A
    // focused text field stops both, while a screen that blocks only actions still lets the
    // character walk.
    const bool blockAction = blockMove || isBlockActionController;
    if (!ConstructingBuildingEntity())
        UpdateTarget_BattleMode(blockAction);
    else
        UpdateTarget_BuildMode(blockAction);
    // Stored between the target update and the input routine, so during the target update the
    // field still holds the value of the frame before.
    _blockedLastFrame = blockAction;
    if (blockMove) {
        // The direction keeps its value between frames, so it must be zeroed here; otherwise a
        // character that was walking when a dialog opened would walk on.
        _moveDirection = glm::vec3(0.0f);
        DeactivateWeaponAbility();
    } else {
        UpdateMovementInputs();
    }
    UpdateCharacterAimPosition(*character);
    if (_moveDirection != glm::vec3(0.0f))
        HideNpcDialog();
    UpdateExtraMovementInputs(*character, blockMove);
    _isAimming = false;
    // While an input routine is still running no new one is started, and a short press in that
    // time would be lost. The press is kept together with the entity selected at that moment,
    // because the selection is cleared again in the next frame.
    if (_updatingInputs && !blockAction && _pickupItemInput->IsPress()) {
        _pickupPressedWhileUpdating = true;
        _pickupSelectedWhilePressed = SelectedEntity().As<IPickupActivatableEntity>();
    }
    // Starting a routine only while _updatingInputs is off keeps two of them from handling the
    // same input at once. A building under construction picks the build variant.
    if (!_updatingInputs) {
        if (!ConstructingBuildingEntity())
            UpdateInputs_BattleMode(blockAction).Forget();
        else
            UpdateInputs_BuildMode(blockAction).Forget();
    }
    // The input routine may have ended the character's life (or the character may have gone with it).
    if (!character)
        return;
    UpdateMovementFlags(*character);
    // With the limit at 19, a stamina of 19 plays the sound and 20 does not. The squared length of
    // the move direction is enough to tell moving from standing, and spares a square root.
    if (character->SoundController && !character->IsDead() &&
        character->CurrentStamina() <= shooter_controller::ExhaustedStamina)
        character->SoundController->PlayRandomSound(glm::dot(_moveDirection, _moveDirection) > 0
                                                        ? PlayerCharacterSoundData::BehaviourType::ExhaustedMove
                                                        : PlayerCharacterSoundData::BehaviourType::Exhausted,
                                                    true);
    // The movement goes out last, when the direction and both states are final for this frame. A
    // blocked controller sends a zero direction too, which is what stops the character.
    character->KeyMovement(_moveDirection, _movementState);
    character->SetExtraMovementState(_extraMovementState);
    character->SetSmoothTurnSpeed(0);
    UpdateViewModeSwitching(*character, deltaTime);
}

void ShooterPlayerCharacterController::LateUpdate()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    // Under water the toggles are dropped for good, not just ignored: a crouch switched on before
    // a dive does not come back when the character surfaces.
    if (HasFlag(character->MovementState(), MovementState::IsUnderWater))
        ClearExtraMoveToggles();
    for (InputStateManager* tracker : {_activateInput.get(), _emoteInput.get(), _pickupItemInput.get(),
                                       _reloadInput.get(), _exitVehicleInput.get(), _switchEquipWeaponSetInput.get()})
        tracker->OnLateUpdate();
    // Here the camera overrides whatever look direction Update chose, so the character faces where
    // the player looks. In the other cases the direction from Update stands.
    if (viewMode == ShooterControllerViewMode::Fps ||
        (mode == ControllerMode::Combat && alwaysTurnForwardWhileCombat)) {
        _moveLookDirection = _cameraForward;
        _targetLookDirection = _cameraForward;
    }
    // A zero vector has no direction to build a rotation from, so the character then keeps the
    // rotation it has.
    if (_targetLookDirection != glm::vec3(0.0f))
        character->SetLookRotation(Engine::Rotation::LookRotation(_targetLookDirection), false);
}

void ShooterPlayerCharacterController::ClearExtraMoveToggles()
{
    _toggleSprintOn = false;
    _toggleWalkOn = false;
    _toggleCrouchOn = false;
    _toggleCrawlOn = false;
}

}  // namespace Korvane
