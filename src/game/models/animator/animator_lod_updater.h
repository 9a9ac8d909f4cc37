#pragma once

#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class Animator;
class Transform;
}  // namespace Engine

namespace Korvane {

/// From `distance` metres away from the watcher on, the animator is advanced `framesPerSecond` times a second.
/// Settings compare by distance alone.
struct AnimatorLODSetting {
    float distance = 0;
    float framesPerSecond = 0;

    bool operator<(const AnimatorLODSetting& other) const { return distance < other.distance; }
};

/// Advances an animator less often the farther its character is from the watcher; each throttled step covers the
/// time gathered since the last one. The owner sets `Animator`, `Transform` and `WatcherTransform` before each Update
/// and keeps the animator component disabled so the engine does not step it as well.
/// Pitfall: `settings` must be in ascending distance (SortSettings), the walk trusts the order.
class AnimatorLODUpdater {
public:
    std::vector<AnimatorLODSetting> settings;
    bool sortSettings = false;  ///< Authoring switch; nothing reads it.

    Engine::Ref<Engine::Animator> Animator;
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
