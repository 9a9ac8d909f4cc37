#include "client/ui/scenes/ui_minimap_camera_view.h"

#include "client/control/base_player_character_controller.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/ui/scenes/ui_minimap_renderer.h"

#include "engine/base/describe.h"
#include "engine/device/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

DESCRIBE(Korvane::UIMinimapCameraView, Engine::Component, FIELDS(cameraView, minimap));

namespace Korvane {

void UIMinimapCameraView::Update()
{
    // Nobody sees a server's minimap, nor the camera that would fill it.
    if (!cameraView || Engine::Platform::IsServer())
        return;
    Engine::Ref<Engine::Camera> camera;
    if (const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton())
        if (const Engine::Ref<IMinimapCameraController> minimapCamera =
                controller->GetComponent<IMinimapCameraController>())
            camera = minimapCamera->Camera();
    const Engine::Ref<Engine::TextureAsset> texture =
        camera ? camera->targetTexture : Engine::Ref<Engine::TextureAsset>();
    if (cameraView->Texture() != texture)
        cameraView->SetTexture(texture);
    if (cameraView->Owner().ActiveSelf() != static_cast<bool>(texture))
        cameraView->Owner().SetActive(static_cast<bool>(texture));
    if (!texture || !minimap || minimap->SizeRate() <= 0.0f)
        return;
    const Engine::Ref<Engine::RectTransform> rect = cameraView->GetComponent<Engine::RectTransform>();
    const glm::vec2 size = rect ? rect->Size() : glm::vec2(0.0f);
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    // A following camera takes its height of view from its distance to the character; the target point is moved
    // down by as much as the distance grows, so the camera keeps its authored height over the character (the fog
    // thickens with distance) and only the width of ground it sees changes.
    const float halfHeight = 0.5f * size.y / minimap->SizeRate();
    if (const Engine::Ref<FollowCameraControls> controls = camera->Owner().GetComponent<FollowCameraControls>()) {
        controls->zoomDistance = halfHeight;
        controls->targetOffset.z = halfHeight - controls->startZoomDistance;
    }
    camera->orthographicSize = halfHeight;
    camera->aspect = size.x / size.y;
}

}  // namespace Korvane
