/*
 * Drives four small HUD widgets: slider end events, a scale bound to a slider, a crosshair tint
 * and a rotating text. The two slider widgets subscribe to onValueChanged in Start and unsubscribe
 * in OnDestroy, so their work happens in the listener. The end events also have an Update that
 * moves the slider while a button is held, and the resulting changes return through the same
 * listener. The tint and the text poll their sources every frame instead.
 */
#include "client/ui/character/hud_widget_components.h"

#include "client/control/base_player_character_controller.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/combat/damageable_entity.h"

#include <algorithm>
#include <cmath>
#include <limits>

DESCRIBE(Korvane::ChangeSliderValueEvents, Engine::Component,
         FIELDS(slider, onEnterMin, onExitMin, onEnterMax, onExitMax, stepPerFrame),
         METHODS(OnIncreaseButtonDown, OnIncreaseButtonUp, OnDecreaseButtonDown, OnDecreaseButtonUp));
DESCRIBE(Korvane::SetScaleBySlider, Engine::Component,
         FIELDS(slider, targetTransform, changeScaleX, changeScaleY, changeScaleZ));
DESCRIBE(Korvane::SetCrosshairColorWhileHitDamageable, Engine::Component,
         FIELDS(notHitColor, hitColor, crosshairImages));
DESCRIBE_RECORD(Korvane::TextChangingLoop::Setting, FIELDS(text, showDuration));
DESCRIBE(Korvane::TextChangingLoop, Engine::Component, FIELDS(uiText, settings, currentIndex));

namespace Korvane {

namespace hud_widget_components_cpp {

// Compares with a tolerance of a millionth of the larger magnitude, so near 100 a difference below
// about 0.0001 counts as equal. The tiny absolute floor is needed at zero: the comparison is
// strict, and 0 against 0 would fail without it.
bool Approximately(float a, float b)
{
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(0.000001f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
}

}  // namespace hud_widget_components_cpp

void ChangeSliderValueEvents::Start()
{
    if (!slider)
        return;
    slider->onValueChanged.AddListener(*this, &ChangeSliderValueEvents::OnValueChanged);
    // Run once by hand so that a slider already resting at an end raises its enter event at the
    // start.
    OnValueChanged(slider->Value());
}

void ChangeSliderValueEvents::OnDestroy()
{
    if (slider)
        slider->onValueChanged.RemoveListeners(*this);
}

void ChangeSliderValueEvents::OnValueChanged(float value)
{
    if (!slider)
        return;
    using hud_widget_components_cpp::Approximately;
    // The maximum is tested first, so when both ends are equal the slider counts as being at its
    // maximum.
    if (Approximately(value, slider->MaxValue())) {
        if (!_isReachedMax) {
            // The flag changes before the event is raised, so a listener that sets the same end
            // again does not raise it a second time.
            _isReachedMax = true;
            onEnterMax.Invoke();
        }
    } else if (Approximately(value, slider->MinValue())) {
        if (!_isReachedMin) {
            _isReachedMin = true;
            onEnterMin.Invoke();
        }
    } else {
        if (_isReachedMax) {
            _isReachedMax = false;
            onExitMax.Invoke();
        }
        if (_isReachedMin) {
            _isReachedMin = false;
            onExitMin.Invoke();
        }
    }
}

void ChangeSliderValueEvents::Update()
{
    if (!slider)
        return;
    // The step is scaled by the frame time: at 0.1 and a frame of 0.02 seconds the slider moves by
    // 0.002.
    if (_isBtnIncrease)
        slider->SetValue(slider->Value() + stepPerFrame * Engine::Time::DeltaTime());
    else if (_isBtnDecrease)
        slider->SetValue(slider->Value() - stepPerFrame * Engine::Time::DeltaTime());
}

void SetScaleBySlider::Start()
{
    if (slider)
        slider->onValueChanged.AddListener(*this, &SetScaleBySlider::OnValueChange);
}

void SetScaleBySlider::OnDestroy()
{
    if (slider)
        slider->onValueChanged.RemoveListeners(*this);
}

void SetScaleBySlider::OnValueChange(float value)
{
    if (!targetTransform)
        return;
    // Starts from the current scale so that unchosen axes survive. With X and Z chosen, a value of
    // 0.5 turns (1, 2, 3) into (0.5, 2, 0.5).
    glm::vec3 scale = targetTransform->LocalScale();
    if (changeScaleX)
        scale.x = value;
    if (changeScaleY)
        scale.y = value;
    if (changeScaleZ)
        scale.z = value;
    targetTransform->SetLocalScale(scale);
}

void SetCrosshairColorWhileHitDamageable::LateUpdate()
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    const Engine::Ref<BaseGameEntity> selected = controller ? controller->SelectedGameEntity() : nullptr;
    // No controller, no selection and a selection that is not an IDamageableEntity all end in
    // notHitColor.
    const bool hit = selected && selected.As<IDamageableEntity>();
    for (const Engine::Ref<Engine::ImageGraphic>& image : crosshairImages)
        if (image)
            image->SetColor(hit ? hitColor : notHitColor);
}

void TextChangingLoop::OnEnable()
{
    // A negative index means that no text has been shown yet, so the next Update shows the first
    // one without waiting.
    currentIndex = -1;
}

void TextChangingLoop::Update()
{
    if (settings.empty())
        return;
    const double now = Engine::Time::Seconds();
    // Three cases go on to show a text: a fresh start, a duration that has run out, and an index
    // beyond the end because the list has shrunk. Otherwise the current text stays.
    if (currentIndex < 0) {
        currentIndex = 0;
    } else if (currentIndex < static_cast<int>(settings.size()) &&
               now - _lastShowTime >= static_cast<double>(settings[static_cast<size_t>(currentIndex)].showDuration)) {
        ++currentIndex;
    } else if (currentIndex < static_cast<int>(settings.size())) {
        return;
    }
    // Timed from the frame that shows the text, so a late frame does not shorten the next one: a
    // text due at 2.0 but shown at 2.03 counts from 2.03.
    _lastShowTime = now;
    // Stepping past the last text wraps around: with three settings, index 2 becomes 3 and then 0.
    if (currentIndex >= static_cast<int>(settings.size()))
        currentIndex = 0;
    if (uiText)
        uiText->SetText(settings[static_cast<size_t>(currentIndex)].text.Text());
}

}  // namespace Korvane
