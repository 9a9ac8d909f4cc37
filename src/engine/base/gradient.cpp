/*
 * Evaluates a colour ramp whose colour and alpha run on separate key lists. SetKeys sorts both
 * lists by time, and Sample relies on that order when it searches for the keys around a time.
 * Evaluate samples each list on its own and joins the results.
 */
#include "engine/base/gradient.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace gradient {

// Finds the pair of keys around time and the blend between them, in Blend or Fixed mode.
template <typename Key, typename Value, typename Mix>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Value (*read)(const Key&),
             Mix mix)
{
    if (keys.empty())
        return fallback;
    if (time <= keys.front().time)
        return read(keys.front());
    if (time >= keys.back().time)
        return read(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after time. With keys at 0.2 and 0.6, time 0.4 gives the
        // 0.6 key in Fixed mode and t = 0.5 in Blend mode.
        if (time > keys[i].time)
            continue;
        if (mode == GradientMode::Fixed)
            return read(keys[i]);
        float span = keys[i].time - keys[i - 1].time;
        float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
        return mix(read(keys[i - 1]), read(keys[i]), t);
    }
    return read(keys.back());
}

Color ReadColor(const GradientColorKey& key)
{
    return key.color;
}

float ReadAlpha(const GradientAlphaKey& key)
{
    return key.alpha;
}

// Insertion sort keeps keys at equal times in their given order; key lists are short.
template <typename Key>
void SortKeys(std::vector<Key>& keys)
{
    auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
    // Everything before it is already sorted; upper_bound lands after equal times, so rotating the
    // key in there keeps their order.
    for (auto it = keys.begin(); it != keys.end(); ++it)
        std::rotate(std::upper_bound(keys.begin(), it, *it, earlier), it, it + 1);
}

}  // namespace gradient

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    gradient::SortKeys(colorKeys);
    gradient::SortKeys(alphaKeys);
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const
{
    // NaN would fail each comparison in Sample and end up in the blend, so it is read as 0.
    time = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, 1.0f);
    Color rgb = gradient::Sample(_colorKeys, time, _mode, Color::White(), &gradient::ReadColor,
                                 [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); });
    float alpha = gradient::Sample(_alphaKeys, time, _mode, 1.0f, &gradient::ReadAlpha,
                                   [](float a, float b, float t) { return a + (b - a) * t; });
    // The alpha inside the colour keys is dropped; only the alpha keys count.
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace Engine
