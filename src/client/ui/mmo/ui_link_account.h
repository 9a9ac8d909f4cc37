#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/config/configs.h"

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane::MMO {

/// Links an outside sign-in (Apple, Facebook, Google) to the signed-in account, or unlinks it. Each provider shows
/// its link or its unlink button from the last linked-accounts record applied: the empty one on opening, then the
/// fetched one, then each successful operation's answer. Linking never touches the sign-in tokens.
class UILinkAccount : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> preloaderObject;
    Engine::Ref<Engine::Button> buttonLinkApple;
    Engine::Ref<Engine::Button> buttonLinkFacebook;
    Engine::Ref<Engine::Button> buttonLinkGoogle;
    Engine::Ref<Engine::Button> buttonUnlinkApple;
    Engine::Ref<Engine::Button> buttonUnlinkFacebook;
    Engine::Ref<Engine::Button> buttonUnlinkGoogle;
    /// While false the unlink buttons do nothing.
    bool canUnlink = false;

    void OnClickLinkApple();
    void OnClickLinkFacebook();
    void OnClickLinkGoogle();
    void OnConfirmLinkApple();
    void OnConfirmLinkFacebook();
    void OnConfirmLinkGoogle();
    void OnClickUnlinkApple();
    void OnClickUnlinkFacebook();
    void OnClickUnlinkGoogle();
    void OnConfirmUnlinkApple();
    void OnConfirmUnlinkFacebook();
    void OnConfirmUnlinkGoogle();
    void UpdateLinkedAccounts();
    void UpdateLinkStates(const AuthRestClient::LinkedAccountsDto& linkedAccounts);

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Provider { Apple, Facebook, Google };
    void BindButtons(bool bind);
    void ConfirmLink(Provider provider);
    void ConfirmUnlink(Provider provider);
    void Link(Provider provider);
    Engine::Task<> ReadConfig();
    Engine::Task<> Fetch();
    Engine::Task<> Send(Provider provider, bool link, AuthRestClient::LoginAppleDto apple,
                        AuthRestClient::LoginFacebookDto facebook, AuthRestClient::LoginGoogleDto google);

    ClientConfig _config;
};

}  // namespace Korvane::MMO
