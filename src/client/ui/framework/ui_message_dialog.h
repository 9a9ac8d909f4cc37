#pragma once

#include "client/ui/framework/ui_base.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
}

namespace Korvane {

class TextWrapper;

/// A dialog with a title, a description and up to four buttons, each with its callback. One dialog serves many
/// requests in turn; each Show sets everything. A click runs its callback first and hides the dialog after it.
class UIMessageDialog : public UIBase {
public:
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<Engine::Button> buttonOkay;
    Engine::Ref<Engine::Button> buttonYes;
    Engine::Ref<Engine::Button> buttonNo;
    Engine::Ref<Engine::Button> buttonCancel;

    std::string Title() const;
    void SetTitle(const std::string& value);
    std::string Description() const;
    void SetDescription(const std::string& value);
    bool ShowButtonOkay() const;
    void SetShowButtonOkay(bool value);
    bool ShowButtonYes() const;
    void SetShowButtonYes(bool value);
    bool ShowButtonNo() const;
    void SetShowButtonNo(bool value);
    bool ShowButtonCancel() const;
    void SetShowButtonCancel(bool value);

    using UIBase::Show;
    void Show(const std::string& title, const std::string& description, bool showButtonOkay, bool showButtonYes,
              bool showButtonNo, bool showButtonCancel, std::function<void()> onClickOkay = {},
              std::function<void()> onClickYes = {}, std::function<void()> onClickNo = {},
              std::function<void()> onClickCancel = {});

    void OnClickOkay();
    void OnClickYes();
    void OnClickNo();
    void OnClickCancel();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Click(const std::function<void()>& callback);

    std::function<void()> _onClickOkay;
    std::function<void()> _onClickYes;
    std::function<void()> _onClickNo;
    std::function<void()> _onClickCancel;
};

}  // namespace Korvane
