/*
 * Throttles an animator by distance, saving up frame time until a step is due.
 */
#include "game/models/animator/animator_lod_updater.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Korvane {

void AnimatorLODUpdater::Update(float deltaTime)
{
    NewFramePlayed = false;
    if (!Animator)
        return;
    if (Transform && WatcherTransform && Transform.Get() != WatcherTransform.Get() && !settings.empty()) {
        _accumulateDeltaTime += deltaTime;
        const float distance = glm::distance(Transform->Position(), WatcherTransform->Position());
        // Walks from the farthest setting down, so the first one reached applies. With 10 m at 30
        // and 20 m at 10, a character at 25 m steps once 0.1 s has gathered.
        for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
            if (distance < it->distance)
                continue;
            // A rate of zero or less holds the pose while time keeps gathering.
            if (it->framesPerSecond <= 0 || _accumulateDeltaTime < 1.0f / it->framesPerSecond)
                return;
            Animator->Update(_accumulateDeltaTime);
            NewFramePlayed = true;
            _accumulateDeltaTime = 0;
            return;
        }
    }
    Animator->Update(deltaTime);
    NewFramePlayed = true;
    _accumulateDeltaTime = 0;
}

void AnimatorLODUpdater::SortSettings()
{
    // Among equal distances the later entry stays last, so the walk meets it first.
    std::stable_sort(settings.begin(), settings.end());
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::AnimatorLODSetting, FIELDS(distance, framesPerSecond));
DESCRIBE_RECORD(Korvane::AnimatorLODUpdater, FIELDS(settings, sortSettings));
