#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Camera;
}

namespace Korvane {

/// Letterboxes or pillarboxes the camera on its object to a fixed aspect ratio, after all frame updates.
class ResponsiveCamera : public Engine::Component {
public:
    float targetWidth = 16.0f;
    float targetHeight = 9.0f;

protected:
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> _tempCamera;
};

}  // namespace Korvane
