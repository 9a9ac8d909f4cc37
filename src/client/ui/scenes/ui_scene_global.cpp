/*
 * Holds the dialogs that outlive a scene change and offers them to the rest of the game. The first
 * object to wake takes the singleton slot, is kept across scene loads and registers itself as the
 * network, message and password dialog provider; a later one destroys its own scene object. The
 * Show* operations pass their arguments on to the dialog fields. ShowDisconnectDialog first turns
 * an error key or a transport reason into text.
 */
#include "client/ui/scenes/ui_scene_global.h"

#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/world/building_entity.h"

DESCRIBE(Korvane::UISceneGlobal, Engine::Component,
         FIELDS(uiMessageDialog, uiSpendDialog, uiInputDialog, uiPasswordDialog, uiRewarding));

namespace Korvane {

namespace ui_scene_global_cpp {

// The static lives inside the function, so it is created at first use and does not depend on the
// order in which source files set up their statics.
Engine::Ref<UISceneGlobal>& SingletonSlot()
{
    static Engine::Ref<UISceneGlobal> singleton;
    return singleton;
}

// Only empties the slot; the object it referred to is not destroyed here.
void Reset()
{
    SingletonSlot() = {};
}

// Constructing this constant is what registers Reset, so it is needed although no other code reads
// it.
const Engine::ProcessReset::Registration reset{"Korvane.UISceneGlobal", &Reset};

std::string Text(UITextKeys key)
{
    return LanguageManager::GetText(KeyName(key));
}

/// The text key of a transport reason; NONE for the reasons that have no text of their own.
UITextKeys DisconnectReasonKey(Engine::DisconnectReason reason)
{
    // Several reasons describe how the connection ended. DisconnectPeerCalled is worded for the
    // player as having been kicked from the server.
    switch (reason) {
        case Engine::DisconnectReason::ConnectionFailed:
            return UITextKeys::UI_ERROR_CONNECTION_FAILED;
        case Engine::DisconnectReason::Timeout:
            return UITextKeys::UI_ERROR_CONNECTION_TIMEOUT;
        case Engine::DisconnectReason::HostUnreachable:
            return UITextKeys::UI_ERROR_HOST_UNREACHABLE;
        case Engine::DisconnectReason::RemoteConnectionClose:
            return UITextKeys::UI_ERROR_REMOTE_CONNECTION_CLOSE;
        case Engine::DisconnectReason::DisconnectPeerCalled:
            return UITextKeys::UI_ERROR_KICKED_FROM_SERVER;
        case Engine::DisconnectReason::ConnectionRejected:
            return UITextKeys::UI_ERROR_CONNECTION_REJECTED;
        case Engine::DisconnectReason::InvalidProtocol:
            return UITextKeys::UI_ERROR_INVALID_PROTOCOL;
        // NONE lets ShowDisconnectDialog keep its general text instead of looking up a key that
        // does not fit.
        default:
            return UITextKeys::NONE;
    }
}

}  // namespace ui_scene_global_cpp

const Engine::Ref<UISceneGlobal>& UISceneGlobal::Singleton()
{
    return ui_scene_global_cpp::SingletonSlot();
}

void UISceneGlobal::Awake()
{
    Engine::Ref<UISceneGlobal>& singleton = ui_scene_global_cpp::SingletonSlot();
    // A second instance removes its whole scene object and returns before registering anything, so
    // the dialogs stay with the first one.
    if (singleton && singleton.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    singleton = Engine::Ref<UISceneGlobal>(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
    // Without a password dialog of its own the input dialog takes over, and both fields then refer
    // to the same panel.
    if (!uiPasswordDialog)
        uiPasswordDialog = uiInputDialog;
    // From here on, code that knows only these three interfaces reaches the dialogs through this
    // object.
    BaseGameNetworkManager::SetNetworkDialogs(Engine::Ref<INetworkDialogs>(*this, *this));
    GameNetworkingReponseUtils::SetMessageDialog(Engine::Ref<IMessageDialog>(*this, *this));
    IPasswordDialog::SetCurrent(Engine::Ref<IPasswordDialog>(*this, *this));
}

void UISceneGlobal::OnDestroy()
{
    // Only the holder of the slot empties it. A duplicate destroyed after Awake must leave the
    // surviving instance registered.
    if (ui_scene_global_cpp::SingletonSlot().Get() == this)
        ui_scene_global_cpp::SingletonSlot() = {};
}

void UISceneGlobal::ShowMessageDialog(const std::string& title, const std::string& description, bool showButtonOkay,
                                      bool showButtonYes, bool showButtonNo, bool showButtonCancel,
                                      std::function<void()> onClickOkay, std::function<void()> onClickYes,
                                      std::function<void()> onClickNo, std::function<void()> onClickCancel)
{
    // Flags and callbacks share one order: okay, yes, no, cancel. The callbacks are taken by value
    // and moved on, so they are empty here afterwards.
    uiMessageDialog->Show(title, description, showButtonOkay, showButtonYes, showButtonNo, showButtonCancel,
                          std::move(onClickOkay), std::move(onClickYes), std::move(onClickNo),
                          std::move(onClickCancel));
}

void UISceneGlobal::ShowMessageDialog(const std::string& title, const std::string& description)
{
    // Shows the okay button alone. The four callbacks come from the default arguments of the
    // longer overload.
    ShowMessageDialog(title, description, true, false, false, false);
}

void UISceneGlobal::ShowSpendDialog(const std::string& title, const std::string& description, bool showButtonConfirm,
                                    bool showButtonCancel, std::function<void()> onClickConfirm,
                                    std::function<void()> onClickCancel)
{
    // The spend dialog uses the yes slot for confirm and the no slot for cancel, with the okay and
    // cancel slots switched off. A click on cancel therefore arrives through the third callback,
    // not the fourth.
    uiSpendDialog->Show(title, description, false, showButtonConfirm, showButtonCancel, false, {},
                        std::move(onClickConfirm), std::move(onClickCancel), {});
}

// The parameter type of the confirm callback selects among the three overloads: text, whole number
// or decimal.
void UISceneGlobal::ShowInputDialog(const std::string& title, const std::string& description,
                                    std::function<void(const std::string&)> onConfirmText,
                                    const std::string& defaultText, Engine::InputContentType contentType,
                                    int characterLimit)
{
    uiInputDialog->Show(title, description, std::move(onConfirmText), defaultText, contentType, characterLimit);
}

void UISceneGlobal::ShowInputDialog(const std::string& title, const std::string& description,
                                    std::function<void(std::int32_t)> onConfirmInteger,
                                    std::optional<std::int32_t> minAmount, std::optional<std::int32_t> maxAmount,
                                    std::int32_t defaultAmount, const std::string& placeHolder)
{
    uiInputDialog->Show(title, description, std::move(onConfirmInteger), minAmount, maxAmount, defaultAmount,
                        placeHolder);
}

void UISceneGlobal::ShowInputDialog(const std::string& title, const std::string& description,
                                    std::function<void(float)> onConfirmDecimal, std::optional<float> minAmount,
                                    std::optional<float> maxAmount, float defaultAmount, const std::string& placeHolder)
{
    uiInputDialog->Show(title, description, std::move(onConfirmDecimal), minAmount, maxAmount, defaultAmount,
                        placeHolder);
}

void UISceneGlobal::ShowPasswordDialog(const std::string& title, const std::string& description,
                                       std::function<void(const std::string&)> onConfirmText,
                                       const std::string& defaultText, Engine::InputContentType contentType,
                                       int characterLimit, const std::string& placeHolder)
{
    // Makes the same choice as Awake, so the input dialog also serves when the password field is
    // empty at the time of the call.
    const Engine::Ref<UIInputDialog>& dialog = uiPasswordDialog ? uiPasswordDialog : uiInputDialog;
    dialog->Show(title, description, std::move(onConfirmText), defaultText, contentType, characterLimit, placeHolder);
}

// Forwards to the overload above with an empty default text. The cast keeps the number, so a
// content type added to one enumeration needs the same number in the other.
void UISceneGlobal::ShowPasswordDialog(const std::string& title, const std::string& description,
                                       std::function<void(const std::string&)> onConfirmText,
                                       InputFieldContentType contentType, int characterLimit,
                                       const std::string& placeHolder)
{
    // The building's content types are numbered as the field's.
    ShowPasswordDialog(title, description, std::move(onConfirmText), {},
                       static_cast<Engine::InputContentType>(contentType), characterLimit, placeHolder);
}

void UISceneGlobal::ShowDisconnectDialog(Engine::DisconnectReason reason, int, UITextKeys message)
{
    // The general text stays when neither the message nor the reason gives anything better.
    std::string description = LanguageManager::GetUnknowTitle();
    // An error message wins over the transport reason. For example, Timeout with a message that is
    // not an error gives the connection timeout text, while Timeout with an error message gives
    // that message's text.
    if (UITextKeysExtensions::IsError(message)) {
        description = ui_scene_global_cpp::Text(message);
    } else if (const UITextKeys key = ui_scene_global_cpp::DisconnectReasonKey(reason); key != UITextKeys::NONE) {
        description = ui_scene_global_cpp::Text(key);
    }
    // Goes through the singleton, so the instance holding the slot shows the dialog whichever one
    // was called.
    Singleton()->ShowMessageDialog(ui_scene_global_cpp::Text(UITextKeys::UI_LABEL_DISCONNECTED), description);
}

void UISceneGlobal::ShowRewardDialog(const UIRewardingData& data)
{
    if (!uiRewarding)
        return;
    // The data is set before Show, so the panel does not open on the previous rewards.
    uiRewarding->SetData(data);
    uiRewarding->Show();
}

bool UISceneGlobal::IsBlockingDialogVisible() const
{
    // The spend and reward dialogs are not looked at through their own fields, so an open one does
    // not count as blocking by itself.
    return (uiMessageDialog && uiMessageDialog->IsVisible()) || (uiInputDialog && uiInputDialog->IsVisible()) ||
           (uiPasswordDialog && uiPasswordDialog->IsVisible());
}

}  // namespace Korvane
