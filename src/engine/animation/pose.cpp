/*
 * Blends animation clips into one pose and sets it on the transforms under a root. PoseBinder
 * turns clip curves into integer bindings and keeps them by clip, so path searches are not
 * repeated. Sample adds weighted curve values to a PoseBuffer of plain sums; Compose divides them
 * by the total weight and lays them over a ComposedPose that StartPose filled with the rest pose;
 * Write sets the flagged parts on the transforms. StartPose belongs after sampling, since Sample
 * may bind new transforms and floats that the pose needs room for.
 */
#include "engine/animation/pose.h"

#include "engine/animation/rotation_slerp.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/ext/scalar_constants.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Engine {
namespace pose {

// Bits of ComposedPose::written, one byte per binding. Compose sets them and Write calls the
// setters of the flagged parts alone, so a part no layer keyed keeps the value its transform has.
constexpr std::uint8_t writtenPosition = 1;
constexpr std::uint8_t writtenRotation = 2;
constexpr std::uint8_t writtenScale = 4;
constexpr std::uint8_t writtenShapes = 8;

/// Float curves are stored as -(index + 2); -1 binds nothing.
int EncodeFloat(int index)
{
    // Index 0 becomes -2 and index 1 becomes -3, so one int tells three cases apart: 0 and up is a
    // transform binding, -1 is nothing, below -1 is a float.
    return -(index + 2);
}
int DecodeFloat(int code)
{
    // Undoes EncodeFloat: -3 gives 3 - 2 = 1. Meaningful for codes below -1 only, which Sample
    // checks first.
    return -code - 2;
}

glm::vec4 AsVec4(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}
glm::quat AsQuat(const glm::vec4& v)
{
    // Normalizing here lets callers pass a weighted sum without dividing it by its weight: (0, 0,
    // 0, 2) gives the identity. A sum too short to have a direction, or one with NaN in it, fails
    // the test and becomes the identity too.
    const float length = glm::length(v);
    if (!(length > 1e-8f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quat(v.w / length, v.x / length, v.y / length, v.z / length);
}

Ref<Transform> FindFirstNamed(const Transform& under, std::string_view name)
{
    // Depth first: a child is tested before its descendants, and its whole subtree before its next
    // sibling. `under` itself is not tested.
    for (std::size_t i = 0; i < under.ChildCount(); ++i) {
        Transform& child = under.GetChild(i);
        if (child.Owner().Name() == name)
            return Ref<Transform>(child);
        if (Ref<Transform> found = FindFirstNamed(child, name))
            return found;
    }
    return {};
}

std::string PathBelow(const Transform& root, const Transform& transform)
{
    // Built from the leaf up by putting each parent's name in front: Spine below Hips below the
    // root gives "Hips/Spine". The root's own name is left out, so the root has an empty path.
    std::string path;
    for (const Transform* at = &transform; at != nullptr && at != &root; at = at->Parent())
        path = path.empty() ? at->Owner().Name() : std::string(at->Owner().Name()).append("/").append(path);
    return path;
}

/// A layer's shapes over the pose's. Where the layer's clips key a shape with part of their weight, the rest of the
/// weight keeps what lies below, so a clip fading in blends from the set weight; an additive layer adds.
void ComposeShapes(std::vector<ShapePose>& pose, const std::vector<ShapeSum>& layer, float total, float weight,
                   bool additive)
{
    // Grows but never shrinks, so shapes of lower layers beyond this layer's last one stay.
    if (pose.size() < layer.size())
        pose.resize(layer.size());
    for (std::size_t i = 0; i < layer.size(); ++i) {
        const ShapeSum& sum = layer[i];
        if (!sum.keyed)
            continue;
        // `total` divides below and must be above zero; Compose returns early otherwise.
        ShapePose& shape = pose[i];
        if (additive) {
            shape.animated += weight * sum.value / total;
        } else {
            // The influence goes toward the share of the weight that keyed the shape. With a total
            // of 1 and one clip of weight 0.25 keying 80, a layer at full weight gives influence
            // 0.25 and animated 20, the value already scaled by that share.
            shape.influence = glm::mix(shape.influence, sum.weight / total, weight);
            shape.animated = glm::mix(shape.animated, sum.value / total, weight);
        }
        shape.written = true;
    }
}

}  // namespace pose

// Empties the sums for a new round of sampling, by the cheapest of three ways. With 100 bindings,
// 24 touched ones (96 < 100) are cleared singly, while 25 lead to the whole fill. Both of these
// rely on `touched` naming every binding that was written; a change of size takes the last branch.
void PoseBuffer::Clear(std::size_t bindings, std::size_t floatCount)
{
    // A few touched bindings are cleared one by one; more than that, a whole fill is quicker.
    if (position.size() == bindings && isTouched.size() == bindings && touched.size() * 4 < bindings) {
        for (const std::uint32_t b : touched) {
            position[b] = glm::vec3(0.0f);
            rotation[b] = glm::vec4(0.0f);
            scale[b] = glm::vec3(0.0f);
            positionWeight[b] = 0.0f;
            rotationWeight[b] = 0.0f;
            scaleWeight[b] = 0.0f;
            shapes[b].clear();
            isTouched[b] = 0;
        }
    } else if (position.size() == bindings && isTouched.size() == bindings) {
        // Most bindings were written: the arrays are filled whole, in place. Only touched bindings hold shapes.
        std::fill(position.begin(), position.end(), glm::vec3(0.0f));
        std::fill(rotation.begin(), rotation.end(), glm::vec4(0.0f));
        std::fill(scale.begin(), scale.end(), glm::vec3(0.0f));
        std::fill(positionWeight.begin(), positionWeight.end(), 0.0f);
        std::fill(rotationWeight.begin(), rotationWeight.end(), 0.0f);
        std::fill(scaleWeight.begin(), scaleWeight.end(), 0.0f);
        for (const std::uint32_t b : touched)
            shapes[b].clear();
        std::fill(isTouched.begin(), isTouched.end(), std::uint8_t{0});
    } else {
        position.assign(bindings, glm::vec3(0.0f));
        rotation.assign(bindings, glm::vec4(0.0f));
        scale.assign(bindings, glm::vec3(0.0f));
        positionWeight.assign(bindings, 0.0f);
        rotationWeight.assign(bindings, 0.0f);
        scaleWeight.assign(bindings, 0.0f);
        // The resize keeps the lists that survive it, so they are emptied first; otherwise old
        // shape sums would leak into the new round.
        for (std::vector<ShapeSum>& sums : shapes)
            sums.clear();
        shapes.resize(bindings);
        isTouched.assign(bindings, 0);
    }
    // Emptied last, since the branches above read it to find what to clear.
    touched.clear();
    floats.assign(floatCount, 0.0f);
    floatWeight.assign(floatCount, 0.0f);
    totalWeight = 0.0f;
}

namespace pose {

/// The cache lines of `count` elements from `data`, up to a few lines: hardware prefetching takes the rest along.
template <class T>
void FetchAhead(const T* data, std::size_t count) noexcept
{
    // Capped at 512 bytes: 20 elements of 40 bytes are 800 bytes, of which the first eight lines
    // are asked for. An empty array asks for none.
    const std::size_t bytes = std::min<std::size_t>(count * sizeof(T), 8 * 64);
    for (std::size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(reinterpret_cast<const char*>(data) + at);
}

}  // namespace pose

void PoseBinder::Prefetch() const noexcept
{
    // A hint that changes no state. These are the arrays that sampling and composing read first:
    // rest values, bindings and the recently used clips.
    pose::FetchAhead(_rest.data(), _rest.size());
    pose::FetchAhead(_bindings.data(), _bindings.size());
    pose::FetchAhead(_recentIds.data(), _recentIds.size());
    pose::FetchAhead(_recentClips.data(), _recentClips.size());
}

void PoseBinder::SetRoot(Transform& root)
{
    // The same root keeps its bindings. A new one is stored before Clear runs, because Clear looks
    // up the humanoid map from `_root`, while the old shapes are reset through the old bindings
    // and do not need the old root.
    if (_root.Get() != &root) {
        _root = Ref<Transform>(root);
        Clear();
    }
}

void PoseBinder::Clear()
{
    // Shapes animated through the old bindings go back to their set weights.
    for (std::size_t b = 0; b < _shapesShown.size() && b < _bindings.size(); ++b)
        if (!_shapesShown[b].empty() && _bindings[b].transform)
            WriteShapes(b, {});
    // Must follow the loop above, as WriteShapes reaches its targets through `_bindings`. Float
    // names are not dropped, so float indices outlive a change of root.
    _bindings.clear();
    _rest.clear();
    _shapesShown.clear();
    _shapeTargets.clear();
    _shapesShownBindings = 0;
    _byPath.clear();
    _clipBindings.clear();
    // The recent entries point into the vectors held by `_clipBindings`, so they have to go
    // together with it.
    _recentIds = {};
    _recentClips = {};
    // These flags are stored by binding index, and the indices start again from 0.
    _maskFlags.clear();
    _humanoid = _root ? HumanoidMap::Find(*_root) : HumanoidMap();
}

int PoseBinder::BindingOf(std::string_view path)
{
    // Looks in the cache first, then for the exact path, then for the last name of the path
    // anywhere below the root: "Rig/Hips/Spine" falls back to the first object named "Spine". An
    // empty path means the root itself.
    const std::string key(path);
    if (auto found = _byPath.find(key); found != _byPath.end())
        return found->second;
    int index = -1;
    if (_root) {
        Ref<Transform> transform = path.empty() ? _root : _root->Find(path);
        if (!transform) {
            const std::size_t slash = path.rfind('/');
            transform = pose::FindFirstNamed(*_root, slash == std::string_view::npos ? path : path.substr(slash + 1));
        }
        if (transform) {
            // Different paths can lead to one transform, through the fallback by name. They share
            // a binding, so their curves add to the same sums and the transform is set once.
            for (std::size_t i = 0; i < _bindings.size(); ++i)
                if (_bindings[i].transform == transform)
                    index = static_cast<int>(i);
            if (index < 0) {
                Binding& binding = _bindings.emplace_back();
                binding.transform = transform;
                // The path is rebuilt from the transform found, which may lie elsewhere than the
                // path asked for. Masks are tested against this one.
                binding.path = pose::PathBelow(*_root, *transform);
                binding.humanBone = _humanoid.IdOf(*transform).value_or(-1);
                // The rest pose is whatever the transform holds when it is first bound. It fills
                // in for clips that lack a curve here, and is not read again until Clear.
                binding.restPosition = transform->LocalPosition();
                binding.restRotation = transform->LocalRotation();
                binding.restScale = transform->LocalScale();
                // `_rest` runs parallel to `_bindings`, and both must grow together: Sample,
                // StartPose and Compose index it by binding.
                _rest.push_back({binding.restPosition, binding.restRotation, binding.restScale});
                index = static_cast<int>(_bindings.size() - 1);
            }
        }
    }
    // A miss is stored as -1 as well, so an absent path is searched for once and stays unbound
    // until Clear.
    _byPath.emplace(key, index);
    return index;
}

int PoseBinder::FloatIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < _floatNames.size(); ++i)
        if (_floatNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool PoseBinder::IsBound(const AnimationClip& clip) const
{
    // The same two lookups as CurveBindings, without building anything. A clip whose number of
    // curves has changed counts as not bound. `known` tells a filled recent slot from an empty
    // one, whose id means nothing.
    const std::int64_t id = clip.InstanceId();
    const std::size_t count = clip.curves.size();
    for (std::size_t i = 0; i < _recentIds.size(); ++i)
        if (_recentIds[i] == id && _recentClips[i].known && _recentClips[i].count == count)
            return true;
    const auto found = _clipBindings.find(id);
    return found != _clipBindings.end() && found->second.size() == count;
}

const PoseBinder::CurveBinding* PoseBinder::CurveBindings(const AnimationClip& clip)
{
    // Tries the recent slots, then the map, and builds the bindings only when both fail or the
    // curve count differs. The pointer returned has one entry per curve, and holds until the clip
    // is bound anew or Clear is called.
    const std::int64_t id = clip.InstanceId();
    const std::size_t count = clip.curves.size();
    for (std::size_t i = 0; i < _recentIds.size(); ++i)
        if (_recentIds[i] == id && _recentClips[i].known && _recentClips[i].count == count)
            return _recentClips[i].bindings;
    // The recent slots form a ring: each new entry replaces the oldest one.
    const auto remember = [this, id](const std::vector<CurveBinding>& bindings) {
        _recentIds[_recentNext] = id;
        _recentClips[_recentNext] = {bindings.data(), bindings.size(), true};
        _recentNext = (_recentNext + 1) % _recentIds.size();
        return bindings.data();
    };
    auto found = _clipBindings.find(id);
    if (found != _clipBindings.end() && found->second.size() == count)
        return remember(found->second);
    std::vector<CurveBinding> made;
    made.reserve(count);
    for (std::size_t c = 0; c < count; ++c) {
        const ClipCurve& curve = clip.curves[c];
        CurveBinding& binding = made.emplace_back();
        if (curve.target == CurveTarget::Float) {
            int index = FloatIndex(curve.name);
            // A name seen for the first time gets the next float slot, so the number of floats can
            // grow here. Sample calls EnsureSizes afterwards for that reason.
            if (index < 0) {
                _floatNames.push_back(curve.name);
                index = static_cast<int>(_floatNames.size() - 1);
            }
            binding.binding = pose::EncodeFloat(index);
        } else {
            binding.binding = BindingOf(curve.path);
        }
        // Clips baked from one file key all their curves at the same times: equal to the bit, they share one spot.
        binding.timesOf = static_cast<std::uint32_t>(c);
        for (std::size_t earlier = 0; earlier < c; ++earlier) {
            const std::vector<float>& times = clip.curves[earlier].times;
            // Only the first curve of a group still has its own index in `timesOf`, so later ones
            // are compared with that one alone and point straight at it: curves 0, 2 and 5 with
            // equal times all get 0.
            if (made[earlier].timesOf == earlier && times.size() == curve.times.size() && !times.empty() &&
                std::memcmp(times.data(), curve.times.data(), times.size() * sizeof(float)) == 0) {
                binding.timesOf = static_cast<std::uint32_t>(earlier);
                break;
            }
        }
    }
    // Bindings of the clip made before its curves changed in number are let go of, and forgotten here first.
    for (std::size_t i = 0; i < _recentIds.size(); ++i)
        if (_recentIds[i] == id)
            _recentClips[i] = {};
    return remember(_clipBindings[id] = std::move(made));
}

const std::uint8_t* PoseBinder::AllowedBy(const BodyMask& mask)
{
    // Null means that everything is allowed, which callers test before indexing. Otherwise the
    // result has one byte per binding, and may move at the next call, when flags are added or the
    // list is cleared.
    if (mask.IsEmpty())
        return nullptr;
    MaskFlags* flags = nullptr;
    for (MaskFlags& known : _maskFlags)
        if (known.mask.humanBones == mask.humanBones && known.mask.transformPaths == mask.transformPaths) {
            flags = &known;
            break;
        }
    if (flags == nullptr) {
        // A graph may set masks of its own making without end; a handful is what a character uses.
        if (_maskFlags.size() >= 16)
            _maskFlags.clear();
        flags = &_maskFlags.emplace_back();
        flags->mask = mask;
    }
    // Bindings only grow until the next Clear: what is known of the first ones stands.
    for (std::size_t b = flags->allowed.size(); b < _bindings.size(); ++b)
        flags->allowed.push_back(mask.Allows(_bindings[b].humanBone, _bindings[b].path) ? 1 : 0);
    return flags->allowed.data();
}

void PoseBinder::EnsureSizes(PoseBuffer& buffer) const
{
    // Binding a clip can add transforms and floats after the buffer was cleared. The new slots
    // start at zero, just as Clear would have left them, and the sums already there stay.
    const std::size_t n = _bindings.size();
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
    if (buffer.floats.size() < _floatNames.size()) {
        buffer.floats.resize(_floatNames.size(), 0.0f);
        buffer.floatWeight.resize(_floatNames.size(), 0.0f);
    }
}

void PoseBinder::Sample(PoseBuffer& buffer, const AnimationClip& clip, float time, float weight, const BodyMask& mask)
{
    // Counted for the whole clip, even where the mask or a missing curve keeps it from a binding.
    // The gap between this total and a part's own weight is what Compose fills with the rest
    // value.
    buffer.totalWeight += weight;
    if (!(weight > 0.0f))
        return;
    // The order matters: CurveBindings may add bindings and floats, and both the buffer and the
    // mask flags must cover them before the loop indexes either.
    const CurveBinding* bindings = CurveBindings(clip);
    EnsureSizes(buffer);
    const std::uint8_t* allowed = AllowedBy(mask);
    const float local = ClipLocalTime(time, clip.length, clip.loop);
    float value[64];
    float first[64];
    // The spot of the last key times located; the curves that share those times take it as it is.
    std::size_t spotOf = clip.curves.size();
    ClipCurve::KeySpot spot;
    for (std::size_t c = 0; c < clip.curves.size(); ++c) {
        const ClipCurve& curve = clip.curves[c];
        const int bound = bindings[c].binding;
        // The component limit guards the fixed arrays of 64 values. A curve without times has no
        // key to evaluate, nor a first key for the additive case.
        if (bound == -1 || curve.components <= 0 || curve.components > 64 || curve.times.empty())
            continue;
        // Floats have negative codes, so the mask does not apply to them.
        if (bound >= 0 && allowed != nullptr && allowed[bound] == 0)
            continue;
        if (bindings[c].timesOf != spotOf) {
            spotOf = bindings[c].timesOf;
            spot = curve.Locate(local);
        }
        curve.EvaluateAt(spot, value);
        // An additive clip is measured against its own first key, so it adds nothing at the pose
        // it starts from.
        if (buffer.additive)
            curve.Evaluate(curve.times.front(), first);
        if (bound < -1) {
            const auto index = static_cast<std::size_t>(pose::DecodeFloat(bound));
            buffer.floats[index] += weight * (buffer.additive ? value[0] - first[0] : value[0]);
            buffer.floatWeight[index] += weight;
            continue;
        }
        const auto b = static_cast<std::size_t>(bound);
        if (curve.target != CurveTarget::Float)
            buffer.Touch(b);
        switch (curve.target) {
            case CurveTarget::Position: {
                glm::vec3 v(value[0], value[1], value[2]);
                if (buffer.additive)
                    v -= glm::vec3(first[0], first[1], first[2]);
                buffer.position[b] += weight * v;
                buffer.positionWeight[b] += weight;
                break;
            }
            case CurveTarget::Rotation: {
                // Curves store x, y, z, w, while the glm constructor takes w first.
                glm::quat q(value[3], value[0], value[1], value[2]);
                // The turn from the first key to this one, in the bone's own space. Compose
                // multiplies it on the right of the pose to match.
                if (buffer.additive)
                    q = glm::inverse(glm::quat(first[3], first[0], first[1], first[2])) * q;
                // Keep every addend in the hemisphere of the reference, so the weighted sum does not cancel.
                const glm::quat reference = buffer.additive ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : _rest[b].rotation;
                glm::vec4 v = pose::AsVec4(q);
                // A quaternion and its negative are the same rotation, so the flip changes the sum
                // but not the turn.
                if (glm::dot(q, reference) < 0.0f)
                    v = -v;
                buffer.rotation[b] += weight * v;
                buffer.rotationWeight[b] += weight;
                break;
            }
            case CurveTarget::Scale: {
                glm::vec3 v(value[0], value[1], value[2]);
                if (buffer.additive)
                    for (int i = 0; i < 3; ++i)
                        v[i] = std::abs(first[i]) > 1e-6f ? v[i] / first[i] : 1.0f;
                buffer.scale[b] += weight * v;
                buffer.scaleWeight[b] += weight;
                break;
            }
            case CurveTarget::BlendShapes: {
                std::vector<ShapeSum>& shapes = buffer.shapes[b];
                for (int i = 0; i < curve.components; ++i) {
                    const auto component = static_cast<std::size_t>(i);
                    // Without a shape list, component i drives shape i. With one, components past
                    // its end are dropped, and a negative entry drives no shape.
                    if (!curve.shapes.empty() && component >= curve.shapes.size())
                        break;
                    const int shape = curve.shapes.empty() ? i : curve.shapes[component];
                    if (shape < 0)
                        continue;
                    if (shapes.size() <= static_cast<std::size_t>(shape))
                        shapes.resize(static_cast<std::size_t>(shape) + 1);
                    ShapeSum& sum = shapes[static_cast<std::size_t>(shape)];
                    sum.value += weight * (buffer.additive ? value[i] - first[i] : value[i]);
                    // The weight is summed per shape, as clips may key different shapes of the
                    // same binding.
                    sum.weight += weight;
                    sum.keyed = true;
                }
                break;
            }
            case CurveTarget::Float:
                break;
        }
    }
}

void PoseBinder::StartPose(ComposedPose& pose)
{
    const std::size_t n = _bindings.size();
    pose.position.resize(n);
    pose.rotation.resize(n);
    pose.scale.resize(n);
    pose.written.assign(n, 0);
    // Emptied before the resize, so a pose used again carries no shapes over from the last frame.
    for (std::vector<ShapePose>& shapes : pose.shapes)
        shapes.clear();
    pose.shapes.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Every binding starts at rest, so the first layer blends from the rest pose and not from
        // what the transforms hold now.
        pose.position[i] = _rest[i].position;
        pose.rotation[i] = _rest[i].rotation;
        pose.scale[i] = _rest[i].scale;
    }
    pose.floats.assign(_floatNames.size(), 0.0f);
    pose.floatWritten.assign(_floatNames.size(), 0);
}

void PoseBinder::Compose(ComposedPose& pose, const PoseBuffer& layer, float weight, const BodyMask& mask)
{
    const float total = layer.totalWeight;
    // A layer with no weight, or one into which nothing was sampled, leaves the pose alone. This
    // also keeps the divisions by `total` below from dividing by zero.
    if (!(weight > 0.0f) || !(total > 0.0f))
        return;
    weight = std::min(weight, 1.0f);
    // The pose or the layer may have been sized before further bindings were made; those extra
    // ones are passed over.
    const std::size_t n = std::min({pose.position.size(), layer.position.size(), _bindings.size()});
    const std::uint8_t* allowed = AllowedBy(mask);
    // Every binding the layer holds nothing for is left as it is, so only those it touched are visited.
    for (const std::uint32_t touched : layer.touched) {
        const std::size_t b = touched;
        if (b >= n || (allowed != nullptr && allowed[b] == 0))
            continue;
        const RestPose& binding = _rest[b];
        if (layer.positionWeight[b] > 0.0f) {
            if (layer.additive) {
                pose.position[b] += weight * (layer.position[b] / total);
            } else {
                // Weight that did not key this position counts as rest. With a total of 1, a clip
                // of weight 0.25 at 4 and a rest of 2, the value is (1 + 0.75 * 2) / 1 = 2.5.
                const glm::vec3 value =
                    (layer.position[b] + (total - layer.positionWeight[b]) * binding.position) / total;
                pose.position[b] = glm::mix(pose.position[b], value, weight);
            }
            pose.written[b] |= pose::writtenPosition;
        }
        if (layer.rotationWeight[b] > 0.0f) {
            // The weight can exceed the total when two curves of one clip share a binding; the
            // clamp keeps the missing part from turning negative.
            const float missing = std::max(0.0f, total - layer.rotationWeight[b]);
            if (layer.additive) {
                // Here the missing weight counts as the identity, meaning no turn. The slerp then
                // takes only the layer's share of the turn.
                const glm::quat delta = pose::AsQuat(layer.rotation[b] + missing * glm::vec4(0, 0, 0, 1));
                pose.rotation[b] =
                    glm::normalize(pose.rotation[b] * RotationSlerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), delta, weight));
            } else {
                // Sample flipped its addends into the hemisphere of this same rest rotation, so
                // adding the rest cannot cancel them.
                glm::vec4 rest = pose::AsVec4(binding.rotation);
                const glm::quat value = pose::AsQuat(layer.rotation[b] + missing * rest);
                pose.rotation[b] = glm::normalize(RotationSlerp(pose.rotation[b], value, weight));
            }
            pose.written[b] |= pose::writtenRotation;
        }
        if (layer.scaleWeight[b] > 0.0f) {
            const float missing = std::max(0.0f, total - layer.scaleWeight[b]);
            if (layer.additive) {
                // Missing weight counts as a ratio of 1. With a total of 1, a clip of weight 0.5
                // at ratio 2 gives 1 + 0.5 = 1.5, and a layer weight of 0.5 then scales the pose
                // by 1.25.
                const glm::vec3 ratio = (layer.scale[b] + missing * glm::vec3(1.0f)) / total;
                pose.scale[b] *= glm::mix(glm::vec3(1.0f), ratio, weight);
            } else {
                const glm::vec3 value = (layer.scale[b] + missing * binding.scale) / total;
                pose.scale[b] = glm::mix(pose.scale[b], value, weight);
            }
            pose.written[b] |= pose::writtenScale;
        }
        if (!layer.shapes[b].empty())
            pose::ComposeShapes(pose.shapes[b], layer.shapes[b], total, weight, layer.additive);
        if (!pose.shapes[b].empty())
            pose.written[b] |= pose::writtenShapes;
    }
    const std::size_t floats = std::min(pose.floats.size(), layer.floats.size());
    for (std::size_t f = 0; f < floats; ++f) {
        if (!(layer.floatWeight[f] > 0.0f))
            continue;
        // Floats have no rest value, so missing weight counts as zero: 10 at weight 0.5 of a total
        // of 1 gives 5.
        const float value = layer.floats[f] / total;
        pose.floats[f] = layer.additive ? pose.floats[f] + weight * value : glm::mix(pose.floats[f], value, weight);
        pose.floatWritten[f] = 1;
    }
}

