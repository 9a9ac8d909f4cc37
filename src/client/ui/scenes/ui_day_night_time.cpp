/*
 * Each frame turns the updater's hour of the day into seconds and hands them to the timer.
 */
#include "client/ui/scenes/ui_day_night_time.h"

#include "client/ui/framework/ui_timer.h"
#include "engine/base/describe.h"
#include "game/instance/game_instance.h"
#include "game/network/day_night_time_updater.h"

DESCRIBE(Korvane::UIDayNightTime, Engine::Component, FIELDS(uiTimerDayNightTime));

namespace Korvane {

void UIDayNightTime::Update()
{
    if (!uiTimerDayNightTime)
        return;
    float hours = 0.0f;
    if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
        if (const Engine::Ref<BaseDayNightTimeUpdater>& updater = instance->DayNightTimeUpdater())
            hours = updater->TimeOfDay();
    // Six hours give 6 / 24 * 86400 = 21600 seconds.
    uiTimerDayNightTime->UpdateTime(hours / 24.0f * 86400.0f);
}

}  // namespace Korvane
