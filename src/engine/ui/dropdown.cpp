/*
 * Keeps a list of options with a chosen index, and builds the pop-up list from the template each
 * time it is shown. A click or submit leads to Show, which creates the blocker, the list copy and
 * one toggle per option; a toggle change goes to OnItemChosen, which sets the value and hides the
 * list. Value changes by index meet in Set, which clamps, updates the caption and then raises the
 * event if asked. The list and blocker references mark the expanded state, and Hide clears both.
 */
#include "engine/ui/dropdown.h"

#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprite.h"

#include <algorithm>
#include <string>

DESCRIBE_RECORD(Engine::DropdownOption, FIELDS(text, image));
DESCRIBE(Engine::DropdownBase, Engine::Selectable,
         PROPERTIES((options, Options, SetOptions), (value, Value, SetValueWithoutNotify)),
         FIELDS(templateRect, captionText, captionImage, itemText, itemImage, onValueChanged),
         METHODS(SetValue, SetValueWithoutNotify, Show, Hide, RefreshShownValue, ClearOptions));
DESCRIBE(Engine::Dropdown, Engine::DropdownBase);
DESCRIBE(Engine::RichDropdown, Engine::DropdownBase);

namespace Engine {

namespace dropdown_cpp {

/// The names from `root` (excluded) down to `target`; empty when target is root or not below it.
std::string PathBelow(const Transform& root, const Transform& target)
{
    // Built from the target upwards by prepending names: for a label inside "Row" below the root,
    // "Label" becomes "Row/Label".
    std::string path;
    for (const Transform* at = &target; at != nullptr && at != &root; at = at->Parent())
        path = path.empty() ? at->Owner().Name() : at->Owner().Name() + "/" + path;
    return target.IsChildOf(root) ? path : std::string();
}

/// The counterpart in a copy of `root` of a component below the original root.
template <class T>
Ref<T> Counterpart(const Transform& root, const Ref<T>& original, const Transform& copyRoot)
{
    if (!original || !original->GetTransform().IsChildOf(root))
        return {};
    // A component on the root itself has no path below it, so it is taken straight from the copy's
    // root.
    if (&original->GetTransform() == &root)
        return copyRoot.Owner().GetComponent<T>();
    Ref<Transform> found = copyRoot.Find(PathBelow(root, original->GetTransform()));
    return found ? found->Owner().GetComponent<T>() : Ref<T>();
}

}  // namespace dropdown_cpp

void DropdownBase::SetOptions(std::vector<DropdownOption> options)
{
    _options = std::move(options);
    // Fits the old index to the new options without an event: index 5 with three options becomes
    // 2.
    Set(_value, false);
    RefreshShownValue();
}

void DropdownBase::AddOptions(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        _options.push_back({text, nullptr});
    // Appending leaves the index valid, but the caption may still change: with an empty list
    // before, index 0 now names an option.
    RefreshShownValue();
}

void DropdownBase::AddOptions(const std::vector<DropdownOption>& options)
{
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void DropdownBase::ClearOptions()
{
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void DropdownBase::Set(int value, bool notify)
{
    const int last = static_cast<int>(_options.size()) - 1;
    // The empty case is handled apart because std::clamp needs its lower bound not to exceed the
    // upper one, and last is -1 here. The value is then 0.
    value = last < 0 ? 0 : std::clamp(value, 0, last);
    if (value == _value) {
        // The caption is refreshed even for an unchanged index, since the option behind it may
        // have been replaced.
        RefreshShownValue();
        return;
    }
    _value = value;
    // The value and caption are updated before the event, so listeners see the new state.
    RefreshShownValue();
    if (notify)
        onValueChanged.Invoke(_value);
}

void DropdownBase::RefreshShownValue()
{
    // Null when there are no options, which empties the caption text and disables the caption
    // image.
    const DropdownOption* shown = _value >= 0 && _value < static_cast<int>(_options.size())
                                      ? &_options[static_cast<std::size_t>(_value)]
                                      : nullptr;
    if (captionText)
        captionText->SetText(shown != nullptr ? shown->text : std::string());
    if (captionImage) {
        captionImage->SetSprite(shown != nullptr ? shown->image : Ref<UISprite>());
        captionImage->SetEnabled(shown != nullptr && shown->image);
    }
}

void DropdownBase::Start()
{
    if (templateRect)
        templateRect->Owner().SetActive(false);
    RefreshShownValue();
}

void DropdownBase::OnDisable()
{
    Hide();
    Selectable::OnDisable();
}

void DropdownBase::Show()
{
    // An existing list blocks a second one, so repeated clicks cannot stack copies.
    if (!IsActiveAndEnabled() || !IsInteractable() || _list || !templateRect)
        return;
    Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    Ref<Canvas> root = canvas ? canvas->RootCanvas() : Ref<Canvas>();
    // Without a canvas above, the dropdown's own transform becomes the parent of the blocker and
    // list.
    Transform& rootTransform = root ? root->GetTransform() : GetTransform();
    const Transform& templateRoot = templateRect->GetTransform();

    // The blocker covers the screen under the list and closes it when clicked.
    SceneObject& blocker = CreateObject("Blocker", rootTransform);
    auto& blockerRect = blocker.AddComponent<RectTransform>();
    blockerRect.Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f});
    blocker.AddComponent<ImageGraphic>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto& blockerButton = blocker.AddComponent<Button>();
    blockerButton.SetTransition(SelectionTransition::None);
    blockerButton.onClick.AddListener(*this, &DropdownBase::Hide);
    _blocker = Ref<SceneObject>(blocker);

    // The copy is made beside the template and then moved below the root, next to the blocker
    // created before it.
    SceneObject& list = Instantiate(templateRect->Owner(), *templateRoot.Parent(), false);
    list.SetName("Dropdown List");
    list.GetTransform().SetParent(&rootTransform, true);
    _list = Ref<SceneObject>(list);

    Ref<Toggle> prototype = list.GetComponentInChildren<Toggle>(true);
    // A template without a toggle has nothing to repeat, so its copy is shown as it is.
    if (!prototype) {
        list.SetActive(true);
        return;
    }
    Transform& itemRoot = prototype->GetTransform();
    // itemText and itemImage point into the template, not the copied list, so the template's own
    // toggle is the root from which their counterparts in each item are found.
    Ref<Toggle> original = templateRect->Owner().GetComponentInChildren<Toggle>(true);
    const Transform& originalItem = original->GetTransform();
    Ref<RectTransform> itemRect = prototype->Owner().GetComponent<RectTransform>();
    const float itemHeight = itemRect ? itemRect->Size().y : 20.0f;
    const glm::vec2 firstPosition = itemRect ? itemRect->AnchoredPosition() : glm::vec2(0.0f);
    Transform* itemParent = itemRoot.Parent();

    for (std::size_t i = 0; i < _options.size(); ++i) {
        SceneObject& item = Instantiate(prototype->Owner(), *itemParent, false);
        item.SetName("Item " + std::to_string(i) + ": " + _options[i].text);
        item.SetActive(true);
        // Items stack downwards from the prototype's position: with a height of 20, item 2 sits 40
        // lower.
        if (Ref<RectTransform> rect = item.GetComponent<RectTransform>())
            rect->SetAnchoredPosition(firstPosition - glm::vec2(0.0f, itemHeight * static_cast<float>(i)));
        if (Ref<TextGraphic> text = dropdown_cpp::Counterpart(originalItem, itemText, item.GetTransform()))
            text->SetText(_options[i].text);
        if (Ref<ImageGraphic> image = dropdown_cpp::Counterpart(originalItem, itemImage, item.GetTransform())) {
            image->SetSprite(_options[i].image);
            image->SetEnabled(static_cast<bool>(_options[i].image));
        }
        Ref<Toggle> toggle = item.GetComponent<Toggle>();
        // Set without notifying and before the listener is added, so marking the current option
        // does not count as a choice.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == _value);
        const int index = static_cast<int>(i);
        // The toggle's new state is ignored: clicking the option that is already on turns it off,
        // yet must still choose it and close the list.
        toggle->onValueChanged.AddListener(*this, [this, index](bool) { OnItemChosen(index); });
    }
    // The prototype is hidden only now, as it served as the source of the copies; it stays in the
    // list but is not an option.
    prototype->Owner().SetActive(false);
    // The content holding the items grows to fit them.
    if (Ref<RectTransform> content = itemParent->Owner().GetComponent<RectTransform>()) {
        // Only the height changes: three options of height 20 give 60.
        const glm::vec2 size = content->SizeDelta();
        content->SetSizeDelta({size.x, itemHeight * static_cast<float>(_options.size())});
    }
    list.SetActive(true);
}

void DropdownBase::OnItemChosen(int index)
{
    // Choosing the current option raises no event, but the list still closes.
    SetValue(index);
    Hide();
}

void DropdownBase::Hide()
{
    if (_list)
        Destroy(*_list);
    if (_blocker)
        Destroy(*_blocker);
    // Clearing the references makes IsExpanded false and lets Show build a new list.
    _list = nullptr;
    _blocker = nullptr;
    // Selection returns to the dropdown after closing, but not while it is inactive or disabled,
    // as Hide also runs from OnDisable.
    if (IsActiveAndEnabled())
        Select();
}

void DropdownBase::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
        Show();
}

void DropdownBase::OnSubmit(BaseEventData&)
{
    Show();
}

void DropdownBase::OnCancel(BaseEventData&)
{
    Hide();
}

}  // namespace Engine
