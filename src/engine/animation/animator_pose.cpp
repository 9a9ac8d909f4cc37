#include "engine/animation/animator.h"

#include "engine/animation/animator_runtime.h"
#include "engine/base/log.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace animator_pose {

glm::quat Yaw(const glm::quat& q)
{
    const float length = std::sqrt(q.w * q.w + q.y * q.y);
    if (!(length > 1e-8f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quat(q.w / length, 0.0f, q.y / length, 0.0f);
}

glm::vec3 PositionAt(const ClipCurve& curve, float time)
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    curve.Evaluate(time, v);
    return {v[0], v[1], v[2]};
}

glm::quat YawAt(const ClipCurve& curve, float time)
{
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    curve.Evaluate(time, v);
    return Yaw(glm::quat(v[3], v[0], v[1], v[2]));
}

/// The travel of a position curve from `from` to `to` (unwrapped seconds), counting whole loops.
glm::vec3 Travel(const ClipCurve& curve, float from, float to, float length, bool loop)
{
    if (!loop || !(length > 0.0f))
        return PositionAt(curve, std::clamp(to, 0.0f, length)) - PositionAt(curve, std::clamp(from, 0.0f, length));
    const float loopsFrom = std::floor(from / length);
    const float loopsTo = std::floor(to / length);
    const float localFrom = from - loopsFrom * length;
    const float localTo = to - loopsTo * length;
    if (loopsFrom == loopsTo)
        return PositionAt(curve, localTo) - PositionAt(curve, localFrom);
    const glm::vec3 whole = PositionAt(curve, length) - PositionAt(curve, 0.0f);
    return (PositionAt(curve, length) - PositionAt(curve, localFrom)) + (loopsTo - loopsFrom - 1.0f) * whole +
           (PositionAt(curve, localTo) - PositionAt(curve, 0.0f));
}

glm::quat Turn(const ClipCurve& curve, float from, float to, float length, bool loop)
{
    if (!loop || !(length > 0.0f))
        return YawAt(curve, std::clamp(to, 0.0f, length)) * glm::inverse(YawAt(curve, std::clamp(from, 0.0f, length)));
    const float localFrom = from - std::floor(from / length) * length;
    const float localTo = to - std::floor(to / length) * length;
    if (std::floor(from / length) == std::floor(to / length))
        return YawAt(curve, localTo) * glm::inverse(YawAt(curve, localFrom));
    return YawAt(curve, localTo) * glm::inverse(YawAt(curve, 0.0f)) * YawAt(curve, length) *
           glm::inverse(YawAt(curve, localFrom));
}

}  // namespace animator_pose

void Animator::Update(float deltaTime)
{
    // Only the frame loop's own step is put off; a step from inside it (a behaviour or listener) evaluates at once.
    const bool deferred = std::exchange(_deferNextEvaluation, false);
    // A pose still waiting for its write is written first, as it would have been before this step.
    if (HasDeferred())
        FinishDeferred();
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f)
        deltaTime = 0.0f;
    if (!_installed && controller)
        Install(controller);
    if (_installed && _installed->Version() != _installedVersion) {
        const AnimationController* definition = _installed->Definition();
        bool sameShape = definition != nullptr && definition->layers.size() == _layers.size();
        for (std::size_t i = 0; sameShape && i < _layers.size(); ++i)
            sameShape = &definition->layers[i] == _layers[i]->definition &&
                        definition->layers[i].states.size() == _layers[i]->clips.size();
        if (sameShape) {
            _installedVersion = _installed->Version();
            for (auto& layer : _layers) {
                PrepareStateCaches(*layer);
                layer->quietState = -1;  // what the transitions read may have changed with the definition
                if (_evaluating > 0) {
                    _retiredClips.push_back(std::move(layer->clips));
                    layer->clips.assign(layer->definition->states.size(), {});
                }
                for (std::size_t s = 0; s < layer->clips.size(); ++s) {
                    const ControllerState& state = layer->definition->states[s];
                    auto& clips = layer->clips[s];
                    if (state.blendTree.kind == BlendTreeKind::None) {
                        clips.assign(1, _installed->Clip(state.clip));
                    } else {
                        clips.clear();
                        for (const BlendChild& child : state.blendTree.children)
                            clips.push_back(_installed->Clip(child.clip));
                    }
                }
            }
        } else {
            Install(_installed);
        }
    }
    // What the pose will read is fetched while the layers step: a host's animators are far apart in memory.
    if (!_drivenByGraph)
        _binder.Prefetch();
    PrefetchLayers();
    ++_stepping;
    try {
        for (std::size_t i = 0; i < _layers.size(); ++i)
            StepLayer(*_layers[i], static_cast<int>(i), deltaTime);
    } catch (...) {
        --_stepping;
        throw;
    }
    --_stepping;
    if (_swapPending) {
        _swapPending = false;
        Install(std::move(_pendingController));
        _pendingController = nullptr;
    }
    if (_drivenByGraph)
        return;
    if (deferred)
        PrepareDeferred();
    else
        Evaluate(deltaTime);
}

