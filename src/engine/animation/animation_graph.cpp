#include "engine/animation/animation_graph.h"

#include "engine/animation/animation_controller.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_runtime.h"
#include "engine/base/codec.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/object_copy.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/base/worker_pool.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

namespace Engine {

namespace Detail {

/// A line of its own, the fields the main thread reads on every evaluation (the scripts' handles, the script) in
/// its first 64 bytes, so that one load brings them.
struct alignas(64) GraphNodeData {
    struct Port {
        int node = -1;
        std::uint32_t generation = 0;
        float weight = 0.0f;
        BodyMask mask;
        bool additive = false;
        float threshold = 0.0f;
        glm::vec2 position{0.0f};
    };

    GraphNodeKind kind = GraphNodeKind::Mixer;
    bool alive = true;
    bool playing = true;
    bool footIk = false;
    bool nodeIk = false;
    std::uint32_t generation = 1;
    float speed = 1.0f;
    std::vector<Port> inputs;
    std::unique_ptr<GraphScript> script;
    double time = 0.0;
    double duration = -1.0;  ///< Negative: the clip's length (clips) or none.
    Ref<AnimationClip> clip;
};

}  // namespace Detail

using NodeData = Detail::GraphNodeData;

struct AnimationGraph::Output {
    std::string name;
    Ref<Animator> animator;
    GraphNode source;
    std::vector<std::pair<std::string, float>> floats;
};

/// What a shared evaluation leaves for the pool and the write: by output to pose, its binder, its source and the
/// pose composed for it.
struct AnimationGraph::Pending {
    struct Pose {
        std::size_t output = 0;
        PoseBinder* binder = nullptr;
        Pin animator;  ///< Its binder stays in memory while a thread may use it, though the animator be destroyed.
        int index = -1;
        std::uint32_t generation = 0;
        /// A clip that the binder has not bound yet: binding walks the transforms, so the main thread poses it.
        bool missed = false;
        ComposedPose pose;
    };
    std::vector<Pose> poses;  ///< The first `count` are this evaluation's; the others keep their storage.
    std::size_t count = 0;
    std::size_t slot = 0;                ///< In the scope's queue.
    float deltaTime = 0.0f;              ///< By which the composing advances the nodes' times first.
    std::atomic<std::uint8_t> claim{2};  ///< 0 queued, 1 being composed, 2 composed.
    std::exception_ptr error;
};

namespace animation_graph {

/// With this many shared evaluations in the scopes of one of the last frames that had any, the shared evaluations
/// are put off; with fewer (a client, a test), each poses at once. A host updates its characters in frames of
/// different sizes, so the largest of the last few frames decides.
constexpr std::size_t batchFrom = 32;
constexpr std::size_t framesKept = 8;
/// The worker threads join a scope once it has put off this many: a scope of a few poses composes them itself at its
/// end, as waking the threads would cost it more.
constexpr std::size_t streamFrom = 16;

/// The open scopes' put-off evaluations in order (main thread only), and those handed out to the worker threads.
struct Batch {
    int scopes = 0;
    std::int64_t frame = -1;
    std::size_t sharedThisFrame = 0;
    std::array<std::size_t, framesKept> sharedEarlier{};  ///< By the frames that had shared evaluations, round.
    std::size_t earlierAt = 0;
    std::size_t sharedPeak = 0;  ///< The largest of them.
    /// Held until the scope's end, so that no graph goes while a thread may read it.
    std::vector<Ref<AnimationGraph>> queue;
    /// Beside each queued graph, what its write reads first, so that the end's writes fetch it a few graphs ahead.
    std::vector<AnimationGraph::Pending*> pendings;
    bool streaming = false;  ///< The worker threads run ComposeStream.
    /// Handed out in order. Poses beyond its room wait for the main thread.
    WorkerPool::HandOut<AnimationGraph> handedOut;
};

/// The last graph of the round of shared evaluations (see AnimationGraph::JoinRound). A plain pointer, so that a
/// graph outliving every other static can still leave the round.
constinit AnimationGraph* roundTail = nullptr;
/// How far ahead of an evaluation the graphs of the last round are loaded: the farthest only names its object, each
/// nearer one reads what the stage before loaded.
constexpr int roundStages = 4;
/// The nodes of a graph loaded ahead, at most: a character's graph has about ten.
constexpr std::size_t roundNodes = 16;

Batch& TheBatch()
{
    static Batch batch;
    return batch;
}

void StopStream(Batch& batch)
{
    if (!batch.streaming)
        return;
    batch.handedOut.Close();
}

// A graph left waiting composes its pose on the main thread when next touched.
void Reset()
{
    Batch& batch = TheBatch();
    if (batch.streaming) {
        StopStream(batch);
        WorkerPool::EndLoops();
    }
    batch.streaming = false;
    batch.queue.clear();
    batch.pendings.clear();
    batch.scopes = 0;
    batch.frame = -1;
    batch.sharedThisFrame = 0;
    batch.sharedEarlier = {};
    batch.earlierAt = 0;
    batch.sharedPeak = 0;
}

// Before the scene's reset, which frees the animators whose binders threads may still be using.
const ProcessReset::Registration registration{"animation graph batch", &Reset, ProcessReset::SchedulerOrder - 200};

}  // namespace animation_graph

// ----- GraphNode

NodeData* GraphNode::Find() const
{
    AnimationGraph* graph = _graph.Get();
    if (graph == nullptr)
        return nullptr;
    // Whatever is done through a handle comes after the graph's last pose is written, as when poses were written at
    // once; and no thread reads the nodes while they change.
    graph->FinishPending();
    return graph->At(_index, _generation);
}

bool GraphNode::IsValid() const
{
    return Find() != nullptr;
}

GraphNodeKind GraphNode::Kind() const
{
    const NodeData* data = Find();
    return data != nullptr ? data->kind : GraphNodeKind::Mixer;
}

int GraphNode::InputCount() const
{
    const NodeData* data = Find();
    return data != nullptr ? static_cast<int>(data->inputs.size()) : 0;
}

void GraphNode::SetInputCount(int count) const
{
    if (NodeData* data = Find(); data != nullptr && count >= 0)
        data->inputs.resize(static_cast<std::size_t>(count));
}

GraphNode GraphNode::Input(int port) const
{
    const NodeData* data = Find();
    if (data == nullptr || port < 0 || port >= static_cast<int>(data->inputs.size()))
        return {};
    const NodeData::Port& input = data->inputs[static_cast<std::size_t>(port)];
    if (_graph->At(input.node, input.generation) == nullptr)
        return {};
    return GraphNode(_graph, input.node, input.generation);
}

float GraphNode::InputWeight(int port) const
{
    const NodeData* data = Find();
    if (data == nullptr || port < 0 || port >= static_cast<int>(data->inputs.size()))
        return 0.0f;
    return data->inputs[static_cast<std::size_t>(port)].weight;
}

void GraphNode::SetInputWeight(int port, float weight) const
{
    NodeData* data = Find();
    if (data != nullptr && port >= 0 && port < static_cast<int>(data->inputs.size()) && std::isfinite(weight))
        data->inputs[static_cast<std::size_t>(port)].weight = weight;
}

bool GraphNode::ConnectInput(int port, const GraphNode& source, float weight) const
{
    NodeData* data = Find();
    if (data == nullptr || port < 0 || !source.IsValid() || source._graph != _graph)
        return false;
    if (source._index == _index || _graph->Reaches(source._index, _index))
        return false;
    if (port >= static_cast<int>(data->inputs.size()))
        data->inputs.resize(static_cast<std::size_t>(port) + 1);
    NodeData::Port& input = data->inputs[static_cast<std::size_t>(port)];
    input.node = source._index;
    input.generation = source._generation;
    input.weight = weight;
    return true;
}

int GraphNode::AddInput(const GraphNode& source, float weight) const
{
    const int port = InputCount();
    if (!ConnectInput(port, source, weight))
        return -1;
    return port;
}

void GraphNode::DisconnectInput(int port) const
{
    NodeData* data = Find();
    if (data != nullptr && port >= 0 && port < static_cast<int>(data->inputs.size())) {
        NodeData::Port& input = data->inputs[static_cast<std::size_t>(port)];
        input.node = -1;
        input.generation = 0;
    }
}

double GraphNode::Time() const
{
    const NodeData* data = Find();
    return data != nullptr ? data->time : 0.0;
}

void GraphNode::SetTime(double seconds) const
{
    if (NodeData* data = Find(); data != nullptr && std::isfinite(seconds))
        data->time = seconds;
}

float GraphNode::Speed() const
{
    const NodeData* data = Find();
    return data != nullptr ? data->speed : 0.0f;
}

void GraphNode::SetSpeed(float speed) const
{
    if (NodeData* data = Find(); data != nullptr && std::isfinite(speed))
        data->speed = speed;
}

double GraphNode::Duration() const
{
    const NodeData* data = Find();
    if (data == nullptr)
        return 0.0;
    if (data->duration >= 0.0)
        return data->duration;
    return data->clip ? static_cast<double>(data->clip->length) : 0.0;
}

void GraphNode::SetDuration(double seconds) const
{
    if (NodeData* data = Find(); data != nullptr && std::isfinite(seconds))
        data->duration = seconds;
}

bool GraphNode::IsDone() const
{
    return IsValid() && Time() >= Duration();
}

void GraphNode::Play() const
{
    if (NodeData* data = Find())
        data->playing = true;
}

void GraphNode::Pause() const
{
    if (NodeData* data = Find())
        data->playing = false;
}

bool GraphNode::IsPlaying() const
{
    const NodeData* data = Find();
    return data != nullptr && data->playing;
}

Ref<AnimationClip> GraphNode::Clip() const
{
    const NodeData* data = Find();
    return data != nullptr ? data->clip : Ref<AnimationClip>();
}

bool GraphNode::ApplyFootIk() const
{
    const NodeData* data = Find();
    return data != nullptr && data->footIk;
}

void GraphNode::SetApplyFootIk(bool apply) const
{
    if (NodeData* data = Find())
        data->footIk = apply;
}

bool GraphNode::ApplyNodeIk() const
{
    const NodeData* data = Find();
    return data != nullptr && data->nodeIk;
}

void GraphNode::SetApplyNodeIk(bool apply) const
{
    if (NodeData* data = Find())
        data->nodeIk = apply;
}

void GraphNode::SetLayerMask(int layer, BodyMask mask) const
{
    NodeData* data = Find();
    if (data == nullptr || layer < 0)
        return;
    if (layer >= static_cast<int>(data->inputs.size()))
        data->inputs.resize(static_cast<std::size_t>(layer) + 1);
    data->inputs[static_cast<std::size_t>(layer)].mask = std::move(mask);
}

BodyMask GraphNode::LayerMask(int layer) const
{
    const NodeData* data = Find();
    if (data == nullptr || layer < 0 || layer >= static_cast<int>(data->inputs.size()))
        return {};
    return data->inputs[static_cast<std::size_t>(layer)].mask;
}

void GraphNode::SetLayerAdditive(int layer, bool additive) const
{
    NodeData* data = Find();
    if (data == nullptr || layer < 0)
        return;
    if (layer >= static_cast<int>(data->inputs.size()))
        data->inputs.resize(static_cast<std::size_t>(layer) + 1);
    data->inputs[static_cast<std::size_t>(layer)].additive = additive;
}

bool GraphNode::IsLayerAdditive(int layer) const
{
    const NodeData* data = Find();
    return data != nullptr && layer >= 0 && layer < static_cast<int>(data->inputs.size()) &&
           data->inputs[static_cast<std::size_t>(layer)].additive;
}

void GraphNode::SetThreshold(int port, float threshold) const
{
    NodeData* data = Find();
    if (data != nullptr && port >= 0 && port < static_cast<int>(data->inputs.size()))
        data->inputs[static_cast<std::size_t>(port)].threshold = threshold;
}

void GraphNode::SetPosition(int port, glm::vec2 position) const
{
    NodeData* data = Find();
    if (data != nullptr && port >= 0 && port < static_cast<int>(data->inputs.size()))
        data->inputs[static_cast<std::size_t>(port)].position = position;
}

void GraphNode::SetParameter(float x, float y) const
{
    NodeData* data = Find();
    if (data == nullptr || (data->kind != GraphNodeKind::LinearMixer && data->kind != GraphNodeKind::PlanarMixer))
        return;
    BlendTree tree;
    tree.kind = data->kind == GraphNodeKind::LinearMixer ? BlendTreeKind::Linear : BlendTreeKind::Planar;
    for (const NodeData::Port& input : data->inputs)
        tree.children.push_back({{}, input.threshold, input.position, 1.0f});
    const std::vector<float> weights = AnimatorBlend::Weights(tree, x, y);
    for (std::size_t i = 0; i < weights.size(); ++i)
        data->inputs[i].weight = weights[i];
}

GraphScript* GraphNode::Script() const
{
    const NodeData* data = Find();
    return data != nullptr ? data->script.get() : nullptr;
}

// ----- AnimationGraph

Ref<AnimationGraph> AnimationGraph::Create(std::string name)
{
    Ref<AnimationGraph> graph = MakeShared<AnimationGraph>();
    graph->_name = std::move(name);
    return graph;
}

AnimationGraph::~AnimationGraph()
{
    LeaveRound();
    for (Output& output : _outputs)
        if (output.animator)
            output.animator->SetDrivenByGraph(false);
}

std::string AnimationGraph::DebugName() const
{
    return fmt::format("graph '{}'", _name);
}

void AnimationGraph::Destroy()
{
    FinishPending();
    for (Output& output : _outputs)
        if (output.animator)
            output.animator->SetDrivenByGraph(false);
    _outputs.clear();
    _nodes.clear();
    _scriptNodes.clear();
    ++_removals;
    _destroyed = true;
    _playing = false;
}

NodeData* AnimationGraph::At(int index, std::uint32_t generation)
{
    if (_destroyed || index < 0 || index >= static_cast<int>(_nodes.size()))
        return nullptr;
    NodeData* data = _nodes[static_cast<std::size_t>(index)].get();
    return data->alive && data->generation == generation ? data : nullptr;
}

bool AnimationGraph::Reaches(int from, int to)
{
    // Whether `to` is already below `from`: connecting `from` under `to` would close a loop.
    std::vector<int> pending{from};
    std::vector<std::uint8_t> seen(_nodes.size(), 0);
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        if (at == to)
            return true;
        if (at < 0 || at >= static_cast<int>(_nodes.size()) || seen[static_cast<std::size_t>(at)] != 0)
            continue;
        seen[static_cast<std::size_t>(at)] = 1;
        for (const NodeData::Port& input : _nodes[static_cast<std::size_t>(at)]->inputs)
            if (At(input.node, input.generation) != nullptr)
                pending.push_back(input.node);
    }
    return false;
}

