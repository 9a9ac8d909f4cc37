/*
 * Splits the day into numbered stages and fades sky, fog, ambient light and sun to the stage's
 * authored values. Update reads the game instance's time of day, FollowTimeOfDay turns it into a
 * stage, and SetCurrentTimeStage records it, tells listeners and starts TimeTransition, which
 * launches the tweens. Tween setters write both to the scene and to members of this object, so
 * OnDestroy kills them. While night vision is on, a transition leaves ambient light alone and
 * switches the sun off.
 */
#include "title/gameplay/day_night_controller.h"

#include "title/gameplay/ui_audio_manager.h"

#include "engine/base/describe.h"
#include "engine/render/cubemap_asset.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/day_night_time_updater.h"
#include "title/gameplay/base_night_vision_manager.h"
#include "title/gameplay/scene_lighting.h"

#include <cmath>

namespace Dravel {

namespace {

/// The stage's entry of an authored list, or none when the list is empty or too short.
template <class T>
const T* StageEntry(const std::vector<T>& list, int stage)
{
    // A missing entry makes the caller skip that one property, so the lists may differ in length.
    // The first transition has -1 as its previous stage and gets null here.
    if (stage < 0 || static_cast<std::size_t>(stage) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(stage)];
}

}  // namespace

TimeType DayNightController::TimeTypeOfStage(int stage) noexcept
{
    switch (stage) {
        case 0:
        case 5:
        case 6:
            return TimeType::Night;
        default:
            return TimeType::Day;
    }
}

bool DayNightController::IsNightTime() const noexcept
{
    return GetTimeType() == TimeType::Night;
}

void DayNightController::SetCurrentTimeStage(int stage)
{
    if (stage == _currentTimeStage)
        return;
    _previousTimeStage = _currentTimeStage;
    // The colour list sets the number of stages: with 7 colours, stage 7 becomes 0.
    _currentTimeStage = stage >= 0 && static_cast<std::size_t>(stage) < _skyboxColorSet.size() ? stage : 0;
    const TimeType type = TimeTypeOfStage(_currentTimeStage);
    const bool changed = type != _currentTimeType;
    _currentTimeType = type;
    // Sent after the type is stored, so a listener asking IsNightTime gets the new answer. The
    // flag marks a change between day and night: 4 to 5 sends true, 5 to 6 false.
    onTimeTransition.Invoke(changed);
    TimeTransition(_transitionTime);
}

void DayNightController::KillTween(Engine::Ref<Engine::Tween>& tween)
{
    if (tween)
        Engine::Tweens::Kill(tween);
    tween = {};
}

void DayNightController::TimeTransition(float d)
{
    const int stage = _currentTimeStage;
    const Engine::Ref<Engine::Object> self = Engine::RefTo(*this);
    const std::shared_ptr<Engine::Material> sky = _skyboxMaterial ? _skyboxMaterial->Material() : nullptr;
    if (sky) {
        if (const Engine::Ref<Engine::CubemapAsset>* current = StageEntry(_skyboxCubemapSet, stage)) {
            const Engine::Ref<Engine::CubemapAsset>* previous = StageEntry(_skyboxCubemapSet, _previousTimeStage);
            // With no previous cubemap, as in the first transition, both slots get the current one
            // and the blend shows no change.
            const Engine::Ref<Engine::CubemapAsset>& from = previous && *previous ? *previous : *current;
            if (from)
                sky->SetTexture("_Skybox1", from->Cubemap());
            if (*current)
                sky->SetTexture("_Skybox2", (*current)->Cubemap());
            // Reset before the tween begins, since a finished blend leaves it at 1.
            sky->SetFloat("_Transition", 0.0f);
            _currentSkyboxLerp = 0.0f;
            _skyboxLerpTween = Engine::Tweens::Float(self, 0.0f, 1.0f, d, [this, sky](float value) {
                _currentSkyboxLerp = value;
                sky->SetFloat("_Transition", value);
            });
            _skyboxLerpTween->SetEase(Engine::Ease::OutQuart);
        }
        if (const glm::vec4* tint = StageEntry(_skyboxColorSet, stage)) {
            // The start value is read from the material through the getter, so a new fade
            // continues from the tint now in place rather than from the previous stage's entry.
            _skyboxColorTween = Engine::Tweens::To(
                self, [sky] { return sky->GetColor("_Tint", glm::vec4(1.0f)); },
                [this, sky](const glm::vec4& value) {
                    _skyboxColor = value;
                    sky->SetColor("_Tint", value);
                },
                *tint, d);
            _skyboxColorTween->SetEase(Engine::Ease::OutQuart);
        }
        if (const float* exposure = StageEntry(_skyboxExposureSet, stage)) {
            _exposureTween = Engine::Tweens::To(
                self, [sky] { return sky->GetFloat("_Exposure", 1.0f); },
                [this, sky](const float& value) {
                    _currentExposure = value;
                    sky->SetFloat("_Exposure", value);
                },
                *exposure, d);
            _exposureTween->SetEase(Engine::Ease::Linear);
        }
    }

    const Engine::Ref<BaseNightVisionManager> nightVision = BaseNightVisionManager::Singleton();
    const bool nv = nightVision && nightVision->IsOn();
    // A fade still running would keep writing ambient and sun values after night vision changed,
    // so these four are stopped. The change is only noticed when this method runs.
    if (nv != _prevIsNightVisionOn) {
        _prevIsNightVisionOn = nv;
        KillTween(_ambientColorTween);
        KillTween(_lightColorTween);
        KillTween(_lightIntensityTween);
        KillTween(_lightRotationTween);
    }

    if (_isFogOn) {
        if (!SceneLighting::IsFogOn())
            SceneLighting::SetFogOn();
        if (const glm::vec4* colour = StageEntry(_fogColorSet, stage)) {
            _fogColorTween = Engine::Tweens::To(
                self, [] { return SceneLighting::FogColor(); },
                [this](const glm::vec4& value) {
                    _fogColor = value;
                    SceneLighting::SetFogColor(value);
                },
                *colour, d);
            _fogColorTween->SetEase(Engine::Ease::OutQuart);
        }
        if (const float* density = StageEntry(_fogDensitySet, stage)) {
            _fogDensityTween = Engine::Tweens::To(
                self, [] { return SceneLighting::FogDensity(); },
                [this](const float& value) {
                    _currentFogDensity = value;
                    SceneLighting::SetFogDensity(value);
                },
                *density, d);
            _fogDensityTween->SetEase(Engine::Ease::Linear);
        }
    }

    if (!nv) {
        if (const glm::vec4* colour = StageEntry(_ambientColorSet, stage)) {
            // Stopped first so that an older fade does not write the ambient colour alongside the
            // new one.
            KillTween(_ambientColorTween);
            _ambientColorTween = Engine::Tweens::To(
                self, [] { return SceneLighting::AmbientColor(); },
                [this](const glm::vec4& value) {
                    _ambientColor = value;
                    SceneLighting::SetAmbientColor(value);
                },
                *colour, d);
            _ambientColorTween->SetEase(Engine::Ease::OutQuart);
        }
    }

    if (!_directionalLight)
        return;
    Engine::SceneObject& sunObject = _directionalLight->Owner();
    if (nv) {
        // Returns before the sun fades start; the sun is switched on again by the next call that
        // finds night vision off.
        sunObject.SetActive(false);
        return;
    }
    sunObject.SetActive(true);
    const Engine::Ref<Engine::Light> sun = _directionalLight;
    if (const glm::vec4* colour = StageEntry(_lightColorSet, stage)) {
        KillTween(_lightColorTween);
        _lightColorTween = Engine::Tweens::To(
            self, [sun] { return sun ? sun->color : glm::vec4(1.0f); },
            [this, sun](const glm::vec4& value) {
                _lightColor = value;
                if (sun)
                    sun->color = value;
            },
            *colour, d);
        _lightColorTween->SetEase(Engine::Ease::OutQuart);
    }
    if (const float* intensity = StageEntry(_lightIntensitySet, stage)) {
        KillTween(_lightIntensityTween);
        _lightIntensityTween = Engine::Tweens::To(
            self, [sun] { return sun ? sun->intensity : 0.0f; },
            [this, sun](const float& value) {
                _currentLightIntensity = value;
                if (sun)
                    sun->intensity = value;
            },
            *intensity, d);
        _lightIntensityTween->SetEase(Engine::Ease::Linear);
    }
    if (const glm::vec3* rotation = StageEntry(_lightRotationSet, stage)) {
        KillTween(_lightRotationTween);
        _lightRotationTween = Engine::Tweens::To(
            self, [sun] { return sun ? sun->GetTransform().EulerAngles() : glm::vec3(0.0f); },
            [this, sun](const glm::vec3& value) {
                _currentLightRotation = value;
                if (sun)
                    sun->GetTransform().SetEulerAngles(value);
            },
            *rotation, d);
        _lightRotationTween->SetEase(Engine::Ease::OutQuart);
    }
}

void DayNightController::FollowTimeOfDay(float t)
{
    // The first reading may fall anywhere in the day, so the passed hours are counted up from
    // stage 0: with hours 5, 7 and 17, enough colours and t 10, the stage goes to 1, then 2. These
    // steps are full transitions and notify listeners.
    if (!_updateTimeOnce) {
        _updateTimeOnce = true;
        SetCurrentTimeStage(0);
        for (const int hour : _skyboxTimeSet)
            if (t > static_cast<float>(hour))
                SetCurrentTimeStage(_currentTimeStage + 1);
    }
    // Holds as soon as the previous reading is past 23, not only after midnight: 23.5 before and
    // 23.6 now give 23.5 - 23 = 0.5. Later calls in that hour ask for stage 0 again and are
    // dropped as unchanged.
    if (_prevTimeOfDay >= 23.0f && _prevTimeOfDay - std::trunc(t) > 0.0f)
        SetCurrentTimeStage(0);
    // Entry i is the hour that ends stage i, and this test moves on by one stage per call. The
    // condition on the previous reading keeps stage 0 from ending at once: at 23.6 the time is
    // already above a first hour of 5.
    if (const int* hour = StageEntry(_skyboxTimeSet, _currentTimeStage);
        hour && t > static_cast<float>(*hour) && _prevTimeOfDay < 23.0f)
        SetCurrentTimeStage(_currentTimeStage + 1);
    // Stored after both tests, which need the reading of the previous call.
    _prevTimeOfDay = t;
    if (_directionalLight) {
        Engine::Transform& sun = _directionalLight->GetTransform();
        const glm::vec3 angles = sun.EulerAngles();
        // Only the y angle follows the clock, 6 giving 90 and 18 giving 270; x and z keep the
        // values left by the rotation fade.
        sun.SetEulerAngles(glm::vec3(angles.x, t / 24.0f * 360.0f, angles.z));
    }
}

void DayNightController::Start()
{
    SceneLighting::SetSky(_skyboxMaterial);
    // Makes the following call for stage 0 count as a change; otherwise it could return early and
    // leave the scene unset.
    _currentTimeStage = -1;
    SetCurrentTimeStage(0);
    if (!SceneLighting::IsAmbientFlat())
        SceneLighting::SetAmbientFlat();
}

void DayNightController::OnEnable()
{
    const Engine::Ref<UIAudioManager> audio = UIAudioManager::instance();
    if (!audio)
        return;
    audio->dayNightController = Engine::Ref<DayNightController>(*this);
    onTimeTransition.AddListener(*audio, &UIAudioManager::UpdateDayNightToAllAmbient);
}

void DayNightController::OnDisable()
{
    if (const Engine::Ref<UIAudioManager> audio = UIAudioManager::instance())
        onTimeTransition.RemoveListener(*audio, &UIAudioManager::UpdateDayNightToAllAmbient);
}

void DayNightController::OnDestroy()
{
    // The setters capture this object, so a tween outliving it would write to freed memory. A new
    // tween member has to join this list.
    for (Engine::Ref<Engine::Tween>* tween :
         {&_skyboxLerpTween, &_skyboxColorTween, &_exposureTween, &_fogColorTween, &_fogDensityTween,
          &_ambientColorTween, &_lightColorTween, &_lightIntensityTween, &_lightRotationTween})
        KillTween(*tween);
}

void DayNightController::Update()
{
    const Engine::Ref<Korvane::BaseGameNetworkManager> manager = Korvane::BaseGameNetworkManager::Singleton();
    // Until the network runs, stage 0 from Start stands and the one-time catch-up in
    // FollowTimeOfDay is not used up.
    if (!manager || !manager->IsNetworkActive())
        return;
    const Engine::Ref<Korvane::GameInstance>& instance = Korvane::GameInstance::Singleton();
    if (!instance || !instance->DayNightTimeUpdater())
        return;
    FollowTimeOfDay(instance->DayNightTimeUpdater()->TimeOfDay());
}

DESCRIBE(DayNightController, Engine::Component,
         FIELDS(_skyboxMaterial, _skyboxCubemapSet, _skyboxColorSet, _skyboxTimeSet, _skyboxExposureSet, _isFogOn,
                _fogColorSet, _fogDensitySet, _ambientColorSet, _directionalLight, _lightColorSet, _lightIntensitySet,
                _lightRotationSet, _transitionTime));

}  // namespace Dravel