void Animator::PrefetchLayers() const noexcept
{
    // Each layer and what its step reads of its states lie in blocks of their own, met one after the other: asked
    // for together, their fetches overlap rather than follow each other.
    for (const std::unique_ptr<LayerRuntime>& layer : _layers)
        for (std::size_t line = 0; line < sizeof(LayerRuntime); line += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(layer.get()) + line);
    for (const std::unique_ptr<LayerRuntime>& layer : _layers)
        for (const Playback* playback : {&layer->current, &layer->next}) {
            const auto state = static_cast<std::size_t>(playback->state);
            if (playback->state < 0 || state >= layer->clips.size() || state >= layer->stateCache.size())
                continue;
            __builtin_prefetch(&layer->stateCache[state]);
            __builtin_prefetch(&layer->clips[state]);
            __builtin_prefetch(&layer->behaviours[state]);
            __builtin_prefetch(&layer->watchedParameters[state]);
        }
}

void Animator::PrefetchClips() const noexcept
{
    for (const std::unique_ptr<LayerRuntime>& layer : _layers)
        for (const Playback* playback : {&layer->current, &layer->next}) {
            const auto state = static_cast<std::size_t>(playback->state);
            if (playback->state < 0 || state >= layer->clips.size())
                continue;
            const std::vector<Ref<AnimationClip>>& clips = layer->clips[state];
            if (!clips.empty())
                __builtin_prefetch(clips.data());
        }
}

bool Animator::HasDeferred() const noexcept
{
    return _deferred && _deferred->stage != Deferred::Stage::Idle;
}

