/*
 * Runs timed pushes on an entity: Apply starts one, Update slows it each step, and the list
 * functions advance many and combine their result. The authored lower-case settings stay apart
 * from the capitalised running state, so one configured applier can be started again and again.
 * Serialize and Deserialize carry the running state only.
 */
#include "game/entities/movement/entity_movement_force_applier.h"

#include "engine/base/binary.h"
#include "engine/base/describe.h"

namespace Korvane {

EntityMovementForceApplier& EntityMovementForceApplier::Apply(Engine::Vec3 direction)
{
    return Apply(direction, mode, speed, deceleration, duration);
}

// The parameters hide the settings of the same names, so starting a force with other values leaves
// those settings unchanged. Resetting the elapsed time allows reuse.
EntityMovementForceApplier& EntityMovementForceApplier::Apply(Engine::Vec3 direction, ApplyMovementForceMode mode,
                                                              float speed, float deceleration, float duration)
{
    Direction = direction;
    Mode = mode;
    CurrentSpeed = speed;
    Deceleration = deceleration;
    Duration = duration;
    Elasped = 0;
    return *this;
}

// Returns whether the force is still running. Speed 10 with deceleration 5 and steps of 0.5 s
// gives 7.5, 5, 2.5 and 0, so the fourth call returns false.
bool EntityMovementForceApplier::Update(float deltaTime)
{
    if (CurrentSpeed <= 0)
        return false;
    CurrentSpeed -= Deceleration * deltaTime;
    Elasped += deltaTime;
    // A duration of zero or less means no time limit, and then only the deceleration ends the
    // force.
    if (Duration > 0 && Elasped >= Duration) {
        Elasped = Duration;
        CurrentSpeed = 0;
        return false;
    }
    return CurrentSpeed > 0;
}

void EntityMovementForceApplier::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<uint8_t>(Mode));
    writer.PutVec3(Direction);
    writer.PutFloat(CurrentSpeed);
    writer.PutFloat(Deceleration);
    writer.PutFloat(Elasped);
}

// Reads in exactly the order Serialize writes. The duration is not sent, so zero turns the time
// limit off and the copy ends by its speed alone.
void EntityMovementForceApplier::Deserialize(Engine::BinaryReader& reader)
{
    Mode = static_cast<ApplyMovementForceMode>(reader.GetByte());
    Direction = reader.GetVec3();
    CurrentSpeed = reader.GetFloat();
    Deceleration = reader.GetFloat();
    Elasped = reader.GetFloat();
    Duration = 0;
}

namespace EntityMovementForceApplierExtensions {

void RemoveReplaceMovementForces(EntityMovementForceList& list)
{
    // Going from the back means an erase shifts only elements already visited.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (ApplyMovementForceModeExtensions::IsReplaceMovement(list[i].Mode))
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Advances every force once and sums the velocities of those that do not replace movement. The
// returned pointer refers into the list, so it must not be used after the list changes.
void UpdateForces(EntityMovementForceList& list, float deltaTime, float characterMoveSpeed, Engine::Vec3& forceMotion,
                  const EntityMovementForceApplier*& replaceMovementForceApplier)
{
    forceMotion = Engine::Vec3(0.0f);
    replaceMovementForceApplier = nullptr;
    for (std::size_t i = list.size(); i-- > 0;) {
        EntityMovementForceApplier& force = list[i];
        bool remove = force.CurrentSpeed <= 0;
        if (!remove) {
            const bool running = force.Update(deltaTime);
            // A force slower than the character's own speed is dropped too: at character speed 5,
            // one that has slowed to 4 goes, while one at exactly 5 stays.
            remove = !running || force.CurrentSpeed < characterMoveSpeed;
        }
        if (remove) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!ApplyMovementForceModeExtensions::IsReplaceMovement(force.Mode))
            forceMotion += force.Velocity();
    }
    // Every force left survived this step; the replace force nearest the front wins.
    for (const EntityMovementForceApplier& force : list) {
        if (ApplyMovementForceModeExtensions::IsReplaceMovement(force.Mode)) {
            replaceMovementForceApplier = &force;
            break;
        }
    }
}

}  // namespace EntityMovementForceApplierExtensions

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::ApplyMovementForceMode, Default, ReplaceMovement, Dash);
// Only the authored settings are described.
DESCRIBE_RECORD(Korvane::EntityMovementForceApplier, FIELDS(mode, speed, deceleration, duration));
