#pragma once

#include "game/entities/character/base_character_entity.h"
#include "game/entities/game_entity_component.h"

#include "engine/base/task.h"

#include <vector>

namespace Korvane {

/// An action component that takes the settled durations of the action it is about to play.
class ICharacterActionComponentPreparation {
public:
    virtual ~ICharacterActionComponentPreparation() = default;
    virtual void OnPrepareActionDurations(std::vector<float> triggerDurations, float totalDuration,
                                          float remainsDurationWithoutSpeedRate, float endTime) = 0;
};

/// Why the server refused a trigger report.
enum class ActionTriggerFailReasons : int32_t { NoValidateData = 0, NotEnoughResources = 1 };

/// The per-character action gate: the server accepts at most one new action per acceptance window, and the
/// animation system reports here the real timings of the action state it enters. The owning client never asks it.
class CharacterActionComponentManager : public BaseGameEntityComponent<BaseCharacterEntity> {
public:
    static constexpr float DEFAULT_TOTAL_DURATION = 2.0f;
    static constexpr float DEFAULT_TRIGGER_DURATION = 1.0f;
    static constexpr float DEFAULT_STATE_SETUP_DELAY = 1.0f;

    /// Seconds that must pass (strictly) between two accepted actions.
    float actionAcceptanceDuration = 0.05f;

    bool IsAcceptNewAction() const;
    void ActionAccepted();
    float LastAcceptTime() const { return _lastAcceptTime; }

    /// When an action of that length, played at that speed, ends on the unscaled clock.
    static float PrepareActionDefaultEndTime(float totalDuration, float animSpeedRate, float additionalTime);
    void SetPreparingActionDurations(std::vector<float> preparingTriggerDurations, float preparingTotalDuration);

    /// Settles the durations and hands them to `listener`: at once when they are known, else after waiting up to
    /// DEFAULT_STATE_SETUP_DELAY for the animation's report. Cancelled with the awaiting routine.
    /// Pitfall: the listener must outlive the wait; the action components await this from their own routines.
    Engine::Task<> PrepareActionDurations(Engine::Ref<ICharacterActionComponentPreparation> listener,
                                          std::vector<float> triggerDurations, float totalDuration,
                                          float totalDurationChange, float animSpeedRate);

private:
    float _lastAcceptTime = 0;
    std::vector<float> _preparingTriggerDurations;
    float _preparingTotalDuration = 0;
    float _preparingTotalDurationChange = 0;
};

}  // namespace Korvane
