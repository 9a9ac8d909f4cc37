/*
 * Repeats UpdateIndicator from Update on a game-time schedule while the repetition is on.
 */
#include "game/core/base_periodic_method_repeater.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"

DESCRIBE(Korvane::BasePeriodicMethodRepeater, Engine::Component, FIELDS(updateRepeatDelay));

namespace Korvane {

void BasePeriodicMethodRepeater::SetupUpdating()
{
    _repeating = true;
    _nextUpdateTime = Engine::Time::Seconds() + updateRepeatDelay;
    UpdateIndicator();
}

void BasePeriodicMethodRepeater::Update()
{
    if (!_repeating || Engine::Time::Seconds() < _nextUpdateTime)
        return;
    // Counted from now, not from the due time: due at 10.0 but run at 10.3 with a delay of 1, the
    // next is 11.3.
    _nextUpdateTime = Engine::Time::Seconds() + updateRepeatDelay;
    UpdateIndicator();
}

}  // namespace Korvane
