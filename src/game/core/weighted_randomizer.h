#pragma once

#include "engine/base/random.h"
#include "engine/base/time.h"

#include <tsl/ordered_map.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Korvane {

/// Picks one entry of a weight table, each with a chance of weight / sum, walking from the lightest. The randomizer
/// reads the caller's map (it keeps no copy), so the map must outlive it. With noResultWeight n > 0 the empty
/// outcome wins n - 1 of sum + n rolls (a roll equal to sum goes to the heaviest entry). All-zero weights give the
/// entry sorted last. The no-result value is T's zero value.
template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class WeightedRandomizer {
public:
    using Map = tsl::ordered_map<T, int32_t, Hash, Equal>;

    int32_t noResultWeight = 0;

    explicit WeightedRandomizer(const Map* weights) : _weights(weights) {}
    /// Over `spawnRate` itself, not a copy.
    static WeightedRandomizer From(const Map& spawnRate) { return WeightedRandomizer(&spawnRate); }

    /// A seed of 0 draws from the shared generator of T; any other seed gives the same entry every time.
    T TakeOne(int32_t seed) const
    {
        if (_weights == nullptr || _weights->empty())
            return T{};
        std::vector<std::pair<T, int32_t>> sorted = Sort(*_weights);
        int32_t sum = 0;
        for (const auto& [entry, weight] : *_weights)
            sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(weight));
        const int32_t range = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(noResultWeight));
        int32_t roll;
        if (seed != 0) {
            Engine::SeededRandom generator(seed);
            roll = generator.Next(0, range);
        } else
            roll = SharedRandom().Next(0, range);
        if (roll > sum)
            return T{};
        for (const auto& [entry, weight] : sorted) {
            if (roll < weight)
                return entry;
            roll -= weight;
        }
        return sorted.back().first;
    }

    /// The pairs by ascending weight; equal weights keep the map's order.
    static std::vector<std::pair<T, int32_t>> Sort(const Map& weights)
    {
        std::vector<std::pair<T, int32_t>> sorted(weights.begin(), weights.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        return sorted;
    }

private:
    static Engine::SeededRandom& SharedRandom()
    {
        static Engine::SeededRandom random(static_cast<int32_t>(Engine::Time::Ticks() & 0x7FFFFFFF));
        return random;
    }

    const Map* _weights;
};

}  // namespace Korvane
