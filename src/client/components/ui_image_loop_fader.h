#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec4.hpp>

namespace Engine {
class ImageGraphic;
class Tween;
}  // namespace Engine

namespace Korvane {

/// Fades an image's colour from `beforeColor` to `afterColor` and back, without end, while enabled. Uses the image of
/// its own object when none is set.
class UIImageLoopFader : public Engine::Component {
public:
    glm::vec4 beforeColor{1.0f};
    glm::vec4 afterColor{1.0f};
    float fadeDuration = 2;

    void DisableLoop();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::ImageGraphic> _image;
    Engine::Ref<Engine::Tween> _tween;
};

}  // namespace Korvane
