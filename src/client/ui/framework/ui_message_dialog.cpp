/*
 * Fills one reusable panel with the texts, button visibility and callbacks of a request, then
 * shows it. A button click reaches its OnClick method, which hands the stored callback to Click;
 * Click runs it and hides the panel. Texts and buttons are optional references, so a layout may
 * lack some of them: setters then do nothing and getters return an empty or false value. The
 * listeners are attached in OnEnable.
 */
#include "client/ui/framework/ui_message_dialog.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/ui/button.h"

DESCRIBE(Korvane::UIMessageDialog, Korvane::UIBase,
         FIELDS(uiTextTitle, uiTextDescription, buttonOkay, buttonYes, buttonNo, buttonCancel),
         METHODS(OnClickOkay, OnClickYes, OnClickNo, OnClickCancel));

namespace Korvane {

namespace ui_message_dialog_cpp {

// A missing button reads as not shown, so the getters need no check of their own.
bool ButtonShown(const Engine::Ref<Engine::Button>& button)
{
    return button && button->Owner().ActiveSelf();
}

void ShowButton(const Engine::Ref<Engine::Button>& button, bool shown)
{
    if (button)
        button->Owner().SetActive(shown);
}

}  // namespace ui_message_dialog_cpp

// The text element is the only storage for the title: without one, SetTitle("A") followed by
// Title() gives an empty string.
std::string UIMessageDialog::Title() const
{
    return uiTextTitle ? uiTextTitle->Text() : std::string();
}

void UIMessageDialog::SetTitle(const std::string& value)
{
    if (uiTextTitle)
        uiTextTitle->SetText(value);
}

std::string UIMessageDialog::Description() const
{
    return uiTextDescription ? uiTextDescription->Text() : std::string();
}

void UIMessageDialog::SetDescription(const std::string& value)
{
    if (uiTextDescription)
        uiTextDescription->SetText(value);
}

bool UIMessageDialog::ShowButtonOkay() const
{
    return ui_message_dialog_cpp::ButtonShown(buttonOkay);
}

void UIMessageDialog::SetShowButtonOkay(bool value)
{
    ui_message_dialog_cpp::ShowButton(buttonOkay, value);
}

bool UIMessageDialog::ShowButtonYes() const
{
    return ui_message_dialog_cpp::ButtonShown(buttonYes);
}

void UIMessageDialog::SetShowButtonYes(bool value)
{
    ui_message_dialog_cpp::ShowButton(buttonYes, value);
}

bool UIMessageDialog::ShowButtonNo() const
{
    return ui_message_dialog_cpp::ButtonShown(buttonNo);
}

void UIMessageDialog::SetShowButtonNo(bool value)
{
    ui_message_dialog_cpp::ShowButton(buttonNo, value);
}

bool UIMessageDialog::ShowButtonCancel() const
{
    return ui_message_dialog_cpp::ButtonShown(buttonCancel);
}

void UIMessageDialog::SetShowButtonCancel(bool value)
{
    ui_message_dialog_cpp::ShowButton(buttonCancel, value);
}

void UIMessageDialog::Show(const std::string& title, const std::string& description, bool showButtonOkay,
                           bool showButtonYes, bool showButtonNo, bool showButtonCancel,
                           std::function<void()> onClickOkay, std::function<void()> onClickYes,
                           std::function<void()> onClickNo, std::function<void()> onClickCancel)
{
    SetTitle(title);
    SetDescription(description);
    SetShowButtonOkay(showButtonOkay);
    SetShowButtonYes(showButtonYes);
    SetShowButtonNo(showButtonNo);
    SetShowButtonCancel(showButtonCancel);
    // Each slot is overwritten, even by the empty default, so a callback from the previous request
    // can't run for this one.
    _onClickOkay = std::move(onClickOkay);
    _onClickYes = std::move(onClickYes);
    _onClickNo = std::move(onClickNo);
    _onClickCancel = std::move(onClickCancel);
    // Picks the base class overload, since the one here needs at least six arguments. It comes
    // last so that the panel appears with its new contents already set.
    Show();
}

// An empty callback goes straight to Hide, so a button without one simply closes the dialog.
void UIMessageDialog::Click(const std::function<void()>& callback)
{
    // A copy: the callback may open this dialog again and replace what is stored.
    if (const std::function<void()> call = callback)
        call();
    Hide();
}

void UIMessageDialog::OnClickOkay()
{
    Click(_onClickOkay);
}

void UIMessageDialog::OnClickYes()
{
    Click(_onClickYes);
}

void UIMessageDialog::OnClickNo()
{
    Click(_onClickNo);
}

void UIMessageDialog::OnClickCancel()
{
    Click(_onClickCancel);
}

void UIMessageDialog::OnEnable()
{
    UIBase::OnEnable();
    const auto attach = [this](const Engine::Ref<Engine::Button>& button, void (UIMessageDialog::*handler)()) {
        if (!button)
            return;
        // OnEnable runs again each time the panel is re-enabled. Removing the handler first keeps
        // one listener per button; otherwise a second enable would make one click run the callback
        // twice.
        button->onClick.RemoveListener(*this, handler);
        button->onClick.AddListener(*this, handler);
    };
    attach(buttonOkay, &UIMessageDialog::OnClickOkay);
    attach(buttonYes, &UIMessageDialog::OnClickYes);
    attach(buttonNo, &UIMessageDialog::OnClickNo);
    attach(buttonCancel, &UIMessageDialog::OnClickCancel);
}

void UIMessageDialog::OnDestroy()
{
    UIBase::OnDestroy();
    // Emptying the callbacks releases whatever they captured, which could otherwise be kept alive
    // by this dialog.
    _onClickOkay = {};
    _onClickYes = {};
    _onClickNo = {};
    _onClickCancel = {};
    uiTextTitle = {};
    uiTextDescription = {};
    buttonOkay = {};
    buttonYes = {};
    buttonNo = {};
    buttonCancel = {};
}

}  // namespace Korvane
