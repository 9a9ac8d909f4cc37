#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

namespace Korvane::MMO {

class UILogin;
class UIRegister;

/// The login scene of the online road: switches between the login and the registration panel, re-enters with a
/// sign-in that this process already holds (after a token check), and after every sign-in asks the gate for a lobby
/// and starts the map client on it. A new process always begins at the login panel.
class UISceneLogin : public Engine::Component {
public:
    Engine::Ref<UILogin> uiLogin;
    Engine::Ref<UIRegister> uiRegister;

    void OnClickGoToLogin();
    void OnClickGoToRegister();
    void OnRegisterSuccess();
    void OnLoginSuccess();
    void AutoLogin();
    void OnClickPlayOffline() {}
    void OnClickPlayOnline() {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> CheckToken();
    Engine::Task<> EnterLobby();
};

}  // namespace Korvane::MMO
