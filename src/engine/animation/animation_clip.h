#pragma once

#include "engine/base/ref.h"
#include "engine/render/model.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// What a curve drives on the transform its path names.
enum class CurveTarget : std::uint8_t { Position, Rotation, Scale, BlendShapes, Float };

/// The keys of one animated property over time. `path` names a transform below the animated root by child names
/// ("Survivor/Hips/Spine"); empty is the root itself. Float curves carry a `name` and no transform.
/// Values hold `components` floats per key (rotations x, y, z, w; blend shapes one per shape); cubic splines
/// hold in-tangent, value, out-tangent per key, as glTF does. A blend shape curve keys only its shapes: the others
/// keep the weights the game set.
struct CurveKeys {
    std::string path;
    CurveTarget target = CurveTarget::Position;
    std::string name;
    /// Blend shapes: the shape index that each component drives; empty drives shapes 0 to components - 1.
    std::vector<int> shapes;
    std::vector<float> times;
    std::vector<float> values;
    int components = 3;
    Interpolation interpolation = Interpolation::Linear;
};

/// One animated property: its keys, and what sampling them needs worked out beforehand.
struct ClipCurve : CurveKeys {
    ClipCurve() = default;
    /// A copy takes the table of its original along, for keys equal to the original's.
    ClipCurve(const ClipCurve& other);
    ClipCurve& operator=(const ClipCurve& other);
    ClipCurve(ClipCurve&& other) noexcept;
    ClipCurve& operator=(ClipCurve&& other) noexcept;
    ~ClipCurve() = default;

    /// Writes `components` floats; holds the first and last keys outside the key range. Rotations come out
    /// normalised. Nothing is written for a curve without keys.
    void Evaluate(float time, float* out) const;

    /// Where a time falls among the keys: the key at or before it and the fraction of the way to the next.
    struct KeySpot {
        std::size_t index = 0;
        float fraction = 0.0f;
    };
    /// The spot of `time` (held at the first and last keys; a time that is not a number reads as the first key).
    /// Curves with equal key times share it, so a caller sampling them at one time may find it once. Needs keys.
    KeySpot Locate(float time) const;
    /// Evaluate at a spot that Locate gave for these key times: the same result as Evaluate at that time.
    void EvaluateAt(KeySpot spot, float* out) const;
    /// Works out once what a linear rotation curve's key pairs need for every sample (the angle between them),
    /// so that Evaluate need not; the result is the same to the bit. AddCurve and the model import call it; keys
    /// changed afterwards need it called again (keys given new storage sample as before without it).
    void PrepareSegments();

    /// For each pair of rotation keys: their angle and its sine, whether the second key is negated onto the first
    /// one's side, and whether they are so close that they are blended linearly.
    struct RotationSegment {
        float angle = 0.0f;
        float sinAngle = 0.0f;
        bool negate = false;
        bool linear = false;
    };

private:
    void TakeTable(const ClipCurve& other);

    std::vector<RotationSegment> _segments;
    const float* _segmentsOf = nullptr;  ///< The values the table was made from.
    std::size_t _segmentsCount = 0;
};

/// A call the clip asks for when its playback crosses `time` (seconds from the clip's start).
struct ClipEvent {
    float time = 0.0f;
    std::string function;
    std::string text;
    float number = 0.0f;
    int integer = 0;
};

/// A clip: curves, a length, looping, and events. Shared by the animators and graphs that play it; hold it as
/// Ref<AnimationClip> (made by Create, so the Refs own it). Read-only once playing starts: animators cache how
/// its curves bind to their transforms by the clip's identity.
class AnimationClip : public Object {
public:
    std::string name;
    float length = 0.0f;  ///< Seconds; curves past it are not sampled.
    bool loop = false;
    float frameRate = 30.0f;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  ///< In rising time.

    static Ref<AnimationClip> Create(std::string name, float length = 0.0f, bool loop = false);
    /// One clip with no curves and no length, made on first use and shared.
    static Ref<AnimationClip> Blank();

    /// Adds a curve of `target` with keys at `times`; values as in ClipCurve. Returns it for further setup.
    ClipCurve& AddCurve(std::string path, CurveTarget target, std::vector<float> times, std::vector<float> values);
    ClipCurve& AddFloatCurve(std::string floatName, std::vector<float> times, std::vector<float> values);
    /// Sorted in by time.
    void AddEvent(ClipEvent event);
    /// The curve of `target` at `path`, or null.
    const ClipCurve* FindCurve(std::string_view path, CurveTarget target) const;
    /// The value of a named float curve at `time`, or `fallback` when the clip has none of that name.
    float SampleFloat(std::string_view floatName, float time, float fallback = 0.0f) const;
    bool IsEmpty() const noexcept { return curves.empty(); }

    std::string DebugName() const override;
};

/// Where `clipTime` (seconds, may run past the end) lands inside a clip of `length`: wrapped for loops, held at the
/// end otherwise.
float ClipLocalTime(float clipTime, float length, bool loop);

}  // namespace Engine
