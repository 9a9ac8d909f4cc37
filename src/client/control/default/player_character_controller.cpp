/*
 * Runs the life cycle and the frame of the player's controller. Awake builds what the frame relies
 * on: physics queries, cameras, aim, key states, the destination marker and the detectors. Update
 * then works in a fixed order for a character this client owns: cameras, marker, death, arrival,
 * key states, UpdateInput and at last the follow step. LateUpdate closes the key states that
 * Update advanced. The optional `_destination` links these steps, since it shows and places the
 * marker and is dropped on death or arrival.
 */
#include "client/control/default/player_character_controller.h"

#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/control/nearby_entity_detector.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "game/core/physic_functions.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <limits>

namespace Korvane {

DESCRIBE_ENUM(PlayerCharacterControllerMode, PointClick, WASD, Both);

DESCRIBE(PlayerCharacterController, BasePlayerCharacterController,
         FIELDS(gameplayCameraPrefab, minimapCameraPrefab, controllerMode, wasdLockAttackTarget,
                lockAttackTargetDistance, wasdClearTargetDistance, pointClickSetTargetImmediately,
                pointClickInterruptCastingSkill, turnSmoothSpeed, targetObjectPrefab, buildGridSnap, buildGridOffsets,
                buildGridSize, buildRotationSnap, buildRotateAngle, buildRotateSpeed, distanceToActivateByActivateKey,
                distanceToActivateByPickupKey, uiNotBlockForStandalone, uiNotBlockForMobile, uiNotBlockForConsole));

namespace player_character_controller_cpp {
constexpr int PhysicAllocSize = 512;
// Shared by all six key states made in Awake, so a change here affects every one of those buttons.
constexpr float ButtonHoldDuration = 1.0f;
}  // namespace player_character_controller_cpp

// All three components start at infinity, so the distance from here to any finite point is
// infinite until a real position is stored.
PlayerCharacterController::PlayerCharacterController()
    : _previousPointClickPosition(std::numeric_limits<float>::infinity())
{}

// Defaulted here because deleting the `unique_ptr` to IPhysicFunctions needs the complete type,
// which the header only forward-declares.
PlayerCharacterController::~PlayerCharacterController() = default;

void PlayerCharacterController::Awake()
{
    BasePlayerCharacterController::Awake();
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    // A missing game instance falls to the 3D queries, as does any dimension type other than 2D.
    if (instance && instance->DimensionType() == DimensionType::Dimension2D)
        _physicFunctions = std::make_unique<PhysicFunctions2D>(player_character_controller_cpp::PhysicAllocSize);
    else
        _physicFunctions = std::make_unique<PhysicFunctions>(player_character_controller_cpp::PhysicAllocSize);
    SetupCameraControllers();
    SetupAimControllers();
    _isLeftHandAttacking = false;
    DestroyConstructingBuilding();
    _activateInput =
        std::make_unique<InputStateManager>("Activate", player_character_controller_cpp::ButtonHoldDuration);
    _pickupItemInput =
        std::make_unique<InputStateManager>("PickUpItem", player_character_controller_cpp::ButtonHoldDuration);
    _reloadInput = std::make_unique<InputStateManager>("Reload", player_character_controller_cpp::ButtonHoldDuration);
    _findEnemyInput =
        std::make_unique<InputStateManager>("FindEnemy", player_character_controller_cpp::ButtonHoldDuration);
    _exitVehicleInput =
        std::make_unique<InputStateManager>("ExitVehicle", player_character_controller_cpp::ButtonHoldDuration);
    _switchEquipWeaponSetInput = std::make_unique<InputStateManager>(
        "SwitchEquipWeaponSet", player_character_controller_cpp::ButtonHoldDuration);
    if (targetObjectPrefab) {
        _cacheTargetObject = Engine::Ref<Engine::SceneObject>(Engine::Instantiate(*targetObjectPrefab));
        // Update shows the marker once there is a destination; until then it must not appear where
        // it was made.
        _cacheTargetObject->SetActive(false);
    }
    if (instance) {
        // Both distances must be settled before SetupDetectors, which copies them into the
        // detectors' radii; changing the fields afterwards does not reach the detectors through
        // this code. With a conversation distance of 3, a field of 0 becomes 3 and a field of 5
        // stays 5.
        if (distanceToActivateByActivateKey <= 0.0f)
            distanceToActivateByActivateKey = instance->conversationDistance;
        if (distanceToActivateByPickupKey <= 0.0f)
            distanceToActivateByPickupKey = instance->pickUpItemDistance;
    }
    SetupDetectors();
}

// Puts the detector on a fresh object, which is why OnDestroy destroys the detector's owner and
// not just the component.
Engine::Ref<NearbyEntityDetector> PlayerCharacterController::MakeDetector(const char* name)
{
    Engine::SceneObject& object = Engine::CreateObject(name);
    return Engine::Ref<NearbyEntityDetector>(object.AddComponent<NearbyEntityDetector>());
}

void PlayerCharacterController::SetupDetectors()
{
    // One detector serves two kinds of button: ShouldShowActivateButtons and
    // ShouldShowHoldActivateButtons read separate lists from it.
    _activatableEntityDetector = MakeDetector("_ActivatingEntityDetector");
    _activatableEntityDetector->detectingRadius = distanceToActivateByActivateKey;
    _activatableEntityDetector->findActivatableEntity = true;
    _activatableEntityDetector->findHoldActivatableEntity = true;

    _itemDropEntityDetector = MakeDetector("_ItemDropEntityDetector");
    _itemDropEntityDetector->detectingRadius = distanceToActivateByPickupKey;
    _itemDropEntityDetector->findPickupActivatableEntity = true;

    // Gets no radius here, unlike the two detectors above, so it keeps its own default until other
    // code sets one.
    _enemyEntityDetector = MakeDetector("_EnemyEntityDetector");
    _enemyEntityDetector->findPlayer = true;
    _enemyEntityDetector->findOnlyAlivePlayers = true;
    _enemyEntityDetector->findPlayerToAttack = true;
    _enemyEntityDetector->findMonster = true;
    _enemyEntityDetector->findOnlyAliveMonsters = true;
    _enemyEntityDetector->findMonsterToAttack = true;
}

void PlayerCharacterController::Setup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity)
{
    // The base class is told even when the character is null. The cameras take a reference, so
    // they are reached only after the null test.
    BasePlayerCharacterController::Setup(characterEntity);
    if (!characterEntity)
        return;
    if (_cacheGameplayCameraController)
        _cacheGameplayCameraController->Setup(*characterEntity);
    if (_cacheMinimapCameraController)
        _cacheMinimapCameraController->Setup(*characterEntity);
}

