#pragma once

#include <cstdint>

namespace Korvane {

/// How an entity moves, as flags: travelled on the wire and read by animation.
enum class MovementState : uint32_t {
    None = 0,
    Forward = 1,
    Backward = 2,
    Left = 4,
    Right = 8,
    IsGrounded = 16,
    IsUnderWater = 32,
    IsJump = 64,
    IsTeleport = 128,
    Up = 256,
    Down = 512,
    IsClimbing = 1024,
    IsDash = 2048,
    IsEvenStep = 4096,
    IsStarting = 8192,
    IsEnding = 16384,
};

constexpr MovementState operator|(MovementState a, MovementState b)
{
    return static_cast<MovementState>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr MovementState operator&(MovementState a, MovementState b)
{
    return static_cast<MovementState>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr MovementState operator~(MovementState a)
{
    return static_cast<MovementState>(~static_cast<uint32_t>(a));
}
constexpr MovementState& operator|=(MovementState& a, MovementState b)
{
    return a = a | b;
}
constexpr MovementState& operator&=(MovementState& a, MovementState b)
{
    return a = a & b;
}
constexpr bool HasFlag(MovementState states, MovementState flag)
{
    return (states & flag) == flag;
}

/// The facing of a 2D character model; the diagonals combine the flags of their two sides.
enum class DirectionType2D : uint8_t {
    Down = 1,
    Up = 2,
    Left = 4,
    Right = 8,
    DownLeft = Down | Left,
    UpLeft = Up | Left,
    DownRight = Down | Right,
    UpRight = Up | Right,
};

}  // namespace Korvane
