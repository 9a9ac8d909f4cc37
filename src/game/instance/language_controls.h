#pragma once

#include "engine/scene/component.h"

#include <string>

namespace Korvane {

/// A button that switches the language, then makes every visible UI entry rebuild its texts at once (the text
/// setters would only follow in the next frame). The entries refresh also when the language had no table.
class OnClickChangeLanguage : public Engine::Component {
public:
    std::string languageKey;

    void OnClick();
};

/// A toggle that switches the language when it is switched on; switching it off does nothing.
class OnToggleChangeLanguage : public Engine::Component {
public:
    std::string languageKey;

    void OnToggle(bool selected);

protected:
    /// Sets the toggle on the same object on exactly when the current language is `languageKey`, then listens to
    /// it, so the initial setting switches nothing.
    void Start() override;
};

namespace LanguageControls {

/// Changes the language, then force-updates every visible refresh target of the loaded scenes, in scene order.
void ChangeLanguageAndRefresh(const std::string& languageKey);

}  // namespace LanguageControls

}  // namespace Korvane
