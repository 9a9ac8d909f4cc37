#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace Korvane {

/// An options-screen toggle or button that picks how the minimap camera turns and the yaw it is locked at. The two
/// static properties are read by the minimap camera every frame; both are integer preferences, cached on first read.
class MinimapRotationSetting : public Engine::Component {
public:
    enum class ECameraRotationMode : std::int32_t {
        LockRotation = 0,
        FollowCharacterRotation = 1,
        FollowGameplayCameraRotation = 2,
    };

    static constexpr const char* SETTING_CAMERA_ROTATION_MODE = "SETTING_CAMERA_ROTATION_MODE";
    static constexpr const char* SETTING_LOCK_Y_ROTATION = "SETTING_LOCK_Y_ROTATION";

    ECameraRotationMode cameraRotationMode = ECameraRotationMode::LockRotation;
    std::int32_t lockYRotation = 0;      ///< Degrees, for LockRotation.
    Engine::Ref<Engine::Toggle> toggle;  ///< Optional.
    Engine::Ref<Engine::Button> button;  ///< Optional.

    /// Stored values need not name a known mode; readers ignore others.
    static ECameraRotationMode CameraRotationMode();
    static void SetCameraRotationMode(ECameraRotationMode value);
    static std::int32_t LockYRotation();
    static void SetLockYRotation(std::int32_t value);

    void OnToggle(bool isOn);
    void OnClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Store();
};

}  // namespace Korvane
