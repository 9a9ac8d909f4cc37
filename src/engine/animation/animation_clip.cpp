/*
 * Samples keyframed animation curves at a time and builds the clips that hold them. A lookup first
 * finds the key segment and the fraction into it, then the curve interpolates there by stepping,
 * linear blending, spherical blending for rotations or a cubic spline. Linear rotation curves keep
 * a table of precomputed key angles, tied to the address and size of their value buffer, which
 * must be rebuilt or carried along whenever the values change place. Clips fill their curves and
 * prepare that table on adding, and map clip time into their length before sampling a float.
 */
#include "engine/animation/animation_clip.h"

#include <fmt/core.h>
#include <glm/ext/scalar_constants.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace animation_clip {

/// The key segment [i, i + 1] holding `time` and the fraction into it; clamped to the key range.
void FindSegment(const std::vector<float>& times, float time, std::size_t& index, float& fraction)
{
    // A time that is not a number would find no segment: it reads as the first key.
    if (!(time > times.front())) {
        index = 0;
        fraction = 0.0f;
        return;
    }
    if (time >= times.back()) {
        // The last key has no segment after it, so the fraction is 0 and index + 1 must not be
        // read. Returning here also ensures that the search below finds a later key.
        index = times.size() - 1;
        fraction = 0.0f;
        return;
    }
    // Finds the first key strictly later than the time, so among keys of equal time the last one
    // counts: with keys 0, 1, 1, 2 and time 1 it points at key 3, giving index 2 and fraction 0.
    const auto upper = std::upper_bound(times.begin(), times.end(), time);
    index = static_cast<std::size_t>(upper - times.begin()) - 1;
    const float span = times[index + 1] - times[index];
    fraction = span > 0.0f ? (time - times[index]) / span : 0.0f;
}

// Works on four floats in x, y, z, w order. A length near zero gives the identity rotation instead
// of a division by almost nothing.
void NormaliseRotation(float* out)
{
    const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
    if (length > 1e-12f) {
        for (int i = 0; i < 4; ++i)
            out[i] /= length;
    } else {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
    }
}

}  // namespace animation_clip

// Leaves `out` untouched when there are no keys, which SampleFloat relies on for its fallback.
void ClipCurve::Evaluate(float time, float* out) const
{
    if (times.empty() || components <= 0)
        return;
    EvaluateAt(Locate(time), out);
}

ClipCurve::KeySpot ClipCurve::Locate(float time) const
{
    KeySpot spot;
    if (!times.empty())
        animation_clip::FindSegment(times, time, spot.index, spot.fraction);
    return spot;
}

