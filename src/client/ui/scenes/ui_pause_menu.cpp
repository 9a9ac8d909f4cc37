/*
 * Stops the world's clock while an enabled menu finds this device playing alone, and restarts it
 * when the last pausing menu lets go. Each menu checks again on enabling and on every update, so a
 * change in connections takes effect while it is open. The menus share one process-wide count, and
 * each one's own flag limits it to a single share.
 */
#include "client/ui/scenes/ui_pause_menu.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/ui/text_graphic.h"
#include "game/instance/language_manager.h"
#include "game/network/base_game_network_manager.h"

DESCRIBE(Korvane::UIPauseMenu, Engine::Component, FIELDS(title, pausedTextKey, pausedText, menuTextKey, menuText));

namespace Korvane {

namespace ui_pause_menu_cpp {

int& Pausing()
{
    static int count = 0;
    return count;
}

// Clears shares left from before a reset, which would otherwise keep the count from reaching 0
// again.
const Engine::ProcessReset::Registration reset{"Korvane.UIPauseMenu", [] { Pausing() = 0; }};

}  // namespace ui_pause_menu_cpp

bool UIPauseMenu::PlaysAlone()
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager || !manager->IsServer())
        return false;
    const Engine::ConnectionId own = manager->LocalClientConnectionId();
    for (const Engine::ConnectionId id : manager->ConnectionIds())
        if (id != own)
            return false;
    return true;
}

void UIPauseMenu::OnEnable()
{
    Apply();
}

void UIPauseMenu::OnDisable()
{
    Resume();
}

void UIPauseMenu::Update()
{
    Apply();
}

void UIPauseMenu::Apply()
{
    const bool alone = PlaysAlone();
    if (alone && !_pausing) {
        _pausing = true;
        // With two menus pausing the count is 2; closing one leaves 1 and the clock stays stopped.
        ++ui_pause_menu_cpp::Pausing();
        Engine::Time::SetTimeScale(0.0f);
    } else if (!alone) {
        Resume();
    }
    if (title) {
        const std::string text = alone ? LanguageManager::GetText(pausedTextKey, pausedText)
                                       : LanguageManager::GetText(menuTextKey, menuText);
        if (title->GetText() != text)
            title->SetText(text);
    }
}

void UIPauseMenu::Resume()
{
    // Apply calls this on every update in company, so a menu without a share must not take
    // another's.
    if (!_pausing)
        return;
    _pausing = false;
    if (--ui_pause_menu_cpp::Pausing() <= 0) {
        ui_pause_menu_cpp::Pausing() = 0;
        Engine::Time::SetTimeScale(1.0f);
    }
}

}  // namespace Korvane
