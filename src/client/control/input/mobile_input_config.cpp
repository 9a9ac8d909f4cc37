/*
 * Moves an on-screen control's position, scale and alpha between three places: the stored
 * preferences, the authored defaults and the live components. Enabling loads the stored values; in
 * edit mode a drag changes the live position, and the Save methods write live values back. Load
 * and Save end by invoking an event with the value read back from the component, so listeners get
 * what the control really has. Reset and the setters touch the live value alone, which lasts past
 * the next enable only if it is saved first.
 */
#include "client/control/input/mobile_input_config.h"

#include "client/control/input/mobile_input_config_manager.h"
#include "engine/base/describe.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

DESCRIBE(Korvane::MobileInputConfig, Engine::Component,
         FIELDS(saveKey, defaultPosition, defaultScale, minScale, maxScale, defaultAlpha, minAlpha, maxAlpha,
                isEditMode, autoSave, onLoadPosition, onLoadScale, onLoadAlpha, onSavePosition, onSaveScale,
                onSaveAlpha),
         METHODS(LoadPosition, LoadScale, LoadAlpha, SavePosition, SaveScale, SaveAlpha, ResetPosition, ResetScale,
                 ResetAlpha, SetScale, SetAlpha));

namespace Korvane {

namespace mobile_input_config_cpp {

void StoreFloat(const std::string& key, float value)
{
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetFloat(key, value);
    preferences.Save();
}

}  // namespace mobile_input_config_cpp

glm::vec2 MobileInputConfig::SavedPosition() const
{
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    // The coordinates fall back separately: with only x stored, y still comes from
    // defaultPosition.
    return {preferences.GetFloat(SaveKeyX(), defaultPosition.x), preferences.GetFloat(SaveKeyY(), defaultPosition.y)};
}

void MobileInputConfig::SetSavedPosition(glm::vec2 position)
{
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetFloat(SaveKeyX(), position.x);
    preferences.SetFloat(SaveKeyY(), position.y);
    // One write after both coordinates, where two StoreFloat calls would write the preferences
    // twice.
    preferences.Save();
}

float MobileInputConfig::SavedScale() const
{
    return Engine::Preferences::Shared().GetFloat(SaveKeyScale(), defaultScale);
}

void MobileInputConfig::SetSavedScale(float scale)
{
    mobile_input_config_cpp::StoreFloat(SaveKeyScale(), scale);
}

float MobileInputConfig::SavedAlpha() const
{
    return Engine::Preferences::Shared().GetFloat(SaveKeyAlpha(), defaultAlpha);
}

void MobileInputConfig::SetSavedAlpha(float alpha)
{
    mobile_input_config_cpp::StoreFloat(SaveKeyAlpha(), alpha);
}

Engine::Ref<Engine::RectTransform> MobileInputConfig::Rect() const
{
    return GetComponent<Engine::RectTransform>();
}

Engine::Ref<Engine::CanvasGroup> MobileInputConfig::Group()
{
    // An empty result is not final: the lookup runs again on the next call, so a group added later
    // is still found.
    if (!_canvasGroup)
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    return _canvasGroup;
}

glm::vec2 MobileInputConfig::CurrentPosition() const
{
    const Engine::Ref<Engine::RectTransform> rect = Rect();
    // Without a rect transform the position reads as zero, and LoadPosition then reports zero to
    // its listeners.
    return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
}

void MobileInputConfig::SetCurrentPosition(glm::vec2 position)
{
    if (const Engine::Ref<Engine::RectTransform> rect = Rect())
        rect->SetAnchoredPosition(position);
}

float MobileInputConfig::CurrentScale() const
{
    // One axis is enough, since SetCurrentScale writes the same number to x, y and z.
    return GetTransform().LocalScale().x;
}

void MobileInputConfig::SetCurrentScale(float scale)
{
    GetTransform().SetLocalScale(glm::vec3(scale));
}

float MobileInputConfig::CurrentAlpha()
{
    const Engine::Ref<Engine::CanvasGroup> group = Group();
    // A control without a canvas group counts as fully opaque; setting its alpha does nothing.
    return group ? group->Alpha() : 1.0f;
}

void MobileInputConfig::SetCurrentAlpha(float alpha)
{
    if (const Engine::Ref<Engine::CanvasGroup> group = Group())
        group->SetAlpha(alpha);
}

void MobileInputConfig::LoadPosition()
{
    SetCurrentPosition(SavedPosition());
    const glm::vec2 position = CurrentPosition();
    onLoadPosition.Invoke(glm::vec3(position, 0.0f));
}

void MobileInputConfig::LoadScale()
{
    SetCurrentScale(SavedScale());
    onLoadScale.Invoke(CurrentScale());
}

void MobileInputConfig::LoadAlpha()
{
    SetCurrentAlpha(SavedAlpha());
    onLoadAlpha.Invoke(CurrentAlpha());
}

void MobileInputConfig::SavePosition()
{
    if (!isEditMode)
        return;
    SetSavedPosition(CurrentPosition());
    onSavePosition.Invoke(glm::vec3(CurrentPosition(), 0.0f));
}

void MobileInputConfig::SaveScale()
{
    if (!isEditMode)
        return;
    SetSavedScale(CurrentScale());
    onSaveScale.Invoke(CurrentScale());
}

void MobileInputConfig::SaveAlpha()
{
    if (!isEditMode)
        return;
    SetSavedAlpha(CurrentAlpha());
    onSaveAlpha.Invoke(CurrentAlpha());
}

void MobileInputConfig::ResetPosition()
{
    // The stored position stays as it is, so a LoadPosition before the next save brings the old
    // place back.
    if (isEditMode)
        SetCurrentPosition(defaultPosition);
}

void MobileInputConfig::ResetScale()
{
    if (isEditMode)
        SetCurrentScale(defaultScale);
}

void MobileInputConfig::ResetAlpha()
{
    if (isEditMode)
        SetCurrentAlpha(defaultAlpha);
}

void MobileInputConfig::SetScale(float amount)
{
    // std::clamp needs its lower bound not above the upper one. Taking the smaller as the lower
    // bound keeps that true: with minScale 2 and maxScale 1 both bounds become 1, and the result
    // is 1.
    SetCurrentScale(std::clamp(amount, std::min(minScale, maxScale), maxScale));
}

void MobileInputConfig::SetAlpha(float amount)
{
    SetCurrentAlpha(std::clamp(amount, std::min(minAlpha, maxAlpha), maxAlpha));
}

glm::vec2 MobileInputConfig::ToCanvasUnits(glm::vec2 pixels) const
{
    const Engine::Ref<Engine::Canvas> canvas = GetComponentInParent<Engine::Canvas>();
    if (!canvas)
        return pixels;
    const Engine::Ref<Engine::Canvas> root = canvas->RootCanvas();
    // Pointer positions are in pixels, anchored positions in canvas units: at a factor of 2, a
    // move of 30 pixels becomes 15 units. A factor of zero or less would make the division
    // meaningless, so the pixels pass through unchanged.
    const float factor = root ? root->ScaleFactor() : canvas->ScaleFactor();
    return factor > 0.0f ? pixels / factor : pixels;
}

void MobileInputConfig::OnBeginDrag(Engine::PointerEventData& eventData)
{
    // Sets the starting point for OnDrag; without it the first step would be measured from where
    // an earlier drag ended, and the control would jump.
    if (isEditMode)
        _lastMousePosition = eventData.position;
}

void MobileInputConfig::OnDrag(Engine::PointerEventData& eventData)
{
    if (!isEditMode)
        return;
    // Adds the movement since the last event rather than placing the control at the pointer, so
    // the spot that was grabbed stays under the finger.
    SetCurrentPosition(CurrentPosition() + ToCanvasUnits(eventData.position - _lastMousePosition));
    _lastMousePosition = eventData.position;
}

void MobileInputConfig::OnEndDrag(Engine::PointerEventData& eventData)
{
    // Saves the position alone; scale and alpha need their own Save calls.
    if (isEditMode && autoSave)
        SavePosition();
}

void MobileInputConfig::OnPointerDown(Engine::PointerEventData& eventData)
{
    if (!isEditMode)
        return;
    // With no layout editor open there is nobody to select the control in.
    if (const Engine::Ref<MobileInputConfigManager> manager = MobileInputConfigManager::Instance())
        manager->SelectMobileInput(Engine::Ref<MobileInputConfig>(*this));
}

void MobileInputConfig::OnEnable()
{
    // Runs on each enable, in edit mode or not, so unsaved changes are replaced by the stored
    // values when the control is switched off and on.
    LoadPosition();
    LoadScale();
    LoadAlpha();
}

}  // namespace Korvane
