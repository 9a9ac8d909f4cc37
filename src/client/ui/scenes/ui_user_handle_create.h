#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
struct ResponseHandlerData;
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class InputFieldWrapper;
struct ResponseCreateUserHandleMessage;
struct UserHandleData;

/// The page on which a signed-in account without a public handle chooses one. The typed name goes to the server
/// trimmed and otherwise as typed (the server judges it); the button takes no press while a request is out. A
/// created handle raises the authored event first, then the code listeners.
class UIUserHandleCreate : public UIBase {
public:
    Engine::Ref<InputFieldWrapper> uiInputHandleName;
    Engine::Ref<Engine::Button> buttonCreate;
    Engine::AuthoredEvent<> eventOnCreateUserHandle;
    Engine::Event<const UserHandleData&> onCreateUserHandle;

    virtual void OnClickCreate();
    void OnCreateUserHandle(Engine::ResponseCode code, const ResponseCreateUserHandleMessage& response);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Korvane
