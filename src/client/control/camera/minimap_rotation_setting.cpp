/*
 * Keeps the minimap's rotation mode and locked yaw in the preferences, with a cached copy shared
 * by all instances. The static getters fill the cache on first use, and the setters update cache
 * and preferences together. A component instance holds one choice of mode and yaw, and its toggle
 * or button writes that choice through Store.
 */
#include "client/control/camera/minimap_rotation_setting.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/device/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

#include <optional>

DESCRIBE_ENUM(Korvane::MinimapRotationSetting::ECameraRotationMode, LockRotation, FollowCharacterRotation,
              FollowGameplayCameraRotation);
DESCRIBE(Korvane::MinimapRotationSetting, Engine::Component, FIELDS(cameraRotationMode, lockYRotation, toggle, button),
         METHODS(OnToggle, OnClick));

namespace Korvane {

namespace MinimapRotationSettingCache {

// A function-local static is built on first call, so the cache can be used during static
// initialisation of other files too.
std::optional<MinimapRotationSetting::ECameraRotationMode>& Mode()
{
    static std::optional<MinimapRotationSetting::ECameraRotationMode> mode;
    return mode;
}

std::optional<std::int32_t>& LockYRotation()
{
    static std::optional<std::int32_t> yaw;
    return yaw;
}

// Empties both values, so the next getter call reads the preferences again instead of keeping a
// stale copy.
void Reset()
{
    Mode().reset();
    LockYRotation().reset();
}

const Engine::ProcessReset::Registration registration{"MinimapRotationSetting", &Reset};

}  // namespace MinimapRotationSettingCache

MinimapRotationSetting::ECameraRotationMode MinimapRotationSetting::CameraRotationMode()
{
    auto& mode = MinimapRotationSettingCache::Mode();
    if (!mode)
        mode = static_cast<ECameraRotationMode>(Engine::Preferences::Shared().GetInt(SETTING_CAMERA_ROTATION_MODE, 0));
    return *mode;
}

void MinimapRotationSetting::SetCameraRotationMode(ECameraRotationMode value)
{
    // The cache is set along with the preference because the getter does not look at the
    // preferences again once it holds a value.
    MinimapRotationSettingCache::Mode() = value;
    Engine::Preferences::Shared().SetInt(SETTING_CAMERA_ROTATION_MODE, static_cast<int>(value));
    Engine::Preferences::Shared().Save();
}

std::int32_t MinimapRotationSetting::LockYRotation()
{
    auto& yaw = MinimapRotationSettingCache::LockYRotation();
    if (!yaw)
        yaw = Engine::Preferences::Shared().GetInt(SETTING_LOCK_Y_ROTATION, 0);
    return *yaw;
}

void MinimapRotationSetting::SetLockYRotation(std::int32_t value)
{
    MinimapRotationSettingCache::LockYRotation() = value;
    Engine::Preferences::Shared().SetInt(SETTING_LOCK_Y_ROTATION, value);
    Engine::Preferences::Shared().Save();
}

void MinimapRotationSetting::Start()
{
    if (toggle) {
        // The toggle shows as on only if both values match: a choice of LockRotation at 90 stays
        // off while the stored yaw is 0. Setting it without notification keeps opening the screen
        // from storing anything.
        toggle->SetIsOnWithoutNotify(CameraRotationMode() == cameraRotationMode && LockYRotation() == lockYRotation);
        toggle->onValueChanged.AddListener(*this, &MinimapRotationSetting::OnToggle);
    }
    if (button)
        button->onClick.AddListener(*this, &MinimapRotationSetting::OnClick);
}

void MinimapRotationSetting::OnDestroy()
{
    // Undoes what Start registered, so that neither control keeps a listener to a destroyed
    // component.
    if (toggle)
        toggle->onValueChanged.RemoveListener(*this, &MinimapRotationSetting::OnToggle);
    if (button)
        button->onClick.RemoveListener(*this, &MinimapRotationSetting::OnClick);
}

void MinimapRotationSetting::Store()
{
    SetCameraRotationMode(cameraRotationMode);
    SetLockYRotation(lockYRotation);
}

void MinimapRotationSetting::OnToggle(bool)
{
    Store();
}

void MinimapRotationSetting::OnClick()
{
    Store();
}

}  // namespace Korvane