GraphNode AnimationGraph::Make(GraphNodeKind kind, int inputCount)
{
    FinishPending();
    if (_destroyed)
        return {};
    auto data = std::make_unique<NodeData>();
    data->kind = kind;
    data->inputs.resize(static_cast<std::size_t>(std::max(0, inputCount)));
    // Reuse a dead slot with a new generation, so old handles to it read as invalid.
    for (std::size_t i = 0; i < _nodes.size(); ++i)
        if (!_nodes[i]->alive) {
            data->generation = _nodes[i]->generation + 1;
            _nodes[i] = std::move(data);
            return GraphNode(RefTo(*this), static_cast<int>(i), _nodes[i]->generation);
        }
    _nodes.push_back(std::move(data));
    return GraphNode(RefTo(*this), static_cast<int>(_nodes.size() - 1), 1);
}

GraphNode AnimationGraph::CreateClip(Ref<AnimationClip> clip)
{
    GraphNode node = Make(GraphNodeKind::Clip, 0);
    if (NodeData* data = node.Find())
        data->clip = clip ? std::move(clip) : AnimationClip::Blank();
    return node;
}

GraphNode AnimationGraph::CreateMixer(int inputCount)
{
    return Make(GraphNodeKind::Mixer, inputCount);
}

GraphNode AnimationGraph::CreateLayerMixer(int inputCount)
{
    return Make(GraphNodeKind::LayerMixer, inputCount);
}

