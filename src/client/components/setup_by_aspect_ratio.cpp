/*
 * Chooses, from a list of settings, the one whose width:height shape is nearest to the screen's,
 * and hands it to a subclass to act on. Update polls the screen and calls Apply only when the
 * rounded aspect key differs from the last one seen; Apply reads the screen again, sorts the list,
 * finds the nearest key and passes a copy to ApplySetting. ChangeScreenScalersMatchMode stands
 * apart from this path: it has no settings list and acts only when its own Apply is called.
 */
#include "client/components/setup_by_aspect_ratio.h"

#include "engine/base/describe.h"
#include "engine/base/numbers.h"
#include "engine/input/input.h"

#include <algorithm>

DESCRIBE_RECORD(Korvane::SetupByAspectRatioSetting, FIELDS(width, height));
DESCRIBE(Korvane::SetupByAspectRatioCanvasScalerSetting, Korvane::SetupByAspectRatioSetting,
         FIELDS(matchWidthOrHeight, screenMatchMode));
DESCRIBE(Korvane::SetupByAspectRatioActivatingSetting, Korvane::SetupByAspectRatioSetting,
         FIELDS(gameObject, isActivate));
DESCRIBE(Korvane::SetupByAspectRatioTransformSetting, Korvane::SetupByAspectRatioSetting,
         FIELDS(setParent, parent, setAsFirstSibling, setAsLastSibling, setSiblingIndex, siblingIndex,
                setAnchoredPosition, anchoredPosition, position, rotation, scale));
// The derived components name these template instances as their base, so each instance has its own
// description.
DESCRIBE(Korvane::BaseSetupByAspectRatio<Korvane::SetupByAspectRatioCanvasScalerSetting>, Engine::Component,
         FIELDS(settings, currentWidth, currentHeight));
DESCRIBE(Korvane::BaseSetupByAspectRatio<Korvane::SetupByAspectRatioActivatingSetting>, Engine::Component,
         FIELDS(settings, currentWidth, currentHeight));
DESCRIBE(Korvane::BaseSetupByAspectRatio<Korvane::SetupByAspectRatioTransformSetting>, Engine::Component,
         FIELDS(settings, currentWidth, currentHeight));
DESCRIBE(Korvane::CanvasScalerSetupByAspectRatio,
         Korvane::BaseSetupByAspectRatio<Korvane::SetupByAspectRatioCanvasScalerSetting>, FIELDS(scalers));
DESCRIBE(Korvane::ActivatingSetupByAspectRatio,
         Korvane::BaseSetupByAspectRatio<Korvane::SetupByAspectRatioActivatingSetting>);
DESCRIBE(Korvane::TransformSetupByAspectRatio,
         Korvane::BaseSetupByAspectRatio<Korvane::SetupByAspectRatioTransformSetting>);
DESCRIBE(Korvane::ChangeScreenScalersMatchMode, Engine::Component, FIELDS(matchMode, matchWidthOrHeight, apply),
         METHODS(Apply));

namespace Korvane {

std::int32_t SetupByAspectRatioSetting::AspectAsInt(std::int32_t width, std::int32_t height)
{
    // The casts come before the division because whole-number division would lose the shape: 16:10
    // gives 160 here, but 16 / 10 in integers would give 100.
    const float aspect = static_cast<float>(width) / static_cast<float>(height) * 100.0f;
    return Engine::Numbers::RoundToInt(aspect);
}

int SetupByAspectRatioSetting::CompareTo(const SetupByAspectRatioSetting& other) const
{
    // Shapes are equal when their rounded keys are: 1920x1080 and 16x9 both give 178 and compare
    // as 0.
    const std::int32_t own = GetAspectAsInt();
    const std::int32_t theirs = other.GetAspectAsInt();
    return own < theirs ? -1 : own > theirs ? 1 : 0;
}

template <class T>
int BaseSetupByAspectRatio<T>::IndexOfAspect(std::int32_t aspectAsInt)
{
    // The stable sort keeps settings with equal keys in their listed order, so the first listed of
    // them wins below. It also moves elements, so an index obtained before this call may point at
    // another setting.
    std::stable_sort(settings.begin(), settings.end(),
                     [](const T& a, const T& b) { return a.GetAspectAsInt() < b.GetAspectAsInt(); });
    int nearest = -1;
    std::int64_t nearestDistance = 0;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // Both keys are widened to 64 bits first, so the subtraction cannot overflow.
        const std::int64_t distance =
            std::abs(static_cast<std::int64_t>(settings[i].GetAspectAsInt()) - static_cast<std::int64_t>(aspectAsInt));
        // The strict comparison keeps the earlier setting on a tie. With keys 150 and 160 and a
        // screen key of 155, both distances are 5 and index 0, the 150 one, stays.
        if (nearest < 0 || distance < nearestDistance) {
            nearest = static_cast<int>(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

template <class T>
void BaseSetupByAspectRatio<T>::ReadScreen()
{
    const glm::ivec2 size = Engine::Input::ScreenSize();
    currentWidth = size.x;
    currentHeight = size.y;
}

template <class T>
void BaseSetupByAspectRatio<T>::Update()
{
    ReadScreen();
    const std::int32_t aspect = GetCurrentAspectAsInt();
    // The stored key starts at -1, which no positive screen size can give, so the first frame
    // applies. Resizing from 1280x720 to 1920x1080 keeps the key at 178 and does nothing; settings
    // edited at run time likewise need a direct call to Apply.
    if (aspect == _prevAspect)
        return;
    _prevAspect = aspect;
    Apply();
}

template <class T>
void BaseSetupByAspectRatio<T>::Apply()
{
    // Apply is public and may be called without a preceding Update, so it takes the screen size
    // itself.
    ReadScreen();
    // This must run before the list is indexed, since it reorders `settings`.
    const int index = IndexOfAspect(GetCurrentAspectAsInt());
    if (settings.empty())
        return;
    // The copy stays valid even if ApplySetting changes the list.
    const T setting = settings[static_cast<std::size_t>(std::max(index, 0))];
    ApplySetting(setting);
}

// The template bodies live in this source file, so other files link against these instances. A new
// setting type needs its own line here and a matching `extern template` in the header.
template class BaseSetupByAspectRatio<SetupByAspectRatioCanvasScalerSetting>;
template class BaseSetupByAspectRatio<SetupByAspectRatioActivatingSetting>;
template class BaseSetupByAspectRatio<SetupByAspectRatioTransformSetting>;

void CanvasScalerSetupByAspectRatio::ApplySetting(const SetupByAspectRatioCanvasScalerSetting& setting)
{
    for (const Engine::Ref<Engine::CanvasScaler>& scaler : scalers) {
        if (!scaler || scaler->uiScaleMode != Engine::ScaleMode::ScaleWithScreenSize)
            continue;
        scaler->screenMatchMode = setting.screenMatchMode;
        scaler->matchWidthOrHeight = setting.matchWidthOrHeight;
    }
}

void ActivatingSetupByAspectRatio::ApplySetting(const SetupByAspectRatioActivatingSetting& setting)
{
    if (setting.gameObject)
        setting.gameObject->SetActive(setting.isActivate);
}

void ChangeScreenScalersMatchMode::Apply()
{
    // Unlike CanvasScalerSetupByAspectRatio, this writes both fields whatever the scaler's
    // `uiScaleMode` is.
    for (const Engine::Ref<Engine::CanvasScaler>& scaler : GetComponentsInChildren<Engine::CanvasScaler>(true)) {
        scaler->screenMatchMode = matchMode;
        scaler->matchWidthOrHeight = matchWidthOrHeight;
    }
}

}  // namespace Korvane
