/*
 * Polls the selection flag of a data view and passes changes on to objects, colors or sprites.
 * Awake looks the view up, OnEnable resets the display, and Update compares the flag with the last
 * state shown before calling the subclass's ShowSelected.
 */
#include "client/ui/framework/ui_selection_entry_decorators.h"

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"

DESCRIBE(Korvane::UISelectionEntryDecorator, Engine::Component);
DESCRIBE_RECORD(Korvane::UISelectionEntryActiveObjectSetting, FIELDS(defaultObject, selectedObject));
DESCRIBE(Korvane::UISelectionEntryActiveObject, Korvane::UISelectionEntryDecorator, FIELDS(settings));
DESCRIBE_RECORD(Korvane::UISelectionEntryGraphicColorsSetting, FIELDS(graphic, defaultColor, selectedColor));
DESCRIBE(Korvane::UISelectionEntryGraphicColors, Korvane::UISelectionEntryDecorator, FIELDS(settings));
DESCRIBE_RECORD(Korvane::UISelectionEntryImageSpriteSetting, FIELDS(image, defaultSprite, selectedSprite));
DESCRIBE(Korvane::UISelectionEntryImageSprite, Korvane::UISelectionEntryDecorator, FIELDS(settings));

namespace Korvane {

void UISelectionEntryDecorator::Awake()
{
    // Looked up once through the untyped interface, so the view's data type doesn't matter.
    _entry = Owner().GetComponent<IUISelectionEntry>();
}

void UISelectionEntryDecorator::OnEnable()
{
    // Must match the state drawn on the next line. If it stayed true from before a disable, a view
    // still selected would compare equal in Update and keep its unselected look.
    _dirtySelected = false;
    ShowSelected(false);
}

void UISelectionEntryDecorator::Update()
{
    if (!_entry)
        return;
    const bool selected = _entry->IsSelected();
    if (selected == _dirtySelected)
        return;
    _dirtySelected = selected;
    ShowSelected(selected);
}

void UISelectionEntryActiveObject::ShowSelected(bool isSelected)
{
    for (const Setting& setting : settings) {
        if (setting.defaultObject)
            setting.defaultObject->SetActive(!isSelected);
        // Applied second, so an object named in both slots ends up active only while selected.
        if (setting.selectedObject)
            setting.selectedObject->SetActive(isSelected);
    }
}

void UISelectionEntryGraphicColors::ShowSelected(bool isSelected)
{
    for (const Setting& setting : settings)
        if (setting.graphic)
            setting.graphic->SetColor(isSelected ? setting.selectedColor : setting.defaultColor);
}

void UISelectionEntryImageSprite::ShowSelected(bool isSelected)
{
    // Only the image is tested; an empty sprite is passed on as it is.
    for (const Setting& setting : settings)
        if (setting.image)
            setting.image->SetSprite(isSelected ? setting.selectedSprite : setting.defaultSprite);
}

}  // namespace Korvane