GraphNode AnimationGraph::CreateLinearMixer()
{
    return Make(GraphNodeKind::LinearMixer, 0);
}

GraphNode AnimationGraph::CreatePlanarMixer()
{
    return Make(GraphNodeKind::PlanarMixer, 0);
}

GraphNode AnimationGraph::CreateScript(const GraphScript& script, int inputCount)
{
    GraphNode node = Make(GraphNodeKind::Script, inputCount);
    NodeData* data = node.Find();
    if (data == nullptr)
        return node;
    // The node plays its own copy, made through the script class's described fields.
    const TypeInfo* type = Types::Find(typeid(script));
    if (type == nullptr) {
        DestroyNode(node);
        throw TypeError(
            fmt::format("script class {} is not described, so it cannot be copied", ReadableClassName(typeid(script))));
    }
    CopyContext context;
    const Instance copy = CopyNew(Instance{dynamic_cast<void*>(const_cast<GraphScript*>(&script)), type}, context);
    data->script.reset(static_cast<GraphScript*>(copy.type->Upcast(copy.address, TypeOf<GraphScript>())));
    if (data->script) {
        _scriptNodes.insert(std::lower_bound(_scriptNodes.begin(), _scriptNodes.end(), node._index), node._index);
        try {
            data->script->OnNodeCreate(node);
        } catch (...) {
            Log::Exception(this, "OnNodeCreate");
        }
    }
    return node;
}

