/*
 * Makes sure the player controller has its camera, minimap and aiming helpers. A component already
 * present on the owner is used as it is, and a default one is added and filled with this
 * controller's settings only when none is found. The results are cached or handed to setters for
 * the input and skill code to use.
 */
#include "client/control/aim/aim_controller_interfaces.h"
#include "client/control/aim/default_area_skill_aim_controller.h"
#include "client/control/aim/default_build_aim_controller.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/camera/default_gameplay_camera_controller.h"
#include "client/control/camera/default_minimap_camera_controller.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/control/default/player_character_controller.h"

#include "engine/scene/scene_object.h"

namespace Korvane {

void PlayerCharacterController::SetupCameraControllers()
{
    _cacheGameplayCameraController = GetComponent<IGameplayCameraController>();
    if (!_cacheGameplayCameraController) {
        auto& added = Owner().AddComponent<DefaultGameplayCameraController>();
        // Settings are given only to the added default, so a component placed by hand keeps its
        // own values.
        added.SetData(gameplayCameraPrefab, true, true, true, true);
        _cacheGameplayCameraController = Engine::Ref<IGameplayCameraController>(added);
    }
    // Runs for found and added controllers alike, and after SetData, so Init can already rely on
    // the settings.
    _cacheGameplayCameraController->Init();

    _cacheMinimapCameraController = GetComponent<IMinimapCameraController>();
    if (!_cacheMinimapCameraController) {
        auto& added = Owner().AddComponent<DefaultMinimapCameraController>();
        added.SetData(minimapCameraPrefab);
        _cacheMinimapCameraController = Engine::Ref<IMinimapCameraController>(added);
    }
    _cacheMinimapCameraController->Init();
}

void PlayerCharacterController::SetupAimControllers()
{
    Engine::Ref<IBuildAimController> buildAimController = GetComponent<IBuildAimController>();
    if (!buildAimController) {
        auto& added = Owner().AddComponent<DefaultBuildAimController>();
        added.SetData(buildGridSnap, buildGridOffsets, buildGridSize, buildRotationSnap, buildRotateAngle,
                      buildRotateSpeed);
        buildAimController = Engine::Ref<IBuildAimController>(added);
    }
    // As with the cameras, the settings come before Init, and the setter receives a controller
    // that is already initialised.
    buildAimController->Init();
    SetBuildAimController(buildAimController);

    Engine::Ref<IAreaSkillAimController> areaSkillAimController = GetComponent<IAreaSkillAimController>();
    // The default area skill controller takes no settings from here.
    if (!areaSkillAimController)
        areaSkillAimController =
            Engine::Ref<IAreaSkillAimController>(Owner().AddComponent<DefaultAreaSkillAimController>());
    SetAreaSkillAimController(areaSkillAimController);
}

}  // namespace Korvane