void PoseBinder::Write(const ComposedPose& pose)
{
    const std::size_t n = std::min(pose.written.size(), _bindings.size());
    _shapesShown.resize(_bindings.size());
    // A host's bones and their liveness records lie all over the memory: the bones of a block are found first, in a
    // loop with no calls, so that their fetches overlap, and fetched ahead before they are set. Nothing that runs
    // in between can destroy a bone (the sets only mark transforms; the shapes only set weights).
    // The next block's liveness records are asked for while this block's bones are set.
    constexpr std::size_t block = 16;
    std::array<Transform*, block> bones{};
    const auto fetchBlock = [&](std::size_t start) {
        for (std::size_t b = start; b < std::min(n, start + block); ++b)
            if (pose.written[b] != 0)
                _bindings[b].transform.Prefetch();
    };
    fetchBlock(0);
    for (std::size_t start = 0; start < n; start += block) {
        const std::size_t end = std::min(n, start + block);
        fetchBlock(end);
        for (std::size_t b = start; b < end; ++b) {
            Transform* transform = nullptr;
            // Bindings that showed shapes last time are visited even when this pose leaves them
            // out, since those shapes must be given back. The counter spares the look into the
            // lists when none are shown.
            if (pose.written[b] != 0 || (_shapesShownBindings != 0 && !_shapesShown[b].empty()))
                transform = _bindings[b].transform.Get();
            bones[b - start] = transform;
        }
        for (std::size_t b = start; b < end; ++b)
            if (const Transform* transform = bones[b - start])
                for (std::size_t line = 0; line < sizeof(Transform); line += 64)
                    __builtin_prefetch(reinterpret_cast<const char*>(transform) + line, 1);
        for (std::size_t b = start; b < end; ++b) {
            Transform* transform = bones[b - start];
            // Either nothing is to be set here or the bone no longer exists.
            if (transform == nullptr)
                continue;
            const std::uint8_t written = pose.written[b];
            if ((written & pose::writtenPosition) != 0)
                transform->SetLocalPosition(pose.position[b]);
            if ((written & pose::writtenRotation) != 0)
                transform->SetLocalRotation(pose.rotation[b]);
            if ((written & pose::writtenScale) != 0)
                transform->SetLocalScale(pose.scale[b]);
            // The pose's list may be empty here, in which case WriteShapes resets what was shown.
            if ((written & pose::writtenShapes) != 0 || (_shapesShownBindings != 0 && !_shapesShown[b].empty()))
                WriteShapes(b, pose.shapes[b]);
        }
    }
}