void AnimationGraph::DestroyNode(const GraphNode& node)
{
    // The handle may live in the node's own script (a script ending itself), which is freed below.
    const GraphNode target = node;
    NodeData* data = target.Find();
    if (data == nullptr || target._graph.Get() != this)
        return;
    data->alive = false;
    ++_removals;
    if (data->script) {
        const auto listed = std::lower_bound(_scriptNodes.begin(), _scriptNodes.end(), target._index);
        if (listed != _scriptNodes.end() && *listed == target._index)
            _scriptNodes.erase(listed);
    }
    data->script.reset();
    data->clip.Reset();
    data->inputs.clear();
    for (Output& output : _outputs)
        if (output.source == target)
            output.source = {};
}

int AnimationGraph::NodeCount() const
{
    int count = 0;
    for (const auto& node : _nodes)
        count += node->alive ? 1 : 0;
    return count;
}

int AnimationGraph::CreateOutput(std::string name, Ref<Animator> animator, const GraphNode& source)
{
    FinishPending();
    if (_destroyed)
        return -1;
    Output& output = _outputs.emplace_back();
    output.name = std::move(name);
    output.animator = std::move(animator);
    output.source = source;
    if (output.animator)
        output.animator->SetDrivenByGraph(true);
    return static_cast<int>(_outputs.size() - 1);
}

int AnimationGraph::OutputCount() const noexcept
{
    return static_cast<int>(_outputs.size());
}

void AnimationGraph::SetOutputSource(int output, const GraphNode& source)
{
    FinishPending();
    if (output >= 0 && output < OutputCount())
        _outputs[static_cast<std::size_t>(output)].source = source;
}

GraphNode AnimationGraph::OutputSource(int output) const
{
    if (output < 0 || output >= OutputCount() || !_outputs[static_cast<std::size_t>(output)].source.IsValid())
        return {};
    return _outputs[static_cast<std::size_t>(output)].source;
}

float AnimationGraph::GetAnimatedFloat(int output, std::string_view name) const
{
    const_cast<AnimationGraph*>(this)->FinishPending();
    if (output < 0 || output >= OutputCount())
        return 0.0f;
    for (const auto& [floatName, value] : _outputs[static_cast<std::size_t>(output)].floats)
        if (floatName == name)
            return value;
    return 0.0f;
}

void AnimationGraph::AdvanceOutputs(double deltaTime, std::vector<std::uint8_t>& seen)
{
    // Through the indices, not the handles: a handle's look-up writes a waiting pose, and this also runs on the worker
    // threads while the pose waits.
    seen.assign(_nodes.size(), 0);
    for (const Output& output : _outputs)
        if (At(output.source._index, output.source._generation) != nullptr)
            Advance(output.source._index, deltaTime, seen);
}

void AnimationGraph::Advance(int index, double deltaTime, std::vector<std::uint8_t>& seen)
{
    if (seen[static_cast<std::size_t>(index)] != 0)
        return;
    seen[static_cast<std::size_t>(index)] = 1;
    NodeData& data = *_nodes[static_cast<std::size_t>(index)];
    if (data.playing)
        data.time += deltaTime * static_cast<double>(data.speed);
    for (const NodeData::Port& input : data.inputs)
        if (At(input.node, input.generation) != nullptr)
            Advance(input.node, deltaTime, seen);
}

