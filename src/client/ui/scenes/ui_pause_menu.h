#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Engine {
class Text;
}

namespace Korvane {

/// On the in-game menu and the panels opened from it. While one shows, the world stands still where this device alone
/// plays in it (offline, or a LAN host with no guest) and the title, when given, says "Paused"; where others play on (a
/// host with guests, or a guest) the world goes on and the title names the menu. A guest who joins a paused host ends
/// the pause at once. The world's time scale is 0 while any of them pauses and 1 once none does.
class UIPauseMenu : public Engine::Component {
public:
    Engine::Ref<Engine::Text> title;
    std::string pausedTextKey = "UI_PAUSED";
    std::string pausedText = "Paused";
    std::string menuTextKey = "UI_MENU";
    std::string menuText = "Menu";

    /// Whether this device alone plays in the world, so that stopping its clock stops nobody else's game.
    static bool PlaysAlone();
    bool IsPausing() const { return _pausing; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();
    void Resume();

    bool _pausing = false;
};

}  // namespace Korvane
