/*
 * Polls a toggle and mirrors its state onto objects, colours or sprites. The base class decides
 * when: each update compares the toggle with the state last shown and calls Show on a difference.
 * The derived classes decide what Show changes, and skip references that are not set.
 */
#include "client/components/toggle_mirrors.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprite.h"

DESCRIBE(Korvane::BaseToggleMirror, Engine::Component, FIELDS(toggle, dirtyIsOn));
DESCRIBE_RECORD(Korvane::ToggleActiveObject::Setting, FIELDS(defaultObject, selectedObject));
DESCRIBE(Korvane::ToggleActiveObject, Korvane::BaseToggleMirror, FIELDS(settings));
DESCRIBE_RECORD(Korvane::ToggleGraphicColor::Setting, FIELDS(graphic, defaultColor, selectedColor));
DESCRIBE(Korvane::ToggleGraphicColor, Korvane::BaseToggleMirror, FIELDS(settings));
DESCRIBE_RECORD(Korvane::ToggleImageSprite::Setting, FIELDS(image, defaultSprite, selectedSprite));
DESCRIBE(Korvane::ToggleImageSprite, Korvane::BaseToggleMirror, FIELDS(settings));

namespace Korvane {

void BaseToggleMirror::Awake()
{
    toggle = GetComponent<Engine::Toggle>();
}

void BaseToggleMirror::OnEnable()
{
    // Reset together with the display, so the next Update compares the toggle with the state
    // really shown.
    dirtyIsOn = false;
    Show(false);
}

void BaseToggleMirror::Update()
{
    if (!toggle || toggle->IsOn() == dirtyIsOn)
        return;
    dirtyIsOn = toggle->IsOn();
    Show(dirtyIsOn);
}

void ToggleActiveObject::Show(bool isOn)
{
    // Loops over a copy, since switching objects on or off can run other components' code, which
    // might change `settings` during the loop.
    for (const Setting& setting : std::vector<Setting>(settings)) {
        if (setting.defaultObject)
            setting.defaultObject->SetActive(!isOn);
        if (setting.selectedObject)
            setting.selectedObject->SetActive(isOn);
    }
}

void ToggleGraphicColor::Show(bool isOn)
{
    for (const Setting& setting : settings)
        if (setting.graphic)
            setting.graphic->SetColor(isOn ? setting.selectedColor : setting.defaultColor);
}

void ToggleImageSprite::Show(bool isOn)
{
    for (const Setting& setting : settings)
        if (setting.image)
            setting.image->SetSprite(isOn ? setting.selectedSprite : setting.defaultSprite);
}

}  // namespace Korvane