namespace animation_graph {

/// Storage that every graph's evaluation reuses, so that a frame's evaluations allocate nothing once warmed up and
/// share memory that stays in the cache. A layer mixer takes the level of its depth in the walk, so nested mixers
/// never share one. It holds nothing from one evaluation to the next: evaluating runs no outside code, so no
/// evaluation starts inside another.
struct Scratch {
    struct Level {
        std::vector<PoseBuffer> layers;
        ComposedPose pose;
    };
    std::vector<std::uint8_t> seen;
    PoseBuffer outputBuffer;
    ComposedPose outputPose;
    std::vector<std::unique_ptr<Level>> levels;

    Level& At(int depth)
    {
        const auto level = static_cast<std::size_t>(depth);
        while (levels.size() <= level)
            levels.push_back(std::make_unique<Level>());
        return *levels[level];
    }
};

Scratch& SharedScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

}  // namespace animation_graph

struct AnimationGraph::Evaluation {
    AnimationGraph& graph;
    PoseBinder& binder;
    animation_graph::Scratch& scratch;
    /// Off the main thread: a clip the binder has not bound is not sampled, and `missed` tells.
    bool offMain = false;
    bool missed = false;

    /// Adds the pose of a node to `buffer`, which is for a layer of `mask`.
    void Into(int index, std::uint32_t generation, PoseBuffer& buffer, float weight, int depth, const BodyMask& mask)
    {
        NodeData* data = graph.At(index, generation);
        if (data == nullptr || !(weight > 0.0f) || depth > 64)
            return;
        switch (data->kind) {
            case GraphNodeKind::Clip:
                if (data->clip) {
                    if (offMain && !binder.IsBound(*data->clip)) {
                        missed = true;
                        return;
                    }
                    binder.Sample(buffer, *data->clip, static_cast<float>(data->time), weight, mask);
                }
                return;
            case GraphNodeKind::LayerMixer:
                Accumulate(buffer, Layers(*data, depth), weight);
                return;
            default:
                for (const NodeData::Port& input : data->inputs)
                    Into(input.node, input.generation, buffer, weight * input.weight, depth + 1, mask);
                return;
        }
    }

    const ComposedPose& Layers(const NodeData& data, int depth)
    {
        animation_graph::Scratch::Level& level = scratch.At(depth);
        std::vector<PoseBuffer>& layers = level.layers;
        if (layers.size() < data.inputs.size())
            layers.resize(data.inputs.size());
        for (std::size_t i = 0; i < data.inputs.size(); ++i) {
            const NodeData::Port& input = data.inputs[i];
            // A layer above the first at no weight is left out of the pose below, so it is not gathered.
            if (i > 0 && !(input.weight > 0.0f))
                continue;
            layers[i].Clear(binder.BindingCount(), binder.FloatCount());
            layers[i].additive = i > 0 && input.additive;
            Into(input.node, input.generation, layers[i], 1.0f, depth + 1, i == 0 ? BodyMask::Blank() : input.mask);
        }
        ComposedPose& pose = level.pose;
        binder.StartPose(pose);
        for (std::size_t i = 0; i < data.inputs.size(); ++i)
            binder.Compose(pose, layers[i], data.inputs[i].weight, i == 0 ? BodyMask::Blank() : data.inputs[i].mask);
        return pose;
    }

    /// A composed pose added to a buffer as one clip of `weight`.
    void Accumulate(PoseBuffer& buffer, const ComposedPose& pose, float weight)
    {
        buffer.totalWeight += weight;
        const std::size_t n = pose.written.size();
        if (buffer.position.size() < n) {
            buffer.position.resize(n, glm::vec3(0.0f));
            buffer.rotation.resize(n, glm::vec4(0.0f));
            buffer.scale.resize(n, glm::vec3(0.0f));
            buffer.positionWeight.resize(n, 0.0f);
            buffer.rotationWeight.resize(n, 0.0f);
            buffer.scaleWeight.resize(n, 0.0f);
            buffer.shapes.resize(n);
        }
        if (buffer.isTouched.size() < buffer.position.size())
            buffer.isTouched.resize(buffer.position.size(), 0);
        for (std::size_t b = 0; b < n; ++b) {
            const std::uint8_t written = pose.written[b];
            if (written != 0)
                buffer.Touch(b);
            if ((written & 1) != 0) {
                buffer.position[b] += weight * pose.position[b];
                buffer.positionWeight[b] += weight;
            }
            if ((written & 2) != 0) {
                glm::vec4 q(pose.rotation[b].x, pose.rotation[b].y, pose.rotation[b].z, pose.rotation[b].w);
                if (glm::dot(pose.rotation[b], binder.BindingAt(b).restRotation) < 0.0f)
                    q = -q;
                buffer.rotation[b] += weight * q;
                buffer.rotationWeight[b] += weight;
            }
            if ((written & 4) != 0) {
                buffer.scale[b] += weight * pose.scale[b];
                buffer.scaleWeight[b] += weight;
            }
            if ((written & 8) != 0) {
                // A posed shape counts as keyed by the part of the weight that its influence covers.
                std::vector<ShapeSum>& sums = buffer.shapes[b];
                if (sums.size() < pose.shapes[b].size())
                    sums.resize(pose.shapes[b].size());
                for (std::size_t i = 0; i < pose.shapes[b].size(); ++i) {
                    const ShapePose& shape = pose.shapes[b][i];
                    if (!shape.written)
                        continue;
                    sums[i].value += weight * shape.animated;
                    sums[i].weight += weight * shape.influence;
                    sums[i].keyed = true;
                }
            }
        }
        if (buffer.floats.size() < pose.floats.size()) {
            buffer.floats.resize(pose.floats.size(), 0.0f);
            buffer.floatWeight.resize(pose.floats.size(), 0.0f);
        }
        for (std::size_t f = 0; f < pose.floats.size(); ++f)
            if (pose.floatWritten[f] != 0) {
                buffer.floats[f] += weight * pose.floats[f];
                buffer.floatWeight[f] += weight;
            }
    }
};

