/*
 * Makes web views for the game and supplies the desktop fallback, which records the settings it is
 * given and opens the address outside the game when shown. One process-wide record holds the
 * installed factory, the opener and the desktop state, so the views and the free functions work on
 * the same data. Create asks the factory first. On a desktop view, Load only stores the address
 * and Show opens what was stored, so Load has to come first.
 */
#include "engine/device/web_view.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/device/open_url.h"

#include <algorithm>

namespace Engine {

namespace web_view_cpp {

constexpr std::string_view LogTag = "Engine.WebView";

struct Installed {
    WebViews::Factory factory;
    std::function<bool(std::string_view)> opener;
    DesktopWebViewState desktop;
};

// Built on first use, so a caller that runs during another file's static initialisation finds it
// ready.
Installed& Current()
{
    static Installed installed;
    return installed;
}

const ProcessReset::Registration reset{"web views", [] { Current() = Installed{}; }};

/// The address without its query and fragment, which may hold a token.
std::string_view Shown(std::string_view url)
{
    // Without a match find gives npos, the largest value, so the smaller position wins:
    // "page?id=7#top" is cut at 4 to "page", and an address with neither mark stays whole.
    return url.substr(0, std::min(url.find('?'), url.find('#')));
}

class DesktopWebView final : public IWebView {
public:
    void AddUrlScheme(const std::string& scheme) override
    {
        auto& schemes = State().schemes;
        if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end())
            schemes.push_back(scheme);
    }
    void SetFullScreen() override
    {
        State().fullScreen = true;
        State().frame = {};
    }
    void SetFrame(const WebViewFrame& frame) override
    {
        State().fullScreen = false;
        State().frame = frame;
    }
    void SetJavaScriptEnabled(bool enabled) override { State().javaScript = enabled; }
    void SetStyle(WebViewStyle style) override { State().style = style; }
    void Load(const std::string& url) override
    {
        State().url = url;
        if (onLoadStarted)
            onLoadStarted(url);
    }
    void Show() override
    {
        DesktopWebViewState& state = State();
        state.shown = true;
        ++state.shows;
        const auto& opener = Current().opener;
        const bool opened = opener ? opener(state.url) : Browser::Open(state.url);
        Log::Info(LogTag, "Shows {} (style {}, {}): {}", Shown(state.url), static_cast<int>(state.style),
                  state.fullScreen ? std::string("full screen")
                                   : fmt::format("frame {} {} {} {}", state.frame.x, state.frame.y, state.frame.width,
                                                 state.frame.height),
                  opened ? "opened in the browser" : "not opened");
        // Reported even when nothing could be opened; only onLoadFinished depends on the opener's
        // success.
        if (onShown)
            onShown();
        if (opened && onLoadFinished)
            onLoadFinished(state.url);
    }
    void Hide() override
    {
        DesktopWebViewState& state = State();
        // A repeated Hide is ignored: two Show calls and then two Hide calls leave shows at 2 and
        // hides at 1, with onHidden called once.
        if (!state.shown)
            return;
        state.shown = false;
        ++state.hides;
        if (onHidden)
            onHidden();
    }

private:
    static DesktopWebViewState& State() { return Current().desktop; }
};

}  // namespace web_view_cpp

std::shared_ptr<IWebView> WebViews::Create()
{
    // A factory that returns null also falls through to the desktop view.
    if (const auto& factory = web_view_cpp::Current().factory)
        if (std::shared_ptr<IWebView> view = factory())
            return view;
    // Desktop views share one record, so it starts afresh here; a view from the factory leaves the
    // last record as it was.
    web_view_cpp::Current().desktop = DesktopWebViewState{};
    return std::make_shared<web_view_cpp::DesktopWebView>();
}

void WebViews::Install(Factory factory)
{
    web_view_cpp::Current().factory = std::move(factory);
}

const DesktopWebViewState& WebViews::Desktop()
{
    return web_view_cpp::Current().desktop;
}

void WebViews::SetDesktopOpener(std::function<bool(std::string_view url)> opener)
{
    web_view_cpp::Current().opener = std::move(opener);
}

}  // namespace Engine