const std::vector<Ref<BlendShapeTarget>>& PoseBinder::ShapeTargetsOf(std::size_t b)
{
    if (_shapeTargets.size() < _bindings.size())
        _shapeTargets.resize(_bindings.size());
    ShapeTargets& known = _shapeTargets[b];
    const SceneObject& owner = _bindings[b].transform->Owner();
    // An object always holds its transform, so it has a last component.
    const std::size_t count = owner.ComponentCount();
    Component& last = owner.ComponentAt(count - 1);
    // The target list is kept between frames, and gathered again when the number of components or
    // the last one has changed.
    if (known.componentCount != count || known.lastComponent.Get() != &last) {
        owner.GetComponents(known.targets);
        known.lastComponent = Ref<Component>(last);
        known.componentCount = count;
    }
    return known.targets;
}

void PoseBinder::WriteShapes(std::size_t b, const std::vector<ShapePose>& shapes)
{
    std::vector<std::uint8_t>& shown = _shapesShown[b];
    const std::vector<Ref<BlendShapeTarget>>& targets = ShapeTargetsOf(b);
    const bool wasShown = !shown.empty();
    // Covers both the shapes written now and those shown before, so a shape that dropped out of
    // the pose is still reached.
    const std::size_t count = std::max(shapes.size(), shown.size());
    shown.resize(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const bool written = i < shapes.size() && shapes[i].written;
        if (!written && shown[i] == 0)
            continue;
        for (const Ref<BlendShapeTarget>& ref : targets) {
            BlendShapeTarget* target = ref.Get();
            if (target == nullptr)
                continue;
            if (written)
                target->AnimateBlendShape(static_cast<int>(i), shapes[i].influence, shapes[i].animated);
            else
                target->AnimateBlendShape(static_cast<int>(i), 0.0f, 0.0f);
        }
        shown[i] = written ? 1 : 0;
    }
    // Trailing zeros are cut, so [1, 0, 1, 0] becomes [1, 0, 1] and an empty list means that
    // nothing is shown. Write, Clear and the counter below rely on that.
    while (!shown.empty() && shown.back() == 0)
        shown.pop_back();
    // The counter moves only when the binding goes from showing none to some or back, so it stays
    // equal to the number of non-empty lists.
    if (wasShown != !shown.empty())
        _shapesShownBindings = wasShown ? _shapesShownBindings - 1 : _shapesShownBindings + 1;
}

}  // namespace Engine
