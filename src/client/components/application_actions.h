#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>
#include <string_view>

namespace Korvane {

class TextWrapper;

/// A quit button's action: asks the application to end.
class ApplicationQuit : public Engine::Component {
public:
    void Quit();
};

/// A link button's action: hands `url` (or the given address) to the desktop's browser. Only web and mail links
/// are opened; anything else is refused and logged.
class OpenURL : public Engine::Component {
public:
    std::string url;

    void Open();
    void Open(std::string_view address);
};

/// A copy button's action: the system clipboard gets the current text of `source`.
class CopyTextToClipboard : public Engine::Component {
public:
    Engine::Ref<TextWrapper> source;

    void CopyToClipboard();
};

/// The tracking-permission prompt of one phone platform; there is nothing to ask on the platforms this builds for.
class ATTrackingPermissionRequest : public Engine::Component {};

}  // namespace Korvane
