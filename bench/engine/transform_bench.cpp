// A crowd of skeletons moved and read as a host frame does: each character's root moves (marking its whole
// skeleton), both hands are read (composing the spine and arms), an arm is turned and read again. The skeletons are
// made side by side, so that each one's transforms lie apart in memory as a host's do.

#include "engine/base/process_reset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace transform_bench {

constexpr int characters = 200;

struct Skeleton {
    Engine::Transform* root = nullptr;
    Engine::Transform* leftUpperArm = nullptr;
    Engine::Transform* leftHand = nullptr;
    Engine::Transform* rightHand = nullptr;
    Engine::Transform* head = nullptr;
};

// A humanoid's shape: hips, a spine of four, a neck and head with a dozen face bones, two arms of three with five
// fingers of three each and a held prop of ten parts on the right hand, two legs of four. About 100 transforms.
class Crowd {
public:
    Crowd()
    {
        Engine::ProcessReset::ResetAll();
        _skeletons.resize(characters);
        // Each step adds one bone to every skeleton, so the skeletons' transforms interleave in memory.
        Step([](Skeleton& s, Builder& b) { s.root = b.Add(nullptr, {0, 0, 0}); });
        Step([](Skeleton&, Builder& b) { b.hips = b.Add(b.Last(), {0, 1, 0}); });
        for (int i = 0; i < 4; ++i)
            Step([](Skeleton&, Builder& b) { b.spine = b.Add(b.spine ? b.spine : b.hips, {0, 0.15f, 0}); });
        Step([](Skeleton& s, Builder& b) { s.head = b.Add(b.Add(b.spine, {0, 0.1f, 0}), {0, 0.1f, 0}); });
        for (int i = 0; i < 12; ++i)
            Step([](Skeleton& s, Builder& b) { b.Add(s.head, {0.01f, 0.02f, 0.03f}); });
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -1.0f : 1.0f;
            Step([x](Skeleton&, Builder& b) { b.arm = b.Add(b.Add(b.spine, {x * 0.1f, 0, 0}), {x * 0.1f, 0, 0}); });
            Step([side, x](Skeleton& s, Builder& b) {
                if (side == 0)
                    s.leftUpperArm = b.arm;
                b.arm = b.Add(b.Add(b.arm, {x * 0.3f, 0, 0}), {x * 0.25f, 0, 0});
                (side == 0 ? s.leftHand : s.rightHand) = b.arm;
            });
            for (int finger = 0; finger < 5; ++finger)
                Step([x](Skeleton&, Builder& b) {
                    b.Add(b.Add(b.Add(b.arm, {x * 0.05f, 0, 0.01f}), {x * 0.03f, 0, 0}), {x * 0.02f, 0, 0});
                });
        }
        for (int i = 0; i < 10; ++i)
            Step([](Skeleton& s, Builder& b) { b.Add(s.rightHand, {0, 0, 0.1f}); });
        for (int side = 0; side < 2; ++side)
            Step([side](Skeleton&, Builder& b) {
                Engine::Transform* at = b.hips;
                for (int i = 0; i < 4; ++i)
                    at = b.Add(at, {side == 0 ? -0.1f : 0.1f, -0.25f, 0});
            });
    }
    ~Crowd() { Engine::ProcessReset::ResetAll(); }

    void Frame(float t)
    {
        const glm::quat turn = glm::angleAxis(t, glm::vec3(1, 0, 0));
        glm::vec3 sum(0.0f);
        for (std::size_t i = 0; i < _skeletons.size(); ++i) {
            const Skeleton& s = _skeletons[i];
            s.root->SetLocalPosition({static_cast<float>(i), 0, t});
            sum += s.leftHand->Position() + s.rightHand->Position() + s.head->Position();
            s.leftUpperArm->SetLocalRotation(turn);
            sum += s.leftHand->Position();
        }
        benchmark::DoNotOptimize(sum);
    }

private:
    struct Builder {
        std::vector<Engine::Transform*> made;
        Engine::Transform* hips = nullptr;
        Engine::Transform* spine = nullptr;
        Engine::Transform* arm = nullptr;
        Engine::Transform* Last() const { return made.back(); }
        Engine::Transform* Add(Engine::Transform* parent, glm::vec3 position)
        {
            Engine::SceneObject& object =
                parent != nullptr ? Engine::CreateObject("bone", *parent) : Engine::CreateObject("bone");
            object.GetTransform().SetLocalPosition(position);
            made.push_back(&object.GetTransform());
            return made.back();
        }
    };

    template <class Add>
    void Step(const Add& add)
    {
        for (std::size_t i = 0; i < _skeletons.size(); ++i)
            add(_skeletons[i], _builders[i]);
    }

    std::vector<Skeleton> _skeletons;
    std::vector<Builder> _builders{characters};
};

// Between frames the rest of a host's frame passes through the caches; here a buffer larger than them does.
void CrowdOfSkeletons(benchmark::State& state)
{
    Crowd crowd;
    std::vector<std::uint64_t> other(64u << 17);  // 64 MB
    float t = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < other.size(); i += 8)
            ++other[i];
        state.ResumeTiming();
        t += 0.01f;
        crowd.Frame(t);
    }
    benchmark::DoNotOptimize(other.data());
}
BENCHMARK(CrowdOfSkeletons);

}  // namespace transform_bench

BENCHMARK_MAIN();
