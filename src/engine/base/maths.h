#pragma once

namespace Engine::Maths {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1.17549435e-38f;  ///< Smallest normal float.

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

/// Lerp clamps t to [0, 1]; LerpUnclamped does not.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// 0 when a equals b.
float InverseLerp(float a, float b, float value);

/// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
/// Lerps along the shortest way round; t is clamped.
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);

/// Never overshoots target; a negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// Critically damped smoothing towards target. velocity is the caller's state between calls; smoothTime is
/// roughly the time to reach the target and is held at 0.0001 or more. Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

/// Equal within a relative tolerance of 1e-6 (and a tiny absolute one near zero).
bool Approximately(float a, float b);
float Sign(float value);  ///< 1 for zero and positive values, -1 for negative ones.

}  // namespace Engine::Maths
