#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/device/web_view.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
}

namespace Korvane::MMO {

/// Opens web pages through the platform's web view, optionally signed with the access token. One view serves the
/// whole process: every show hides what it showed before and reuses it. `Instance` is the component that woke last.
class UIWebView : public Engine::Component {
public:
    std::string url;
    /// Adds the access token as the query "access_token" (percent-encoded, joined with "&" to a query already there).
    bool appendAccessToken = false;
    /// A zero size is full screen.
    Engine::WebViewFrame frame;

    static Engine::Ref<UIWebView> Instance();
    static const std::shared_ptr<Engine::IWebView>& CurrentView();
    static void Show(const std::string& url, Engine::WebViewStyle style, bool appendAccessToken,
                     const Engine::WebViewFrame& frame);
    /// Through the current instance's frame in the default style, or a full-screen popup without an instance.
    static void ShowByInstance(const std::string& url, bool appendAccessToken);
    static void Hide();
    /// `url` with the token as its "access_token" query; a fragment stays last.
    static std::string WithAccessToken(const std::string& url, const std::string& token);

    void OnClickShowDefault();
    void OnClickShowPopup();
    void OnClickShowBrowser();
    void OnClickHide();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

/// Three buttons that open the title's standard pages, whose addresses the client configuration holds.
class UIGenericLink : public UIBase {
public:
    Engine::Ref<Engine::Button> buttonTermsOfService;
    Engine::Ref<Engine::Button> buttonPrivacyPolicy;
    Engine::Ref<Engine::Button> buttonFacebookFanpage;

    void OnClickTermsOfService();
    void OnClickPrivacyPolicy();
    void OnClickFacebookFanpage();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BindButtons(bool bind);
    Engine::Task<> Open(int link);
};

}  // namespace Korvane::MMO
