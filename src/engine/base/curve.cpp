/*
 * Stores keyframes in time order and evaluates the curve between them. Every edit keeps _keys
 * sorted, which the binary searches in AddKey, MoveKey and Evaluate rely on. Evaluate first brings
 * the time into the key range with WrapTime, then finds the two neighbouring keys and blends them
 * with Hermite.
 */
#include "engine/base/curve.h"

#include "engine/base/describe.h"
#include "engine/base/maths.h"

#include <algorithm>
#include <cmath>

DESCRIBE_RECORD(Engine::Keyframe, FIELDS(time, value, inTangent, outTangent));

namespace Engine {

namespace curve {

float Hermite(const Keyframe& a, const Keyframe& b, float time)
{
    float span = b.time - a.time;
    // Written as a negation so that a NaN span is caught along with a zero one, before the
    // division below.
    if (!(span > 0.0f))
        return a.value;
    // Steps must be handled before the polynomial, where an infinite slope times a zero weight
    // would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    float t = (time - a.time) / span;
    float t2 = t * t;
    float t3 = t2 * t;
    // Slopes are per unit of time while t runs from 0 to 1, so they are scaled by the span: slope
    // 3 over 2 units becomes 6.
    float m0 = a.outTangent * span;
    float m1 = b.inTangent * span;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * a.value + (t3 - 2.0f * t2 + t) * m0 + (-2.0f * t3 + 3.0f * t2) * b.value +
           (t3 - t2) * m1;
}

bool EarlierKey(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

// Insertion sort keeps keys at equal times in their given order; key lists are short.
void SortKeys(std::vector<Keyframe>& keys)
{
    // Everything before it is already sorted; the rotation moves the current key back to just
    // after the last key that is not later.
    for (auto it = keys.begin(); it != keys.end(); ++it)
        std::rotate(std::upper_bound(keys.begin(), it, *it, EarlierKey), it, it + 1);
}

}  // namespace curve

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Equal times would divide by zero in the slope, so only the start key is kept.
    if (timeStart == timeEnd)
        return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd)
        return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}});
    // Flat tangents at both ends give the ease: a quarter of the way through, the blend weight is
    // 0.15625 rather than 0.25.
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys)
{
    curve::SortKeys(keys);
    _keys = std::move(keys);
}

int AnimationCurve::AddKey(Keyframe key)
{
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key, curve::EarlierKey);
    if (at != _keys.end() && at->time == key.time)
        return -1;
    return static_cast<int>(_keys.insert(at, key) - _keys.begin());
}

int AnimationCurve::AddKey(float time, float value)
{
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

int AnimationCurve::MoveKey(int index, Keyframe key)
{
    if (_keys.empty())
        return -1;
    index = std::clamp(index, 0, Length() - 1);
    _keys.erase(_keys.begin() + index);
    // Unlike AddKey, a move onto an occupied time is accepted, and the key lands after those
    // already there.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key, curve::EarlierKey);
    return static_cast<int>(_keys.insert(at, key) - _keys.begin());
}

void AnimationCurve::RemoveKey(int index)
{
    if (index >= 0 && index < Length())
        _keys.erase(_keys.begin() + index);
}

float AnimationCurve::WrapTime(float time) const
{
    float start = _keys.front().time;
    float end = _keys.back().time;
    float length = end - start;
    // Needs at least one key. Times inside the range take Clamp, which returns them unchanged,
    // whatever the wrap settings are.
    CurveWrap wrap = time < start ? _preWrap : (time > end ? _postWrap : CurveWrap::Clamp);
    if (!(length > 0.0f) || wrap == CurveWrap::Clamp)
        return std::clamp(time, start, end);
    if (wrap == CurveWrap::Loop)
        return start + Maths::Repeat(time - start, length);
    return start + Maths::PingPong(time - start, length);
}

float AnimationCurve::Evaluate(float time) const
{
    if (_keys.empty())
        return 0.0f;
    if (_keys.size() == 1 || std::isnan(time))
        return _keys.front().value;
    time = WrapTime(time);
    // Finds the first key strictly later than time, so where keys share a time, the last of them
    // decides the value from that moment on.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), Keyframe{time, 0.0f, 0.0f, 0.0f}, curve::EarlierKey);
    if (next == _keys.begin())
        return _keys.front().value;
    if (next == _keys.end())
        return _keys.back().value;
    return curve::Hermite(*(next - 1), *next, time);
}

}  // namespace Engine
