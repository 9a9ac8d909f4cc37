// The zombies' animation graphs as a host evaluates them: each a layer mixer over a blend of the zombie model's clips,
// an upper-body layer and an additive one, driven through changing blends and weights of its own, one evaluation each
// a frame. `--hash` runs a fixed script and prints a digest of every bone's local pose after every frame, so that two
// builds can be shown to pose the same to the bit; `--hash shared` evaluates them inside a sharing scope, which hands
// their poses out over several threads, and must print the same.

#include "engine/animation/animation_graph.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/animation/humanoid.h"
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
#include <string>
#include <vector>

#include <unistd.h>

namespace graph_bench {

// Resolves the link to the running program, then drops the file name and the folder holding it: a
// program at /b/bench/graph_bench gives /b. Needs Linux's /proc, and throws when the link cannot
// be resolved.
std::filesystem::path BuildFolder()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

/// Builds without sharing scopes evaluate at once in both modes.
template <class Graph>
concept Shares = requires(Graph& graph) {
    typename Graph::SharingScope;
    graph.EvaluateShared(0.0f);
};

// A template so that `if constexpr` drops the branch a graph type cannot compile. Both branches
// evaluate the graphs in list order with the same dt.
template <class Graph>
void EvaluateAll(const std::vector<Engine::Ref<Graph>>& graphs, float dt, bool shared)
{
    if constexpr (Shares<Graph>) {
        // Named, so that it lives to the end of this block, around the whole loop; an unnamed
        // temporary would end at the semicolon. It is also made when `shared` is false, and is
        // told so.
        const typename Graph::SharingScope scope(shared);
        for (const Engine::Ref<Graph>& graph : graphs)
            if (shared)
                graph->EvaluateShared(dt);
            else
                graph->Evaluate(dt);
    } else {
        for (const Engine::Ref<Graph>& graph : graphs)
            graph->Evaluate(dt);
    }
}

// One zombie's graph, the two mixers that Frame drives, and its own random state. As no state is
// shared, one zombie's draws never shift another's.
struct Zombie {
    Engine::Ref<Engine::AnimationGraph> graph;
    Engine::GraphNode layers;
    Engine::GraphNode moves;
    std::uint32_t state = 0;
    float blend = 0.0f;

