#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane {
enum class UITextKeys : std::uint16_t;
}

namespace Korvane::MMO {

/// Ends the sign-in from inside the game after a Yes: leaves the map server in order (a refused or timed-out leave
/// ends it silently), tells the auth service, wipes the user id, access token and stored refresh token, stops the
/// network without loading the offline scene and opens the home scene. A refusal by the service keeps the sign-in.
class UIAccountExit : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> preloaderObject;

protected:
    enum class Operation { Logout, DisableAccount };

    void OnEnable() override;
    void OnDisable() override;
    void Confirm(UITextKeys title, UITextKeys description);
    Engine::Task<> Run(Operation operation);

    virtual Engine::Ref<Engine::Button>& OperationButton() = 0;
    virtual void OnClick() = 0;
    virtual void OnConfirm() = 0;
};

class UILogout : public UIAccountExit {
public:
    Engine::Ref<Engine::Button> buttonLogout;

    void OnClickLogout();
    void OnConfirmLogout();

protected:
    Engine::Ref<Engine::Button>& OperationButton() override { return buttonLogout; }
    void OnClick() override { OnClickLogout(); }
    void OnConfirm() override { OnConfirmLogout(); }
};

class UIDisableAccount : public UIAccountExit {
public:
    Engine::Ref<Engine::Button> buttonDisableAccount;

    void OnClickDisableAccount();
    void OnConfirmDisableAccount();

protected:
    Engine::Ref<Engine::Button>& OperationButton() override { return buttonDisableAccount; }
    void OnClick() override { OnClickDisableAccount(); }
    void OnConfirm() override { OnConfirmDisableAccount(); }
};

}  // namespace Korvane::MMO
