/*
 * Holds two separate generators: SeededRandom, whose exact sequence is fixed by its seed, and a
 * replaceable global source behind the functions of Random. SeededRandom draws everything through
 * Next(), so changing its arithmetic or the number of draws per call changes every later value.
 * The global functions build floats, integers, points and rotations from the source's 32-bit
 * draws.
 */
#include "engine/base/random.h"

#include "engine/base/maths.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Engine {

namespace random {

constexpr int32_t Big = 2147483647;
constexpr int32_t SeedBase = 161803398;

// xoshiro128** : a small fast generator for the global source; not part of any stored format.
class DefaultSource final : public RandomSource {
public:
    explicit DefaultSource(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed)
    {
        // splitmix32 spreads a seed over the four words, which must not all be zero.
        for (uint32_t& word : _s) {
            seed += 0x9E3779B9u;
            uint32_t z = seed;
            z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
            z = (z ^ (z >> 13)) * 0xC2B2AE35u;
            word = z ^ (z >> 16);
        }
        if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0)
            _s[0] = 1;
    }

    uint32_t NextBits() override
    {
        uint32_t result = Rotl(_s[1] * 5u, 7) * 9u;
        uint32_t t = _s[1] << 9;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 11);
        return result;
    }

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t _s[4] = {};
};

uint32_t ClockSeed()
{
    // Folding the upper half into the lower lets all 64 bits of the clock count affect the seed.
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(now) ^ static_cast<uint32_t>(static_cast<uint64_t>(now) >> 32);
}

std::shared_ptr<RandomSource>& Installed()
{
    static std::shared_ptr<RandomSource> source = std::make_shared<DefaultSource>(ClockSeed());
    return source;
}

}  // namespace random

SeededRandom::SeededRandom(int32_t seed)
{
    using random::Big;
    // The smallest int32_t has no positive counterpart, so it is replaced by Big before the
    // negation could overflow.
    int32_t a = seed == std::numeric_limits<int32_t>::min() ? Big : (seed < 0 ? -seed : seed);
    int32_t mj = random::SeedBase - a;
    _state[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the steps 21, 42, 8, ... fill each of the slots 1 to 54
        // exactly once; slot 0 stays unused.
        int ii = (21 * i) % 55;
        _state[ii] = mk;
        mk = mj - mk;
        if (mk < 0)
            mk += Big;
        mj = _state[ii];
    }
    for (int round = 0; round < 4; ++round) {
        for (int i = 1; i < 56; ++i) {
            _state[i] -= _state[1 + (i + 30) % 55];
            if (_state[i] < 0)
                _state[i] += Big;
        }
    }
    _next = 0;
    _nextP = 21;
}

int32_t SeededRandom::Next()
{
    using random::Big;
    // Both indexes run from 1 to 55 and wrap separately, which keeps their distance of 21 around
    // the ring.
    if (++_next >= 56)
        _next = 1;
    if (++_nextP >= 56)
        _nextP = 1;
    int32_t r = _state[_next] - _state[_nextP];
    // Big itself must not come out, or Sample() would reach 1.
    if (r == Big)
        r = Big - 1;
    if (r < 0)
        r += Big;
    _state[_next] = r;
    return r;
}

double SeededRandom::Sample()
{
    return Next() * (1.0 / random::Big);
}

double SeededRandom::NextDouble()
{
    return Sample();
}

int32_t SeededRandom::Next(int32_t maxValue)
{
    if (maxValue < 0)
        throw std::out_of_range("maxValue must not be negative");
    // Truncation maps a sample of 0.37 with maxValue 10 to 3. A maxValue of 0 gives 0 but still
    // uses up a draw.
    return static_cast<int32_t>(Sample() * maxValue);
}

// Takes two draws, one for the size and one for the sign, since a single draw has too few distinct
// values for a range above Big. The shifted value lies between 0 and 4294967292, so the quotient
// stays below 1.
double SeededRandom::LargeRangeSample()
{
    int32_t r = Next();
    if (Next() % 2 == 0)
        r = -r;
    double d = r;
    d += 2147483646.0;
    return d / 4294967293.0;
}

int32_t SeededRandom::Next(int32_t minValue, int32_t maxValue)
{
    if (minValue > maxValue)
        throw std::out_of_range("minValue must not be greater than maxValue");
    // The difference can reach 4294967295, which needs 64 bits. Ranges up to Big use one draw and
    // wider ones two.
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= static_cast<int64_t>(random::Big))
        return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    // Wraps in 32 bits by design; -fwrapv makes the addition defined.
    return static_cast<int32_t>(static_cast<int64_t>(LargeRangeSample() * static_cast<double>(range)) + minValue);
}

namespace Random {

// The reference is good only until SetSource or InitState replaces the source, unless the caller
// holds the source elsewhere.
RandomSource& Source()
{
    return *random::Installed();
}

void SetSource(std::shared_ptr<RandomSource> source)
{
    random::Installed() = source ? std::move(source) : std::make_shared<random::DefaultSource>(random::ClockSeed());
}

void InitState(uint32_t seed)
{
    random::Installed() = std::make_shared<random::DefaultSource>(seed);
}

float Value()
{
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(Source().NextBits() >> 8) * (1.0f / 16777215.0f);
}

float Range(float min, float max)
{
    float t = Value();
    return min + (max - min) * t;
}

int32_t Range(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    bool reversed = max < min;
    uint64_t span = reversed ? static_cast<uint64_t>(static_cast<int64_t>(min) - max)
                             : static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiplying and keeping the upper 32 bits scales the draw to [0, span) without a division.
    // For Range(10, 20), a draw of 2147483648 gives offset 5 and result 15.
    uint64_t offset = (static_cast<uint64_t>(Source().NextBits()) * span) >> 32;
    int64_t result = reversed ? static_cast<int64_t>(min) - static_cast<int64_t>(offset)
                              : static_cast<int64_t>(min) + static_cast<int64_t>(offset);
    return static_cast<int32_t>(result);
}

Vec2 InsideUnitCircle()
{
    float angle = Range(0.0f, 2.0f * Maths::Pi);
    // Area grows with the square of the radius, so the root spreads points evenly; a plain uniform
    // radius would crowd them at the centre.
    float radius = std::sqrt(Value());
    return Vec2(std::cos(angle), std::sin(angle)) * radius;
}

Vec3 OnUnitSphere()
{
    // Slices of equal height on a sphere have equal area, so a uniform z with a uniform angle
    // covers the surface evenly.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Maths::Pi);
    // The max keeps a rounding error from passing a negative number to sqrt, which would give NaN.
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(ring * std::cos(angle), ring * std::sin(angle), z);
}

Vec3 InsideUnitSphere()
{
    // Volume grows with the cube of the radius, hence the cube root.
    return OnUnitSphere() * std::cbrt(Value());
}

Quat Rotation()
{
    // Uniform over rotations: a uniform point on the unit 4-sphere from three uniform values.
    float u1 = Value(), u2 = Range(0.0f, 2.0f * Maths::Pi), u3 = Range(0.0f, 2.0f * Maths::Pi);
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3));
}

}  // namespace Random

}  // namespace Engine
