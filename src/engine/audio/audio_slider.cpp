/*
 * Ties a slider to one volume setting in both directions. Awake connects the listeners and
 * OnEnable shows the stored level silently; a move by the player or a button then runs through
 * OnValueChanged to the manager, which stores the level and raises its event.
 */
#include "engine/audio/audio_slider.h"

#include "engine/audio/audio_manager.h"
#include "engine/base/describe.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

DESCRIBE(Engine::AudioSlider, Engine::AudioComponent,
         FIELDS(slider, volumeChangeStepOnClick, buttonIncrease, buttonDecrease),
         METHODS(OnValueChanged, OnClickIncrease, OnClickDecrease));

namespace Engine {

void AudioSlider::Awake()
{
    // A slider on this object replaces an assigned one; without it the assigned one stays.
    if (Ref<Slider> own = GetComponent<Slider>())
        slider = own;
    if (slider) {
        // The range is set before listening, so that its clamping writes no level.
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(1.0f);
        // Removing first keeps the listener from being added twice.
        slider->onValueChanged.RemoveListener(*this, &AudioSlider::OnValueChanged);
        slider->onValueChanged.AddListener(*this, &AudioSlider::OnValueChanged);
    }
    if (buttonIncrease)
        buttonIncrease->onClick.AddListener(*this, &AudioSlider::OnClickIncrease);
    if (buttonDecrease)
        buttonDecrease->onClick.AddListener(*this, &AudioSlider::OnClickDecrease);
}

void AudioSlider::OnEnable()
{
    if (slider)
        slider->SetValueWithoutNotify(AudioManager::Singleton()->GetVolumeLevelSetting(SettingId()));
}

void AudioSlider::OnDestroy()
{
    if (buttonIncrease)
        buttonIncrease->onClick.RemoveListener(*this, &AudioSlider::OnClickIncrease);
    if (buttonDecrease)
        buttonDecrease->onClick.RemoveListener(*this, &AudioSlider::OnClickDecrease);
    if (slider)
        slider->onValueChanged.RemoveListener(*this, &AudioSlider::OnValueChanged);
}

void AudioSlider::OnValueChanged(float level)
{
    AudioManager::Singleton()->SetVolumeLevelSetting(SettingId(), level);
}

void AudioSlider::OnClickIncrease()
{
    // SetValue notifies, so OnValueChanged does the writing. The slider's range limits the sum:
    // 0.995 plus 0.01 ends at 1.
    if (slider)
        slider->SetValue(slider->Value() + volumeChangeStepOnClick);
}

void AudioSlider::OnClickDecrease()
{
    if (slider)
        slider->SetValue(slider->Value() - volumeChangeStepOnClick);
}

}  // namespace Engine
