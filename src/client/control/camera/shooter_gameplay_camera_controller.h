#pragma once

#include "client/control/camera/default_gameplay_camera_controller.h"
#include "client/control/camera/follow_camera_controls.h"

#include <cstdint>

namespace Korvane {

/// The shooter's gameplay camera: the stock camera with aim assist toward what the character may damage, and
/// recoil. Its aim-assist mask is computed once, in Init, from the four kinds; it has no gyroscope control.
class ShooterGameplayCameraController : public DefaultGameplayCameraController,
                                        public virtual IShooterGameplayCameraController,
                                        public IAimAssistAvoidanceListener {
public:
    void Init() override;
    void Setup(BasePlayerCharacterEntity& characterEntity) override;
    void Desetup(BasePlayerCharacterEntity& characterEntity) override;

    bool EnableAimAssist() const override;
    void SetEnableAimAssist(bool value) override;
    bool EnableAimAssistX() const override;
    void SetEnableAimAssistX(bool value) override;
    bool EnableAimAssistY() const override;
    void SetEnableAimAssistY(bool value) override;
    bool AimAssistPlayer() const override { return aimAssistPlayer; }
    void SetAimAssistPlayer(bool value) override { aimAssistPlayer = value; }
    bool AimAssistMonster() const override { return aimAssistMonster; }
    void SetAimAssistMonster(bool value) override { aimAssistMonster = value; }
    bool AimAssistBuilding() const override { return aimAssistBuilding; }
    void SetAimAssistBuilding(bool value) override { aimAssistBuilding = value; }
    bool AimAssistHarvestable() const override { return aimAssistHarvestable; }
    void SetAimAssistHarvestable(bool value) override { aimAssistHarvestable = value; }
    bool EnableGyroscopeFull() const override { return false; }
    bool EnableGyroscopeScopeOnly() const override { return false; }
    bool GyroscopeInvertAxis() const override { return false; }
    float AimAssistRadius() const override;
    void SetAimAssistRadius(float value) override;
    float AimAssistXSpeed() const override;
    void SetAimAssistXSpeed(float value) override;
    float AimAssistYSpeed() const override;
    void SetAimAssistYSpeed(float value) override;
    float AimAssistMaxAngleFromFollowingTarget() const override;
    void SetAimAssistMaxAngleFromFollowingTarget(float value) override;
    float CameraRotationSpeedScale() const override;
    void SetCameraRotationSpeedScale(float value) override;
    float CameraRotationGyroscopeSpeedScale() const override { return 1.0f; }
    void SetCameraRotationGyroscopeSpeedScale(float) override {}
    void Recoil(float pitch, float yaw, float roll) override;

    /// True for hits on no game entity, on the controlled character, on what is not damageable or dead, and on
    /// what the controlled character cannot damage.
    bool AvoidAimAssist(const Engine::RaycastHit& hit) override;
    virtual std::uint32_t GetAimAssistLayerMask() const;
};

}  // namespace Korvane
