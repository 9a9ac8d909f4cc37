/*
 * Describes the shooter controller's nested enums and its fields by name through the engine's
 * description macros, with no logic of its own. The enums are described inside the namespace
 * through aliases, because their short names are not visible outside the class; the class itself
 * follows after the namespace under its full name.
 */
#include "client/control/camera/follow_camera_controls.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"

namespace Korvane {

using ShooterControllerMode = ShooterPlayerCharacterController::ControllerMode;
using ShooterExtraMoveActiveMode = ShooterPlayerCharacterController::ExtraMoveActiveMode;
using ShooterEmptyAmmoAutoReload = ShooterPlayerCharacterController::EmptyAmmoAutoReload;

// Mode() answers Combat in the Fps view even when Adventure is chosen here, so the described value
// is not always the mode in force.
DESCRIBE_ENUM(ShooterControllerMode, Adventure, Combat);
DESCRIBE_ENUM(ShooterExtraMoveActiveMode, None, Toggle, Hold);
DESCRIBE_ENUM(ShooterEmptyAmmoAutoReload, ReloadImmediately, ReloadOnKeysReleased, DoNotReload);

}  // namespace Korvane

// Awake hands the camera prefabs, the build rotation values and the recoil rates to their
// components only when it adds those components itself. On an object that already carries a
// ShooterRecoilUpdater, for example, the recoil rates listed here change nothing there.
// crosshairRect may stay empty, as Setup then looks for one on the gameplay screen. Members with a
// leading underscore hold running state and are not listed.
DESCRIBE(Korvane::ShooterPlayerCharacterController, Korvane::BasePlayerCharacterController,
         FIELDS(gameplayCameraPrefab, minimapCameraPrefab, mode, alwaysTurnForwardWhileCombat, emptyAmmoAutoReload,
                canSwitchViewMode, viewMode, sprintActiveMode, walkActiveMode, crouchActiveMode, crawlActiveMode,
                unToggleCrouchWhenJump, unToggleCrawlWhenJump, findTargetRaycastDistance, showConfirmConstructionUI,
                buildRotationSnap, buildRotateAngle, buildRotateSpeed, crosshairRect,
                thirdPersonCameraRotationSpeedScaleSaveKey, firstPersonCameraRotationSpeedScaleSaveKey,
                thirdPersonGyroscopeRotationSpeedScaleSaveKey, firstPersonGyroscopeRotationSpeedScaleSaveKey,
                sprintDelayAfterActions, tpsZoomDistance, tpsMinZoomDistance, tpsMaxZoomDistance, tpsTargetOffset,
                tpsTargetOffsetWhileCrouching, tpsTargetOffsetWhileCrawling, tpsTargetOffsetWhileSprinting,
                tpsTargetOffsetDamping, tpsFov, tpsNearClipPlane, tpsFarClipPlane, turnForwardWhileDoingAction,
                durationBeforeStopAimming, turnSpeed, turnSpeedWhileSprinting, turnSpeedWhileWalking,
                turnSpeedWhileCrouching, turnSpeedWhileCrawling, turnSpeedWhileSwimming, turnSpeedWhileDoingAction,
                shoulderZoomDistance, shoulderTargetOffset, shoulderTargetOffsetWhileSprinting,
                shoulderTargetOffsetWhileCrouching, shoulderTargetOffsetWhileCrawling, shoulderFov,
                shoulderNearClipPlane, shoulderFarClipPlane, fpsZoomDistance, fpsTargetOffset,
                fpsTargetOffsetWhileCrouching, fpsTargetOffsetWhileCrawling, fpsFov, fpsNearClipPlane, fpsFarClipPlane,
                enableAimAssist, enableAimAssistX, enableAimAssistY, aimAssistOnFireOnly, aimAssistRadius,
                aimAssistXSpeed, aimAssistYSpeed, aimAssistPlayer, aimAssistMonster, aimAssistBuilding,
                aimAssistHarvestable, recoilRateWhileMoving, recoilRateWhileSprinting, recoilRateWhileWalking,
                recoilRateWhileCrouching, recoilRateWhileCrawling, recoilRateWhileSwimming, zoomCrosshairImage));
