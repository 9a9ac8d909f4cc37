/*
 * Three small components that drive panel visibility from input, from buttons and from other
 * panels. The first polls for a press every frame, the second reacts to click listeners that Awake
 * adds and OnDestroy removes, and the third works out the wanted state anew each frame instead of
 * listening for changes.
 */
#include "client/ui/framework/ui_toggler.h"

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_focus.h"
#include "engine/base/describe.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

DESCRIBE(Korvane::UIToggler, Engine::Component, FIELDS(ui, keyCode, buttonName));
DESCRIBE(Korvane::UIShowHideButtons, Engine::Component, FIELDS(ui, btnShow, btnHide));
DESCRIBE(Korvane::UIVisibleFollowShownUIs, Engine::Component, FIELDS(conditionUIs, showingUIs));

namespace Korvane {

void UIToggler::Update()
{
    if (GenericUtils::IsFocusInputField())
        return;
    // An empty name or KeyCode::None means that source is unused. Both sources join in one flag,
    // so pressing the two in the same frame toggles once, not there and back.
    const bool pressed = (!buttonName.empty() && Engine::Input::GetButtonDown(buttonName)) ||
                         (keyCode != Engine::KeyCode::None && Engine::Input::GetKeyDown(keyCode));
    if (pressed && ui)
        ui->Toggle();
}

void UIShowHideButtons::Awake()
{
    if (!ui)
        return;
    if (btnShow)
        btnShow->onClick.AddListener(*this, &UIShowHideButtons::OnClickShow);
    if (btnHide)
        btnHide->onClick.AddListener(*this, &UIShowHideButtons::OnClickHide);
}

void UIShowHideButtons::OnDestroy()
{
    if (btnShow)
        btnShow->onClick.RemoveListener(*this, &UIShowHideButtons::OnClickShow);
    if (btnHide)
        btnHide->onClick.RemoveListener(*this, &UIShowHideButtons::OnClickHide);
}

void UIShowHideButtons::OnClickShow()
{
    // Asked again at click time, since the panel may have been destroyed after Awake.
    if (ui)
        ui->Show();
}

void UIShowHideButtons::OnClickHide()
{
    if (ui)
        ui->Hide();
}

void UIVisibleFollowShownUIs::Update()
{
    bool wanted = false;
    for (const Engine::Ref<UIBase>& condition : conditionUIs) {
        if (condition && condition->IsVisible()) {
            wanted = true;
            break;
        }
    }
    // Written every frame, so a showing panel that other code shows or hides is brought back in
    // line at the next update.
    for (const Engine::Ref<UIBase>& showing : showingUIs)
        if (showing)
            showing->SetVisible(wanted);
}

}  // namespace Korvane
