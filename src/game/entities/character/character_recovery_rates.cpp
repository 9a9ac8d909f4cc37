// The arithmetic of recovery ticks, apart from the entities so that it stands on its own.
#include "game/entities/character/character_recovery_data.h"
#include "game/entities/character/character_skill_and_buff_component.h"

#include "engine/base/numbers.h"

#include <algorithm>

namespace Korvane {

// An amount of 2.5 at rate 0.5 adds 1.25: 1 is returned and 0.25 stays for the next call.
int32_t CharacterRecoveryData::Accumulate(float& accumulator, float amount, float rate)
{
    accumulator += amount * rate;
    // Written as a negation so that NaN also returns 0.
    if (!(accumulator >= 1))
        return 0;
    const int32_t whole = Engine::Numbers::ToInt(accumulator);
    const int32_t taken = whole > 0 ? whole : 0;
    accumulator -= static_cast<float>(taken);
    return taken;
}

// The last tick is cut to the time left: with duration 10, a tick of 0.5 and 0.2 remaining, the
// share is 0.02, so the shares add up to 1.
float CharacterSkillAndBuffComponent::BuffTickRate(float updatingTime, float remainsBefore, float duration,
                                                   bool willDamageEverySeconds)
{
    if (willDamageEverySeconds)
        return 1;
    if (!(duration > 0))
        return 0;
    const float applied = std::max(0.0f, std::min(updatingTime, remainsBefore));
    return applied / duration;
}

}  // namespace Korvane
