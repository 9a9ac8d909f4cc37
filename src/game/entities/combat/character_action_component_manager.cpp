/*
 * Limits how often new actions are accepted and settles how long each one lasts. A routine that
 * lacks the timings awaits PrepareActionDurations, which polls the preparing fields once a frame
 * until SetPreparingActionDurations has filled them or the wait runs out. The result goes to the
 * listener together with an end time. Both the gate and the wait use unscaled time, so slowing or
 * pausing game time does not stretch them.
 */
#include "game/entities/combat/character_action_component_manager.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"

namespace Korvane {

namespace character_action_component_manager_cpp {

float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

}  // namespace character_action_component_manager_cpp

bool CharacterActionComponentManager::IsAcceptNewAction() const
{
    // With the default of 0.05, an action accepted at 10.00 still blocks at 10.04 and lets the
    // next one in at 10.06. Asking records nothing; the window restarts only through
    // ActionAccepted.
    return character_action_component_manager_cpp::Now() - _lastAcceptTime > actionAcceptanceDuration;
}

void CharacterActionComponentManager::ActionAccepted()
{
    _lastAcceptTime = character_action_component_manager_cpp::Now();
}

float CharacterActionComponentManager::PrepareActionDefaultEndTime(float totalDuration, float animSpeedRate,
                                                                   float additionalTime)
{
    const float duration = totalDuration > 0 ? totalDuration : DEFAULT_TOTAL_DURATION;
    // A length of 3 at speed 1.5, asked at 10 with 0.5 extra, ends at 12.5: the extra time is not
    // divided by the speed. The speed is a divisor and must be above 0.
    return duration / animSpeedRate + character_action_component_manager_cpp::Now() + additionalTime;
}

void CharacterActionComponentManager::SetPreparingActionDurations(std::vector<float> preparingTriggerDurations,
                                                                  float preparingTotalDuration)
{
    _preparingTriggerDurations = std::move(preparingTriggerDurations);
    _preparingTotalDuration = preparingTotalDuration;
}

Engine::Task<> CharacterActionComponentManager::PrepareActionDurations(
    Engine::Ref<ICharacterActionComponentPreparation> listener, std::vector<float> triggerDurations,
    float totalDuration, float totalDurationChange, float animSpeedRate)
{
    float remainsDuration = 0;
    if (!triggerDurations.empty() && totalDuration >= 0) {
        remainsDuration = totalDuration + totalDurationChange;
    } else {
        // Overwriting the fields with the caller's incomplete values drops an earlier action's
        // report, which would otherwise end this wait on its first frame.
        _preparingTriggerDurations = triggerDurations;
        _preparingTotalDuration = totalDuration;
        _preparingTotalDurationChange = totalDurationChange;
        float countDown = DEFAULT_STATE_SETUP_DELAY;
        while (true) {
            co_await Engine::Wait::NextFrame();
            countDown -= Engine::Time::UnscaledDeltaTime();
            // The timeout is tested before the report, so it wins when both fall in one frame. The
            // duration change is not added to the default.
            if (countDown <= 0) {
                triggerDurations.assign(1, DEFAULT_TRIGGER_DURATION);
                remainsDuration = DEFAULT_TRIGGER_DURATION;
                break;
            }
            if (animSpeedRate > 1 || (!_preparingTriggerDurations.empty() && _preparingTotalDuration >= 0)) {
                triggerDurations = _preparingTriggerDurations;
                remainsDuration = _preparingTotalDuration + _preparingTotalDurationChange;
                break;
            }
        }
        // A quickened action that stopped waiting before any model reported its animation (none does where nothing
        // is drawn) still strikes once, as an action whose report never came.
        if (triggerDurations.empty()) {
            triggerDurations.assign(1, DEFAULT_TRIGGER_DURATION);
            remainsDuration = DEFAULT_TRIGGER_DURATION;
        }
    }
    if (listener)
        listener->OnPrepareActionDurations(std::move(triggerDurations), totalDuration, remainsDuration,
                                           PrepareActionDefaultEndTime(remainsDuration, animSpeedRate, 0));
}

DESCRIBE(Korvane::CharacterActionComponentManager, Engine::Component, FIELDS(actionAcceptanceDuration));

}  // namespace Korvane
