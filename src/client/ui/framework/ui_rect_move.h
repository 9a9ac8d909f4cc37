#pragma once

#include "client/ui/framework/set_up_tween.h"
#include "engine/base/ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace Korvane {

/// Moves its element around the closed path `posMoves` (x and y of each point), one leg at a time: each leg starts
/// at its point, fades the canvas group on the object in from 0 to `maxAlpha`, and turns the element to face the
/// way it goes. An empty path does nothing. Of its tween base it reads only maxAlpha.
class UIRectMove : public SetUpTween {
public:
    std::vector<glm::vec3> posMoves;
    float frameMove = 1.0f;
    float frameMoveDelay = 0.0f;
    float frameFade = 0.5f;
    float frameFadeDelay = 0.0f;
    /// Degrees added to the facing angle.
    float adjustAngle = 0.0f;
    /// Counted down every frame; the path starts when the component starts whatever its value.
    float startDelay = 0.0f;

    /// Starts the next leg; runs when the component starts and at the end of every leg.
    void SetPos();
    /// The index of the point where the current leg starts; -1 before the first.
    int CurrentPoint() const { return _numPos; }

    /// The signed angle in degrees from straight up to `direction` (counter-clockwise positive); 0 for no direction.
    static float FacingAngle(glm::vec2 direction);

protected:
    void Start() override;
    void Update() override;

private:
    int _numPos = -1;
};

}  // namespace Korvane
