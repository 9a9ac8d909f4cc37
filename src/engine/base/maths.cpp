/*
 * Scalar helpers for clamping, interpolation, wrapping, angles in degrees and smoothing, built on
 * one another. The angle versions get the shortest turn from DeltaAngle, which rests on Repeat,
 * and apply the linear method to it. Nothing is stored here: the velocity that SmoothDamp carries
 * from call to call belongs to the caller.
 */
#include "engine/base/maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Maths {

float Clamp(float value, float min, float max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int Clamp(int value, int min, int max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value)
{
    // Equal ends would make the division below divide by zero.
    if (a == b)
        return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length)
{
    // floor rounds down, so negative input wraps upwards as well: Repeat(-340, 360) is -340 + 360
    // = 20. The clamp absorbs rounding error at either end.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length)
{
    // One cycle is up and back, hence the doubled length: with length 3, t = 5 gives 3 - |5 - 3| =
    // 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t)
{
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta)
{
    float delta = DeltaAngle(current, target);
    // Returns target as given, not current + delta: from 350 to 10 with maxDelta 30 the result is
    // 10, not 370.
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // A capped change puts a nearer target in place of the real one, so goal keeps the real one
    // for the overshoot test below.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

bool Approximately(float a, float b)
{
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

float Sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace Engine::Maths
