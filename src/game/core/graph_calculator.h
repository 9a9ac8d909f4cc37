#pragma once

#include <cstdint>

namespace Korvane {

/// A value from minValue at level 1 to maxValue at maxLevel along t^growth (1: a line; above 1 slow at first).
/// Levels beyond maxLevel extrapolate. A maxLevel of 1 or less leaves no span: from level 2 on it gives maxValue.
template <class T>
class GraphCalculator {
public:
    T minValue{};
    T maxValue{};
    float growth = 0.0f;

    virtual ~GraphCalculator() = default;
    virtual T Calculate(int32_t currentLevel, int32_t maxLevel) const = 0;
};

class Int32GraphCalculator : public GraphCalculator<int32_t> {
public:
    /// The step from minValue is rounded half to even.
    int32_t Calculate(int32_t currentLevel, int32_t maxLevel) const override;
    Int32GraphCalculator Clone() const;
    /// Both ends multiplied and rounded half to even; growth kept.
    Int32GraphCalculator operator*(float multiplier) const;
};

class SingleGraphCalculator : public GraphCalculator<float> {
public:
    float Calculate(int32_t currentLevel, int32_t maxLevel) const override;
    SingleGraphCalculator Clone() const;
    SingleGraphCalculator operator*(float multiplier) const;
};

}  // namespace Korvane
