#pragma once

#include "engine/base/color.h"

#include <vector>

namespace Engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;  ///< In [0, 1].
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  ///< In [0, 1].
    bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend, Fixed };

/// Colour over [0, 1] from separate colour and alpha keys. Blend interpolates between neighbouring keys;
/// Fixed takes the first key at or after the time. Without keys a gradient is opaque white.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    Color Evaluate(float time) const;  ///< time is clamped to [0, 1].

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

}  // namespace Engine