bool Animator::PrepareDeferred()
{
    const EvaluationScope evaluating(*this);
    _binder.SetRoot(GetTransform());
    _deltaPosition = glm::vec3(0.0f);
    _deltaRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (_layers.empty())
        return false;
    if (!_deferred)
        _deferred = std::make_unique<Deferred>();
    Deferred& deferred = *_deferred;
    deferred.stage = Deferred::Stage::Preparing;
    deferred.motions.clear();
    deferred.layers.assign(_layers.size(), Deferred::Layer{});
    deferred.rootCount = 0;
    deferred.error = nullptr;
    deferred.runtimeGeneration = _runtimeGeneration;
    // A step that fails on the way leaves nothing put off.
    struct Abandon {
        Deferred& deferred;
        ~Abandon()
        {
            if (deferred.stage == Deferred::Stage::Preparing) {
                deferred.stage = Deferred::Stage::Idle;
                deferred.motions.clear();
            }
        }
    } abandon{deferred};
    PrefetchClips();
    std::vector<Motion> motions = std::move(_motions);
    const auto collect = [this, &motions](const LayerRuntime& layer) {
        motions.clear();
        const float fade = layer.inTransition && layer.transitionDuration > 0.0f
                               ? std::clamp(layer.transitionElapsed / layer.transitionDuration, 0.0f, 1.0f)
                               : 0.0f;
        CollectMotions(layer, layer.current, layer.inTransition ? 1.0f - fade : 1.0f, motions);
        if (layer.inTransition)
            CollectMotions(layer, layer.next, fade, motions);
    };
    // As in an evaluation at once: a layer above the base at no weight is not sampled but raises its events, and one
    // that a listener gave weight meanwhile is sampled once the events are done. A listener that swaps the
    // controller ends the step here: its layers are gone.
    const auto swapped = [&] { return _runtimeGeneration != deferred.runtimeGeneration; };
    for (std::size_t i = 0; i < _layers.size() && !swapped(); ++i) {
        const LayerRuntime& layer = *_layers[i];
        Deferred::Layer& entry = deferred.layers[i];
        entry.sampled = i == 0 || layer.weight > 0.0f;
        entry.additive = i > 0 && layer.definition->blending == LayerBlending::Additive;
        entry.mask = i == 0 ? &BodyMask::Blank() : &layer.definition->mask;
        entry.begin = static_cast<std::uint32_t>(deferred.motions.size());
        collect(layer);
        for (const Motion& motion : motions) {
            if (entry.sampled)
                deferred.motions.push_back(motion);
            RaiseClipEvents(motion);
            if (swapped())
                break;
        }
        entry.end = static_cast<std::uint32_t>(deferred.motions.size());
        if (i == 0)
            deferred.rootCount = entry.end;
    }
    for (std::size_t i = 1; i < _layers.size() && !swapped(); ++i) {
        const LayerRuntime& layer = *_layers[i];
        Deferred::Layer& entry = deferred.layers[i];
        if (entry.sampled || !(layer.weight > 0.0f))
            continue;
        collect(layer);
        entry.sampled = true;
        entry.late = true;
        entry.begin = static_cast<std::uint32_t>(deferred.motions.size());
        deferred.motions.insert(deferred.motions.end(), motions.begin(), motions.end());
        entry.end = static_cast<std::uint32_t>(deferred.motions.size());
    }
    motions.clear();
    _motions = std::move(motions);
    // Disabled or destroyed by a listener, or swapped: nothing is written.
    if (deferred.stage != Deferred::Stage::Preparing || swapped()) {
        deferred.stage = Deferred::Stage::Idle;
        deferred.motions.clear();
        return false;
    }
    for (std::size_t i = 0; i < _layers.size(); ++i)
        deferred.layers[i].weight = i == 0 ? 1.0f : _layers[i]->weight;
    // A clip new to the binder is bound here, on the main thread, by sampling this pose at once.
    std::vector<std::pair<std::int64_t, std::size_t>>& known = deferred.boundClips;
    const auto keyOf = [](const Motion& motion, const AnimationClip& clip) {
        return std::pair<std::int64_t, std::size_t>{motion.Clip().InstanceId(), clip.curves.size()};
    };
    bool bound = true;
    for (const Motion& motion : deferred.motions) {
        const AnimationClip* clip = motion.Clip().Get();
        if (clip == nullptr || !std::binary_search(known.begin(), known.end(), keyOf(motion, *clip))) {
            bound = false;
            break;
        }
    }
    if (bound) {
        deferred.stage = Deferred::Stage::Queued;
    } else {
        ComposeDeferred();
        deferred.stage = Deferred::Stage::Composed;
        // A controller names a bounded set of clips; one that is swapped among many starts the list again at times.
        if (known.size() > 1024)
            known.clear();
        for (const Motion& motion : deferred.motions)
            if (const AnimationClip* clip = motion.Clip().Get()) {
                const auto key = keyOf(motion, *clip);
                const auto at = std::lower_bound(known.begin(), known.end(), key);
                if (at == known.end() || *at != key)
                    known.insert(at, key);
            }
    }
    Enqueue();
    return true;
}

