#pragma once

#include "engine/scene/component.h"

namespace Korvane {

/// Turns the trees painted on every terrain of the scene into navigation obstacles: one child per terrain
/// ("TreeObstacles_" + its name) holding one obstacle per collider of each tree's prototype, shaped as the
/// collider (capsule or box). Build first destroys what an earlier build made. Problems are logged and skipped.
class TerrainTreeNavMeshObstacleBuilder : public Engine::Component {
public:
    bool buildOnStart = false;

    void Build();

protected:
    void Start() override;
};

}  // namespace Korvane
