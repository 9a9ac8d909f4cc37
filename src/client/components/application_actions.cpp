/*
 * Small actions for buttons to call, each handing its work to one engine service: the application,
 * the browser or the clipboard. They keep no state beyond their authored fields.
 */
#include "client/components/application_actions.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/device/clipboard.h"
#include "engine/device/open_url.h"
#include "engine/scene/application.h"

DESCRIBE(Korvane::ApplicationQuit, Engine::Component, FIELDS(), METHODS(Quit));
// Open is overloaded: content binds the form without an address.
DESCRIBE(Korvane::OpenURL, Engine::Component, FIELDS(url),
         describer.template Method<static_cast<void (Korvane::OpenURL::*)()>(&Korvane::OpenURL::Open)>("Open"););
DESCRIBE(Korvane::CopyTextToClipboard, Engine::Component, FIELDS(source), METHODS(CopyToClipboard));
DESCRIBE(Korvane::ATTrackingPermissionRequest, Engine::Component, FIELDS());

namespace Korvane {

void ApplicationQuit::Quit()
{
    Engine::Application::Quit();
}

void OpenURL::Open()
{
    // Passes the authored address to the overload below, so both forms share the same failure
    // handling.
    Open(url);
}

void OpenURL::Open(std::string_view address)
{
    // A failed open is only logged; the caller gets no result.
    if (!Engine::Browser::Open(address))
        Engine::Log::Warning("OpenURL", "could not open the address \"{}\"", address);
}

void CopyTextToClipboard::CopyToClipboard()
{
    // Without a source the clipboard keeps what it held.
    if (source)
        Engine::Clipboard::SetText(source->Text());
}

}  // namespace Korvane
