#include "client/ui/scenes/ui_user_handle_create.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/ui/button.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

DESCRIBE(Korvane::UIUserHandleCreate, Korvane::UIBase, FIELDS(uiInputHandleName, buttonCreate, eventOnCreateUserHandle),
         METHODS(OnClickCreate));

namespace Korvane {

namespace ui_user_handle_create_cpp {
constexpr std::string_view LogTag = "UIUserHandleCreate";

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}
}  // namespace ui_user_handle_create_cpp

void UIUserHandleCreate::OnEnable()
{
    UIBase::OnEnable();
    if (buttonCreate) {
        buttonCreate->onClick.RemoveListener(*this, &UIUserHandleCreate::OnClickCreate);
        buttonCreate->onClick.AddListener(*this, &UIUserHandleCreate::OnClickCreate);
    }
}

void UIUserHandleCreate::OnClickCreate()
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(ui_user_handle_create_cpp::LogTag, "There are no lobby requests to create a handle with");
        return;
    }
    if (buttonCreate)
        buttonCreate->SetInteractable(false);
    RequestCreateUserHandleMessage request;
    request.handleName =
        ui_user_handle_create_cpp::Trimmed(uiInputHandleName ? uiInputHandleName->Text() : std::string());
    const bool sent = handlers->RequestCreateUserHandle(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                               const ResponseCreateUserHandleMessage& response) {
            if (self)
                self->OnCreateUserHandle(code, response);
        });
    if (!sent && buttonCreate)
        buttonCreate->SetInteractable(true);
}

void UIUserHandleCreate::OnCreateUserHandle(Engine::ResponseCode code, const ResponseCreateUserHandleMessage& response)
{
    if (buttonCreate)
        buttonCreate->SetInteractable(true);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    eventOnCreateUserHandle.Invoke();
    onCreateUserHandle.Invoke(response.userHandleData);
}

void UIUserHandleCreate::OnDestroy()
{
    UIBase::OnDestroy();
    buttonCreate = nullptr;
}

}  // namespace Korvane
