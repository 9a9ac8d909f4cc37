/*
 * Evaluates an animation graph every frame near the watcher and at reduced rates farther away,
 * gathering the skipped time in _accumulateDeltaTime. NewFramePlayed tells after each Update
 * whether the graph moved.
 */
#include "game/models/playable/playable_graph_lod_updater.h"

#include "engine/animation/animation_graph.h"
#include "engine/base/describe.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Korvane {

void PlayableGraphLODUpdater::Update(float deltaTime)
{
    NewFramePlayed = false;
    if (!Graph || !Graph->IsValid())
        return;
    if (Transform && WatcherTransform && Transform != WatcherTransform && !settings.empty()) {
        _accumulateDeltaTime += deltaTime;
        const float distance = glm::distance(Transform->Position(), WatcherTransform->Position());
        // Walks from the farthest setting inwards and stops at the first one reached. With
        // settings at 10 and 30 metres, a distance of 20 uses the one at 10. A rate of 0 evaluates
        // nothing there.
        for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
            if (distance < it->distance)
                continue;
            if (it->framesPerSecond > 0 && _accumulateDeltaTime >= 1.0f / it->framesPerSecond) {
                Graph->EvaluateShared(_accumulateDeltaTime);
                NewFramePlayed = true;
                _accumulateDeltaTime = 0;
            }
            return;
        }
    }
    Graph->EvaluateShared(deltaTime);
    NewFramePlayed = true;
    _accumulateDeltaTime = 0;
}

void PlayableGraphLODUpdater::SortSettings()
{
    std::stable_sort(settings.begin(), settings.end());
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::PlayableGraphLODUpdater, FIELDS(settings, sortSettings));
