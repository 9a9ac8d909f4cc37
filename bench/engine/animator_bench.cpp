// The players' animators as a host runs them: survivors with the game's own controller (nine layers, blend trees,
// upper-body masks) and clips, each driven through moves, stances, jumps, attacks and reloads of its own, one
// Update each a frame. `--hash` runs a fixed script instead and prints a digest of every bone's local pose after
// every frame, so that two builds can be shown to pose the same to the bit; `--hash frame-loop` runs it with the
// animators stepped by the frame loop, as a game steps them, which shares their poses out over several threads.

#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/render/model_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include "pose_bench_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace animator_bench {

std::filesystem::path BuildFolder()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

/// The controller without its state behaviours, which are the game's classes; the bench sets what they would.
std::string ControllerText()
{
    const std::filesystem::path source = BuildFolder().parent_path().parent_path() /
                                         "content/templates/characters/survivor/survivor_tps_controller.json";
    std::ifstream in(source);
    std::stringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    for (std::size_t at = text.find("\"behaviours\""); at != std::string::npos; at = text.find("\"behaviours\"")) {
        std::size_t open = text.find('[', at);
        int depth = 0;
        std::size_t end = open;
        for (; end < text.size(); ++end) {
            depth += text[end] == '[' ? 1 : text[end] == ']' ? -1 : 0;
            if (depth == 0)
                break;
        }
        std::size_t start = at;
        while (start > 0 && text[start - 1] != ',' && text[start - 1] != '{')
            --start;
        if (start > 0 && text[start - 1] == ',')
            --start;  // drop the comma before the member
        text.erase(start, end + 1 - start);
    }
    return text;
}

/// What one survivor does, from a seed: a new move, stance or action every so often.
struct Driver {
    Engine::Animator* animator = nullptr;
    std::uint32_t state = 0;
    float moveX = 0.0f, moveY = 0.0f;
    int stance = 0;  // 0 stand, 1 crouch, 2 prone
    int actionFrames = 0;
    float upperWeight = 0.0f;
    bool reloading = false;
    bool airborne = false;

    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float Unit() { return static_cast<float>(Next() % 1000) / 999.0f; }

    /// Sets what the character would, then steps the animator unless the frame loop is to.
    void Frame(float dt, int layerStand, int layerCrouch, int layerProne, int layerHand, bool step)
    {
        Engine::Animator& a = *animator;
        if (Next() % 40 == 0) {
            moveX = Unit() * 2.0f - 1.0f;
            moveY = Unit() * 3.0f - 1.0f;
            if (Next() % 3 == 0)
                moveX = moveY = 0.0f;
        }
        if (Next() % 200 == 0)
            stance = static_cast<int>(Next() % 3);
        if (actionFrames > 0 && --actionFrames == 0) {
            a.SetInteger("AttackState", 0);
            a.SetInteger("ReloadState", 0);
            reloading = false;
        }
        if (actionFrames == 0 && Next() % 25 == 0) {
            actionFrames = 5 + static_cast<int>(Next() % 20);
            if (Next() % 4 == 0) {
                reloading = true;
                a.SetInteger("ReloadState", 1);
            } else {
                a.SetInteger("AttackState", 1 + static_cast<int>(Next() % 5));
            }
        }
        airborne = airborne ? Next() % 12 != 0 : Next() % 300 == 0;
        a.SetInteger("DeadState", 0);
        a.SetInteger("HitState", 0);
        a.SetFloat("HorizontalMove", moveX, 0.1f, dt);
        a.SetFloat("VerticalMove", moveY, 0.1f, dt);
        a.SetBool("IsJumping", airborne);
        a.SetBool("IsGround", !airborne);
        a.SetBool("IsSwim", false);
        a.SetBool("IsStand", stance == 0);
        a.SetBool("IsCrouch", stance == 1);
        a.SetBool("IsProne", stance == 2);
        a.SetBool("IsWalk", false);
        a.SetBool("IsMoving", moveX * moveX + moveY * moveY > 0.01f);
        a.SetBool("IsPoseAim", actionFrames > 0);
        // The pose layers fade toward the stance's, as the character model smooths them.
        upperWeight += (1.0f - upperWeight) * std::min(1.0f, dt * 8.0f);
        a.SetLayerWeight(layerStand, stance == 0 ? upperWeight : 0.0f);
        a.SetLayerWeight(layerCrouch, stance == 1 ? upperWeight : 0.0f);
        a.SetLayerWeight(layerProne, stance == 2 ? upperWeight : 0.0f);
        a.SetLayerWeight(layerHand, reloading ? 0.0f : 1.0f);
        if (Next() % 90 == 0)
            upperWeight = 0.0f;
        if (step)
            a.Update(dt);
    }
};

