/*
 * Keeps a row of toggles and their panels in step. SetupToggles makes a toggle's change event call
 * SetVisible on its panel, so the button steps in Update only have to switch a toggle on. OnShow
 * sets toggles and panels directly instead, so the first tab opens whatever state the toggles were
 * left in.
 */
#include "client/ui/framework/ui_tab_manager.h"

#include "engine/base/describe.h"
#include "engine/input/input.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

DESCRIBE_RECORD(Korvane::UITabManager::TabData, FIELDS(uiContent, toggle));
DESCRIBE(Korvane::UITabManager, Korvane::UIBase, FIELDS(tabs, prevTabButtonName, nextTabButtonName, currentTabIndex),
         METHODS(ShowTab));

namespace Korvane {

void UITabManager::SetupToggles()
{
    // Awake and OnShow both call this; without the flag the second call would add the listeners
    // again.
    if (_alreadySetup)
        return;
    _alreadySetup = true;
    _toggleGroup = GetComponent<Engine::ToggleGroup>();
    for (const TabData& tab : tabs) {
        if (!tab.toggle)
            continue;
        if (tab.uiContent)
            tab.toggle->onValueChanged.AddListener(*tab.uiContent, &UIBase::SetVisible);
        tab.toggle->SetGroup(_toggleGroup);
    }
}

void UITabManager::ShowTab(int index, bool force)
{
    const int count = static_cast<int>(tabs.size());
    if (count == 0)
        return;
    // With three tabs, a step left from 0 asks for -1 and lands on 2, and a step right from 2 asks
    // for 3 and lands on 0.
    if (index < 0)
        index = count - 1;
    if (index >= count)
        index = 0;
    currentTabIndex = index;
    if (!force) {
        if (tabs[index].toggle)
            tabs[index].toggle->SetIsOn(true);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const bool on = i == index;
        // Silent, because the panel is set directly below and needs no change event.
        if (tabs[i].toggle)
            tabs[i].toggle->SetIsOnWithoutNotify(on);
        if (tabs[i].uiContent)
            tabs[i].uiContent->SetVisible(on);
    }
}

void UITabManager::Awake()
{
    SetupToggles();
    UIBase::Awake();
}

void UITabManager::OnDestroy()
{
    UIBase::OnDestroy();
}

void UITabManager::OnShow()
{
    SetupToggles();
    UIBase::OnShow();
    ShowTab(0, true);
}

void UITabManager::Update()
{
    if (Engine::Input::GetButtonDown(prevTabButtonName))
        ShowTab(currentTabIndex - 1, false);
    if (Engine::Input::GetButtonDown(nextTabButtonName))
        ShowTab(currentTabIndex + 1, false);
}

}  // namespace Korvane
