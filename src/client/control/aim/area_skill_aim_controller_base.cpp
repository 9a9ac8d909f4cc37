/*
 * Each aim step takes a candidate point from the concrete controller, drops it onto the ground,
 * moves the indicator there and returns the point. The first step of an aiming also starts a
 * background load of the indicator, so early steps can answer points while there is nothing to
 * show yet. _beginDragged and _aimingSerial tie that load to its aiming: finishing clears the
 * flag, which makes a pending load give up and lets the next step begin afresh.
 */
#include "client/control/aim/area_skill_aim_controller_base.h"

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/remote_assets_manager.h"
#include "game/core/gameplay_utils.h"
#include "game/core/physic_utils.h"
#include "game/data/skills/base_area_skill.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

namespace Korvane {

bool AreaSkillAimControllerBase::IsAiming() const
{
    // A step in frame 10 answers true in frames 10 and 11 and false from 12 on, so a caller that
    // runs before this frame's step still sees the aiming. Finishing does not reset the frame
    // number.
    return Engine::Time::FrameCount() - _lastUpdateFrame < 2;
}

glm::vec3 AreaSkillAimControllerBase::CharacterPosition()
{
    const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
    return character ? character->EntityTransform().Position() : glm::vec3(0.0f);
}

glm::vec3 AreaSkillAimControllerBase::CandidateByAxes(glm::vec2 aimAxes, float reach)
{
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    glm::vec3 direction(aimAxes.x, aimAxes.y, 0.0f);
    // Without a camera the stick is read as world x and y and only shortened when longer than 1:
    // (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) stays and gives half the reach.
    if (camera)
        direction = GameplayUtils::GetDirectionByAxes(camera->GetTransform(), aimAxes.x, aimAxes.y);
    else if (glm::length(direction) > 1.0f)
        direction = glm::normalize(direction);
    return CharacterPosition() + direction * reach;
}

glm::vec3 AreaSkillAimControllerBase::CandidateByCursor(glm::vec3 cursorPosition, const BaseAreaSkill& skill,
                                                        float reach)
{
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    const glm::vec3 characterPosition = CharacterPosition();
    if (!camera)
        return characterPosition;
    const glm::vec3 point =
        GameplayUtils::CursorWorldPosition(*camera, cursorPosition, 100.0f, skill.TargetDetectionLayerMask());
    return GameplayUtils::ClampPosition(characterPosition, point, reach);
}

AimPosition AreaSkillAimControllerBase::UpdateAimControls(glm::vec2 aimAxes, const BaseAreaSkill& skill, int skillLevel)
{
    _lastUpdateFrame = Engine::Time::FrameCount();
    if (!_beginDragged) {
        // Set before the load starts, because LoadTargetObject gives up when it finds the flag
        // false.
        _beginDragged = true;
        InstantiateTargetObject(skill);
    }
    const float reach = skill.castDistance.GetAmount(skillLevel);
    const glm::vec3 candidate = FindAimCandidate(aimAxes, skill, reach);
    const glm::vec3 point = PhysicUtils::FindGroundedPosition(
        candidate, _findGroundRaycastHits, GROUND_DETECTION_DISTANCE, skill.GroundDetectionLayerMask(), nullptr, 0.5f);
    if (_targetObject)
        _targetObject->GetTransform().SetPosition(point);
    return AimPosition{AimPositionType::Position, point, glm::vec3(0.0f)};
}

void AreaSkillAimControllerBase::FinishAimControls(bool)
{
    _beginDragged = false;
    DestroyTargetObject();
}

void AreaSkillAimControllerBase::OnDestroy()
{
    DestroyTargetObject();
}

void AreaSkillAimControllerBase::DestroyTargetObject()
{
    if (_targetObject)
        Engine::Destroy(*_targetObject);
    _targetObject = nullptr;
}

void AreaSkillAimControllerBase::InstantiateTargetObject(const BaseAreaSkill& skill)
{
    DestroyTargetObject();
    // The flag alone is not enough: a load from aiming 1 that ends during aiming 2 finds it true
    // again, and only the number tells the two apart.
    ++_aimingSerial;
    StartRoutine(LoadTargetObject(skill.RemoteTargetObjectPrefab(), _aimingSerial));
}

// The prefab reference is taken by value because the coroutine can outlive the call that started
// it.
Engine::Task<void> AreaSkillAimControllerBase::LoadTargetObject(AssetReferenceGameObject prefab,
                                                                std::uint64_t aimingSerial)
{
    const Engine::Ref<Engine::SceneObject> loaded = co_await RemoteAssetsManager::GetOrLoadAssetAsync(prefab);
    // The aiming this load was started for has ended, or a newer one has begun (with its own load): make nothing.
    if (!_beginDragged || aimingSerial != _aimingSerial)
        co_return;
    if (!loaded)
        co_return;
    DestroyTargetObject();
    Engine::SceneObject& indicator = Engine::Instantiate(*loaded);
    indicator.SetActive(true);
    _targetObject = Engine::Ref<Engine::SceneObject>(indicator);
}

}  // namespace Korvane