void AnimationGraph::Evaluate(float deltaTime)
{
    Run(deltaTime, false);
}

void AnimationGraph::EvaluateShared(float deltaTime)
{
    Run(deltaTime, true);
}

void AnimationGraph::Run(float deltaTime, bool share)
{
    // A pose still waiting for its write is written first, as it was before this evaluation.
    FinishPending();
    if (!IsPlaying())
        return;
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f)
        deltaTime = 0.0f;
    const Pin keep(*this);
    if (share && animation_graph::TheBatch().scopes > 0)
        JoinRound();
    // In the order of the nodes; a script may make or end nodes, so the next one is found again after each call,
    // and a script node made further on is called in this same round.
    for (int next = 0; !_destroyed;) {
        const auto listed = std::lower_bound(_scriptNodes.begin(), _scriptNodes.end(), next);
        if (listed == _scriptNodes.end())
            break;
        const int i = *listed;
        next = i + 1;
        NodeData& data = *_nodes[static_cast<std::size_t>(i)];
        try {
            data.script->PrepareFrame(GraphNode(RefTo(*this), i, data.generation), deltaTime);
        } catch (...) {
            Log::Exception(this, "PrepareFrame");
        }
    }
    if (_destroyed)
        return;
    // A put-off evaluation advances the times where it composes, on a worker thread: nothing reads them before its
    // pose is written.
    if (share && Defer(deltaTime))
        return;
    animation_graph::Scratch& scratch = animation_graph::SharedScratch();
    AdvanceOutputs(deltaTime, scratch.seen);
    for (Output& output : _outputs) {
        Animator* animator = output.animator.Get();
        if (animator == nullptr || !output.source.IsValid())
            continue;
        PoseBinder& binder = animator->Binder();
        Evaluation evaluation{*this, binder, scratch};
        PoseBuffer& buffer = scratch.outputBuffer;
        buffer.Clear(binder.BindingCount(), binder.FloatCount());
        buffer.additive = false;
        evaluation.Into(output.source._index, output.source._generation, buffer, 1.0f, 0, BodyMask::Blank());
        ComposedPose& pose = scratch.outputPose;
        binder.StartPose(pose);
        binder.Compose(pose, buffer, 1.0f, BodyMask::Blank());
        binder.Write(pose);
        animator->StoreAnimatedFloats(pose);
        output.floats.clear();
        for (std::size_t f = 0; f < pose.floats.size() && f < binder.FloatCount(); ++f)
            if (pose.floatWritten[f] != 0)
                output.floats.emplace_back(binder.FloatName(f), pose.floats[f]);
    }
}

void AnimationGraph::JoinRound() noexcept
{
    // The graphs that followed this one in the last round mostly come next again, several entities' updates apart:
    // each is a stage further in loading its memory, the farthest only named.
    std::array<const AnimationGraph*, animation_graph::roundStages> ahead{};
    const AnimationGraph* next = _roundNext;
    for (int d = 0; d < animation_graph::roundStages && next != nullptr; ++d) {
        ahead[static_cast<std::size_t>(d)] = next;
        if (d + 1 < animation_graph::roundStages)
            next = next->_roundNext;
    }
    for (int d = animation_graph::roundStages - 1; d >= 0; --d)
        if (const AnimationGraph* graph = ahead[static_cast<std::size_t>(d)])
            graph->PrefetchStage(animation_graph::roundStages - 1 - d);
    PrefetchStage(animation_graph::roundStages);
    if (animation_graph::roundTail == this)
        return;
    LeaveRound();
    _inRound = true;
    _roundPrevious = animation_graph::roundTail;
    if (_roundPrevious != nullptr)
        _roundPrevious->_roundNext = this;
    animation_graph::roundTail = this;
}

void AnimationGraph::LeaveRound() noexcept
{
    // Never in it: a graph that no shared evaluation reached reads nothing shared as it goes.
    if (!_inRound)
        return;
    _inRound = false;
    if (_roundPrevious != nullptr)
        _roundPrevious->_roundNext = _roundNext;
    if (_roundNext != nullptr)
        _roundNext->_roundPrevious = _roundPrevious;
    if (animation_graph::roundTail == this)
        animation_graph::roundTail = _roundPrevious;
    _roundPrevious = nullptr;
    _roundNext = nullptr;
}

