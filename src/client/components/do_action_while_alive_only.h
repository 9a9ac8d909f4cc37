#pragma once

#include "engine/base/authored_event.h"
#include "engine/scene/component.h"
#include "game/instance/language.h"

#include <string>
#include <vector>

namespace Korvane {

/// Lets a UI action run only while the playing character is alive: DoAction raises onAbleToDoAction then, else
/// onNotAbleToDoAction and an error dialog with the message in the current language.
class DoActionWhileAliveOnly : public Engine::Component {
public:
    Engine::AuthoredEvent<> onAbleToDoAction;
    Engine::AuthoredEvent<> onNotAbleToDoAction;
    std::string notAbleToDoActionMessage =
        "Your character is dead, you have to respawn your character before doing it.";
    std::vector<LanguageData> languageSpecificNotAbleToDoActionMessages;

    void DoAction();
};

}  // namespace Korvane
