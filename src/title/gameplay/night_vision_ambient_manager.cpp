/*
 * Switches a night vision look on and off by fading a post-processing volume, toggling a light and
 * changing the scene's ambient color. UpdateIsOn passes a request to SetOn, which drops needless
 * ones and otherwise calls SwitchNightVision; that starts the fades of ToggleAnimation and then
 * settles the ambient color. Start has to run first, since it finds the day-night controller and
 * puts the volume and light in their off state.
 */
#include "title/gameplay/night_vision_ambient_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/render/light.h"
#include "engine/render/post_volume.h"
#include "engine/scene/find_objects.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "title/gameplay/day_night_controller.h"
#include "title/gameplay/scene_lighting.h"

namespace Dravel {

namespace {
constexpr const char* kTag = "NightVision";
}  // namespace

void NightVisionAmbientManager::Start()
{
    _dayNightController = Engine::FindObjectOfType<DayNightController>();
    if (_volume) {
        _volume->weight = 0.0f;
        // A missing effect is reported here; ToggleAnimation then simply leaves out its fade.
        if (_volume->vignette)
            _volume->vignette->intensity = _vignetteStartIntensity;
        else
            Engine::Log::Error(kTag, "Vignette not found in the Volume!");
        if (_volume->colorAdjust)
            _volume->colorAdjust->postExposure = _exposureStartValue;
        else
            Engine::Log::Error(kTag, "Color adjustments not found in the Volume!");
    }
    if (_light)
        _light->SetEnabled(false);
}

void NightVisionAmbientManager::UpdateIsOn(bool isOn)
{
    SetOn(isOn);
}

void NightVisionAmbientManager::SetOn(bool on)
{
    // A request for the state already held stops here, before running fades are killed.
    if (!Enabled() || on == nightVisionEnable)
        return;
    nightVisionEnable = IsOn();
    SwitchNightVision(nightVisionEnable);
}

void NightVisionAmbientManager::SwitchNightVision(bool isOn)
{
    // Must come before ToggleAnimation, or the new fades would be ended together with the old.
    Engine::Tweens::KillAll();
    ToggleAnimation(isOn);
    if (_light && _light->Enabled() != isOn)
        _light->SetEnabled(isOn);
    if (SceneLighting::IsAmbientFlat() && isOn) {
        // Saved before it is overwritten, because the last line of this method puts it back.
        _previousAmbientColor = SceneLighting::AmbientColor();
        SceneLighting::SetAmbientColor(_ambientColor);
        return;
    }
    // Also reached when switching on without a flat ambient. The saved color is used only when
    // there is no controller.
    if (_dayNightController) {
        _dayNightController->TimeTransition(_animationDuration);
        return;
    }
    SceneLighting::SetAmbientColor(_previousAmbientColor);
}

void NightVisionAmbientManager::ToggleAnimation(bool isOn)
{
    if (!_volume)
        return;
    // The tweens capture this reference and test it on each call, since the volume or an effect
    // can go away during a fade.
    const Engine::Ref<Engine::PostVolume> volume = _volume;
    const Engine::Ref<Engine::Object> target(volume);
    if (volume->vignette)
        Engine::Tweens::To(
            target, [volume] { return volume && volume->vignette ? volume->vignette->intensity : 0.0f; },
            [volume](const float& value) {
                if (volume && volume->vignette)
                    volume->vignette->intensity = value;
            },
            isOn ? _vignetteEndIntensity : _vignetteStartIntensity, _animationDuration * 0.5f)
            ->SetEase(Engine::Ease::Linear);
    if (volume->colorAdjust)
        Engine::Tweens::To(
            target, [volume] { return volume && volume->colorAdjust ? volume->colorAdjust->postExposure : 0.0f; },
            [volume](const float& value) {
                if (volume && volume->colorAdjust)
                    volume->colorAdjust->postExposure = value;
            },
            isOn ? _exposureEndValue : _exposureStartValue, _animationDuration)
            ->SetEase(Engine::Ease::Linear);
    // With a duration of 1 second, weight and vignette finish after 0.5 and exposure after 1. The
    // getters read the present value, so a switch in the middle of a fade goes on from there.
    Engine::Tweens::To(
        target, [volume] { return volume ? volume->weight : 0.0f; },
        [volume](const float& value) {
            if (volume)
                volume->weight = value;
        },
        isOn ? 1.0f : 0.0f, _animationDuration * 0.5f)
        ->SetEase(Engine::Ease::Linear);
}

DESCRIBE(NightVisionAmbientManager, BaseNightVisionManager,
         FIELDS(nightVisionEnable, _ambientColor, _volume, _light, _vignetteStartIntensity, _vignetteEndIntensity,
                _exposureStartValue, _exposureEndValue, _animationDuration));

}  // namespace Dravel
