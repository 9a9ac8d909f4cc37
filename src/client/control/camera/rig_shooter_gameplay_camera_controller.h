/*
 * Declares the rig camera with aim assist and recoil, joining the rig controller to the shooter
 * camera interface. The base Update calls the overridden Step, so aim assist, look input and
 * recoil run in a single pass, and LateUpdate follows. Public fields are tuning values, while the
 * private switches and numbers are set through the interface and start off or at zero, so aim
 * assist does nothing until it is enabled.
 */
#pragma once

#include "client/control/camera/rig_gameplay_camera_controller.h"
#include "engine/physics/physics.h"

#include <cstdint>
#include <optional>

namespace Korvane::CameraRig {

/// The rig camera of the shooter controller: aim assist toward what the character may damage (its kinds may change
/// at any time: the mask is computed every frame), camera recoil that returns to rest, and, after all frame updates,
/// the character turned to look along the camera.
class RigShooterGameplayCameraController : public RigGameplayCameraController,
                                           public virtual IShooterGameplayCameraController {
public:
    // Hits at this distance or nearer, measured from the character, are passed over: with 3, a hit
    // at exactly 3 is skipped.
    float aimAssistMinDistanceFromFollowingTarget = 3.0f;
    float aimAssistDistance = 10.0f;
    // One bit per layer; the default sets all but bit 2.
    std::uint32_t aimAssistObstacleLayerMask = ~(1u << 2);
    // Share of the recoil target that fades per second of step time, capped at the whole of it: 2
    // at 0.02 s removes 4 percent.
    float recoilReturnSpeed = 2.0f;
    float recoilSmoothing = 6.0f;

    /// Orders hits by distance, nearest first.
    struct RaycastHitComparer {
        // Must stay a strict less-than: the sort needs hits at equal distance to compare false
        // both ways.
        bool operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const
        {
            return a.distance < b.distance;
        }
    };

    bool EnableAimAssist() const override { return _enableAimAssist; }
    void SetEnableAimAssist(bool value) override { _enableAimAssist = value; }
    bool EnableAimAssistX() const override { return _enableAimAssistX; }
    void SetEnableAimAssistX(bool value) override { _enableAimAssistX = value; }
    bool EnableAimAssistY() const override { return _enableAimAssistY; }
    void SetEnableAimAssistY(bool value) override { _enableAimAssistY = value; }
    bool AimAssistPlayer() const override { return _aimAssistPlayer; }
    void SetAimAssistPlayer(bool value) override { _aimAssistPlayer = value; }
    bool AimAssistMonster() const override { return _aimAssistMonster; }
    void SetAimAssistMonster(bool value) override { _aimAssistMonster = value; }
    bool AimAssistBuilding() const override { return _aimAssistBuilding; }
    void SetAimAssistBuilding(bool value) override { _aimAssistBuilding = value; }
    bool AimAssistHarvestable() const override { return _aimAssistHarvestable; }
    void SetAimAssistHarvestable(bool value) override { _aimAssistHarvestable = value; }
    // The qualified name is needed here and in the other accessors that forward to the base:
    // without it each would call itself without end.
    bool EnableGyroscopeFull() const override { return RigGameplayCameraController::EnableGyroscopeFull(); }
    bool EnableGyroscopeScopeOnly() const override { return RigGameplayCameraController::EnableGyroscopeScopeOnly(); }
    bool GyroscopeInvertAxis() const override { return RigGameplayCameraController::GyroscopeInvertAxis(); }
    float AimAssistRadius() const override { return _aimAssistRadius; }
    void SetAimAssistRadius(float value) override { _aimAssistRadius = value; }
    float AimAssistXSpeed() const override { return _aimAssistXSpeed; }
    void SetAimAssistXSpeed(float value) override { _aimAssistXSpeed = value; }
    float AimAssistYSpeed() const override { return _aimAssistYSpeed; }
    void SetAimAssistYSpeed(float value) override { _aimAssistYSpeed = value; }
    float AimAssistMaxAngleFromFollowingTarget() const override { return _aimAssistMaxAngleFromFollowingTarget; }
    void SetAimAssistMaxAngleFromFollowingTarget(float value) override
    {
        _aimAssistMaxAngleFromFollowingTarget = value;
    }
    float CameraRotationSpeedScale() const override { return RigGameplayCameraController::CameraRotationSpeedScale(); }
    void SetCameraRotationSpeedScale(float value) override
    {
        RigGameplayCameraController::SetCameraRotationSpeedScale(value);
    }
    float CameraRotationGyroscopeSpeedScale() const override
    {
        return RigGameplayCameraController::CameraRotationGyroscopeSpeedScale();
    }
    void SetCameraRotationGyroscopeSpeedScale(float value) override
    {
        RigGameplayCameraController::SetCameraRotationGyroscopeSpeedScale(value);
    }

    void Recoil(float pitch, float yaw, float roll) override;
    virtual std::uint32_t GetAimAssistLayerMask() const;
    /// True for hits on no game entity, on the controlled character, on what is not damageable or dead, and on
    /// what the controlled character cannot damage.
    virtual bool AvoidAimAssist(const Engine::RaycastHit& hit) const;

    // Replaces the base step but calls it inside. A further override that leaves this one out
    // loses aim assist and the fading of recoil.
    void Step(float deltaTime) override;
    // Empty until a first target is chosen, then the latest one chosen; a pass that finds none
    // leaves it unchanged.
    const std::optional<Engine::RaycastHit>& AimAssistCastHit() const { return _aimAssistCastHit; }
    glm::vec3 CurrentRecoilRotation() const { return _currentRecoilRotation; }

protected:
    void LateUpdate() override;

private:
    void UpdateAimAssist(float deltaTime);

    bool _enableAimAssist = false;
    // Both axes can be off while aim assist is on: a target is still chosen and recorded, but the
    // view is not turned.
    bool _enableAimAssistX = false;
    bool _enableAimAssistY = false;
    bool _aimAssistPlayer = false;
    bool _aimAssistMonster = false;
    bool _aimAssistBuilding = false;
    bool _aimAssistHarvestable = false;
    float _aimAssistRadius = 0.0f;
    float _aimAssistXSpeed = 0.0f;
    float _aimAssistYSpeed = 0.0f;
    float _aimAssistMaxAngleFromFollowingTarget = 0.0f;
    // A kick lands in the target at once; the current value, which is what gets added to the view,
    // trails behind it.
    glm::vec3 _targetRecoilRotation{0.0f};
    glm::vec3 _currentRecoilRotation{0.0f};
    std::optional<Engine::RaycastHit> _aimAssistCastHit;
};

}  // namespace Korvane::CameraRig
