#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Texture;

struct VignetteSettings {
    float intensity = 0.0f;   ///< 0..1.
    float smoothness = 0.2f;  ///< 0..1.
    glm::vec4 color{0, 0, 0, 1};
    glm::vec2 center{0.5f, 0.5f};
};

struct ColorAdjustSettings {
    float postExposure = 0.0f;  ///< In stops.
    float contrast = 0.0f;      ///< -100..100.
    float saturation = 0.0f;    ///< -100..100.
    glm::vec4 colorFilter{1.0f};
};

/// A picture drawn over the whole view (night vision's grain and scope), tinted and faded.
struct OverlaySettings {
    std::shared_ptr<Texture> texture;
    glm::vec4 color{1.0f};
    float strength = 0.0f;   ///< 0..1.
    glm::vec2 scroll{0.0f};  ///< Texture offset per second.
};

/// The look the post pass draws, after all volumes are blended.
struct PostLook {
    VignetteSettings vignette;
    ColorAdjustSettings colorAdjust;
    OverlaySettings overlay;

    /// True when the pass would change nothing.
    bool IsNeutral() const;
};

/// A global post-processing volume. Each override it has pulls the look towards its values by
/// weight; volumes apply in rising priority. An absent override leaves that part alone.
class RenderPostVolume {
public:
    bool enabled = true;
    float weight = 1.0f;
    float priority = 0.0f;
    std::optional<VignetteSettings> vignette;
    std::optional<ColorAdjustSettings> colorAdjust;
    std::optional<OverlaySettings> overlay;

    static PostLook Blend(const std::vector<const RenderPostVolume*>& volumes);
};

}  // namespace Engine