void ClipCurve::EvaluateAt(KeySpot spot, float* out) const
{
    if (times.empty() || components <= 0 || spot.index >= times.size())
        return;
    const auto n = static_cast<std::size_t>(components);
    const bool cubic = interpolation == Interpolation::CubicSpline;
    // A cubic key stores its in-tangent, value and out-tangent, n floats each. With n = 3, key 2
    // starts at float 18, its value at 21 and its out-tangent at 24.
    const std::size_t stride = cubic ? 3 * n : n;
    const std::size_t valueOffset = cubic ? n : 0;
    if (values.size() < stride * times.size())
        return;
    const std::size_t index = spot.index;
    const float t = spot.fraction;
    const float* a = values.data() + index * stride + valueOffset;
    // The last key and a fraction of 0 need no second key, so nothing is read past the end of the
    // values.
    if (t <= 0.0f || index + 1 >= times.size() || interpolation == Interpolation::Step) {
        std::copy(a, a + n, out);
    } else if (cubic) {
        const float span = times[index + 1] - times[index];
        const float* outTangent = values.data() + index * stride + 2 * n;
        const float* b = values.data() + (index + 1) * stride + valueOffset;
        const float* inTangent = values.data() + (index + 1) * stride;
        const float t2 = t * t;
        const float t3 = t2 * t;
        // Hermite weights: at t = 0.5 both values weigh 0.5 and the tangents 0.125 and -0.125. The
        // tangents are slopes per unit of time, hence their scaling by the segment's span.
        const float h00 = 2 * t3 - 3 * t2 + 1;
        const float h10 = t3 - 2 * t2 + t;
        const float h01 = -2 * t3 + 3 * t2;
        const float h11 = t3 - t2;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = h00 * a[i] + h10 * span * outTangent[i] + h01 * b[i] + h11 * span * inTangent[i];
    } else if (target == CurveTarget::Rotation && n == 4) {
        const float* b = a + stride;
        const glm::quat qa(a[3], a[0], a[1], a[2]);
        glm::quat qb(b[3], b[0], b[1], b[2]);
        glm::quat q;
        // The table counts only while the values keep the address and size it was made from;
        // otherwise the angle is worked out afresh. An edit in place changes neither, so
        // PrepareSegments must run again after one.
        if (_segmentsOf == values.data() && _segmentsCount == values.size() && index < _segments.size()) {
            // What glm::slerp does, with the keys' angle worked out beforehand.
            const RotationSegment& segment = _segments[index];
            // A quaternion and its negative are the same rotation; flipping the second key takes
            // the shorter way round.
            const glm::quat z = segment.negate ? -qb : qb;
            if (segment.linear)
                q = glm::quat(glm::mix(qa.w, z.w, t), glm::mix(qa.x, z.x, t), glm::mix(qa.y, z.y, t),
                              glm::mix(qa.z, z.z, t));
            else
                q = (std::sin((1.0f - t) * segment.angle) * qa + std::sin(t * segment.angle) * z) / segment.sinAngle;
        } else {
            q = glm::slerp(qa, qb, t);
        }
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
    } else {
        const float* b = a + stride;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = a[i] + (b[i] - a[i]) * t;
    }
    // Spline blends and keys copied as stored need not have unit length, so every rotation is
    // normalised on the way out.
    if (target == CurveTarget::Rotation && n == 4)
        animation_clip::NormaliseRotation(out);
}

ClipCurve::ClipCurve(const ClipCurve& other) : CurveKeys(other)
{
    // Must follow the copy of the keys, since the table is bound to this curve's own value buffer.
    TakeTable(other);
}

ClipCurve& ClipCurve::operator=(const ClipCurve& other)
{
    if (this != &other) {
        CurveKeys::operator=(other);
        TakeTable(other);
    }
    return *this;
}

ClipCurve::ClipCurve(ClipCurve&& other) noexcept
    : CurveKeys(std::move(other)),
      _segments(std::move(other._segments)),
      _segmentsOf(other._segmentsOf),
      _segmentsCount(other._segmentsCount)
{
    // The values' storage moved along; the emptied curve keeps no table.
    other._segmentsOf = nullptr;
    other._segmentsCount = 0;
}

ClipCurve& ClipCurve::operator=(ClipCurve&& other) noexcept
{
    if (this != &other) {
        CurveKeys::operator=(std::move(other));
        _segments = std::move(other._segments);
        _segmentsOf = other._segmentsOf;
        _segmentsCount = other._segmentsCount;
        other._segmentsOf = nullptr;
        other._segmentsCount = 0;
    }
    return *this;
}

void ClipCurve::TakeTable(const ClipCurve& other)
{
    // The copied values equal the ones the original's table was made from only if that table was still theirs.
    const bool current = other._segmentsOf != nullptr && other._segmentsOf == other.values.data() &&
                         other._segmentsCount == other.values.size();
    _segments = current ? other._segments : std::vector<RotationSegment>();
    // The copy's values lie at another address, so the table is bound to that one; the original's
    // pointer would not match on sampling.
    _segmentsOf = current ? values.data() : nullptr;
    _segmentsCount = current ? values.size() : 0;
}

