#include "engine/animation/clip_import.h"

#include "engine/render/model.h"

namespace Engine::ClipImport {

std::string NodePath(const ModelDescription& model, int node)
{
    std::string path;
    int guard = 0;
    for (int at = node;
         at >= 0 && at < static_cast<int>(model.nodes.size()) && guard < static_cast<int>(model.nodes.size());
         at = model.nodes[static_cast<std::size_t>(at)].parent, ++guard) {
        const std::string& name = model.nodes[static_cast<std::size_t>(at)].name;
        path = path.empty() ? name : std::string(name).append("/").append(path);
    }
    return path;
}

namespace {

/// glTF keys every blend shape of a mesh in one weights channel. A shape whose keys all hold the node's initial
/// weight (and, for splines, whose tangents are flat) is not animated by the clip: its curve drops it, so the
/// weight the game sets stays. Returns false when the clip animates none of them.
bool KeepAnimatedShapes(ClipCurve& curve, const std::vector<float>& initial)
{
    const auto n = static_cast<std::size_t>(curve.components);
    const std::size_t parts = curve.interpolation == Interpolation::CubicSpline ? 3 : 1;
    const std::size_t stride = parts * n;
    if (curve.values.size() < stride * curve.times.size())
        return true;
    std::vector<int> kept;
    for (std::size_t shape = 0; shape < n; ++shape) {
        const float rest = shape < initial.size() ? initial[shape] : 0.0f;
        bool moves = false;
        for (std::size_t key = 0; key < curve.times.size() && !moves; ++key)
            for (std::size_t part = 0; part < parts && !moves; ++part) {
                const float value = curve.values[key * stride + part * n + shape];
                const bool isValue = parts == 1 || part == 1;
                moves = isValue ? value != rest : value != 0.0f;
            }
        if (moves)
            kept.push_back(static_cast<int>(shape));
    }
    if (kept.size() == n)
        return true;
    if (kept.empty())
        return false;
    std::vector<float> values;
    values.reserve(curve.times.size() * parts * kept.size());
    for (std::size_t key = 0; key < curve.times.size(); ++key)
        for (std::size_t part = 0; part < parts; ++part)
            for (int shape : kept)
                values.push_back(curve.values[key * stride + part * n + static_cast<std::size_t>(shape)]);
    curve.values = std::move(values);
    curve.components = static_cast<int>(kept.size());
    curve.shapes = std::move(kept);
    return true;
}

}  // namespace

std::vector<Ref<AnimationClip>> FromModel(const ModelDescription& model)
{
    std::vector<Ref<AnimationClip>> clips;
    for (const AnimationClipData& data : model.clips) {
        Ref<AnimationClip> clip = AnimationClip::Create(data.name, data.duration, false);
        for (const AnimationChannel& channel : data.channels) {
            if (channel.node < 0 || channel.node >= static_cast<int>(model.nodes.size()) || channel.sampler < 0 ||
                channel.sampler >= static_cast<int>(data.samplers.size()))
                continue;
            const AnimationSampler& sampler = data.samplers[static_cast<std::size_t>(channel.sampler)];
            if (sampler.times.empty() || sampler.components <= 0)
                continue;
            ClipCurve& curve = clip->curves.emplace_back();
            curve.path = NodePath(model, channel.node);
            switch (channel.path) {
                case AnimationPath::Translation:
                    curve.target = CurveTarget::Position;
                    break;
                case AnimationPath::Rotation:
                    curve.target = CurveTarget::Rotation;
                    break;
                case AnimationPath::Scale:
                    curve.target = CurveTarget::Scale;
                    break;
                case AnimationPath::Weights:
                    curve.target = CurveTarget::BlendShapes;
                    break;
            }
            curve.times = sampler.times;
            curve.values = sampler.values;
            curve.components = sampler.components;
            curve.interpolation = sampler.interpolation;
            if (curve.target == CurveTarget::BlendShapes &&
                !KeepAnimatedShapes(curve, model.nodes[static_cast<std::size_t>(channel.node)].weights))
                clip->curves.pop_back();
            else
                curve.PrepareSegments();
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

std::vector<Ref<AnimationClip>> FromFile(const std::string& path)
{
    return FromModel(LoadModel(path));
}

}  // namespace Engine::ClipImport
