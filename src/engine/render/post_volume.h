#pragma once

#include "engine/render/render_assets.h"
#include "engine/render/render_component.h"
#include "engine/render/render_post_volume.h"

#include <memory>
#include <optional>

namespace Engine {

/// A picture over the whole view, as authored: tinted, faded by strength, scrolling.
struct PostOverlay {
    Ref<TextureAsset> texture;
    glm::vec4 color{1.0f};
    float strength = 0.0f;
    glm::vec2 scroll{0.0f};
};

/// A global post-processing volume for cameras with post-processing on. Each override present pulls the look
/// towards its values by `weight`; volumes apply in rising priority; an absent override leaves that part alone.
class PostVolume final : public RenderComponent {
public:
    float weight = 1.0f;
    float priority = 0.0f;
    std::optional<VignetteSettings> vignette;
    std::optional<ColorAdjustSettings> colorAdjust;
    std::optional<PostOverlay> overlay;

    PostVolume();

protected:
    void SyncItem(bool moved) override;
    void SetItemEnabled(bool enabled) override { _volume->enabled = enabled; }

private:
    std::shared_ptr<RenderPostVolume> _volume;
};

}  // namespace Engine
