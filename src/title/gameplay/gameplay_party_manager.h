#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Dravel {

class Compass;

/// Tries out the compass's party markers in a scene: one marker per authored position, under the id of its index
/// plus 2, and on request a loop that moves them all to random places every 30 s. No real party data feeds it.
class GameplayPartyManager : public Engine::Component {
public:
    std::vector<glm::vec3> eachFriendPlayerPosition;
    bool isLooping = false;
    Engine::Ref<Compass> compass;  ///< Found in the scene when not set.
    float minRandPosXY = 0;
    float maxRandPosXY = 0;

    /// The marker id of entry `index`: the first equal position's index plus 2.
    std::string MarkerId(std::size_t index) const;
    Engine::Task<> LoopWithDelayAsync();
    void PerformAction();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartAsync();

    Engine::Task<> _start;
};

}  // namespace Dravel
