/*
 * Fits the camera's view rectangle to the targetWidth to targetHeight shape every frame, centred,
 * with bars where the screen has room to spare.
 */
#include "client/control/camera/responsive_camera.h"

#include "engine/base/describe.h"
#include "engine/render/camera.h"

DESCRIBE(Korvane::ResponsiveCamera, Engine::Component, FIELDS(targetWidth, targetHeight));

namespace Korvane {

void ResponsiveCamera::LateUpdate()
{
    if (!_tempCamera)
        _tempCamera = GetComponent<Engine::Camera>();
    if (!_tempCamera || targetWidth <= 0.0f || targetHeight <= 0.0f)
        return;
    const glm::ivec2 screen = _tempCamera->View().TargetSize();
    const float targetAspect = targetWidth / targetHeight;
    // Below 1 the screen is narrower than the target: 1600x1200 against 16:9 gives 0.75, so the
    // height is 0.75 and y 0.125.
    const float scale = (static_cast<float>(screen.x) / static_cast<float>(screen.y)) / targetAspect;
    Engine::ViewRect rect;
    if (scale < 1.0f) {
        rect = {0.0f, (1.0f - scale) / 2.0f, 1.0f, scale};
    } else {
        const float width = 1.0f / scale;
        rect = {(1.0f - width) / 2.0f, 0.0f, width, 1.0f};
    }
    _tempCamera->rect = rect;
}

}  // namespace Korvane
