#pragma once

#include "game/core/gameplay_utils.h"
#include "game/core/movement_state.h"
#include "game/entities/game_entity_component.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class BinaryReader;
class BinaryWriter;
class SceneObject;
struct Bounds;
}  // namespace Engine

namespace Korvane {

class BaseGameEntity;
enum class DimensionType : uint8_t;

/// One value at a time, next to the MovementState flags.
enum class ExtraMovementState : uint8_t {
    None = 0,
    IsSprinting = 1,
    IsWalking = 2,
    IsCrouching = 3,
    IsCrawling = 4,
    IsFlying = 5,
};

/// Who moves the entity: the owner client (the server checks what it reports) or the server (from input).
enum class MovementSecure : int32_t {
    NotSecure = 0,
    ServerAuthoritative = 1,
};

/// Opens every movement-input message and says which parts follow.
enum class EntityMovementInputState : uint8_t {
    None = 0,
    IsKeyMovement = 1,
    PositionChanged = 2,
    RotationChanged = 4,
    IsStopped = 8,
    Other = 16,
};

constexpr EntityMovementInputState operator|(EntityMovementInputState a, EntityMovementInputState b)
{
    return static_cast<EntityMovementInputState>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr EntityMovementInputState operator&(EntityMovementInputState a, EntityMovementInputState b)
{
    return static_cast<EntityMovementInputState>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}

enum class ApplyMovementForceMode : uint8_t {
    Default = 0,
    ReplaceMovement = 1,
    Dash = 2,
};

/// One direction component as it travels: × 100, truncated toward zero into a signed byte; not finite gives 0.
int8_t PackDirectionComponent(float component);

/// A 2D facing as it travels: each component × 100, truncated toward zero into a signed byte (an infinite
/// component becomes 0); read back ÷ 100, not renormalised.
struct DirectionVector2 {
    int8_t x = 0;
    int8_t y = 0;

    DirectionVector2() = default;
    DirectionVector2(float fx, float fy);
    explicit DirectionVector2(Engine::Vec2 value) : DirectionVector2(value.x, value.y) {}
    Engine::Vec2 ToVector2() const { return {x / 100.0f, y / 100.0f}; }
    bool operator==(const DirectionVector2&) const = default;
};

/// One client's movement input; a movement keeps at most two (the last sent and the pending one).
class EntityMovementInput {
public:
    bool IsKeyMovement = false;
    bool IsStopped = false;
    Korvane::MovementState MovementState = Korvane::MovementState::None;
    Korvane::ExtraMovementState ExtraMovementState = Korvane::ExtraMovementState::None;
    Engine::Vec3 Position{0.0f};
    float YAngle = 0;  ///< Degrees.
    DirectionVector2 Direction2D;
};

/// The type names that entity snapshots carry.
namespace EntityTypes {
inline constexpr std::string_view Player = "BasePlayerCharacterEntity";
inline constexpr std::string_view Monster = "BaseMonsterCharacterEntity";
}  // namespace EntityTypes

namespace MovementStateExtensions {
/// Every bit of `flag` is set (so Has(x, None) is true).
constexpr bool Has(MovementState state, MovementState flag)
{
    return HasFlag(state, flag);
}
constexpr bool HasDirectionMovement(MovementState state)
{
    return (static_cast<uint32_t>(state) & 15u) != 0;
}
}  // namespace MovementStateExtensions

namespace ExtraMovementStateExtensions {
/// None, sprinting, walking and flying stand; crouching, crawling and unknown values do not.
constexpr bool IsStanding(ExtraMovementState extra)
{
    switch (extra) {
        case ExtraMovementState::None:
        case ExtraMovementState::IsSprinting:
        case ExtraMovementState::IsWalking:
        case ExtraMovementState::IsFlying:
            return true;
        default:
            return false;
    }
}
}  // namespace ExtraMovementStateExtensions

namespace EntityMovementInputStateExtensions {
constexpr bool Has(EntityMovementInputState state, EntityMovementInputState flag)
{
    return (state & flag) == flag;
}
}  // namespace EntityMovementInputStateExtensions

/// How controllers, AI and rules move an entity. The entity offers it and forwards to its active movement (its own,
/// or the vehicle's while riding); movement components implement it themselves. Server-only operations (Teleport,
/// ApplyForce, ClearAllForces) do nothing elsewhere.
class IEntityMovement {
public:
    virtual ~IEntityMovement() = default;

    virtual Engine::Ref<BaseGameEntity> Entity() = 0;
    virtual float StoppingDistance() const = 0;
    virtual Korvane::MovementState MovementState() const = 0;
    virtual Korvane::ExtraMovementState ExtraMovementState() const = 0;
    virtual DirectionVector2 Direction2D() const = 0;
    virtual void SetDirection2D(DirectionVector2 value) = 0;
    virtual float CurrentMoveSpeed() const = 0;
    virtual void StopMove() = 0;
    virtual void KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState) = 0;
    virtual void PointClickMovement(Engine::Vec3 position) = 0;
    virtual void SetExtraMovementState(Korvane::ExtraMovementState extraMovementState) = 0;
    virtual void SetLookRotation(Engine::Quat rotation, bool immediately) = 0;
    virtual Engine::Quat GetLookRotation() const = 0;
    virtual void SetSmoothTurnSpeed(float speed) = 0;
    virtual float GetSmoothTurnSpeed() const = 0;
    virtual void Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport) = 0;
    virtual bool FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result) = 0;
    virtual void ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force, float deceleration,
                            float duration) = 0;
    virtual void ClearAllForces() = 0;
};

/// A movement that sits on the entity's object as one of its components and carries the movement payload of the
/// entity state message. Writers return false when there is nothing to send this tick.
class IEntityMovementComponent : public IEntityMovement, public virtual IGameEntityComponent {
public:
    virtual bool WriteClientState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) = 0;
    virtual bool WriteServerState(int64_t writeTimestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) = 0;
    /// The reader holds a peer's bytes: implementations read them with the bounded reader and drop bad payloads.
    virtual void ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader) = 0;
    virtual void ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader) = 0;
    virtual Engine::Bounds GetMovementBounds() const = 0;
};

/// Equips a model object with a movement, for the authoring tools.
class IEntityMovementFactory {
public:
    virtual ~IEntityMovementFactory() = default;
    virtual std::string_view Name() const = 0;
    virtual Korvane::DimensionType DimensionType() const = 0;
    virtual bool ValidateSourceObject(Engine::SceneObject& object) const = 0;
    /// Adds and sizes the movement on the object; `bounds` receives the model's bounds.
    virtual Engine::Ref<IEntityMovementComponent> Setup(Engine::SceneObject& object, Engine::Bounds& bounds) = 0;
};

}  // namespace Korvane
