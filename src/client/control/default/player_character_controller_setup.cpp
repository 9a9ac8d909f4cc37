#include "client/control/aim/aim_controller_interfaces.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/default/player_character_controller.h"

#include "engine/scene/scene_object.h"

namespace Korvane {

void PlayerCharacterController::SetupCameraControllers()
{
    _cacheGameplayCameraController = GetComponent<IGameplayCameraController>();
    // TODO(client/control/camera): without one on this object, add a DefaultGameplayCameraController, SetData with
    // gameplayCameraPrefab and aim assist on for players, monsters, buildings and harvestables.
    if (_cacheGameplayCameraController)
        _cacheGameplayCameraController->Init();

    _cacheMinimapCameraController = GetComponent<IMinimapCameraController>();
    // TODO(client/control/camera): without one on this object, add a DefaultMinimapCameraController, SetData with
    // minimapCameraPrefab.
    if (_cacheMinimapCameraController)
        _cacheMinimapCameraController->Init();
}

void PlayerCharacterController::SetupAimControllers()
{
    Engine::Ref<IBuildAimController> buildAimController = GetComponent<IBuildAimController>();
    // TODO(client/control/aim): without one on this object, add a DefaultBuildAimController, SetData with the six
    // build settings.
    if (buildAimController)
        buildAimController->Init();
    SetBuildAimController(buildAimController);

    Engine::Ref<IAreaSkillAimController> areaSkillAimController = GetComponent<IAreaSkillAimController>();
    // TODO(client/control/aim): without one on this object, add a DefaultAreaSkillAimController.
    SetAreaSkillAimController(areaSkillAimController);
}

}  // namespace Korvane