void AnimationGraph::PrefetchStage(int stage) const noexcept
{
    // Only reads, and never what a worker thread writes (a waiting graph's threads write its nodes' times alone).
    const auto lines = [](const void* address, std::size_t bytes) {
        const auto* at = static_cast<const char*>(address);
        for (std::size_t offset = 0; offset < bytes; offset += 64)
            __builtin_prefetch(at + offset);
    };
    if (stage == 0) {
        // Named only: this object is not loaded yet.
        lines(this, sizeof(AnimationGraph));
        return;
    }
    const std::size_t nodes = std::min(_nodes.size(), animation_graph::roundNodes);
    switch (stage) {
        case 1:
            __builtin_prefetch(AnchorOf().get());
            lines(_nodes.data(), nodes * sizeof(_nodes[0]));
            __builtin_prefetch(_scriptNodes.data());
            lines(_outputs.data(), _outputs.size() * sizeof(Output));
            __builtin_prefetch(_pending.get());
            return;
        case 2:
            for (std::size_t i = 0; i < nodes; ++i)
                __builtin_prefetch(_nodes[i].get());
            for (const Output& output : _outputs)
                output.animator.Prefetch();
            return;
        case 3:
            for (std::size_t i = 0; i < nodes; ++i) {
                const NodeData& data = *_nodes[i];
                if (!data.alive)
                    continue;
                lines(data.inputs.data(), std::min<std::size_t>(data.inputs.size(), 3) * sizeof(NodeData::Port));
                if (data.script)
                    lines(data.script.get(), 256);
            }
            return;
        default:
            // This graph's own, just before its scripts run.
            for (const int index : _scriptNodes)
                if (const GraphScript* script = _nodes[static_cast<std::size_t>(index)]->script.get())
                    script->PrefetchFrame();
            return;
    }
}

bool AnimationGraph::Defer(float deltaTime)
{
    animation_graph::Batch& batch = animation_graph::TheBatch();
    if (batch.scopes == 0)
        return false;
    if (const std::int64_t frame = Time::FrameCount(); frame != batch.frame) {
        if (batch.frame >= 0) {
            batch.sharedEarlier[batch.earlierAt] = batch.sharedThisFrame;
            batch.earlierAt = (batch.earlierAt + 1) % batch.sharedEarlier.size();
            batch.sharedPeak = *std::max_element(batch.sharedEarlier.begin(), batch.sharedEarlier.end());
        }
        batch.frame = frame;
        batch.sharedThisFrame = 0;
    }
    ++batch.sharedThisFrame;
    if (batch.sharedPeak < animation_graph::batchFrom)
        return false;
    if (!_pending)
        _pending = std::make_unique<Pending>();
    Pending& pending = *_pending;
    pending.count = 0;
    for (std::size_t o = 0; o < _outputs.size(); ++o) {
        Output& output = _outputs[o];
        Animator* animator = output.animator.Get();
        if (animator == nullptr || !output.source.IsValid())
            continue;
        if (pending.poses.size() <= pending.count)
            pending.poses.emplace_back();
        Pending::Pose& pose = pending.poses[pending.count++];
        pose.output = o;
        pose.binder = &animator->Binder();
        pose.animator = Pin(*animator);
        pose.index = output.source._index;
        pose.generation = output.source._generation;
        pose.missed = false;
    }
    if (pending.count == 0) {
        AdvanceOutputs(deltaTime, animation_graph::SharedScratch().seen);
        return true;
    }
    pending.deltaTime = deltaTime;
    pending.error = nullptr;
    pending.slot = batch.queue.size();
    batch.queue.push_back(RefTo(*this));
    batch.pendings.push_back(&pending);
    _waiting = true;
    pending.claim.store(0, std::memory_order_release);
    if (batch.queue.size() == animation_graph::streamFrom) {
        // Enough for the threads: they start on those put off so far while the main thread goes on with the others.
        batch.handedOut.Open(std::max<std::size_t>(64, batch.sharedPeak + batch.sharedPeak / 2));
        for (const Ref<AnimationGraph>& queued : batch.queue)
            if (AnimationGraph* graph = queued.Get(); graph != nullptr && graph->_waiting)
                batch.handedOut.Publish(graph);
        batch.streaming = WorkerPool::BeginLoops(&AnimationGraph::ComposeStream, &batch);
        return true;
    }
    if (batch.streaming)
        batch.handedOut.Publish(this);
    return true;
}

void AnimationGraph::ComposeStream(void* context) noexcept
{
    animation_graph::Batch& batch = *static_cast<animation_graph::Batch*>(context);
    while (AnimationGraph* graph = batch.handedOut.Take()) {
        Pending& pending = *graph->_pending;
        std::uint8_t free = 0;
        if (pending.claim.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) {
            graph->ComposePending();
            pending.claim.store(2, std::memory_order_release);
        }
    }
}

void AnimationGraph::ComposePending() noexcept
{
    Pending& pending = *_pending;
    try {
        animation_graph::Scratch& scratch = animation_graph::SharedScratch();
        AdvanceOutputs(pending.deltaTime, scratch.seen);
        for (std::size_t k = 0; k < pending.count; ++k) {
            Pending::Pose& pose = pending.poses[k];
            PoseBinder& binder = *pose.binder;
            Evaluation evaluation{*this, binder, scratch, true};
            PoseBuffer& buffer = scratch.outputBuffer;
            buffer.Clear(binder.BindingCount(), binder.FloatCount());
            buffer.additive = false;
            evaluation.Into(pose.index, pose.generation, buffer, 1.0f, 0, BodyMask::Blank());
            if (evaluation.missed) {
                pose.missed = true;
                continue;
            }
            binder.StartPose(pose.pose);
            binder.Compose(pose.pose, buffer, 1.0f, BodyMask::Blank());
        }
    } catch (...) {
        pending.error = std::current_exception();
    }
}

