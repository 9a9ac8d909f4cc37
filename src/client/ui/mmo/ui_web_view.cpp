/*
 * Shows web pages in one process-wide view and opens configured links from buttons. The shared
 * state holds the view, created by the first Show, and the component that supplies the default
 * frame. UIWebView's click handlers pass its authored fields to the static Show, while
 * UIGenericLink reads the client configuration first and then goes through ShowByInstance.
 */
#include "client/ui/mmo/ui_web_view.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/ui/button.h"
#include "game/instance/game_instance.h"
#include "services/mmo/config/config_manager.h"
#include "services/rest/rest_client.h"

DESCRIBE_RECORD(Engine::WebViewFrame, FIELDS(x, y, width, height));
DESCRIBE(Korvane::MMO::UIWebView, Engine::Component, FIELDS(url, appendAccessToken, frame),
         METHODS(OnClickShowDefault, OnClickShowPopup, OnClickShowBrowser, OnClickHide));
DESCRIBE(Korvane::MMO::UIGenericLink, Korvane::UIBase,
         FIELDS(buttonTermsOfService, buttonPrivacyPolicy, buttonFacebookFanpage),
         METHODS(OnClickTermsOfService, OnClickPrivacyPolicy, OnClickFacebookFanpage));

namespace Korvane::MMO {

namespace ui_web_view_cpp {

constexpr std::string_view LogTag = "Korvane.MMO.UIWebView";
/// The game's own address scheme: a page that navigates to it is reported, not loaded.
constexpr std::string_view UrlScheme = "dravel";

struct Shared {
    Engine::Ref<UIWebView> instance;
    std::shared_ptr<Engine::IWebView> view;
};

// The function-local static is built on first use, so the order in which other statics are
// initialised does not matter.
Shared& State()
{
    static Shared shared;
    return shared;
}

// A process reset drops both the component and the view, so the next Show creates a new view.
const Engine::ProcessReset::Registration reset{"web view screens", [] { State() = Shared{}; }};

// Assigning replaces the earlier handler, so repeated calls still log a match once.
void ReportSchemeMatches(Engine::IWebView& view)
{
    view.onSchemeMatched = [](const std::string& matched) {
        Engine::Log::Info(LogTag, "Found a url scheme match : {}", matched);
    };
}

}  // namespace ui_web_view_cpp

Engine::Ref<UIWebView> UIWebView::Instance()
{
    return ui_web_view_cpp::State().instance;
}

// Null until the first Show, so callers test it before use.
const std::shared_ptr<Engine::IWebView>& UIWebView::CurrentView()
{
    return ui_web_view_cpp::State().view;
}

// The fragment is cut off, the query is added and the fragment is put back. For example,
// "page?a=1#top" with token "t" becomes "page?a=1&access_token=t#top". Without a fragment, find
// gives npos and substr takes the whole text.
std::string UIWebView::WithAccessToken(const std::string& url, const std::string& token)
{
    std::string query = RestClient::GetQueryString(RestClient::QueryPairs{{"access_token", token}});
    if (query.empty())
        return url;
    const std::size_t fragment = url.find('#');
    const std::string_view address = std::string_view(url).substr(0, fragment);
    // Only the part before the fragment is searched, so a "?" inside the fragment does not count
    // as a query.
    if (address.find('?') != std::string_view::npos)
        query[0] = '&';
    return std::string(address) + query + (fragment == std::string::npos ? std::string() : url.substr(fragment));
}

void UIWebView::Show(const std::string& url, Engine::WebViewStyle style, bool appendAccessToken,
                     const Engine::WebViewFrame& frame)
{
    // A reference to the shared slot, so the view created below is stored for later calls.
    std::shared_ptr<Engine::IWebView>& view = ui_web_view_cpp::State().view;
    if (view)
        view->Hide();
    else
        view = Engine::WebViews::Create();
    // A view made after the component was enabled reports to it as well.
    if (const Engine::Ref<UIWebView> instance = Instance(); instance && instance->IsActiveAndEnabled())
        ui_web_view_cpp::ReportSchemeMatches(*view);
    view->AddUrlScheme(std::string(ui_web_view_cpp::UrlScheme));
    // Compares the squared size with a tiny threshold instead of testing floats for exact zero. A
    // size of 0 by 0 gives 0 and goes full screen; 3 by 4 gives 25 and uses the frame. The
    // position plays no part.
    if (frame.width * frame.width + frame.height * frame.height < 9.9999994e-11f)
        view->SetFullScreen();
    else
        view->SetFrame(frame);
    view->SetJavaScriptEnabled(true);
    view->SetStyle(style);
    Engine::Log::Info(ui_web_view_cpp::LogTag, "Loading URL: {}", url);
    const std::optional<std::string>& token = GameInstance::AccessToken();
    // Without a stored token the plain address is loaded, even when appending was asked for. The
    // log line above gets the address before the token is added.
    view->Load(appendAccessToken && token ? WithAccessToken(url, *token) : url);
    view->Show();
}

void UIWebView::ShowByInstance(const std::string& url, bool appendAccessToken)
{
    if (const Engine::Ref<UIWebView> instance = Instance())
        Show(url, Engine::WebViewStyle::Default, appendAccessToken, instance->frame);
    else
        Show(url, Engine::WebViewStyle::Popup, appendAccessToken, {});
}

void UIWebView::Hide()
{
    if (const std::shared_ptr<Engine::IWebView>& view = CurrentView())
        view->Hide();
}

void UIWebView::Awake()
{
    ui_web_view_cpp::State().instance = Engine::RefTo(*this);
}

void UIWebView::OnEnable()
{
    // The view is made at the first show; one that exists reports to the enabled component.
    if (const std::shared_ptr<Engine::IWebView>& view = CurrentView())
        ui_web_view_cpp::ReportSchemeMatches(*view);
}

// Matches are no longer logged while the component is disabled; the view itself stays as it is.
void UIWebView::OnDisable()
{
    if (const std::shared_ptr<Engine::IWebView>& view = CurrentView())
        view->onSchemeMatched = nullptr;
}

void UIWebView::OnClickShowDefault()
{
    Show(url, Engine::WebViewStyle::Default, appendAccessToken, frame);
}

void UIWebView::OnClickShowPopup()
{
    Show(url, Engine::WebViewStyle::Popup, appendAccessToken, frame);
}

void UIWebView::OnClickShowBrowser()
{
    Show(url, Engine::WebViewStyle::Browser, appendAccessToken, frame);
}

void UIWebView::OnClickHide()
{
    Hide();
}

void UIGenericLink::OnEnable()
{
    UIBase::OnEnable();
    BindButtons(true);
}

void UIGenericLink::OnDisable()
{
    UIBase::OnDisable();
    BindButtons(false);
}

// Removing first in both cases means that enabling twice still leaves one handler per button, so
// one click opens one page.
void UIGenericLink::BindButtons(bool bind)
{
    using Handler = void (UIGenericLink::*)();
    const std::pair<Engine::Ref<Engine::Button>&, Handler> buttons[] = {
        {buttonTermsOfService, &UIGenericLink::OnClickTermsOfService},
        {buttonPrivacyPolicy, &UIGenericLink::OnClickPrivacyPolicy},
        {buttonFacebookFanpage, &UIGenericLink::OnClickFacebookFanpage},
    };
    for (const auto& [button, handler] : buttons) {
        if (!button)
            continue;
        button->onClick.RemoveListener(*this, handler);
        if (bind)
            button->onClick.AddListener(*this, handler);
    }
}

// `link` indexes the address table below without a range check, so it must be 0, 1 or 2, in the
// table's order.
Engine::Task<> UIGenericLink::Open(int link)
{
    const std::optional<ClientConfig> config = co_await ConfigManager::ReadClientConfig(false);
    if (!IsAlive())
        co_return;
    // Without a configuration the defaults of ClientConfig are used. The table points into this
    // local copy, which therefore has to live until the page is shown.
    const ClientConfig values = config.value_or(ClientConfig{});
    const std::string* addresses[] = {&values.linkTermsOfService, &values.linkPrivacyPolicy,
                                      &values.linkFacebookFanpage};
    UIWebView::ShowByInstance(*addresses[link], false);
}

void UIGenericLink::OnClickTermsOfService()
{
    Open(0).Forget();
}

void UIGenericLink::OnClickPrivacyPolicy()
{
    Open(1).Forget();
}

void UIGenericLink::OnClickFacebookFanpage()
{
    Open(2).Forget();
}

}  // namespace Korvane::MMO