class Crowd {
public:
    /// `frameLoop`: the animators are stepped by frames of the loop rather than one by one.
    explicit Crowd(int survivors, bool frameLoop = false) : _frameLoop(frameLoop)
    {
        Engine::ProcessReset::ResetAll();
        _clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(_clock);
        _root = std::filesystem::temp_directory_path() /
                ("dravel-animator-bench-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(_root / "scenes");
        std::filesystem::create_directories(_root / "anim");
        std::ofstream(_root / "anim/survivor.json") << ControllerText();
        std::string scene = R"({"objects": [)";
        for (int i = 0; i < survivors; ++i)
            scene += std::string(i > 0 ? "," : "") + R"({"template": "models/survivor.glb", "name": "S)" +
                     std::to_string(i) + R"(", "position": [)" + std::to_string(i % 20) + ", 0, " +
                     std::to_string(i / 20) +
                     R"(], "components": [{"$type": "Engine.Animator", "controller": "anim/survivor.json"}]})";
        std::ofstream(_root / "scenes/crowd.json") << scene << "]}";
        const std::filesystem::path art = BuildFolder() / "art";
        Engine::ClipLibrary::AddRoot(art);
        _catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root, art});
        Engine::RenderAssets::RegisterLoaders(*_catalog);
        Engine::SceneManager::UseAssetCatalog(_catalog.get());
        Engine::SceneManager::LoadScene("crowd");
        for (int i = 0; i < survivors; ++i) {
            Engine::SceneObject& object = *Engine::FindObject("S" + std::to_string(i));
            Driver& driver = _drivers.emplace_back();
            driver.animator = object.GetComponent<Engine::Animator>().Get();
            driver.state = 12345u + 7919u * static_cast<std::uint32_t>(i);
            _bodies.push_back(&object.GetTransform());
        }
        Engine::Animator& first = *_drivers.front().animator;
        first.Update(0.0f);
        _stand = first.GetLayerIndex("Stand Upper Actions");
        _crouch = first.GetLayerIndex("Crouch Upper Actions");
        _prone = first.GetLayerIndex("Prone Upper Actions");
        _hand = first.GetLayerIndex("Pose Hand R");
    }
    ~Crowd()
    {
        _drivers.clear();
        Engine::ProcessReset::ResetAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        _catalog.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    void Frame(float dt)
    {
        for (Driver& driver : _drivers)
            driver.Frame(dt, _stand, _crouch, _prone, _hand, !_frameLoop);
        if (_frameLoop) {
            _clock->Advance(static_cast<double>(dt));
            Engine::FrameLoop::Step();
        }
    }

    /// Folds every local pose below the survivors into `hash`.
    void Digest(std::uint64_t& hash) const
    {
        for (const Engine::Transform* body : _bodies)
            pose_bench::FoldLocalPoses(*body, hash);
    }

private:
    bool _frameLoop = false;
    std::shared_ptr<Engine::ManualClock> _clock;
    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetCatalog> _catalog;
    std::vector<Driver> _drivers;
    std::vector<const Engine::Transform*> _bodies;
    int _stand = -1, _crouch = -1, _prone = -1, _hand = -1;
};

void PlayersAnimators(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i)
        crowd.Frame(0.03f);
    for (auto _ : state)
        crowd.Frame(0.03f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlayersAnimators)->Arg(200)->Unit(benchmark::kMillisecond);

/// Stepped by the frame loop, which shares the samples and composes out over several threads.
void PlayersAnimatorsFrameLoop(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 100; ++i)
        crowd.Frame(0.03f);
    for (auto _ : state)
        crowd.Frame(0.03f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlayersAnimatorsFrameLoop)->Arg(200)->Unit(benchmark::kMillisecond);

/// The same with the caches emptied before each frame, as the rest of a host's frame leaves them.
void PlayersAnimatorsCold(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i)
        crowd.Frame(0.03f);
    std::vector<std::uint64_t> other(6u << 20, 1);  // 48 MB, more than the last cache level holds
    std::uint64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::uint64_t& word : other)
            sum += ++word;
        state.ResumeTiming();
        crowd.Frame(0.03f);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlayersAnimatorsCold)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace animator_bench

int main(int argc, char** argv)
{
    return pose_bench::Main<animator_bench::Crowd>(argc, argv, "frame-loop", 60, 600);
}