void AnimationGraph::SettlePending() noexcept
{
    std::atomic<std::uint8_t>& claim = _pending->claim;
    std::uint8_t free = 0;
    if (claim.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) {
        ComposePending();
        claim.store(2, std::memory_order_relaxed);
    } else {
        while (claim.load(std::memory_order_acquire) != 2)
            std::this_thread::yield();
    }
}

void AnimationGraph::WritePending()
{
    SettlePending();
    _waiting = false;
    Pending& pending = *_pending;
    if (pending.error) {
        for (std::size_t k = 0; k < pending.count; ++k)
            pending.poses[k].animator = Pin();
        Log::Exception(std::exchange(pending.error, nullptr), this, "composing a graph's pose");
        return;
    }
    // The outputs are as they were queued: every change to the graph writes the pose first.
    for (std::size_t k = 0; k < pending.count; ++k) {
        Pending::Pose& queued = pending.poses[k];
        const Pin held = std::move(queued.animator);
        Output& output = _outputs[queued.output];
        Animator* animator = output.animator.Get();
        // Destroyed meanwhile: its bones are not posed.
        if (animator == nullptr)
            continue;
        PoseBinder& binder = *queued.binder;
        ComposedPose* pose = &queued.pose;
        try {
            if (queued.missed) {
                // Bound and posed here, as at once.
                animation_graph::Scratch& scratch = animation_graph::SharedScratch();
                Evaluation evaluation{*this, binder, scratch};
                PoseBuffer& buffer = scratch.outputBuffer;
                buffer.Clear(binder.BindingCount(), binder.FloatCount());
                buffer.additive = false;
                evaluation.Into(queued.index, queued.generation, buffer, 1.0f, 0, BodyMask::Blank());
                pose = &scratch.outputPose;
                binder.StartPose(*pose);
                binder.Compose(*pose, buffer, 1.0f, BodyMask::Blank());
            }
            binder.Write(*pose);
        } catch (...) {
            Log::Exception(this, "writing a graph's pose");
            continue;
        }
        animator->StoreAnimatedFloats(*pose);
        output.floats.clear();
        for (std::size_t f = 0; f < pose->floats.size() && f < binder.FloatCount(); ++f)
            if (pose->floatWritten[f] != 0)
                output.floats.emplace_back(binder.FloatName(f), pose->floats[f]);
    }
}

void AnimationGraph::FinishShared()
{
    animation_graph::Batch& batch = animation_graph::TheBatch();
    if (batch.queue.empty() && !batch.streaming)
        return;
    // The threads take what is still handed out and stop; this thread writes the poses in order as they come in,
    // composing any it reaches first. A graph written early, or queued again, is written in its last place.
    animation_graph::StopStream(batch);
    // Each write's graph, poses, binder and bones are cold: they are fetched a few graphs ahead, in stages, as each
    // stage needs what the one before brought.
    const std::size_t count = batch.queue.size();
    const auto fetchAhead = [&batch, count](std::size_t i) {
        if (i + 8 < count) {
            batch.queue[i + 8].Prefetch();
            __builtin_prefetch(batch.pendings[i + 8]);
        }
        if (i + 6 < count)
            __builtin_prefetch(batch.pendings[i + 6]->poses.data());
        if (i + 4 < count)
            if (const Pending& ahead = *batch.pendings[i + 4]; ahead.count > 0)
                __builtin_prefetch(ahead.poses[0].binder);  // the composed pose is a thread's until settled
        if (i + 2 < count)
            if (const Pending& ahead = *batch.pendings[i + 2]; ahead.count > 0)
                ahead.poses[0].binder->Prefetch();
    };
    // Whatever happens to one write, the threads are let go and the batch is emptied: a pool left held would run
    // every later batch of the process on this thread alone.
    struct Release {
        animation_graph::Batch& batch;
        ~Release()
        {
            if (batch.streaming)
                WorkerPool::EndLoops();
            batch.streaming = false;
            batch.queue.clear();
            batch.pendings.clear();
        }
    } release{batch};
    for (std::size_t i = 0; i < count; ++i) {
        fetchAhead(i);
        AnimationGraph* graph = batch.queue[i].Get();
        if (graph == nullptr || !graph->_waiting || graph->_pending->slot != i)
            continue;
        try {
            graph->WritePending();
        } catch (...) {
            Log::Exception(graph, "writing a graph's pose");
        }
    }
}

AnimationGraph::SharingScope::SharingScope(bool share) : _open(share)
{
    if (_open)
        ++animation_graph::TheBatch().scopes;
}

AnimationGraph::SharingScope::~SharingScope()
{
    if (!_open)
        return;
    animation_graph::Batch& batch = animation_graph::TheBatch();
    if (batch.scopes > 0 && --batch.scopes == 0) {
        try {
            FinishShared();
        } catch (...) {
            Log::Exception(nullptr, "writing the graphs' poses");
        }
    }
}

DESCRIBE_RECORD(GraphScript);

}  // namespace Engine