void PlayerCharacterController::Desetup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity)
{
    BasePlayerCharacterController::Desetup(characterEntity);
    if (!characterEntity)
        return;
    if (_cacheGameplayCameraController)
        _cacheGameplayCameraController->Desetup(*characterEntity);
    if (_cacheMinimapCameraController)
        _cacheMinimapCameraController->Desetup(*characterEntity);
}

void PlayerCharacterController::OnDestroy()
{
    BasePlayerCharacterController::OnDestroy();
    // The marker and the detectors live on separate objects, which would stay in the scene after
    // the controller is gone. The tests cover a marker without a prefab and detectors that were
    // never made.
    if (_cacheTargetObject)
        Engine::Destroy(*_cacheTargetObject);
    for (const Engine::Ref<NearbyEntityDetector>& detector :
         {_activatableEntityDetector, _itemDropEntityDetector, _enemyEntityDetector})
        if (detector)
            Engine::Destroy(detector->Owner());
}

void PlayerCharacterController::Update()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    // Returning here also leaves `_inputStatesUpdated` unset, so LateUpdate skips the key states
    // for this frame as well.
    if (!character || !character->IsOwnerClient())
        return;

    if (_cacheGameplayCameraController)
        _cacheGameplayCameraController->SetFollowingEntityTransform(CameraTargetTransform());
    if (_cacheMinimapCameraController) {
        _cacheMinimapCameraController->SetFollowingEntityTransform(CameraTargetTransform());
        // With no gameplay camera an empty transform is passed instead of skipping the call, so
        // the minimap camera is told that there is none.
        _cacheMinimapCameraController->SetFollowingGameplayCameraTransform(
            _cacheGameplayCameraController ? _cacheGameplayCameraController->CameraTransform()
                                           : Engine::Ref<Engine::Transform>());
    }
    // Uses the destination left by the previous frame. One set by UpdateInput below therefore
    // shows the marker on the next frame, when the code further down also moves the marker there.
    if (_cacheTargetObject)
        _cacheTargetObject->SetActive(_destination.has_value());

    // Repeated every frame while dead, so no walk, chase, queued skill or building in progress is
    // carried over into a revival. Update does not return here: UpdateInput is still called for a
    // dead character.
    if (character->IsDead()) {
        _destination.reset();
        _isFollowingTarget = false;
        ClearQueueUsingSkill();
        CancelBuild();
    }
    if (const Engine::Ref<BaseUISceneGameplay>& screen = UISceneGameplay())
        screen->SetTargetEntity(character->IsDead() ? Engine::Ref<BaseGameEntity>() : SelectedGameEntity());

    if (_destination) {
        if (_cacheTargetObject)
            _cacheTargetObject->GetTransform().SetPosition(*_destination);
        // Arrival is counted half a unit outside the stopping distance: with a stopping distance
        // of 0.3, the destination is dropped once the character is closer than 0.8. The distance
        // is taken in three dimensions, so a difference in height counts too.
        if (glm::distance(MovementTransform()->Position(), *_destination) < StoppingDistance() + 0.5f)
            _destination.reset();
    }

    _inputStatesUpdated = true;
    const float deltaTime = Engine::Time::DeltaTime();
    // The states advance before UpdateInput so that it reads this frame's keys. A new state
    // belongs in this list and in the one in LateUpdate, or it would be advanced without being
    // closed.
    for (InputStateManager* state : {_activateInput.get(), _pickupItemInput.get(), _reloadInput.get(),
                                     _findEnemyInput.get(), _exitVehicleInput.get(), _switchEquipWeaponSetInput.get()})
        state->OnUpdate(deltaTime);

    UpdateInput();
    // The input may have ended the binding (a warp, a vehicle): read the character again.
    character = PlayingCharacterEntity();
    if (!character)
        return;
    // Follows the input step, so a target chosen in this frame can be acted on at once. The aim is
    // set after both and uses the hand flag as they left it.
    UpdateFollowTarget();
    character->SetAimPosition(character->GetAttackAimPosition(_isLeftHandAttacking));
    character->SetSmoothTurnSpeed(turnSmoothSpeed);
}

