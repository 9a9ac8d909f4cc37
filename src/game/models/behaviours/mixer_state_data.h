#pragma once

#include "engine/base/ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace Engine {
class AnimationClip;
class AnimationGraph;
class GraphNode;
}  // namespace Engine

namespace Korvane {

/// One clip of a threshold mixer and where it sits (a float for linear mixers, a 2D point for directional ones).
template <class T>
struct MixerStateData {
    Engine::Ref<Engine::AnimationClip> clip;
    T threshold{};
};

using DirectionalMixerStateData = MixerStateData<glm::vec2>;
using LinearMixerStateData = MixerStateData<float>;

/// Authored clips of a directional (planar) mixer; CreateMixer adds them in order to a new mixer of `graph`.
struct DirectionalMixerStateDataList {
    std::vector<DirectionalMixerStateData> clips;

    /// Nothing for no clips.
    std::optional<Engine::GraphNode> CreateMixer(Engine::AnimationGraph& graph) const;
};

/// Authored clips of a linear mixer.
struct LinearMixerStateDataList {
    std::vector<LinearMixerStateData> clips;

    std::optional<Engine::GraphNode> CreateMixer(Engine::AnimationGraph& graph) const;
};

}  // namespace Korvane
