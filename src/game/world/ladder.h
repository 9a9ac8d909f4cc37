#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace Engine {
class Transform;
}

namespace Korvane {

/// A climbable line from `bottomTransform` to `topTransform`, climbed from its forward side. Directions are read
/// from the transforms on every call, so a moved ladder needs nothing else. Pitfall: with both ends missing or at
/// one point every direction is zero; the climb then stays at the bottom.
class Ladder : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> bottomTransform;
    Engine::Ref<Engine::Transform> topTransform;
    Engine::Ref<Engine::Transform> bottomExitTransform;
    Engine::Ref<Engine::Transform> topExitTransform;
    float yAngleOffsets = 0;  ///< Degrees added to the facing about the vertical axis.

    Engine::Vec3 BottomPosition() const;
    Engine::Vec3 TopPosition() const;
    Engine::Vec3 Up() const;
    /// Perpendicular to Up and world forward: world +x for a vertical ladder, whatever the object's own rotation.
    Engine::Vec3 Right() const;
    Engine::Vec3 Forward() const;
    Engine::Vec3 RightWithYAngleOffsets() const;
    Engine::Vec3 ForwardWithYAngleOffsets() const;

    /// The nearest point of the segment to `fromPoint`, moved `forwardOffsets` in front of the ladder.
    /// `onSegmentState` is 0 on the segment, the (negative) distance below the bottom, or the distance above the top.
    Engine::Vec3 ClosestPointOnLadderSegment(Engine::Vec3 fromPoint, float forwardOffsets, float& onSegmentState) const;
};

}  // namespace Korvane
