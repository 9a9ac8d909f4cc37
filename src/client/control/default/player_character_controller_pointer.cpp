/*
 * Turns mouse presses, holds and releases into a target to follow or a point to walk to, for every
 * mode except pure WASD. Each pass first updates the state of the current gesture, then casts a
 * ray from the pointer and takes the first hit that qualifies. A picked entity goes through
 * SetTarget and is left to the follow logic, while a ground hit starts a walk at once. The gesture
 * fields keep their values between passes, and a new press restarts them.
 */
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/default/player_character_controller.h"
#include "client/control/input/input_manager.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "game/core/physic_functions.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"

#include <glm/geometric.hpp>

namespace Korvane {

namespace player_character_controller_pointer {

constexpr float PickDistance = 100.0f;

/// What one pick hit gives: a target with its action, a ground point, or nothing (walk on).
struct PickResult {
    Engine::Ref<ITargetableEntity> target;
    TargetActionType action = TargetActionType::ClickActivate;
    // Ends the hit loop. A ground hit sets it too, with target left empty.
    bool stop = false;
};

}  // namespace player_character_controller_pointer

void PlayerCharacterController::UpdatePointClickInput()
{
    using namespace player_character_controller_pointer;
    if (controllerMode == PlayerCharacterControllerMode::WASD || ConstructingBuildingEntity())
        return;
    // TODO(client/ui/items): nothing while the hotkey bar aims a hotkey (UICharacterHotkeys.UsingHotkey is set).
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;

    _getMouseDown = InputManager::GetMouseButtonDown(0);
    _getMouseUp = InputManager::GetMouseButtonUp(0);
    _getMouse = InputManager::GetMouseButton(0);
    const glm::vec3 mousePosition = InputManager::MousePosition();
    // A press starts a new gesture. Its time and position are what the drag and hold tests below
    // measure against.
    if (_getMouseDown) {
        _isMouseDragOrHoldOrOverUI = false;
        _mouseDownTime = static_cast<float>(Engine::Time::UnscaledSeconds());
        _mouseDownPosition = glm::vec2(mousePosition);
    }
    const Engine::Ref<BaseUISceneGameplay>& screen = UISceneGameplay();
    _isPointerOverUI = screen ? screen->IsPointerOverUIObject() : Engine::EventSystem::IsPointerOverUI();
    const glm::vec2 moved = glm::vec2(mousePosition) - _mouseDownPosition;
    // Compares squared lengths, which avoids a square root: a move of 3 by 4 gives 25 to set
    // against the squared limit.
    _isMouseDragDetected = glm::dot(moved, moved) > DETECT_MOUSE_DRAG_DISTANCE_SQUARED;
    _isMouseHoldDetected =
        static_cast<float>(Engine::Time::UnscaledSeconds()) - _mouseDownTime > DETECT_MOUSE_HOLD_DURATION;
    _isMouseHoldAndNotDrag = !_isMouseDragDetected && _isMouseHoldDetected;
    // Once set, the flag stays until the next press. A drag that returns to its start, or a press
    // that began over the UI, can therefore no longer end as a click.
    if (_isMouseDragOrHoldOrOverUI) {
        if (_isPointerOverUI)
            return;
    } else if (_isMouseDragDetected || _isMouseHoldDetected || _isPointerOverUI) {
        _isMouseDragOrHoldOrOverUI = true;
        if (_isPointerOverUI)
            return;
    }
    if (!_getMouse && !_getMouseUp)
        return;

    // The selection is kept because SetTarget compares the picked entity with it to recognise a
    // second click. The old ground point is cleared too, so any point found below belongs to this
    // pass.
    ClearTarget(true);
    // Each pick allows one new activation, which the activation methods use up by setting the
    // flag.
    _didActionOnTarget = false;
    // A click is a release whose gesture was short, almost still and off the UI.
    const bool isClick = _getMouseUp && !_isMouseDragOrHoldOrOverUI;

    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    Engine::Ref<Engine::Camera> camera =
        _cacheGameplayCameraController ? _cacheGameplayCameraController->Camera() : Engine::Ref<Engine::Camera>();
    int count = 0;
    glm::vec3 pointerWorldPosition(0.0f);
    if (camera && instance && _physicFunctions)
        count = _physicFunctions->RaycastPickObjects(*camera, glm::vec2(mousePosition), instance->GetTargetLayerMask(),
                                                     PickDistance, pointerWorldPosition);

    PickResult picked;
    for (int i = 0; i < count && !picked.stop; ++i) {
        Engine::Ref<Engine::SceneObject> object = _physicFunctions->GetRaycastObject(i);
        if (!object)
            continue;
        // During a still hold only entities that accept a hold count. Skipping the other hits also
        // keeps a long press from setting a ground point.
        if (_isMouseHoldAndNotDrag) {
            Engine::Ref<IHoldActivatableEntity> holdActivatable = object->GetComponent<IHoldActivatableEntity>();
            if (holdActivatable && holdActivatable->CanHoldActivate()) {
                picked = {holdActivatable.As<ITargetableEntity>(), TargetActionType::HoldClickActivate, true};
            }
            continue;
        }
        if (!isClick)
            continue;
        Engine::Ref<ITargetableEntity> targetable = object->GetComponent<ITargetableEntity>();
        if (targetable && !targetable->NotBeingSelectedOnClick()) {
            Engine::Ref<IActivatableEntity> activatable = targetable.As<IActivatableEntity>();
            Engine::Ref<IPickupActivatableEntity> pickupActivatable = targetable.As<IPickupActivatableEntity>();
            Engine::Ref<IDamageableEntity> damageable = targetable.As<IDamageableEntity>();
            // The order decides for entities with several roles: activation comes before pickup,
            // and pickup before attack. An entity that refuses one role is still tried for the
            // next.
            if (activatable && activatable->CanActivate()) {
                picked = {
                    targetable,
                    activatable->ShouldBeAttackTarget() ? TargetActionType::Attack : TargetActionType::ClickActivate,
                    true};
                continue;
            }
            if (pickupActivatable && pickupActivatable->CanPickupActivate()) {
                picked = {targetable, TargetActionType::ClickActivate, true};
                continue;
            }
            if (damageable && damageable->CurrentHp() > 0 &&
                !GameEntityExtensions::IsHideFrom(*damageable, *character)) {
                picked = {targetable, TargetActionType::Attack, true};
                continue;
            }
        }
        // Trigger hits are passed over, so the ground behind a trigger volume can still be
        // reached. A solid hit that was refused above, such as a dead body, serves as ground.
        if (_physicFunctions->GetRaycastIsTrigger(i))
            continue;
        SetSelectedEntity({});
        _targetPosition = _physicFunctions->GetRaycastPoint(i);
        picked.stop = true;
    }

    // SetTarget clears _targetPosition, so a pick never leads to a ground walk in the same pass.
    // On a first click it may only select, and following then finds no target entity to approach.
    if (picked.target) {
        SetTarget(picked.target, picked.action, true);
        _isFollowingTarget = true;
    }
    // A 2D scene may have no collider under the pointer, so the pointer's world position is used
    // instead: (4, 2, -10) becomes (4, 2, 0).
    if (instance && instance->DimensionType() == DimensionType::Dimension2D && count == 0 && isClick) {
        ClearTarget(false);
        _targetPosition = glm::vec3(pointerWorldPosition.x, pointerWorldPosition.y, 0.0f);
    }
    if (_targetPosition) {
        HideNpcDialog();
        ClearQueueUsingSkill();
        _isFollowingTarget = false;
        // An action animation holds back the walk. The click can then at most interrupt a cast,
        // and the point is not kept as a destination.
        if (!character->IsPlayingActionAnimation())
            OnPointClickOnGround(*_targetPosition);
        else if (pointClickInterruptCastingSkill)
            character->InterruptCastingSkill();
    }
}

void PlayerCharacterController::OnPointClickOnGround(glm::vec3 targetPosition)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    // Clicks almost on top of the character are ignored and leave the current _destination as it
    // was.
    if (glm::distance(MovementTransform()->Position(), targetPosition) > MIN_START_MOVE_DISTANCE) {
        _destination = targetPosition;
        character->PointClickMovement(targetPosition);
    }
}

}  // namespace Korvane
