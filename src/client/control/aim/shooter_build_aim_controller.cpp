/*
 * Positions the building preview each frame from the camera's centre ray. UpdateCameraLookData
 * stores the ray first; UpdateAimControls then gets or makes the preview, turns it, works out an
 * aim point within reach and casts towards it. FindConstructingBuildingArea hands its findings
 * back through _aimTargetPosition and the preview's own placement fields, so the order of the two
 * casts matters. The player controller holds the preview; this component only reads it from there.
 */
#include "client/control/aim/shooter_build_aim_controller.h"

#include "client/control/aim/build_aim_common.h"
#include "client/control/base_player_character_controller.h"
#include "client/control/camera/camera_controller_interfaces.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/gameplay_utils.h"
#include "game/core/physic_utils.h"
#include "game/entities/activatable_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/building_area.h"
#include "game/world/building_entity.h"

#include <algorithm>
#include <cmath>

DESCRIBE(Korvane::ShooterBuildAimController, Engine::Component,
         FIELDS(buildRotationSnap, buildRotateAngle, buildRotateSpeed));

namespace Korvane {

namespace ShooterBuildAimControllerDetail {

// Wider than a right angle, so a point beside the character (90 degrees) or slightly behind it
// (110) still passes, while one at 120 does not.
constexpr float inFrontAngle = 115.0f;

}  // namespace ShooterBuildAimControllerDetail

Engine::Ref<BuildingEntity> ShooterBuildAimController::ConstructingBuildingEntity() const
{
    return _controller ? _controller->ConstructingBuildingEntity() : Engine::Ref<BuildingEntity>();
}

glm::vec3 ShooterBuildAimController::CharacterPosition() const
{
    const Engine::Ref<Engine::Transform> entity = BasePlayerCharacterController::EntityTransform();
    return entity ? entity->Position() : glm::vec3(0.0f);
}

void ShooterBuildAimController::Init()
{
    _controller = GetComponent<BasePlayerCharacterController>();
    _gameplayCameraController = GetComponent<IGameplayCameraController>();
}

void ShooterBuildAimController::SetData(bool rotationSnap, float rotateAngle, float rotateSpeed)
{
    buildRotationSnap = rotationSnap;
    buildRotateAngle = rotateAngle;
    buildRotateSpeed = rotateSpeed;
}

Engine::Ref<BuildingEntity> ShooterBuildAimController::InstantiateConstructingBuilding(BuildingEntity& buildingTemplate)
{
    if (!_controller)
        return nullptr;
    return _controller->InstantiateConstructingBuilding(Engine::Ref<BuildingEntity>(buildingTemplate));
}

void ShooterBuildAimController::CancelBuild()
{
    if (_controller)
        _controller->CancelBuild();
}

void ShooterBuildAimController::FinishAimControls(bool isCancel)
{
    if (isCancel)
        CancelBuild();
}

// Has to run before UpdateAimControls in a frame, which otherwise aims with the ray of an earlier
// one.
void ShooterBuildAimController::UpdateCameraLookData(const Engine::Ray& centerRay,
                                                     float centerOriginToCharacterDistance, glm::vec3 cameraForward,
                                                     glm::vec3)
{
    _centerRay = centerRay;
    _centerOriginToCharacterDistance = centerOriginToCharacterDistance;
    _cameraForward = cameraForward;
}

bool ShooterBuildAimController::IsInFront(glm::vec3 position) const
{
    const glm::vec3 toPosition = position - CharacterPosition();
    const double lengths = std::sqrt(static_cast<double>(glm::dot(_cameraForward, _cameraForward)) *
                                     static_cast<double>(glm::dot(toPosition, toPosition)));
    // There is no angle to measure for a point on the character itself or while the camera forward
    // is still zero; such a point counts as in front.
    if (lengths < 1e-15)
        return true;
    // Rounding can push the quotient just past 1, where acos gives NaN. NaN is not below the
    // limit, so a point straight ahead would be rejected.
    const double cosine = std::clamp(static_cast<double>(glm::dot(_cameraForward, toPosition)) / lengths, -1.0, 1.0);
    const double degrees = std::acos(cosine) * 180.0 / 3.14159265358979323846;
    return degrees < ShooterBuildAimControllerDetail::inFrontAngle;
}

AimPosition ShooterBuildAimController::UpdateAimControls(glm::vec2, BuildingEntity& buildingTemplate)
{
    if (!ConstructingBuildingEntity()) {
        InstantiateConstructingBuilding(buildingTemplate);
        // A new preview starts unturned instead of taking over the last one's turn.
        _buildYRotate = 0.0f;
    }
    const Engine::Ref<BuildingEntity> preview = ConstructingBuildingEntity();
    if (!preview)
        return AimPosition{};
    if (!BuildAimCommon::Is2DGame()) {
        _buildYRotate =
            BuildAimCommon::TurnBuilding(_buildYRotate, buildRotationSnap, buildRotateAngle, buildRotateSpeed);
        preview->BuildYRotation = _buildYRotate;
    }
    preview->BuildingArea = nullptr;

    const float reach = preview->BuildDistance() - 0.1f;
    const glm::vec3 characterPosition = CharacterPosition();
    // Reach counts from the character, not the camera, so the camera's distance is added: a build
    // distance of 5 gives a reach of 4.9, and with the character 6 from the ray's origin the
    // candidate lies 10.9 along the ray.
    const glm::vec3 candidate = _centerRay.origin + _centerRay.direction * (_centerOriginToCharacterDistance + reach);
    _aimTargetPosition = GameplayUtils::ClampPosition(characterPosition, candidate, reach);

    // The cast runs to the clamped point, so its direction can differ from the centre ray's, and
    // it finds nothing beyond that point.
    const glm::vec3 toAim = _aimTargetPosition - _centerRay.origin;
    const float toAimDistance = glm::length(toAim);
    if (toAimDistance > 0.0f)
        FindConstructingBuildingArea(Engine::Ray{_centerRay.origin, toAim / toAimDistance}, toAimDistance);
    else
        BuildAimCommon::ClearPlacement(*preview);  // a ray of no length finds nothing, and leaves nothing of before
    // With no surface on the way, look up to 8 units straight down from the aim point, for example
    // for ground under a point in the air.
    if (!preview->HitSurface)
        FindConstructingBuildingArea(Engine::Ray{_aimTargetPosition, glm::vec3(0.0f, -1.0f, 0.0f)}, 8.0f);

    if (!preview->BuildingArea || !preview->BuildingArea->snapBuildingObject) {
        preview->SetPosition(_aimTargetPosition);
        glm::vec3 direction(0.0f);
        if (_gameplayCameraController && _gameplayCameraController->CameraTransform()) {
            const glm::vec3 cameraPosition = _gameplayCameraController->CameraTransform()->Position();
            direction =
                glm::vec3(_aimTargetPosition.x - cameraPosition.x, 0.0f, _aimTargetPosition.z - cameraPosition.z);
        }
        // The direction has no height part, which keeps the building upright. With the camera at
        // (0, 5, -10) and the aim at the origin, (0, 0, 10) becomes (0, 0, 1); the player's turn
        // is then added to the yaw.
        const float length = glm::length(direction);
        direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
        glm::vec3 angles = Engine::Rotation::EulerAngles(Engine::Rotation::LookRotation(direction));
        angles += glm::vec3(0.0f, _buildYRotate, 0.0f);
        preview->GetTransform().SetEulerAngles(angles);
    }
    return AimPosition{AimPositionType::Position, preview->Position(), glm::vec3(0.0f)};
}

// Walks the sorted hits until one settles the placement. The result counts the raw hits, skipped
// ones included; whether a surface was found is read from HitSurface.
int ShooterBuildAimController::FindConstructingBuildingArea(const Engine::Ray& ray, float distance)
{
    const Engine::Ref<BuildingEntity> preview = ConstructingBuildingEntity();
    if (!preview)
        return 0;
    BuildAimCommon::ClearPlacement(*preview);
    const int count = PhysicUtils::SortedRaycastNonAlloc3D(ray, _raycasts, distance, BuildAimCommon::BuildLayerMask());
    Engine::Transform& previewRoot = preview->GetTransform().Root();
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = _raycasts[static_cast<std::size_t>(i)];
        if (!hit.collider || !hit.transform)
            continue;
        if (hit.collider->Owner().GetComponent<IUnHittable>())
            continue;
        // Without this the preview would be placed against itself.
        if (&hit.transform->Root() == &previewRoot)
            continue;
        if (!IsInFront(hit.point))
            continue;
        // Set before the tests below, so a hit that is then passed over still moves the aim point.
        _aimTargetPosition = hit.point;
        const Engine::Ref<BuildingArea> area = hit.transform->Owner().GetComponent<BuildingArea>();
        const Engine::Ref<BuildingEntity> building = hit.transform->Root().Owner().GetComponent<BuildingEntity>();
        if (!area && hit.collider->IsTrigger())
            continue;
        const bool accepted = BuildAimCommon::AcceptsArea(*preview, area);
        // A plain surface ends the search without an area. A building whose area is not accepted
        // does not end it, so a fitting area further along the ray can still be taken.
        if (!accepted && !building) {
            preview->BuildingArea = nullptr;
            preview->HitSurface = true;
            preview->HitSurfaceNormal = hit.normal;
            break;
        }
        if (accepted) {
            preview->BuildingArea = area;
            preview->HitSurface = true;
            preview->HitSurfaceNormal = hit.normal;
            break;
        }
    }
    return count;
}

}  // namespace Korvane
