#pragma once

#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class AnimationGraph;
class Transform;
}  // namespace Engine

namespace Korvane {

/// From `distance` metres away from the watcher on, the graph is evaluated `framesPerSecond` times a second.
struct PlayableGraphLODSetting {
    float distance = 0;
    float framesPerSecond = 0;
};

/// Evaluates a playable model's graph less often the farther its character is from the watcher; each throttled
/// evaluation covers the time gathered since the last one. The owner sets the graph and transforms before Update.
/// Pitfall: `settings` must be in ascending distance (SortSettings); the walk trusts the order.
class PlayableGraphLODUpdater {
public:
    std::vector<PlayableGraphLODSetting> settings;
    bool sortSettings = false;  ///< Authoring switch; nothing reads it.

    Engine::Ref<Engine::AnimationGraph> Graph;
    Engine::Ref<Engine::Transform> Transform;
    Engine::Ref<Engine::Transform> WatcherTransform;  ///< None: every frame.
    bool NewFramePlayed = false;

    void Update(float deltaTime);
    void SortSettings();
    float AccumulatedDeltaTime() const { return _accumulateDeltaTime; }

private:
    float _accumulateDeltaTime = 0;
};

}  // namespace Korvane
