#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "services/mmo/config/configs.h"

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane {
class InputFieldWrapper;
}

namespace Korvane::MMO {

/// The login panel: password, Apple, Facebook, Google and guest sign-in at the auth service. Every way ends alike:
/// the answered token pair becomes the process's sign-in (the refresh token goes to the device's secret store) and
/// `onLoginSuccess` is raised. A failed call, or a success whose body is not a token pair, shows its error and
/// changes nothing. The busy indicator is on while a request is out; repeated clicks are not blocked.
class UILogin : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> preloaderObject;
    Engine::Ref<InputFieldWrapper> inputUsername;
    Engine::Ref<InputFieldWrapper> inputPassword;
    Engine::Ref<Engine::Button> buttonLogin;
    Engine::Ref<Engine::Button> buttonLoginWithApple;
    Engine::Ref<Engine::Button> buttonLoginWithFacebook;
    Engine::Ref<Engine::Button> buttonLoginWithGoogle;
    Engine::Ref<Engine::Button> buttonLoginAsGuest;
    Engine::AuthoredEvent<> onLoginSuccess;

    void OnClickLogin();
    void OnClickLoginWithApple();
    void OnClickLoginWithFacebook();
    void OnClickLoginWithGoogle();
    void OnClickLoginAsGuest();

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> ReadConfig();
    template <class Dto>
    Engine::Task<> SignIn(Dto data);
    void SignInWithProvider(int kind);
    void BindButtons(bool bind);

    ClientConfig _config;
};

}  // namespace Korvane::MMO
