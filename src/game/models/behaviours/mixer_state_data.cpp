/*
 * Turns authored clip lists into animation graph mixers, adding one clip node per entry and
 * placing the input it lands on at that entry's threshold.
 */
#include "game/models/behaviours/mixer_state_data.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_graph.h"
#include "engine/base/describe.h"

namespace Korvane {

std::optional<Engine::GraphNode> DirectionalMixerStateDataList::CreateMixer(Engine::AnimationGraph& graph) const
{
    // Tested before the mixer is created, so an empty list leaves no node behind in the graph.
    if (clips.empty())
        return std::nullopt;
    Engine::GraphNode mixer = graph.CreatePlanarMixer();
    for (const DirectionalMixerStateData& data : clips) {
        const int port = mixer.AddInput(graph.CreateClip(data.clip));
        // The port that AddInput answers is used rather than the list index, so an entry with a
        // negative port is skipped and later clips still get their own positions.
        if (port >= 0)
            mixer.SetPosition(port, data.threshold);
    }
    return mixer;
}

std::optional<Engine::GraphNode> LinearMixerStateDataList::CreateMixer(Engine::AnimationGraph& graph) const
{
    if (clips.empty())
        return std::nullopt;
    Engine::GraphNode mixer = graph.CreateLinearMixer();
    for (const LinearMixerStateData& data : clips) {
        const int port = mixer.AddInput(graph.CreateClip(data.clip));
        if (port >= 0)
            mixer.SetThreshold(port, data.threshold);
    }
    return mixer;
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::DirectionalMixerStateData, FIELDS(clip, threshold));
DESCRIBE_RECORD(Korvane::LinearMixerStateData, FIELDS(clip, threshold));
DESCRIBE_RECORD(Korvane::DirectionalMixerStateDataList, FIELDS(clips));
DESCRIBE_RECORD(Korvane::LinearMixerStateDataList, FIELDS(clips));
