#pragma once

#include "engine/scene/transform.h"

#include <benchmark/benchmark.h>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace pose_bench {

/// Folds the local pose of `t` and of everything below it into `hash` (FNV-1a over the values' bits).
inline void FoldLocalPoses(const Engine::Transform& t, std::uint64_t& hash)
{
    const glm::vec3 p = t.LocalPosition();
    const glm::quat r = t.LocalRotation();
    const glm::vec3 s = t.LocalScale();
    const float values[10] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
    for (const float v : values) {
        hash ^= std::bit_cast<std::uint32_t>(v);
        hash *= 1099511628211ull;
    }
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        FoldLocalPoses(t.GetChild(i), hash);
}

/// The main of a bench of posed characters. `--hash [MODE]` makes `count` of them (`Crowd(count, MODE given)`),
/// steps `frames` frames of uneven lengths and prints the digest of every pose after each, so that two builds or two
/// paths can be compared to the bit; anything else runs the benchmarks.
template <class Crowd>
int Main(int argc, char** argv, const char* mode, int count, int frames)
{
    if (argc > 1 && std::strcmp(argv[1], "--hash") == 0) {
        const bool moded = argc > 2 && std::strcmp(argv[2], mode) == 0;
        std::uint64_t hash = 14695981039346656037ull;
        {
            Crowd crowd(count, moded);
            for (int frame = 0; frame < frames; ++frame) {
                crowd.Frame(frame % 7 == 0 ? 0.05f : 0.02f);
                crowd.Digest(hash);
            }
        }
        std::printf("%016llx\n", static_cast<unsigned long long>(hash));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace pose_bench
