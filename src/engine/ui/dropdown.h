#pragma once

#include "engine/base/authored_event.h"
#include "engine/ui/selectable.h"

#include <string>
#include <vector>

namespace Engine {

class RectTransform;
class TextGraphic;
class ImageGraphic;
class UISprite;
class Button;
class Toggle;

/// One entry of a dropdown.
struct DropdownOption {
    std::string text;
    Ref<UISprite> image;
};

/// A control that shows the chosen option in its caption and, when clicked or submitted, a list of all options
/// made from its template: the template (kept inactive) holds one item, a toggle whose text and image are
/// itemText and itemImage; Show copies the template and the item once per option below the root canvas, with a
/// full-screen blocker under it that closes the list. SetValue clamps to the options and raises onValueChanged when
/// the index changed; SetValueWithoutNotify never does.
class DropdownBase : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    Ref<RectTransform> templateRect;
    Ref<TextGraphic> captionText;
    Ref<ImageGraphic> captionImage;
    Ref<TextGraphic> itemText;
    Ref<ImageGraphic> itemImage;
    AuthoredEvent<int> onValueChanged;

    const std::vector<DropdownOption>& Options() const { return _options; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& options);
    void ClearOptions();

    int Value() const { return _value; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    /// Shows the chosen option in the caption (done by every change made through this class).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    /// The shown list and its blocker; empty while hidden.
    const Ref<SceneObject>& List() const { return _list; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

protected:
    DropdownBase() = default;
    void Start() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void OnItemChosen(int index);

    std::vector<DropdownOption> _options;
    int _value = 0;
    Ref<SceneObject> _list;
    Ref<SceneObject> _blocker;
};

/// The dropdown whose texts are legacy text components.
class Dropdown : public DropdownBase {};
/// The dropdown whose texts are rich text components.
class RichDropdown : public DropdownBase {};

}  // namespace Engine
