#pragma once

#include "game/entities/movement/entity_movement.h"

#include "engine/base/vector.h"

#include <vector>

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {

namespace ApplyMovementForceModeExtensions {
/// ReplaceMovement and Dash take the place of the entity's own movement while they run.
constexpr bool IsReplaceMovement(ApplyMovementForceMode mode)
{
    return mode == ApplyMovementForceMode::ReplaceMovement || mode == ApplyMovementForceMode::Dash;
}
}  // namespace ApplyMovementForceModeExtensions

/// A push along a direction whose speed decays each step. The lower-case fields are the authored template that
/// Apply(direction) starts from; the capitalised ones are the running values. A template (a movement's dash) is
/// started in place and the same object goes into the force list. The wire carries no duration, so a received force
/// runs until its speed decays.
class EntityMovementForceApplier {
public:
    ApplyMovementForceMode mode = ApplyMovementForceMode::Default;
    float speed = 20;
    float deceleration = 20;
    float duration = 0;  ///< Seconds; 0 is no limit.

    Engine::Vec3 Direction{0.0f};
    ApplyMovementForceMode Mode = ApplyMovementForceMode::Default;
    float CurrentSpeed = 0;
    float Deceleration = 0;
    float Duration = 0;
    float Elasped = 0;

    Engine::Vec3 Velocity() const { return Direction * CurrentSpeed; }

    EntityMovementForceApplier& Apply(Engine::Vec3 direction);
    EntityMovementForceApplier& Apply(Engine::Vec3 direction, ApplyMovementForceMode mode, float speed,
                                      float deceleration, float duration);
    /// One decay step; true while the force still runs.
    bool Update(float deltaTime);

    void Serialize(Engine::BinaryWriter& writer) const;
    /// Throws Engine::ReadError on short data.
    void Deserialize(Engine::BinaryReader& reader);
};

using EntityMovementForceList = std::vector<EntityMovementForceApplier>;

namespace EntityMovementForceApplierExtensions {
void RemoveReplaceMovementForces(EntityMovementForceList& list);
/// Advances every force, dropping the finished ones and those slower than `characterMoveSpeed`. `forceMotion` is the
/// summed velocity of the additive forces; `replaceMovementForceApplier` the surviving replace force nearest the
/// front of the list, or none. The pointer is into `list` and holds until the list changes.
void UpdateForces(EntityMovementForceList& list, float deltaTime, float characterMoveSpeed, Engine::Vec3& forceMotion,
                  const EntityMovementForceApplier*& replaceMovementForceApplier);
}  // namespace EntityMovementForceApplierExtensions

}  // namespace Korvane
