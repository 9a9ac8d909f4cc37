#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// How a web view presents its page; the numbers are the platform service's own.
enum class WebViewStyle { Default = 0, Popup = 1, Browser = 2 };

/// Where a web view sits, in the service's screen units.
struct WebViewFrame {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

/// A page shown over the game. A phone platform installs its native view; the desktop default hands the address
/// to the desktop's browser (no shell in between) when shown and keeps what it was asked, for the tests.
class IWebView {
public:
    virtual ~IWebView() = default;
    /// A navigation to an address of this scheme is reported through `onSchemeMatched` instead of loaded.
    virtual void AddUrlScheme(const std::string& scheme) = 0;
    virtual void SetFullScreen() = 0;
    virtual void SetFrame(const WebViewFrame& frame) = 0;
    virtual void SetJavaScriptEnabled(bool enabled) = 0;
    virtual void SetStyle(WebViewStyle style) = 0;
    virtual void Load(const std::string& url) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    std::function<void()> onShown;
    std::function<void()> onHidden;
    std::function<void(const std::string& url)> onLoadStarted;
    std::function<void(const std::string& url)> onLoadFinished;
    std::function<void(const std::string& url)> onSchemeMatched;
};

/// What the desktop view was last asked to show. The address may carry a token: it is kept in memory only.
struct DesktopWebViewState {
    std::string url;
    WebViewStyle style = WebViewStyle::Default;
    bool fullScreen = true;
    WebViewFrame frame;
    bool javaScript = false;
    bool shown = false;
    std::vector<std::string> schemes;
    int shows = 0;
    int hides = 0;
};

namespace WebViews {
using Factory = std::function<std::shared_ptr<IWebView>()>;
/// A new view of the installed platform, else the desktop one.
std::shared_ptr<IWebView> Create();
/// Installs a platform's views; null goes back to the desktop default.
void Install(Factory factory);
/// The state of the desktop view made last (empty before any).
const DesktopWebViewState& Desktop();
/// How the desktop view opens an address; `Browser::Open` by default. Tests record instead of starting a browser.
void SetDesktopOpener(std::function<bool(std::string_view url)> opener);
}  // namespace WebViews

}  // namespace Engine
