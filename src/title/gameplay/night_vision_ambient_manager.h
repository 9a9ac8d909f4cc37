#pragma once

#include "engine/base/ref.h"
#include "title/gameplay/base_night_vision_manager.h"

#include <glm/vec4.hpp>

namespace Engine {
class Light;
class PostVolume;
}  // namespace Engine

namespace Dravel {

class DayNightController;

/// Night vision as the player sees it: fades a post-processing look in (vignette, exposure, the volume's weight),
/// switches an optional light and lifts the ambient colour, and makes the day/night controller leave the ambient
/// colour and the sun alone while it is on. Switching stops every running tween in the game.
class NightVisionAmbientManager : public BaseNightVisionManager {
public:
    bool nightVisionEnable = false;  ///< The state last applied.
    glm::vec4 _ambientColor{0.35f, 0.6f, 0.35f, 1.0f};
    Engine::Ref<Engine::PostVolume> _volume;
    Engine::Ref<Engine::Light> _light;  ///< Optional.
    float _vignetteStartIntensity = 0.0f;
    float _vignetteEndIntensity = 0.35f;
    float _exposureStartValue = 5.0f;
    float _exposureEndValue = 0.0f;
    float _animationDuration = 0.5f;

    bool On() const noexcept { return nightVisionEnable; }
    /// Only while enabled, and only a change: applies the manager's state.
    void SetOn(bool on);
    void SwitchNightVision(bool isOn);
    void ToggleAnimation(bool isOn);

protected:
    void Start() override;
    void UpdateIsOn(bool isOn) override;

private:
    glm::vec4 _previousAmbientColor{0.0f};
    Engine::Ref<DayNightController> _dayNightController;
};

}  // namespace Dravel