    // One step of a linear congruential generator, wrapping modulo 2^32 by unsigned arithmetic.
    // The low bits of such a generator repeat soonest, so the lowest 8 are dropped, leaving 0 to
    // 16777215. From state 4242 the next state is 3779851977 and the result 14765046.
    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Dividing by 999 rather than 1000 lets both 0 and 1 come up. A draw of 14765046 leaves 46,
    // which gives about 0.046.
    float Unit() { return static_cast<float>(Next() % 1000) / 999.0f; }
};

// Owns a temporary scene with one graph for each zombie in it. Time and random draws come from
// fixed steps and seeds, so the same count and the same calls to Frame repeat the same script.
class Horde {
public:
    Horde(int count, bool shared) : _shared(shared)
    {
        // Comes before the clock, clip root and catalog are installed, so that an earlier horde in
        // this process leaves nothing for this one to start from.
        Engine::ProcessReset::ResetAll();
        // This clock moves by the dt that Frame hands it and not by real time, which a repeatable
        // digest depends on.
        _clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(_clock);
        // The process id keeps two builds that run at the same time out of each other's folder.
        _root = std::filesystem::temp_directory_path() /
                ("dravel-graph-bench-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(_root / "scenes");
        std::string scene = R"({"objects": [)";
        // Writes the zombies in rows of 40: number 83 stands at x 3, z 2. The comma goes before
        // every entry but the first, so the list stays valid JSON for any count.
        for (int i = 0; i < count; ++i)
            scene += std::string(i > 0 ? "," : "") + R"({"template": "models/zombie.glb", "name": "Z)" +
                     std::to_string(i) + R"(", "position": [)" + std::to_string(i % 40) + ", 0, " +
                     std::to_string(i / 40) + R"(], "components": [{"$type": "Engine.Animator"}]})";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadScene reads it.
        std::ofstream(_root / "scenes/horde.json") << scene << "]}";
        const std::filesystem::path art = BuildFolder() / "art";
        Engine::ClipLibrary::AddRoot(art);
        // Two folders are given: the temporary one holds the scene, the art folder the model that
        // the scene names.
        _catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root, art});
        Engine::RenderAssets::RegisterLoaders(*_catalog);
        // Only a raw pointer is passed on; `_catalog` keeps ownership, and the destructor has to
        // detach it before freeing it.
        Engine::SceneManager::UseAssetCatalog(_catalog.get());
        Engine::SceneManager::LoadScene("horde");
        _clips = Engine::ClipLibrary::ClipsOf("models/zombie.glb");
        // Clip takes its index modulo the number of clips, so the list must never be empty.
        if (_clips.empty())
            _clips.push_back(Engine::AnimationClip::Blank());
        Engine::BodyMask upper;
        upper.humanBones = {static_cast<int>(Engine::HumanBone::Spine), static_cast<int>(Engine::HumanBone::Chest),
                            static_cast<int>(Engine::HumanBone::Neck), static_cast<int>(Engine::HumanBone::Head),
                            static_cast<int>(Engine::HumanBone::LeftShoulder)};
        for (int i = 0; i < count; ++i) {
            // Finds the object by the name written into the scene above; the two spellings must
            // stay the same.
            Engine::SceneObject& object = *Engine::FindObject("Z" + std::to_string(i));
            _bodies.push_back(&object.GetTransform());
            // This reference holds until the next emplace_back may move the vector's elements, so
            // it is used within this pass only.
            Zombie& zombie = _zombies.emplace_back();
            // Seeds are fixed but differ: 4242, 12161, 20080 and so on. Changing them changes the
            // digest.
            zombie.state = 4242u + 7919u * static_cast<std::uint32_t>(i);
            zombie.graph = Engine::AnimationGraph::Create("Z" + std::to_string(i) + ".Graph");
            Engine::AnimationGraph& graph = *zombie.graph;
            zombie.layers = graph.CreateLayerMixer(3);
            zombie.moves = graph.CreateLinearMixer();
            // The clips sit at thresholds 0, 1 and 2, the range to which Frame clamps the blend.
            // Start times 0.037 apart and speeds of 0.8, 0.9 and 1.0 keep zombies and clips out of
            // step.
            for (std::size_t c = 0; c < 3; ++c) {
                Engine::GraphNode clip = graph.CreateClip(Clip(c));
                clip.SetTime(0.037 * i);
                clip.SetSpeed(0.8f + 0.1f * static_cast<float>(c));
                zombie.moves.AddInput(clip);
                zombie.moves.SetThreshold(static_cast<int>(c), static_cast<float>(c));
            }
            zombie.layers.ConnectInput(0, zombie.moves);
            // Layers 1 and 2 start at weight 0, so at first the blend of moves is all that has
            // weight; Frame raises them later.
            zombie.layers.ConnectInput(1, graph.CreateClip(Clip(3)), 0.0f);
            zombie.layers.SetLayerMask(1, upper);
            zombie.layers.ConnectInput(2, graph.CreateClip(Clip(4)), 0.0f);
            zombie.layers.SetLayerMask(2, upper);
            zombie.layers.SetLayerAdditive(2, true);
            graph.CreateOutput("Output", object.GetComponentInChildren<Engine::Animator>(), zombie.layers);
            graph.Play();
            _graphs.push_back(zombie.graph);
        }
    }
    // The graphs are destroyed first, while the scene and catalog they were built on still stand.
    // The catalog is freed only after the scene manager has let go of it.
    ~Horde()
    {
        for (const Engine::Ref<Engine::AnimationGraph>& graph : _graphs)
            graph->Destroy();
        _graphs.clear();
        _zombies.clear();
        Engine::ProcessReset::ResetAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        _catalog.reset();
        // With an error code, a failed removal does not throw; an exception leaving a destructor
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    // The order of the draws is part of the script: adding, dropping or swapping one changes every
    // later pose of that zombie and so the digest.
    void Frame(float dt)
    {
        for (Zombie& zombie : _zombies) {
            // A random walk with steps from -0.15 to 0.15. Zombie 0 first draws 0.046, a step of
            // about -0.136, which the clamp brings back to 0.
            zombie.blend += (zombie.Unit() - 0.5f) * 0.3f;
            zombie.blend = std::clamp(zombie.blend, 0.0f, 2.0f);
            zombie.moves.SetParameter(zombie.blend);
            if (zombie.Next() % 30 == 0)
                zombie.layers.SetInputWeight(1, zombie.Unit());
            // Unlike layer 1, whose weight holds until it is drawn again, this one falls back to 0
            // on each frame that misses the one-in-eight draw.
            zombie.layers.SetInputWeight(2, zombie.Next() % 8 == 0 ? zombie.Unit() : 0.0f);
            // Now and then a clip new to the zombie's binder, as an attack or a hit brings.
            if (zombie.Next() % 97 == 0)
                zombie.layers.ConnectInput(1, zombie.graph->CreateClip(Clip(zombie.Next())), 0.6f);
        }
        EvaluateAll(_graphs, dt, _shared);
        _clock->Advance(static_cast<double>(dt));
        Engine::FrameLoop::Step();
    }

    /// Folds every local pose below the zombies into `hash`.
    void Digest(std::uint64_t& hash) const
    {
        // Goes through the zombies in the order they were made, so that two runs fold their poses
        // in the same order.
        for (const Engine::Transform* body : _bodies)
            pose_bench::FoldLocalPoses(*body, hash);
    }

private:
    // Wraps the index, so a model with two clips answers index 3 with clip 1, and Frame can pass a
    // raw draw.
    Engine::Ref<Engine::AnimationClip> Clip(std::size_t index) const { return _clips[index % _clips.size()]; }

    bool _shared = false;
    std::shared_ptr<Engine::ManualClock> _clock;
    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetCatalog> _catalog;
    std::vector<Engine::Ref<Engine::AnimationClip>> _clips;
    std::vector<Zombie> _zombies;
    std::vector<Engine::Ref<Engine::AnimationGraph>> _graphs;
    std::vector<const Engine::Transform*> _bodies;
};

void ZombieGraphs(benchmark::State& state)
{
    Horde horde(static_cast<int>(state.range(0)), false);
    // Fifty frames outside the timed loop let the blends and weights spread from their common
    // start before measuring.
    for (int i = 0; i < 50; ++i)
        horde.Frame(0.03f);
    for (auto _ : state)
        horde.Frame(0.03f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ZombieGraphs)->Arg(1000)->Unit(benchmark::kMillisecond);

/// Inside a sharing scope, which hands the samples and composes out over several threads.
void ZombieGraphsShared(benchmark::State& state)
{
    Horde horde(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 50; ++i)
        horde.Frame(0.03f);
    for (auto _ : state)
        horde.Frame(0.03f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ZombieGraphsShared)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace graph_bench

int main(int argc, char** argv)
{
    return pose_bench::Main<graph_bench::Horde>(argc, argv, "shared", 120, 300);
}
