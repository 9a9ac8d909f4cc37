#pragma once

#include "client/control/aim/aim_controller_interfaces.h"

#include "engine/base/task.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "game/assets/asset_reference_kinds.h"

#include <array>
#include <cstdint>

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// What the two area-skill aim controllers share: the aim step, the ground probe and the target indicator. The
/// indicator of an aiming is loaded once, from its first aim step, and destroyed by FinishAimControls (or with the
/// controller). A load that
/// ends after its aiming has ended (or after a newer aiming began) makes nothing, so no indicator is left behind.
/// The concrete controllers choose the point before it is grounded.
class AreaSkillAimControllerBase : public Engine::Component, public virtual IAreaSkillAimController {
public:
    static constexpr float GROUND_DETECTION_DISTANCE = 30.0f;

    bool IsAiming() const override;
    AimPosition UpdateAimControls(glm::vec2 aimAxes, const BaseAreaSkill& skill, int skillLevel) override;
    void FinishAimControls(bool isCancel) override;
    /// Starts loading the skill's indicator and returns at once; the current indicator goes first.
    void InstantiateTargetObject(const BaseAreaSkill& skill);

    const Engine::Ref<Engine::SceneObject>& TargetObject() const { return _targetObject; }

protected:
    /// The marker goes with the controller.
    void OnDestroy() override;

    /// The aim point before it is grounded, for a skill of `reach`.
    virtual glm::vec3 FindAimCandidate(glm::vec2 aimAxes, const BaseAreaSkill& skill, float reach) = 0;

    static glm::vec3 CharacterPosition();
    /// Character position + the camera-relative stick direction (at most 1 long) × reach.
    static glm::vec3 CandidateByAxes(glm::vec2 aimAxes, float reach);
    /// The world point under the cursor, pulled back onto the reach around the character.
    static glm::vec3 CandidateByCursor(glm::vec3 cursorPosition, const BaseAreaSkill& skill, float reach);

private:
    Engine::Task<void> LoadTargetObject(AssetReferenceGameObject prefab, std::uint64_t aimingSerial);
    void DestroyTargetObject();

    std::array<Engine::RaycastHit, 32> _findGroundRaycastHits;
    std::int64_t _lastUpdateFrame = 0;
    bool _beginDragged = false;
    /// Counts aimings; a load belongs to the aiming whose number it was given.
    std::uint64_t _aimingSerial = 0;
    Engine::Ref<Engine::SceneObject> _targetObject;
};

}  // namespace Korvane
