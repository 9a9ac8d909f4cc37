/*
 * Holds the form for writing a mail, the badge that counts mail notifications and a switch that
 * shows mail objects only when the mail service is there. All three work through the handlers that
 * GameInstance holds. The form locks its fields, sends the request and unlocks them in the
 * callback, which then reports the result. The badge asks for its count on each enabling or
 * Refresh and hides itself at zero.
 */
#include "client/ui/social/ui_mail_send.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/input_field.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_reponse_utils.h"
#include "services/mmo/map/mmo_client_mail_handlers.h"

#include <charconv>

DESCRIBE(Korvane::UISendMail, Korvane::UIBase, FIELDS(inputReceiverName, inputTitle, inputContent, inputSoftCurrency),
         METHODS(OnClickSend));
DESCRIBE(Korvane::UIMailNotification, Korvane::UIBase, FIELDS(notificationObjects, notificationCountTexts),
         METHODS(Refresh));
DESCRIBE(Korvane::UIMailAvailability, Engine::Component, FIELDS(mailObjects));

namespace Korvane {

namespace ui_mail_send_cpp {

// A field that isn't assigned reads as empty text, which spares the getters their own null checks.
std::string TextOf(const Engine::Ref<InputFieldWrapper>& field)
{
    return field ? field->Text() : std::string();
}

}  // namespace ui_mail_send_cpp

std::string UISendMail::ReceiverName() const
{
    return ui_mail_send_cpp::TextOf(inputReceiverName);
}

std::string UISendMail::Title() const
{
    return ui_mail_send_cpp::TextOf(inputTitle);
}

std::string UISendMail::Content() const
{
    return ui_mail_send_cpp::TextOf(inputContent);
}

std::int32_t UISendMail::SoftCurrency() const
{
    // The text is kept in a local because from_chars returns a pointer into it, which is compared
    // with its end below.
    const std::string text = ui_mail_send_cpp::TextOf(inputSoftCurrency);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a non-negative 32-bit number, otherwise the amount is 0. So "250"
    // gives 250, while "12a", "-5", an empty text and "3000000000" all give 0.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return 0;
    return value;
}

void UISendMail::OnEnable()
{
    // Each enabling starts a blank mail; text left from an earlier opening is dropped.
    for (const Engine::Ref<InputFieldWrapper>& field : {inputReceiverName, inputTitle, inputContent})
        if (field)
            field->SetText({});
    if (inputSoftCurrency) {
        inputSoftCurrency->SetText("0");
        inputSoftCurrency->SetContentType(Engine::InputContentType::IntegerNumber);
    }
}

void UISendMail::SetFieldsInteractable(bool interactable)
{
    for (const Engine::Ref<InputFieldWrapper>& field : {inputReceiverName, inputTitle, inputContent, inputSoftCurrency})
        if (field)
            field->SetInteractable(interactable);
}

void UISendMail::OnClickSend()
{
    const Engine::Ref<IClientMailHandlers>& handlers = GameInstance::ClientMailHandlers();
    if (!handlers)
        return;
    // Locked before the request goes out, so the visible text stays as it was sent until
    // MailSendCallback unlocks it. The return above comes first, since without handlers no
    // callback would do so.
    SetFieldsInteractable(false);
    RequestSendMailMessage request;
    request.receiverName = ReceiverName();
    request.title = Title();
    request.content = Content();
    request.softCurrency = SoftCurrency();
    const Engine::Ref<UISendMail> self = Engine::RefTo(*this);
    handlers->RequestSendMail(request, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                              const ResponseSendMailMessage& response) {
        // The form may be gone when the answer arrives. The response action still runs then, but
        // there is no form left to unlock or hide.
        if (self)
            self->MailSendCallback(data, code, response);
        else
            ClientMailActions::ResponseSendMail(data, code, response);
    });
}

void UISendMail::MailSendCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                  const ResponseSendMailMessage& response)
{
    // Unlocks on success and failure alike. After a failure the form stays open with its text, so
    // the player can correct it and send again.
    SetFieldsInteractable(true);
    ClientMailActions::ResponseSendMail(requestHandler, responseCode, response);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    // The message needs the global scene UI; the form closes even when there is none.
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_SUCCESS)),
                                  LanguageManager::GetText(KeyName(UITextKeys::UI_MAIL_SENT)), true);
    Hide();
}

void UISendMail::OnDestroy()
{
    UIBase::OnDestroy();
    inputReceiverName = nullptr;
    inputTitle = nullptr;
    inputContent = nullptr;
    inputSoftCurrency = nullptr;
}

void UIMailNotification::OnEnable()
{
    Refresh();
}

void UIMailNotification::Refresh()
{
    const Engine::Ref<IClientMailHandlers>& handlers = GameInstance::ClientMailHandlers();
    if (!handlers) {
        // Without handlers there is nothing to ask, so a count of zero hides the badge instead of
        // leaving an old number on it.
        SetNotificationCount(0);
        return;
    }
    const Engine::Ref<UIMailNotification> self = Engine::RefTo(*this);
    handlers->RequestMailNotification(EmptyMessage{},
                                      [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                             const ResponseMailNotificationMessage& response) {
                                          ClientMailActions::ResponseMailNotification(data, code, response);
                                          // The badge may have been destroyed while the request
                                          // was under way; the count is then dropped.
                                          if (self)
                                              self->SetNotificationCount(response.notificationCount);
                                      });
}

// Shortens the count to a lower bound: 7 stays "7", 47 becomes 47 / 10 * 10 = 40 and so "40+", 98
// gives "90+". The test for 99 has to come first, or 120 would read "120+" instead of "99+".
std::string UIMailNotification::CountText(std::int32_t count)
{
    if (count >= 99)
        return "99+";
    if (count >= 10)
        return std::to_string(count / 10 * 10) + "+";
    return std::to_string(count);
}

void UIMailNotification::SetNotificationCount(std::int32_t count)
{
    // Zero or less switches off both the marker objects and the labels. The label text is still
    // written while hidden, so it holds no earlier count.
    for (const Engine::Ref<Engine::SceneObject>& object : notificationObjects)
        if (object)
            object->SetActive(count > 0);
    for (const Engine::Ref<TextWrapper>& label : notificationCountTexts) {
        if (!label)
            continue;
        label->Owner().SetActive(count > 0);
        label->SetText(CountText(count));
    }
}

void UIMailNotification::OnDestroy()
{
    UIBase::OnDestroy();
    notificationObjects.clear();
    notificationCountTexts.clear();
}

bool UIMailAvailability::MailServiceAvailable()
{
    // Depends on the type of the installed handlers: only those that convert to the MMO client
    // handlers count as a mail service.
    return static_cast<bool>(GameInstance::ClientMailHandlers().As<MMO::MMOClientMailHandlers>());
}

void UIMailAvailability::OnEnable()
{
    // Checked once per enabling; handlers installed later take effect at the next one.
    const bool available = MailServiceAvailable();
    for (const Engine::Ref<Engine::SceneObject>& object : mailObjects)
        if (object)
            object->SetActive(available);
}

}  // namespace Korvane
