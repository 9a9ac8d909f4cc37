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
