#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/body_mask.h"
#include "engine/base/ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationGraph;
class Animator;
class GraphScript;

namespace Detail {
struct GraphNodeData;
}
namespace animation_graph {
struct Batch;
}

enum class GraphNodeKind : std::uint8_t { Clip, Mixer, LayerMixer, Script, LinearMixer, PlanarMixer };

/// A handle to one node of a graph, like a pointer: its operations change the node, not the handle, so they are
/// const. It reads as invalid once the node or its graph is destroyed; operations on an invalid handle do nothing and
/// read as zero. Copy it freely.
class GraphNode {
public:
    GraphNode() = default;

    bool IsValid() const;
    GraphNodeKind Kind() const;
    AnimationGraph* Graph() const { return _graph.Get(); }

    // Inputs: ports 0..count-1, each empty or holding a node with a weight.
    int InputCount() const;
    /// Grows with empty ports or drops the last ones (disconnecting them).
    void SetInputCount(int count) const;
    GraphNode Input(int port) const;
    float InputWeight(int port) const;
    void SetInputWeight(int port, float weight) const;
    /// Puts `source` at `port` (growing the ports when needed), replacing what was there. Refused (false) for a
    /// source of another graph or one that would make a cycle.
    bool ConnectInput(int port, const GraphNode& source, float weight = 1.0f) const;
    /// Adds `source` on a new last port; returns the port, or -1 when refused.
    int AddInput(const GraphNode& source, float weight = 1.0f) const;
    void DisconnectInput(int port) const;

    // Time, in seconds. It advances by delta times speed while the node plays, and keeps running past the duration.
    double Time() const;
    void SetTime(double seconds) const;
    float Speed() const;
    void SetSpeed(float speed) const;
    /// Clip nodes: the clip's length unless set.
    double Duration() const;
    void SetDuration(double seconds) const;
    /// Time has reached the duration.
    bool IsDone() const;
    void Play() const;
    void Pause() const;
    bool IsPlaying() const;

    // Clip nodes
    Ref<AnimationClip> Clip() const;
    bool ApplyFootIk() const;
    void SetApplyFootIk(bool apply) const;
    bool ApplyNodeIk() const;
    void SetApplyNodeIk(bool apply) const;

    // Layer mixers: input i is layer i; its weight is the layer weight.
    void SetLayerMask(int layer, BodyMask mask) const;
    BodyMask LayerMask(int layer) const;
    void SetLayerAdditive(int layer, bool additive) const;
    bool IsLayerAdditive(int layer) const;

    // Linear and planar mixers: thresholds of their inputs, and the parameter that sets the input weights.
    void SetThreshold(int port, float threshold) const;
    void SetPosition(int port, glm::vec2 position) const;
    void SetParameter(float x, float y = 0.0f) const;

    /// Script nodes: the node's own copy of the script.
    GraphScript* Script() const;
    template <class T>
    T* ScriptAs() const
    {
        return dynamic_cast<T*>(Script());
    }

    bool operator==(const GraphNode& other) const = default;

private:
    friend class AnimationGraph;
    GraphNode(Ref<AnimationGraph> graph, int index, std::uint32_t generation)
        : _graph(std::move(graph)), _index(index), _generation(generation)
    {}
    Detail::GraphNodeData* Find() const;

    Ref<AnimationGraph> _graph;
    int _index = -1;
    std::uint32_t _generation = 0;
};

/// The logic of a script node. The graph copies the template it is given (through its described fields, so derived
/// classes must be described) and calls the copy once when the node is made and before every evaluation.
class GraphScript {
public:
    virtual ~GraphScript() = default;
    virtual void OnNodeCreate(const GraphNode& self) {}
    virtual void PrepareFrame(const GraphNode& self, float deltaTime) {}
    /// Starts loading what PrepareFrame reads (its own fields, the objects they lead to), without waiting for any of
    /// it and changing nothing. A shared evaluation calls it just before the scripts run, with the script's first
    /// lines loaded already.
    virtual void PrefetchFrame() const noexcept {}
};

/// A tree of animation nodes evaluated by hand: Evaluate(dt) runs the scripts, advances the playing nodes' times and
/// poses each output's animator (whose own controller then stops posing it). A stopped graph's Evaluate does
/// nothing. Held by Refs; Destroy ends every node and releases the animators, after which IsValid is false.
///
/// EvaluateShared does the same, but inside a SharingScope (main thread), after a frame of many such evaluations, it
/// runs the scripts at once and hands the advance of the times, the sampling and the composing to the worker pool,
/// while the caller goes on; the pose is written to the bones on the main thread, before anything else is done with the
/// graph, and at the latest when the scope ends, in the order of the evaluations. Pitfall: the bones keep their
/// last pose until then, so a caller that reads them in between calls FinishPending first.
class AnimationGraph final : public Object {
public:
    /// While one lives, the graphs' shared evaluations may be put off; the end of the outermost one writes every pose
    /// still waiting.
    /// `share` false opens nothing (a scope that only some callers want).
    class SharingScope {
    public:
        explicit SharingScope(bool share = true);
        ~SharingScope();
        SharingScope(const SharingScope&) = delete;
        SharingScope& operator=(const SharingScope&) = delete;

