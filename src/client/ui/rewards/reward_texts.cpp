/*
 * Small helpers for the reward screens: countdown text, calendar dates and a message dialog. They
 * keep no state of their own.
 */
#include "client/ui/rewards/reward_texts.h"

#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/format.h"
#include "engine/base/time.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_reponse_utils.h"

#include <cmath>

namespace Korvane::MMO::RewardTexts {

std::string CountDown(std::string_view pattern, double seconds)
{
    // Whole seconds toward zero, then each part toward zero, so a past time keeps one sign throughout.
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0.0;
    // The limits keep the cast to 64 bits defined for huge inputs; infinities and NaN have already
    // become 0.
    const auto total = static_cast<std::int64_t>(std::fmax(std::fmin(whole, 9.0e15), -9.0e15));
    // For 93784.9 seconds the total is 93784, which gives 1 day, 2 hours and 3 minutes; the
    // remaining 4 seconds are dropped. For -90061 the parts are -1, -1 and -1.
    const std::int64_t days = total / 86'400;
    const std::int64_t hours = (total % 86'400) / 3'600;
    const std::int64_t minutes = (total % 3'600) / 60;
    return Engine::Strings::Format(pattern, days, hours, minutes);
}

Engine::DateTime LocalNow()
{
    const Engine::Time::DateTime now = Engine::Time::LocalNow();
    // Parts that do not form a valid date give a default DateTime.
    return Engine::DateTime::FromParts(now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond)
        .value_or(Engine::DateTime());
}

bool IsSameDay(const Engine::DateTime& date1, const Engine::DateTime& date2)
{
    return date1.Year() == date2.Year() && date1.Month() == date2.Month() && date1.Day() == date2.Day();
}

void ShowMessage(const std::string& description)
{
    const std::string title = MmoUI::Text(UITextKeys::UI_LABEL_MESSAGE);
    // The scene's dialog is preferred, with the networking dialog as fallback. Without either, the
    // message is dropped.
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowMessageDialog(title, description, true);
    else if (const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog())
        dialog->ShowMessageDialog(title, description);
}

}  // namespace Korvane::MMO::RewardTexts
