#pragma once

#include <vector>

namespace Engine {

/// One key of a curve. Tangents are slopes (value per unit of time); an infinite tangent holds the value
/// of the earlier key until the next key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

/// What a curve gives outside its keys.
enum class CurveWrap { Clamp, Loop, PingPong };

/// A value over time made of cubic Hermite pieces between keys. Keys are kept sorted by time; an empty
/// curve evaluates to 0 and a single key to its value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(_keys.size()); }
    /// Returns the index of the new key, or -1 when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value);
    /// Replaces the key at index (clamped into range; nothing on an empty curve) and returns its new index.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);  ///< Out-of-range indexes are ignored.

    CurveWrap PreWrap() const { return _preWrap; }
    void SetPreWrap(CurveWrap wrap) { _preWrap = wrap; }
    CurveWrap PostWrap() const { return _postWrap; }
    void SetPostWrap(CurveWrap wrap) { _postWrap = wrap; }

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> _keys;
    CurveWrap _preWrap = CurveWrap::Clamp;
    CurveWrap _postWrap = CurveWrap::Clamp;
};

}  // namespace Engine
