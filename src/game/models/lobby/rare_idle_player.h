#pragma once

#include "engine/base/ref.h"

#include <cstdint>
#include "engine/scene/component.h"

namespace Engine {
class Animator;
}

namespace Korvane {

class BasePlayerCharacterEntity;
enum class ExtraMovementState : uint8_t;

/// Plays the rare idle ("IsIdleRare") on a standing, idle player character after a random 12 to 15 seconds without
/// action, and cancels it the moment the character does anything. The rare idle state's stop behaviour clears the
/// flag at its end; counting then starts again. Without an entity it disables itself; without an animator it waits.
class RareIdlePlayer : public Engine::Component {
public:
    static const int PARAM_IS_IDLE_RARE;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<BasePlayerCharacterEntity> entity;
    float randomDelayMin = 12;
    float randomDelayMax = 15;

    void ProceedReset();
    /// The per-frame cancel test.
    void ProceedResetIfNeeded();
    /// Whether the animator and the stance show the character doing anything (fighting pose, airborne, moving
    /// forward or to the right, dead, or out of the plain standing stance).
    static bool IsBusy(const Engine::Animator& animator, Korvane::ExtraMovementState extraMovementState);
    float Elapsed() const { return _elasped; }
    float Delay() const { return _delay; }

protected:
    void Start() override;
    void Update() override;

private:
    float _elasped = 0;
    float _delay = 0;
};

}  // namespace Korvane
