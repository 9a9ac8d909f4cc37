#include "engine/animation/animation_graph.h"

#include "engine/animation/animation_controller.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_runtime.h"
#include "engine/base/codec.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/object_copy.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace Detail {

struct GraphNodeData {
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
    std::uint32_t generation = 1;
    bool alive = true;
    std::vector<Port> inputs;
    double time = 0.0;
    float speed = 1.0f;
    double duration = -1.0;  ///< Negative: the clip's length (clips) or none.
    bool playing = true;
    Ref<AnimationClip> clip;
    bool footIk = false;
    bool nodeIk = false;
    std::unique_ptr<GraphScript> script;
};

}  // namespace Detail

using NodeData = Detail::GraphNodeData;

struct AnimationGraph::Output {
    std::string name;
    Ref<Animator> animator;
    GraphNode source;
    std::vector<std::pair<std::string, float>> floats;
};

// ----- GraphNode

NodeData* GraphNode::Find() const
{
    AnimationGraph* graph = _graph.Get();
    return graph != nullptr ? graph->At(_index, _generation) : nullptr;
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
    if (output < 0 || output >= OutputCount())
        return 0.0f;
    for (const auto& [floatName, value] : _outputs[static_cast<std::size_t>(output)].floats)
        if (floatName == name)
            return value;
    return 0.0f;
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

    /// Adds the pose of a node to `buffer`, which is for a layer of `mask`.
    void Into(int index, std::uint32_t generation, PoseBuffer& buffer, float weight, int depth, const BodyMask& mask)
    {
        NodeData* data = graph.At(index, generation);
        if (data == nullptr || !(weight > 0.0f) || depth > 64)
            return;
        switch (data->kind) {
            case GraphNodeKind::Clip:
                if (data->clip)
                    binder.Sample(buffer, *data->clip, static_cast<float>(data->time), weight, mask);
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
    if (!IsPlaying())
        return;
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f)
        deltaTime = 0.0f;
    const Pin keep(*this);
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
    animation_graph::Scratch& scratch = animation_graph::SharedScratch();
    scratch.seen.assign(_nodes.size(), 0);
    for (const Output& output : _outputs)
        if (output.source.IsValid())
            Advance(output.source._index, deltaTime, scratch.seen);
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

DESCRIBE_RECORD(GraphScript);

}  // namespace Engine