void ClipCurve::PrepareSegments()
{
    // The old table goes first, so a curve that does not qualify below ends up with none.
    _segments.clear();
    _segmentsOf = nullptr;
    _segmentsCount = 0;
    if (target != CurveTarget::Rotation || components != 4 || interpolation != Interpolation::Linear ||
        times.size() < 2 || values.size() < 4 * times.size())
        return;
    _segments.resize(times.size() - 1);
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
        const float* a = values.data() + 4 * i;
        const float* b = a + 4;
        const glm::quat x(a[3], a[0], a[1], a[2]);
        const glm::quat y(b[3], b[0], b[1], b[2]);
        RotationSegment& segment = _segments[i];
        float cosTheta = glm::dot(x, y);
        // A dot product of -0.5 sets the flip and becomes 0.5, giving an angle of about 1.047
        // radians and a sine of about 0.866.
        if (cosTheta < 0.0f) {
            segment.negate = true;
            cosTheta = -cosTheta;
        }
        // For nearly equal keys the sine approaches zero and could not serve as a divisor, so
        // these segments blend linearly.
        segment.linear = cosTheta > 1.0f - glm::epsilon<float>();
        if (!segment.linear) {
            segment.angle = std::acos(cosTheta);
            segment.sinAngle = std::sin(segment.angle);
        }
    }
    _segmentsOf = values.data();
    _segmentsCount = values.size();
}

Ref<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop)
{
    Ref<AnimationClip> clip = MakeShared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

Ref<AnimationClip> AnimationClip::Blank()
{
    // Shared records outlive a process reset harmlessly: the blank clip holds nothing that a test could change.
    static const Ref<AnimationClip> blank = Create("Blank");
    return blank;
}

ClipCurve& AnimationClip::AddCurve(std::string path, CurveTarget target, std::vector<float> times,
                                   std::vector<float> values)
{
    ClipCurve& curve = curves.emplace_back();
    curve.path = std::move(path);
    curve.target = target;
    curve.components = target == CurveTarget::Rotation ? 4 : target == CurveTarget::Float ? 1 : 3;
    // The number of shapes follows from the data: 12 values over 4 keys make 3 components per key.
    if (target == CurveTarget::BlendShapes && !times.empty())
        curve.components = std::max<int>(1, static_cast<int>(values.size() / times.size()));
    curve.times = std::move(times);
    curve.values = std::move(values);
    // Runs once the target, component count and keys are in place, as it reads them all.
    curve.PrepareSegments();
    return curve;
}

ClipCurve& AnimationClip::AddFloatCurve(std::string floatName, std::vector<float> times, std::vector<float> values)
{
    ClipCurve& curve = AddCurve({}, CurveTarget::Float, std::move(times), std::move(values));
    curve.name = std::move(floatName);
    return curve;
}

void AnimationClip::AddEvent(ClipEvent event)
{
    // Keeps events sorted by time, and those of equal time in the order they were added.
    const auto place = std::upper_bound(events.begin(), events.end(), event.time,
                                        [](float time, const ClipEvent& other) { return time < other.time; });
    events.insert(place, std::move(event));
}

const ClipCurve* AnimationClip::FindCurve(std::string_view path, CurveTarget target) const
{
    for (const ClipCurve& curve : curves)
        if (curve.target == target && curve.path == path)
            return &curve;
    return nullptr;
}

float AnimationClip::SampleFloat(std::string_view floatName, float time, float fallback) const
{
    for (const ClipCurve& curve : curves)
        if (curve.target == CurveTarget::Float && curve.name == floatName) {
            // Holds a single float, which fits the one component AddCurve gives float curves.
            float value = fallback;
            curve.Evaluate(ClipLocalTime(time, length, loop), &value);
            return value;
        }
    return fallback;
}

std::string AnimationClip::DebugName() const
{
    return fmt::format("clip '{}'", name);
}

float ClipLocalTime(float clipTime, float length, bool loop)
{
    if (!(length > 0.0f))
        return 0.0f;
    if (!loop)
        return std::clamp(clipTime, 0.0f, length);
    // fmod keeps the sign of the time: with length 1, -0.25 stays -0.25 and is lifted to 0.75,
    // while 2.5 gives 0.5. A looping clip at exactly its length reads as 0, where one that does
    // not loop stays at its end.
    float wrapped = std::fmod(clipTime, length);
    if (wrapped < 0.0f)
        wrapped += length;
    return wrapped;
}

}  // namespace Engine