void Animator::ComposeDeferred() noexcept
{
    Deferred& deferred = *_deferred;
    // Each thread's own layer buffers, which hold nothing between composes (as the evaluation at once has them).
    thread_local std::vector<PoseBuffer> buffers;
    try {
        if (buffers.size() < deferred.layers.size())
            buffers.resize(deferred.layers.size());
        // In the order of an evaluation at once: the layers sampled before the events, then those given weight by them.
        for (const bool late : {false, true})
            for (std::size_t i = 0; i < deferred.layers.size(); ++i) {
                const Deferred::Layer& entry = deferred.layers[i];
                if (!entry.sampled || entry.late != late)
                    continue;
                PoseBuffer& buffer = buffers[i];
                buffer.Clear(_binder.BindingCount(), _binder.FloatCount());
                buffer.additive = entry.additive;
                for (std::uint32_t m = entry.begin; m < entry.end; ++m) {
                    const Motion& motion = deferred.motions[m];
                    _binder.Sample(buffer, *motion.Clip(), motion.time, motion.weight, *entry.mask);
                }
            }
        _binder.StartPose(deferred.pose);
        for (std::size_t i = 0; i < deferred.layers.size(); ++i) {
            const Deferred::Layer& entry = deferred.layers[i];
            // A layer left out holds no weight, and its compose would leave the pose as it is.
            if (!entry.sampled)
                continue;
            _binder.Compose(deferred.pose, buffers[i], entry.weight, *entry.mask);
            buffers[i].Clear(_binder.BindingCount(), _binder.FloatCount());
        }
    } catch (...) {
        deferred.error = std::current_exception();
    }
}

void Animator::WriteDeferred()
{
    Deferred& deferred = *_deferred;
    deferred.stage = Deferred::Stage::Idle;
    // The clips are let go of once written; the storage is kept for the next step.
    struct Release {
        Animator& animator;
        Deferred& deferred;
        ~Release()
        {
            deferred.motions.clear();
            animator.ReleaseRetired();
        }
    } release{*this, deferred};
    if (deferred.error)
        std::rethrow_exception(std::exchange(deferred.error, nullptr));
    WritePose(deferred.pose, deferred.motions.data(), deferred.rootCount);
}

void Animator::FinishDeferred()
{
    if (!HasDeferred() || _deferred->stage == Deferred::Stage::Preparing)
        return;
    Unqueue();
    SettleDeferred();
    if (_deferred->stage == Deferred::Stage::Queued) {
        ComposeDeferred();
        _deferred->stage = Deferred::Stage::Composed;
    }
    try {
        WriteDeferred();
    } catch (...) {
        Log::Exception(this, "writing an animator's pose");
    }
}

void Animator::DropDeferred() noexcept
{
    if (!HasDeferred())
        return;
    Unqueue();
    SettleDeferred();
    _deferred->stage = Deferred::Stage::Idle;
    _deferred->motions.clear();
    _deferred->error = nullptr;
    ReleaseRetired();
}

void Animator::ReleaseRetired() noexcept
{
    if (_evaluating > 0)
        return;
    _retiredLayers.clear();
    _retiredClips.clear();
}

void Animator::CollectMotions(const LayerRuntime& layer, const Playback& playback, float weight,
                              std::vector<Motion>& out) const
{
    if (playback.state < 0 || !(weight > 0.0f))
        return;
    const ControllerState& state = layer.definition->states[static_cast<std::size_t>(playback.state)];
    const std::vector<Ref<AnimationClip>>& clips = layer.clips[static_cast<std::size_t>(playback.state)];
    if (state.blendTree.kind == BlendTreeKind::None) {
        if (!clips.empty() && clips[0])
            out.push_back(
                {&clips[0], playback.time * clips[0]->length, playback.previousTime * clips[0]->length, weight});
        return;
    }
    const std::vector<float>& weights = BlendWeights(layer, playback.state);
    for (std::size_t i = 0; i < weights.size() && i < clips.size(); ++i)
        if (weights[i] > 0.0f && clips[i])
            out.push_back({&clips[i], playback.time * clips[i]->length, playback.previousTime * clips[i]->length,
                           weight * weights[i]});
}

