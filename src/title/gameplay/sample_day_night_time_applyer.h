#pragma once

#include "engine/base/gradient.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Light;
}  // namespace Engine

namespace Dravel {

/// Lights the scene by the game's clock: the ambient light and the optional sun's colour follow the gradients over
/// the day, and the sun turns once a day. Without an active game network it keeps its last position in the day (noon
/// at first) and still applies it every frame. An environment settings component in force receives the ambient
/// colour, else the render world does.
class SampleDayNightTimeApplyer : public Engine::Component {
public:
    Engine::Gradient ambientColor;
    Engine::Gradient directionalColor;
    Engine::Ref<Engine::Light> directionalLight;  ///< Optional.
    float timeOfDayPercent = 0.5f;

protected:
    void Update() override;
};

}  // namespace Dravel
