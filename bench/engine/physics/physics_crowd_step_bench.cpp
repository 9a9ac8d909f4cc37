// Cost of the physics steps of a frame for a packed crowd: 1,200 characters, each a moving capsule and two hit
// boxes (triggers on kinematic bodies) on child objects that sway every frame, on level ground. A frame of 50 ms
// runs two or three fixed steps, of which only the first finds anything moved.

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace physics_crowd_step_bench {

using Engine::Vec3;

// Times engine frames in which every character's transforms are rewritten just before the step.
// The Crowd constructor resets the process, installs a manual clock, spawns the ground and the
// characters and runs one frame. CrowdFrame then repeats Frame(), which writes transforms,
// advances the clock and steps the frame loop, in that order. The clock and the characters belong
// to one Crowd, whose destructor resets the process again.
constexpr int characterCount = 1'200;
constexpr float fieldHalfSide = 40.0f;

/// A character's capsule, moved by its own code as a controller's is.
class MovedCapsule : public Engine::CapsuleCollider {
protected:
    bool Moves() const override { return true; }
};

// A linear congruential generator with a fixed seed, so repeated runs build the same crowd. Next
// keeps the top 24 bits of the state, as many as a float holds exactly, so unit lies in [0, 1).
class Numbers {
public:
    float Next(float low, float high)
    {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        float unit = static_cast<float>(_state >> 40) / static_cast<float>(1ull << 24);
        return low + (high - low) * unit;
    }

private:
    std::uint64_t _state = 12345;
};

struct Character {
    Engine::Transform* root = nullptr;
    Engine::Transform* boxes[2] = {};
    Vec3 heading{0.0f};
    float phase = 0.0f;
};

class Crowd {
public:
    Crowd()
    {
        Engine::ProcessReset::ResetAll();
        _clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(_clock);
        Engine::SceneObject& ground = Engine::CreateObject("ground");
        // A slab 1 thick centred at -0.5 has its top at y = 0, where the characters' origins are.
        // Its side is 4 * 40 = 160, so it reaches 80 from the centre while the characters stay
        // within 40.
        ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.AddComponent<Engine::BoxCollider>().SetSize(Vec3(4.0f * fieldHalfSide, 1.0f, 4.0f * fieldHalfSide));
        Numbers numbers;
        _characters.resize(characterCount);
        for (Character& character : _characters) {
            Engine::SceneObject& root = Engine::CreateObject("character");
            root.GetTransform().SetPosition(
                Vec3(numbers.Next(-fieldHalfSide, fieldHalfSide), 0.0f, numbers.Next(-fieldHalfSide, fieldHalfSide)));
            MovedCapsule& capsule = root.AddComponent<MovedCapsule>();
            capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.8f);
            character.root = &root.GetTransform();
            for (int i = 0; i < 2; ++i) {
                Engine::SceneObject& box = Engine::CreateObject("hit box");
                box.GetTransform().SetParent(character.root, false);
                // Boxes 0.8 tall centred at 0.6 and 1.4 span 0.2 to 1.0 and 1.0 to 1.8, so they
                // meet without overlapping.
                box.GetTransform().SetLocalPosition(Vec3(0.0f, i == 0 ? 0.6f : 1.4f, 0.0f));
                Engine::BoxCollider& collider = box.AddComponent<Engine::BoxCollider>();
                collider.SetSize(Vec3(0.5f, 0.8f, 0.4f));
                collider.SetIsTrigger(true);
                Engine::Rigidbody& body = box.AddComponent<Engine::Rigidbody>();
                body.SetUseGravity(false);
                body.SetIsKinematic(true);
                character.boxes[i] = &box.GetTransform();
            }
            const float angle = numbers.Next(0.0f, 6.2831853f);
            character.heading = Vec3(std::cos(angle), 0.0f, std::sin(angle)) * numbers.Next(1.0f, 3.0f);
            character.phase = numbers.Next(0.0f, 6.2831853f);
        }
        // One frame runs here so that the first-time work for the new objects stays out of the
        // timed loop.
        Frame();
    }
    ~Crowd() { Engine::ProcessReset::ResetAll(); }

    /// Walks every character and sways its hit boxes as an animation would, then runs one frame of 50 ms.
    void Frame()
    {
        constexpr float dt = 0.05f;
        _time += dt;
        for (Character& character : _characters) {
            Vec3 position = character.root->Position() + character.heading * dt;
            // A step that would leave the field is dropped and the heading reversed. At x = 39.95
            // with a heading of 2 along x, the step of 0.1 would reach 40.05, so the character
            // stays at 39.95 and walks to 39.85 in the next frame.
            if (std::abs(position.x) > fieldHalfSide || std::abs(position.z) > fieldHalfSide) {
                character.heading = -character.heading;
                position = character.root->Position();
            }
            character.root->SetPosition(position);
            const float sway = 0.1f * std::sin(4.0f * _time + character.phase);
            character.boxes[0]->SetLocalPosition(Vec3(sway, 0.6f, 0.0f));
            character.boxes[1]->SetLocalPosition(Vec3(-sway, 1.4f, 0.5f * sway));
        }
        // The clock is manual, so without this advance the step would see no time pass.
        _clock->Advance(dt);
        Engine::FrameLoop::Step();
    }

private:
    std::shared_ptr<Engine::ManualClock> _clock;
    std::vector<Character> _characters;
    float _time = 0.0f;
};

void CrowdFrame(benchmark::State& state)
{
    Crowd crowd;
    for (auto _ : state)
        crowd.Frame();
}
BENCHMARK(CrowdFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace physics_crowd_step_bench

BENCHMARK_MAIN();