void Animator::RaiseClipEvents(const Motion& motion)
{
    const AnimationClip& clip = *motion.Clip();
    if (clip.events.empty() || !(motion.time > motion.previousTime))
        return;
    const float length = clip.length;
    if (!clip.loop || !(length > 0.0f)) {
        for (const ClipEvent& event : clip.events)
            if (motion.previousTime < event.time && event.time <= motion.time)
                onClipEvent.Invoke(event);
        return;
    }
    const float first = std::floor(motion.previousTime / length);
    const float last = std::min(std::floor(motion.time / length), first + 8.0f);
    for (float loop = first; loop <= last; loop += 1.0f)
        for (const ClipEvent& event : clip.events) {
            const float at = loop * length + event.time;
            if (motion.previousTime < at && at <= motion.time)
                onClipEvent.Invoke(event);
        }
}

void Animator::Evaluate(float deltaTime)
{
    const EvaluationScope evaluating(*this);
    _binder.SetRoot(GetTransform());
    _deltaPosition = glm::vec3(0.0f);
    _deltaRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (_layers.empty())
        return;
    // The layers' buffers hold nothing from one evaluation to the next, so every animator uses one set that stays in
    // the cache; an evaluation begun while another is under way (from a clip event's listener) uses its own.
    thread_local std::vector<PoseBuffer> sharedBuffers;
    thread_local bool sharedInUse = false;
    const bool shared = !sharedInUse;
    std::vector<PoseBuffer>& buffers = shared ? sharedBuffers : _buffers;
    if (buffers.size() < _layers.size())
        buffers.resize(_layers.size());
    struct Release {
        bool held;
        ~Release()
        {
            if (held)
                sharedInUse = false;
        }
    } release{shared};
    sharedInUse = true;
    // The motion lists keep their storage from step to step. Taken out while in use: a clip event's listener that
    // steps this animator again finds them empty and uses lists of its own.
    std::vector<Motion> rootMotions = std::move(_rootMotions);
    std::vector<Motion> motions = std::move(_motions);
    rootMotions.clear();
    const auto collect = [this, &motions](const LayerRuntime& layer) {
        motions.clear();
        const float fade = layer.inTransition && layer.transitionDuration > 0.0f
                               ? std::clamp(layer.transitionElapsed / layer.transitionDuration, 0.0f, 1.0f)
                               : 0.0f;
        CollectMotions(layer, layer.current, layer.inTransition ? 1.0f - fade : 1.0f, motions);
        if (layer.inTransition)
            CollectMotions(layer, layer.next, fade, motions);
    };
    // A layer above the base at no weight adds nothing to the pose, so its clips are not sampled; their events
    // still fire. One that an event listener gave weight meanwhile is sampled once the events are done.
    _layerSampled.assign(_layers.size(), 0);
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        const LayerRuntime& layer = *_layers[i];
        PoseBuffer& buffer = buffers[i];
        const bool sampled = i == 0 || layer.weight > 0.0f;
        if (sampled)
            buffer.Clear(_binder.BindingCount(), _binder.FloatCount());
        buffer.additive = i > 0 && layer.definition->blending == LayerBlending::Additive;
        const BodyMask& mask = i == 0 ? BodyMask::Blank() : layer.definition->mask;
        collect(layer);
        for (const Motion& motion : motions) {
            if (sampled)
                _binder.Sample(buffer, *motion.Clip(), motion.time, motion.weight, mask);
            RaiseClipEvents(motion);
        }
        _layerSampled[i] = sampled ? 1 : 0;
        if (i == 0)
            std::swap(rootMotions, motions);
    }
    for (std::size_t i = 1; i < _layers.size() && i < _layerSampled.size(); ++i) {
        const LayerRuntime& layer = *_layers[i];
        if (_layerSampled[i] != 0 || !(layer.weight > 0.0f))
            continue;
        PoseBuffer& buffer = buffers[i];
        buffer.Clear(_binder.BindingCount(), _binder.FloatCount());
        collect(layer);
        for (const Motion& motion : motions)
            _binder.Sample(buffer, *motion.Clip(), motion.time, motion.weight, layer.definition->mask);
    }
    // Storage shared by every animator's evaluation, so that it stays in the cache and allocates nothing; from here
    // to the write no outside code runs, so no other evaluation can use it meanwhile.
    thread_local ComposedPose sharedPose;
    ComposedPose& pose = sharedPose;
    _binder.StartPose(pose);
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        PoseBuffer& buffer = buffers[i];
        _binder.Compose(pose, buffer, i == 0 ? 1.0f : _layers[i]->weight,
                        i == 0 ? BodyMask::Blank() : _layers[i]->definition->mask);
        // Cleared while the compose has its values in the cache; the next step's clear then finds nothing to do.
        if (i < _layerSampled.size() && _layerSampled[i] != 0)
            buffer.Clear(_binder.BindingCount(), _binder.FloatCount());
    }

    WritePose(pose, rootMotions.data(), rootMotions.size());
    // The clips are let go of now; the storage is kept for the next step.
    motions.clear();
    rootMotions.clear();
    _motions = std::move(motions);
    _rootMotions = std::move(rootMotions);
    (void)deltaTime;
}

