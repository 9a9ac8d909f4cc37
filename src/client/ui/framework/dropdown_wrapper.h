#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Dropdown;
class RichDropdown;
class UISprite;
}  // namespace Engine

namespace Korvane {

/// What screens hold instead of a dropdown: it drives the legacy dropdown, the rich one, or both. Reads ask the
/// legacy one first, then the rich one; writes reach both, legacy first.
class DropdownWrapper : public Engine::Component {
public:
    struct OptionData {
        std::string text;
        Engine::Ref<Engine::UISprite> image;

        OptionData() = default;
        explicit OptionData(std::string optionText) : text(std::move(optionText)) {}
        explicit OptionData(Engine::Ref<Engine::UISprite> optionImage) : image(std::move(optionImage)) {}
        OptionData(std::string optionText, Engine::Ref<Engine::UISprite> optionImage)
            : text(std::move(optionText)), image(std::move(optionImage))
        {}
    };

    Engine::Ref<Engine::Dropdown> legacyDropdown;
    Engine::Ref<Engine::RichDropdown> richDropdown;

    bool Interactable() const;
    /// The selected index (0 with no dropdown); writing clamps and notifies as the dropdown does.
    int Value() const;
    void SetValue(int value);
    /// A copy of the legacy dropdown's options, else the rich one's; none with neither attached.
    virtual std::optional<std::vector<OptionData>> Options() const;
    /// None clears the options.
    virtual void SetOptions(const std::optional<std::vector<OptionData>>& options);
    /// The legacy dropdown's own event, else the rich one's; null with neither.
    virtual Engine::AuthoredEvent<int>* OnValueChanged() const;

    void SetSceneObjectActive(bool isActive);
    void SetAttachedDropdownComponentToField();
    void SetAttachedRichDropdownComponentToField();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Fills empty widget references from the same object, once: on waking or on first use, whichever is first.
    void FindWidgets();

    bool _widgetsFound = false;
};

}  // namespace Korvane
