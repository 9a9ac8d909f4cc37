/*
 * Lets a button or a toggle switch the language. Both hand their languageKey to
 * ChangeLanguageAndRefresh, which changes the state in LanguageManager and then has the visible
 * entries rebuild; OnToggleChangeLanguage also reads that state once at start to set its toggle.
 */
#include "game/instance/language_controls.h"

#include "engine/base/describe.h"
#include "engine/scene/find_objects.h"
#include "engine/ui/toggle.h"
#include "game/instance/language_manager.h"
#include "game/instance/text_label.h"

DESCRIBE(Korvane::OnClickChangeLanguage, Engine::Component, FIELDS(languageKey), METHODS(OnClick));
DESCRIBE(Korvane::OnToggleChangeLanguage, Engine::Component, FIELDS(languageKey), METHODS(OnToggle));

namespace Korvane {

void LanguageControls::ChangeLanguageAndRefresh(const std::string& languageKey)
{
    // Has to come before the loop: entries updated first would build their texts from the old
    // language.
    LanguageManager::ChangeLanguage(languageKey);
    for (const Engine::Ref<ILanguageRefreshTarget>& entry : Engine::FindObjectsOfType<ILanguageRefreshTarget>())
        if (entry && entry->IsVisible())
            entry->ForceUpdate();
}

void OnClickChangeLanguage::OnClick()
{
    LanguageControls::ChangeLanguageAndRefresh(languageKey);
}

void OnToggleChangeLanguage::Start()
{
    Engine::Ref<Engine::Toggle> toggle = GetComponent<Engine::Toggle>();
    if (!toggle)
        return;
    const std::optional<std::string>& current = LanguageManager::CurrentLanguageKey();
    // Without a current language the toggle starts off, even for an empty languageKey.
    toggle->SetIsOn(current.has_value() && *current == languageKey);
    toggle->onValueChanged.AddListener(*this, &OnToggleChangeLanguage::OnToggle);
}

void OnToggleChangeLanguage::OnToggle(bool selected)
{
    if (selected)
        LanguageControls::ChangeLanguageAndRefresh(languageKey);
}

}  // namespace Korvane