    private:
        bool _open;
    };

    static Ref<AnimationGraph> Create(std::string name);
    ~AnimationGraph() override;

    const std::string& Name() const noexcept { return _name; }
    bool IsValid() const noexcept { return !_destroyed; }
    void Destroy();

    void Play() { _playing = true; }
    void Stop() { _playing = false; }
    bool IsPlaying() const noexcept { return _playing && !_destroyed; }
    void Evaluate(float deltaTime);
    void EvaluateShared(float deltaTime);
    /// Writes the pose of a shared evaluation that still waits for its write; nothing when none waits.
    void FinishPending()
    {
        if (_waiting)
            WritePending();
    }

    GraphNode CreateClip(Ref<AnimationClip> clip);
    GraphNode CreateMixer(int inputCount = 0);
    GraphNode CreateLayerMixer(int inputCount = 0);
    GraphNode CreateScript(const GraphScript& script, int inputCount = 0);
    GraphNode CreateLinearMixer();
    GraphNode CreatePlanarMixer();
    /// Ends the node and takes it out of every input it was in.
    void DestroyNode(const GraphNode& node);
    int NodeCount() const;
    /// Counts the nodes ended so far, Destroy included: a node handle found valid stays valid, and its script stays
    /// the same object, for as long as this count is unchanged. For callers that keep what a handle led to.
    std::uint64_t RemovalCount() const noexcept { return _removals; }

    /// Drives `animator` from `source` (settable later with SetOutputSource).
    int CreateOutput(std::string name, Ref<Animator> animator, const GraphNode& source = {});
    void SetOutputSource(int output, const GraphNode& source);
    GraphNode OutputSource(int output) const;
    int OutputCount() const noexcept;
    /// A named float curve's value in an output's last pose (0 when none played).
    float GetAnimatedFloat(int output, std::string_view name) const;

    std::string DebugName() const override;

private:
    friend class GraphNode;
    friend struct animation_graph::Batch;
    struct Output;
    struct Evaluation;
    struct Pending;

    AnimationGraph() = default;
    template <class T, class... Args>
    friend Ref<T> MakeShared(Args&&... args);

    GraphNode Make(GraphNodeKind kind, int inputCount);
    Detail::GraphNodeData* At(int index, std::uint32_t generation);
    bool Reaches(int from, int to);
    void Advance(int index, double deltaTime, std::vector<std::uint8_t>& seen);
    /// Advances every output's playing nodes once, each node once however many outputs reach it.
    void AdvanceOutputs(double deltaTime, std::vector<std::uint8_t>& seen);
    void Run(float deltaTime, bool share);
    /// Queues the outputs' poses and the advance of the times for the pool; false when this evaluation is to
    /// advance and pose at once.
    bool Defer(float deltaTime);
    void ComposePending() noexcept;
    void SettlePending() noexcept;
    void WritePending();
    static void ComposeStream(void* context) noexcept;
    static void FinishShared();
    /// Moves this graph to the end of the round of shared evaluations, after starting to load the memory of the
    /// graphs that followed it in the last round.
    void JoinRound() noexcept;
    void LeaveRound() noexcept;
    /// One stage of loading this graph's memory ahead of its evaluation: each reads only what the one before loaded.
    void PrefetchStage(int stage) const noexcept;

    std::string _name;
    bool _playing = false;
    bool _destroyed = false;
    std::uint64_t _removals = 0;
    std::vector<std::unique_ptr<Detail::GraphNodeData>> _nodes;
    /// The indices of the living nodes that hold a script, in rising order: an evaluation calls their scripts
    /// without visiting every node.
    std::vector<int> _scriptNodes;
    std::vector<Output> _outputs;
    /// A shared evaluation's poses, kept from one to the next; `_waiting` while they wait for their write.
    std::unique_ptr<Pending> _pending;
    bool _waiting = false;
    /// The round of shared evaluations, in the order they last came (main thread only): a frame's evaluations
    /// mostly follow the last frame's, so each starts loading the next few. Left on destruction.
    AnimationGraph* _roundPrevious = nullptr;
    AnimationGraph* _roundNext = nullptr;
    bool _inRound = false;
};

}  // namespace Engine
