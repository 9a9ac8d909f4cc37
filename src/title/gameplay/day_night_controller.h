#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {
class CubemapAsset;
class Light;
class MaterialAsset;
class Tween;
}  // namespace Engine

namespace Dravel {

enum class TimeType : std::uint8_t { Day = 0, Night = 1 };

/// Turns the game's clock into lighting. The day is cut into stages (each ends after the hour of its
/// `_skyboxTimeSet` entry); on every change of stage the sky, fog, ambient colour and sun blend towards the stage's
/// authored values over `_transitionTime`. Stages 0, 5 and 6 are night, the others day. While night vision is on the
/// ambient colour and the sun are left to it: a stage change then hides the sun.
class DayNightController : public Engine::Component {
public:
    Engine::Ref<Engine::MaterialAsset> _skyboxMaterial;
    std::vector<Engine::Ref<Engine::CubemapAsset>> _skyboxCubemapSet;
    std::vector<glm::vec4> _skyboxColorSet;  ///< Its length is the number of stages.
    std::vector<int> _skyboxTimeSet;
    std::vector<float> _skyboxExposureSet;
    bool _isFogOn = true;
    std::vector<glm::vec4> _fogColorSet;
    std::vector<float> _fogDensitySet;
    std::vector<glm::vec4> _ambientColorSet;
    Engine::Ref<Engine::Light> _directionalLight;  ///< Optional.
    std::vector<glm::vec4> _lightColorSet;
    std::vector<float> _lightIntensitySet;
    std::vector<glm::vec3> _lightRotationSet;
    float _transitionTime = 4.0f;

    /// Raised on every stage change: true when day turned to night or back.
    Engine::Event<bool> onTimeTransition;

    static TimeType TimeTypeOfStage(int stage) noexcept;

    int CurrentTimeStage() const noexcept { return _currentTimeStage; }
    int PreviousTimeStage() const noexcept { return _previousTimeStage; }
    /// A stage past the last one is stage 0; every change blends over `_transitionTime`.
    void SetCurrentTimeStage(int stage);
    TimeType GetTimeType() const noexcept { return TimeTypeOfStage(_currentTimeStage); }
    /// 1 at night, 0 by day.
    std::uint8_t GetTimeTypeIndex() const noexcept { return IsNightTime() ? 1 : 0; }
    bool IsNightTime() const noexcept;
    /// Blends everything towards the current stage over `transitionTime` seconds.
    void TimeTransition(float transitionTime);
    /// One frame's following of the clock at `timeOfDay` hours; runs every frame while the game's network is active.
    void FollowTimeOfDay(float timeOfDay);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void KillTween(Engine::Ref<Engine::Tween>& tween);

    int _currentTimeStage = -1;
    int _previousTimeStage = -1;
    TimeType _currentTimeType = TimeType::Day;
    float _prevTimeOfDay = 0.0f;
    bool _updateTimeOnce = false;
    bool _prevIsNightVisionOn = false;

    float _currentSkyboxLerp = 0.0f;
    glm::vec4 _skyboxColor{1.0f};
    float _currentExposure = 1.0f;
    glm::vec4 _fogColor{1.0f};
    float _currentFogDensity = 0.0f;
    glm::vec4 _ambientColor{1.0f};
    glm::vec4 _lightColor{1.0f};
    float _currentLightIntensity = 1.0f;
    glm::vec3 _currentLightRotation{0.0f};

    Engine::Ref<Engine::Tween> _skyboxLerpTween;
    Engine::Ref<Engine::Tween> _skyboxColorTween;
    Engine::Ref<Engine::Tween> _exposureTween;
    Engine::Ref<Engine::Tween> _fogColorTween;
    Engine::Ref<Engine::Tween> _fogDensityTween;
    Engine::Ref<Engine::Tween> _ambientColorTween;
    Engine::Ref<Engine::Tween> _lightColorTween;
    Engine::Ref<Engine::Tween> _lightIntensityTween;
    Engine::Ref<Engine::Tween> _lightRotationTween;
};

}  // namespace Dravel