void PlayerCharacterController::LateUpdate()
{
    // The states keep their hold time only over frames in which they were read.
    if (!_inputStatesUpdated)
        return;
    _inputStatesUpdated = false;
    for (InputStateManager* state : {_activateInput.get(), _pickupItemInput.get(), _reloadInput.get(),
                                     _findEnemyInput.get(), _exitVehicleInput.get(), _switchEquipWeaponSetInput.get()})
        if (state)
            state->OnLateUpdate();
}

bool PlayerCharacterController::ShouldShowActivateButtons()
{
    if (!_activatableEntityDetector)
        return false;
    // Being in range is not enough: empty entries and entities that refuse activation right now
    // are passed over, and the first willing one settles the answer.
    for (const Engine::Ref<IActivatableEntity>& entity : _activatableEntityDetector->activatableEntities())
        if (entity && entity->CanActivate())
            return true;
    return false;
}

bool PlayerCharacterController::ShouldShowHoldActivateButtons()
{
    if (!_activatableEntityDetector)
        return false;
    for (const Engine::Ref<IHoldActivatableEntity>& entity : _activatableEntityDetector->holdActivatableEntities())
        if (entity && entity->CanHoldActivate())
            return true;
    return false;
}

bool PlayerCharacterController::ShouldShowPickUpButtons()
{
    if (!_itemDropEntityDetector)
        return false;
    // Reads the item-drop detector, whose radius is set apart from the activation one, so pick-up
    // buttons can appear at a different distance.
    for (const Engine::Ref<IPickupActivatableEntity>& entity : _itemDropEntityDetector->pickupActivatableEntities())
        if (entity && entity->CanPickupActivate())
            return true;
    return false;
}

}  // namespace Korvane
