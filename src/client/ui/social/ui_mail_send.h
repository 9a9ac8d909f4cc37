#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/net/net_messages.h"
#include "game/network/records/mail_request_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;

/// The form that writes a mail to a character by name, with some soft currency. A failed send keeps what was typed.
class UISendMail : public UIBase {
public:
    Engine::Ref<InputFieldWrapper> inputReceiverName;
    Engine::Ref<InputFieldWrapper> inputTitle;
    Engine::Ref<InputFieldWrapper> inputContent;
    Engine::Ref<InputFieldWrapper> inputSoftCurrency;

    std::string ReceiverName() const;
    std::string Title() const;
    std::string Content() const;
    /// The typed whole number; 0 when it does not parse, is negative or the field is missing.
    std::int32_t SoftCurrency() const;

    void OnClickSend();

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void MailSendCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                          const ResponseSendMailMessage& response);

private:
    void SetFieldsInteractable(bool interactable);
};

/// The unread-mail badge: its objects show while there is mail to read, its labels the count ("99+" at most).
class UIMailNotification : public UIBase {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> notificationObjects;
    std::vector<Engine::Ref<TextWrapper>> notificationCountTexts;

    void Refresh();
    void SetNotificationCount(std::int32_t count);
    static std::string CountText(std::int32_t count);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// Shows its objects only where a mail service answers the client's mail requests (the online game); a LAN game
/// has none, so its mail button stays hidden.
class UIMailAvailability : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> mailObjects;

    static bool MailServiceAvailable();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
