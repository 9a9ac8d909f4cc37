#pragma once

#include "client/ui/framework/ui_input_dialog.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/network/network_ui_interfaces.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Korvane {

class UIMessageDialog;
class UIRewarding;
struct UIRewardingData;

/// The one dialog host of the client: every screen asks for confirmations, amounts, names and passwords and shows
/// errors through `Singleton()`. It owns no logic; each call fills one authored dialog, replacing what that dialog
/// held (the callbacks of an earlier call are dropped uncalled), and shows it. The first host that wakes survives
/// scene loads and installs itself as the network core's dialogs; a later copy destroys its own object on waking.
/// Pitfall: input dialogs have no cancel callback; closing one without confirming calls nothing.
class UISceneGlobal : public Engine::Component, public INetworkDialogs, public IMessageDialog, public IPasswordDialog {
public:
    Engine::Ref<UIMessageDialog> uiMessageDialog;
    /// Confirms purchases: its Yes button is the confirm button and its No button the cancel button.
    Engine::Ref<UIMessageDialog> uiSpendDialog;
    Engine::Ref<UIInputDialog> uiInputDialog;
    /// Optional: the input dialog serves passwords when left empty.
    Engine::Ref<UIInputDialog> uiPasswordDialog;
    /// Optional: shows what a claim or a completion gave.
    Engine::Ref<UIRewarding> uiRewarding;

    static const Engine::Ref<UISceneGlobal>& Singleton();

    void ShowMessageDialog(const std::string& title, const std::string& description, bool showButtonOkay,
                           bool showButtonYes = false, bool showButtonNo = false, bool showButtonCancel = false,
                           std::function<void()> onClickOkay = {}, std::function<void()> onClickYes = {},
                           std::function<void()> onClickNo = {}, std::function<void()> onClickCancel = {});
    /// The OK button alone, no callbacks (also the network layer's error dialog).
    void ShowMessageDialog(const std::string& title, const std::string& description) override;
    void ShowSpendDialog(const std::string& title, const std::string& description, bool showButtonConfirm = true,
                         bool showButtonCancel = false, std::function<void()> onClickConfirm = {},
                         std::function<void()> onClickCancel = {});
    void ShowInputDialog(const std::string& title, const std::string& description,
                         std::function<void(const std::string&)> onConfirmText, const std::string& defaultText = {},
                         Engine::InputContentType contentType = Engine::InputContentType::Standard,
                         int characterLimit = 0);
    void ShowInputDialog(const std::string& title, const std::string& description,
                         std::function<void(std::int32_t)> onConfirmInteger,
                         std::optional<std::int32_t> minAmount = std::nullopt,
                         std::optional<std::int32_t> maxAmount = std::nullopt, std::int32_t defaultAmount = 0,
                         const std::string& placeHolder = {});
    void ShowInputDialog(const std::string& title, const std::string& description,
                         std::function<void(float)> onConfirmDecimal, std::optional<float> minAmount = std::nullopt,
                         std::optional<float> maxAmount = std::nullopt, float defaultAmount = 0.0f,
                         const std::string& placeHolder = {});
    void ShowPasswordDialog(const std::string& title, const std::string& description,
                            std::function<void(const std::string&)> onConfirmText, const std::string& defaultText = {},
                            Engine::InputContentType contentType = Engine::InputContentType::Standard,
                            int characterLimit = 0, const std::string& placeHolder = {});
    /// The locked doors' and storages' form.
    void ShowPasswordDialog(const std::string& title, const std::string& description,
                            std::function<void(const std::string&)> onConfirmText, InputFieldContentType contentType,
                            int characterLimit, const std::string& placeHolder) override;
    /// Fills the reward dialog and shows it; nothing without one.
    void ShowRewardDialog(const UIRewardingData& data);
    /// An error key in `message` is shown in place of the reason's text; the socket error is not shown.
    void ShowDisconnectDialog(Engine::DisconnectReason reason, int socketError, UITextKeys message) override;

    /// Whether the message, input or password dialog is open (the gameplay screen blocks its controls then).
    bool IsBlockingDialogVisible() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
