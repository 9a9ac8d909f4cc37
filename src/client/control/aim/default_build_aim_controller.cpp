/*
 * Each aim step makes sure a preview exists, turns it, and then runs a ray query chosen by the
 * input mode. The hits stay in _physicFunctions, and LoopSetBuildingArea walks them by index to
 * move the preview and record what it stands on. The preview is held by the player controller and
 * fetched through it each time, so no reference to it is kept here. Init has to come first:
 * without the controller there is no preview, and without the query object the preview turns but
 * is never placed.
 */
#include "client/control/aim/default_build_aim_controller.h"

#include "client/control/aim/build_aim_common.h"
#include "client/control/base_player_character_controller.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/input/input_manager.h"
#include "client/ui/scenes/ui_block_controller.h"

#include "engine/base/describe.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/gameplay_utils.h"
#include "game/core/physic_functions.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/building_area.h"
#include "game/world/building_entity.h"

#include <algorithm>

DESCRIBE(Korvane::DefaultBuildAimController, Engine::Component,
         FIELDS(buildGridSnap, buildGridOffsets, buildGridSize, buildRotationSnap, buildRotateAngle, buildRotateSpeed,
                consoleDistanceRate));

namespace Korvane {

namespace DefaultBuildAimControllerDetail {

constexpr int queryBufferSize = 128;

}  // namespace DefaultBuildAimControllerDetail

// Constructor and destructor are defined here because the header only declares IPhysicFunctions,
// and the unique_ptr needs the complete type to delete it.
DefaultBuildAimController::DefaultBuildAimController() = default;
DefaultBuildAimController::~DefaultBuildAimController() = default;

Engine::Ref<BuildingEntity> DefaultBuildAimController::ConstructingBuildingEntity() const
{
    return _controller ? _controller->ConstructingBuildingEntity() : Engine::Ref<BuildingEntity>();
}

Engine::Ref<Engine::Transform> DefaultBuildAimController::EntityTransform()
{
    const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
    return character ? Engine::Ref<Engine::Transform>(character->EntityTransform()) : Engine::Ref<Engine::Transform>();
}

void DefaultBuildAimController::Init()
{
    // Either component may be absent, and the methods below test for that before using them.
    _controller = GetComponent<BasePlayerCharacterController>();
    _gameplayCameraController = GetComponent<IGameplayCameraController>();
    // The query object is chosen once, while the other methods ask for the dimension on every
    // call, so the two agree only as long as the dimension stays what it was at Init.
    if (BuildAimCommon::Is2DGame())
        _physicFunctions = std::make_unique<PhysicFunctions2D>(DefaultBuildAimControllerDetail::queryBufferSize);
    else
        _physicFunctions = std::make_unique<PhysicFunctions>(DefaultBuildAimControllerDetail::queryBufferSize);
}

// Replaces the grid and rotation settings from the next aim step on. consoleDistanceRate and the
// current yaw are left as they are.
void DefaultBuildAimController::SetData(bool gridSnap, glm::vec3 gridOffsets, float gridSize, bool rotationSnap,
                                        float rotateAngle, float rotateSpeed)
{
    buildGridSnap = gridSnap;
    buildGridOffsets = gridOffsets;
    buildGridSize = gridSize;
    buildRotationSnap = rotationSnap;
    buildRotateAngle = rotateAngle;
    buildRotateSpeed = rotateSpeed;
}

Engine::Ref<BuildingEntity> DefaultBuildAimController::InstantiateConstructingBuilding(BuildingEntity& buildingTemplate)
{
    if (!_controller)
        return nullptr;
    return _controller->InstantiateConstructingBuilding(Engine::Ref<BuildingEntity>(buildingTemplate));
}

void DefaultBuildAimController::CancelBuild()
{
    if (_controller)
        _controller->CancelBuild();
}

AimPosition DefaultBuildAimController::UpdateAimControls(glm::vec2 aimAxes, BuildingEntity& buildingTemplate)
{
    // The yaw is reset only when a preview has to be made, so it carries over from frame to frame
    // within an aiming, and each new building starts unturned.
    if (!ConstructingBuildingEntity()) {
        InstantiateConstructingBuilding(buildingTemplate);
        _buildYRotate = 0.0f;
    }
    // Fetched again because making the preview can fail, for instance without a controller; the
    // step then answers a default AimPosition.
    const Engine::Ref<BuildingEntity> preview = ConstructingBuildingEntity();
    if (!preview)
        return AimPosition{};
    const bool is2D = BuildAimCommon::Is2DGame();
    if (!is2D) {
        _buildYRotate =
            BuildAimCommon::TurnBuilding(_buildYRotate, buildRotationSnap, buildRotateAngle, buildRotateSpeed);
        preview->BuildYRotation = _buildYRotate;
    }
    // UI blocking is tested only in the searches below, so the preview can still be turned while
    // its position is held.
    preview->SetRotation(is2D ? glm::vec3(0.0f) : glm::vec3(0.0f, _buildYRotate, 0.0f));
    if (GameInstance::UseMobileInput())
        FindAndSetBuildingAreaByAxes(aimAxes);
    else if (GameInstance::UseConsoleInput())
        FindAndSetBuildingAreaByForwardAxes();
    else
        FindAndSetBuildingAreaByMousePosition();
    // Read back from the preview after the search; when the search returned early this is the
    // position of an earlier frame.
    return AimPosition{AimPositionType::Position, preview->Position(), glm::vec3(0.0f)};
}

void DefaultBuildAimController::FinishAimControls(bool isCancel)
{
    if (isCancel)
        CancelBuild();
}

// Snaps first and adds the offset afterwards, so the offset shifts the whole grid: with a size of
// 4 and an offset of 1, x = 7 snaps to 8 and becomes 9. In 3D the height is not snapped but still
// gets its offset; in 2D z is replaced by the offset's z.
glm::vec3 DefaultBuildAimController::GetBuildingPlacePosition(glm::vec3 position) const
{
    if (!buildGridSnap)
        return position;
    const glm::vec3& offset = buildGridOffsets;
    if (BuildAimCommon::Is2DGame())
        return {BuildAimCommon::SnapToStep(position.x, buildGridSize) + offset.x,
                BuildAimCommon::SnapToStep(position.y, buildGridSize) + offset.y, offset.z};
    return {BuildAimCommon::SnapToStep(position.x, buildGridSize) + offset.x, position.y + offset.y,
            BuildAimCommon::SnapToStep(position.z, buildGridSize) + offset.z};
}

bool DefaultBuildAimController::IsUIBlocking()
{
    return UIBlockController::IsBlockController() || UIBlockActionController::IsBlockController();
}

void DefaultBuildAimController::FindAndSetBuildingAreaByAxes(glm::vec2 aimAxes)
{
    const Engine::Ref<BuildingEntity> preview = ConstructingBuildingEntity();
    const Engine::Ref<Engine::Transform> character = EntityTransform();
    // Leaving before LoopSetBuildingArea keeps the socket and surface data of the last search
    // along with the position, since only that method clears them.
    if (IsUIBlocking() || !preview || !character || !_physicFunctions)
        return;
    glm::vec3 direction(aimAxes.x, aimAxes.y, 0.0f);
    if (_gameplayCameraController && _gameplayCameraController->CameraTransform())
        direction =
            GameplayUtils::GetDirectionByAxes(*_gameplayCameraController->CameraTransform(), aimAxes.x, aimAxes.y);
    glm::vec3 probe = character->Position() + direction * preview->BuildDistance();
    // In 3D the ray starts 1 higher, so a surface level with the probe point lies below its start.
    // In 2D y is part of the map plane, and the lift would move the point being aimed at.
    if (!BuildAimCommon::Is2DGame())
        probe += glm::vec3(0.0f, 1.0f, 0.0f);
    // Triggers are included so that a building area whose collider is a trigger can be found.
    const int count = _physicFunctions->RaycastDown(probe, BuildAimCommon::BuildLayerMask(),
                                                    BUILDING_CONSTRUCTING_GROUND_FINDING_DISTANCE,
                                                    Engine::QueryTriggerInteraction::Collide);
    LoopSetBuildingArea(count);
}

void DefaultBuildAimController::FindAndSetBuildingAreaByForwardAxes()
{
    const Engine::Ref<BuildingEntity> preview = ConstructingBuildingEntity();
    const Engine::Ref<Engine::Transform> character = EntityTransform();
    if (IsUIBlocking() || !preview || !character || !_physicFunctions)
        return;
    // With a build distance of 4 and a rate of 0.75 the probe lies 3 ahead of the character.
    glm::vec3 probe = character->Position() + character->Forward() * preview->BuildDistance() * consoleDistanceRate;
    if (!BuildAimCommon::Is2DGame())
        probe += glm::vec3(0.0f, 1.0f, 0.0f);
    const int count = _physicFunctions->RaycastDown(probe, BuildAimCommon::BuildLayerMask(),
                                                    BUILDING_CONSTRUCTING_GROUND_FINDING_DISTANCE,
                                                    Engine::QueryTriggerInteraction::Collide);
    LoopSetBuildingArea(count);
}

void DefaultBuildAimController::FindAndSetBuildingAreaByMousePosition()
{
    if (IsUIBlocking() || !ConstructingBuildingEntity() || !_physicFunctions || !_gameplayCameraController)
        return;
    const Engine::Ref<Engine::Camera> camera = _gameplayCameraController->Camera();
    if (!camera)
        return;
    const glm::vec3 pointer = InputManager::MousePosition();
    glm::vec3 raycastPosition(0.0f);
    const int count =
        _physicFunctions->RaycastPickObjects(*camera, glm::vec2(pointer.x, pointer.y), BuildAimCommon::BuildLayerMask(),
                                             1000.0f, raycastPosition, Engine::QueryTriggerInteraction::Collide);
    LoopSetBuildingArea(count);
}

// Takes the hits in the order the query stored them. An accepted socket ends the walk with true; a
// surface that is neither an accepted socket nor part of a building ends it with false. A building
// without a fitting socket moves the preview but lets the walk go on, so a socket further along
// can still win. Call it right after the query, because `count` and the indices refer to the hits
// stored last.
bool DefaultBuildAimController::LoopSetBuildingArea(int count)
{
    const Engine::Ref<BuildingEntity> preview = ConstructingBuildingEntity();
    if (!preview)
        return false;
    // Cleared before the walk so that a socket from the last frame cannot survive when nothing is
    // hit now.
    BuildAimCommon::ClearPlacement(*preview);
    const bool is2D = BuildAimCommon::Is2DGame();
    const std::uint32_t mask = BuildAimCommon::BuildLayerMask();
    Engine::Transform& previewRoot = preview->GetTransform().Root();
    glm::vec3 place = GetBuildingPlacePosition(preview->Position());
    for (int i = 0; i < count; ++i) {
        const Engine::Ref<Engine::Transform> hitTransform = _physicFunctions->GetRaycastTransform(i);
        const Engine::Ref<Engine::SceneObject> hitObject = _physicFunctions->GetRaycastObject(i);
        if (!hitTransform || !hitObject)
            continue;
        if (hitObject->GetComponent<IUnHittable>())
            continue;
        // Comparing roots covers the colliders on the preview's children too; without this the
        // preview could be placed on top of itself.
        if (&hitTransform->Root() == &previewRoot)
            continue;
        const glm::vec3 hitPoint = _physicFunctions->GetRaycastPoint(i);
        place = GetBuildingPlacePosition(hitPoint);
        if (!is2D) {
            // The snapped point may lie off the hit object's top: find that object's surface straight above it.
            const std::vector<Engine::RaycastHit> downHits = Engine::Physics::RaycastAll(
                hitPoint + glm::vec3(0.0f, 50.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 100.0f, mask);
            // The ray runs 100 down from 50 above the hit point, so a hit at height 3 is searched
            // from 53 to -47. It can pass through several objects, and only the surface of the one
            // first hit is wanted.
            const auto same = std::find_if(downHits.begin(), downHits.end(), [&](const Engine::RaycastHit& hit) {
                return hit.transform == hitTransform;
            });
            if (same == downHits.end())
                continue;
            place = GetBuildingPlacePosition(same->point);
        }
        preview->SetPosition(place);
        const Engine::Ref<BuildingArea> area = hitObject->GetComponent<BuildingArea>();
        // The socket is looked for on the hit object itself but the building on the root of its
        // hierarchy, so hitting a child part still counts as hitting the building.
        const Engine::Ref<BuildingEntity> building = hitTransform->Root().Owner().GetComponent<BuildingEntity>();
        const bool accepted = BuildAimCommon::AcceptsArea(*preview, area);
        // A socket of a type the preview does not accept also ends here when it is not part of a
        // building, and is then treated as plain surface.
        if (!accepted && !building) {
            preview->BuildingArea = nullptr;
            preview->HitSurface = true;
            preview->HitSurfaceNormal = _physicFunctions->GetRaycastNormal(i);
            preview->SetPosition(place);
            return false;
        }
        if (accepted) {
            preview->BuildingArea = area;
            preview->HitSurface = true;
            preview->HitSurfaceNormal = _physicFunctions->GetRaycastNormal(i);
            return true;
        }
    }
    // Reached when no hit settled the matter: there were none, they were skipped, or they were
    // buildings without a fitting socket. HitSurface is still false from the clearing above.
    preview->SetPosition(place);
    return false;
}

}  // namespace Korvane
