/*
 * Generates the roll operations and the type description of RandomCharacterStats from the one stat
 * list in the header. Each list entry expands to an Apply and a GetRandomed method and to three
 * described fields, so a stat added to the list needs no further code here. The methods keep no
 * state; the caller's generator is advanced by their draws.
 */
#include "game/data/random_character_stats.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "game/core/generic_utils.h"

namespace Korvane {

// With an hpApplyRate of 0.25, a draw of 0.2 applies the bonus and a draw of 0.3 does not.
#define KORVANE_RANDOM_STAT_DEFINITIONS(Name, stem)                                   \
    bool RandomCharacterStats::Apply##Name(Engine::SeededRandom& random) const        \
    {                                                                                 \
        return random.NextDouble() <= stem##ApplyRate;                                \
    }                                                                                 \
    float RandomCharacterStats::GetRandomed##Name(Engine::SeededRandom& random) const \
    {                                                                                 \
        return GenericUtils::RandomFloat(random, min##Name, max##Name);               \
    }
KORVANE_RANDOM_CHARACTER_STATS(KORVANE_RANDOM_STAT_DEFINITIONS)
#undef KORVANE_RANDOM_STAT_DEFINITIONS

// FIELDS takes at most 64 names; the 87 fields are listed through the describer directly.
namespace RandomCharacterStatsDescribe {
const Engine::TypeInfo& Describe()
{
    using DescribedSelf [[maybe_unused]] = RandomCharacterStats;
    ::Engine::Detail::Describer<RandomCharacterStats, void> describer;
// The entry (Hp, hp) describes "minHp", "maxHp" and "hpApplyRate"; 29 stats with three fields each
// give the 87.
#define KORVANE_RANDOM_STAT_FIELD(Name, stem)                       \
    describer.Field("min" #Name, &RandomCharacterStats::min##Name); \
    describer.Field("max" #Name, &RandomCharacterStats::max##Name); \
    describer.Field(#stem "ApplyRate", &RandomCharacterStats::stem##ApplyRate);
    KORVANE_RANDOM_CHARACTER_STATS(KORVANE_RANDOM_STAT_FIELD)
#undef KORVANE_RANDOM_STAT_FIELD
    return describer.Finish();
}
// Initializing this reference at namespace scope is what runs Describe; nothing else here calls
// it.
[[maybe_unused]] const Engine::TypeInfo& described = Describe();
}  // namespace RandomCharacterStatsDescribe

}  // namespace Korvane