void Animator::WritePose(ComposedPose& pose, const Motion* rootMotions, std::size_t rootCount)
{
    // The root's motion is worked out from where the object stands: moves put off until now are made first.
    Detail::PendingMoves::Settle();
    const bool wantsRootMotion = applyRootMotion || onAnimatorMove.ListenerCount() > 0;
    if (wantsRootMotion) {
        std::string rootPath = rootBone;
        if (rootPath.empty())
            if (Ref<Transform> hips = _binder.Humanoid().Bone(HumanBone::Hips))
                rootPath = _binder.BindingAt(static_cast<std::size_t>(_binder.BindingOf(hips->Owner().Name()))).path;
        const int root = rootPath.empty() ? -1 : _binder.BindingOf(rootPath);
        if (root >= 0 && static_cast<std::size_t>(root) < pose.position.size()) {
            const PoseBinder::Binding& binding = _binder.BindingAt(static_cast<std::size_t>(root));
            glm::vec3 travel(0.0f);
            glm::vec4 turn(0.0f);
            float total = 0.0f;
            for (std::size_t m = 0; m < rootCount; ++m) {
                const Motion& motion = rootMotions[m];
                const AnimationClip& clip = *motion.Clip();
                total += motion.weight;
                glm::quat yaw(1.0f, 0.0f, 0.0f, 0.0f);
                for (const ClipCurve& curve : clip.curves) {
                    if (curve.path != binding.path &&
                        curve.path.substr(curve.path.rfind('/') + 1) != binding.transform->Owner().Name())
                        continue;
                    if (curve.target == CurveTarget::Position)
                        travel += motion.weight * animator_pose::Travel(curve, motion.previousTime, motion.time,
                                                                        clip.length, clip.loop);
                    else if (curve.target == CurveTarget::Rotation)
                        yaw = animator_pose::Turn(curve, motion.previousTime, motion.time, clip.length, clip.loop);
                }
                turn += motion.weight * glm::vec4(yaw.x, yaw.y, yaw.z, yaw.w);
            }
            travel.y = 0.0f;
            // The bone's parent space seen from the animator.
            const Transform* parent = binding.transform->Parent();
            const glm::quat parentRotation = parent != nullptr
                                                 ? glm::inverse(GetTransform().Rotation()) * parent->Rotation()
                                                 : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            _deltaPosition = parentRotation * travel;
            if (total > 0.0f && glm::length(turn) > 1e-8f)
                _deltaRotation = glm::normalize(glm::quat(turn.w, turn.x, turn.y, turn.z));
            const auto r = static_cast<std::size_t>(root);
            pose.position[r].x = binding.restPosition.x;
            pose.position[r].z = binding.restPosition.z;
            pose.rotation[r] = glm::normalize(glm::inverse(animator_pose::Yaw(pose.rotation[r])) *
                                              animator_pose::Yaw(binding.restRotation) * pose.rotation[r]);
        }
    }
    _binder.Write(pose);
    StoreAnimatedFloats(pose);
    if (onAnimatorMove.ListenerCount() > 0)
        onAnimatorMove.Invoke();
    else if (applyRootMotion)
        ApplyRootMotion();
}

}  // namespace Engine
