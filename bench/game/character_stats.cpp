// Reading a stat of an unchanged character allocates nothing and recomputes nothing; a change is paid for once, on
// the next read. Every allocation of the program is counted; a benchmark whose steady state allocates, or that
// recomputes more often than the character changes, reports an error.
#include "engine/assets/data_asset.h"
#include "engine/base/process_reset.h"
#include "game/character/character_data.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include "support/allocation_hook.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// Counts stat additions through a hook the game calls, and uses that count to tell whether reading
// a character's cache recomputed its stats. World resets the process and sets up one soldier and a
// level 10 record; both benchmarks then read once before they take a baseline, so that building
// the cache is not charged to the loop. The count is never set back, so only differences between
// two readings of it mean anything.
long long additions = 0;
}  // namespace

namespace {

using namespace Korvane;
using Engine::Testing::AllocationHook::ProgramAllocations;

void CountAddition(CharacterStats&, const CharacterStats&)
{
    ++additions;
}

struct World {
    // The game instance becomes the singleton before the soldier is registered, and the record
    // takes its data id from that soldier.
    World()
    {
        Engine::ProcessReset::ResetAll();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        soldier = Engine::DataAsset::Create<PlayerCharacter>("soldier");
        soldier->id = "soldier";
        soldier->stats.baseStats.hp = 100;
        soldier->stats.statsIncreaseEachLevel.hp = 10;
        std::vector<Engine::Ref<BaseCharacter>> characters{soldier};
        GameInstance::AddCharacters(characters);
        GameExtensionInstance::onAddCharacterStats = &CountAddition;
        record.SetDataId(soldier->DataId());
        record.SetLevel(10);
    }

    Engine::Ref<GameInstance> instance;
    Engine::Ref<PlayerCharacter> soldier;
    CharacterData record;
};

void ReadUnchangedCharacter(benchmark::State& state)
{
    World world;
    CharacterDataCacheManager::GetCaches(world.record);
    const std::uint64_t allocationsBefore = ProgramAllocations();
    const long long additionsBefore = additions;
    for (auto _ : state)
        benchmark::DoNotOptimize(CharacterDataCacheManager::GetCaches(world.record)->MaxHp());
    if (ProgramAllocations() != allocationsBefore)
        state.SkipWithError("reading an unchanged character allocated");
    if (additions != additionsBefore)
        state.SkipWithError("reading an unchanged character recomputed its stats");
}
BENCHMARK(ReadUnchangedCharacter);

void ChangeThenReadManyTimes(benchmark::State& state)
{
    World world;
    CharacterDataCacheManager::GetCaches(world.record);
    world.record.SetLevel(11);
    const long long beforeOne = additions;
    // This single read after a level change shows how many additions one recompute makes, the unit
    // for the check at the end.
    CharacterDataCacheManager::GetCaches(world.record);
    const long long perRecompute = additions - beforeOne;
    long long changes = 0;
    const long long additionsBefore = additions;
    std::int32_t level = 11;
    for (auto _ : state) {
        // Cycles through levels 1 to 50 and never sets the same level twice running, so each pass
        // is a real change: the first sets 13, and a counter of 49 gives 50, then 50 gives 1.
        world.record.SetLevel(++level % 50 + 1);
        ++changes;
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(CharacterDataCacheManager::GetCaches(world.record)->MaxHp());
    }
    // Ten reads follow each change, but only one may recompute, so 1,000 changes must cost exactly
    // 1,000 times perRecompute.
    if (additions - additionsBefore != changes * perRecompute)
        state.SkipWithError("a change was not paid for exactly once");
}
BENCHMARK(ChangeThenReadManyTimes);

}  // namespace

BENCHMARK_MAIN();
