/*
 * Blends post volumes into one look and tells whether that look would change the picture. Blend
 * starts from the neutral defaults and pulls them towards each volume's values in rising priority,
 * so later volumes weigh on what earlier ones left.
 */
#include "engine/render/render_post_volume.h"

#include <algorithm>

namespace Engine {

bool PostLook::IsNeutral() const
{
    return vignette.intensity <= 0.0f && colorAdjust.postExposure == 0.0f && colorAdjust.contrast == 0.0f &&
           colorAdjust.saturation == 0.0f && colorAdjust.colorFilter == glm::vec4(1.0f) &&
           (overlay.strength <= 0.0f || !overlay.texture);
}

PostLook RenderPostVolume::Blend(const std::vector<const RenderPostVolume*>& volumes)
{
    std::vector<const RenderPostVolume*> order;
    // Null entries are allowed and skipped.
    for (const RenderPostVolume* v : volumes)
        if (v && v->enabled && v->weight > 0.0f)
            order.push_back(v);
    // Stable, so volumes of equal priority apply in the caller's order.
    std::stable_sort(order.begin(), order.end(),
                     [](const RenderPostVolume* a, const RenderPostVolume* b) { return a->priority < b->priority; });
    PostLook look;
    for (const RenderPostVolume* v : order) {
        // Exposures 1 and then 3, both at weight 0.5, give 0.5 and then 1.75.
        const float w = std::clamp(v->weight, 0.0f, 1.0f);
        if (v->vignette) {
            VignetteSettings& to = look.vignette;
            const VignetteSettings& from = *v->vignette;
            to.intensity = glm::mix(to.intensity, from.intensity, w);
            to.smoothness = glm::mix(to.smoothness, from.smoothness, w);
            to.color = glm::mix(to.color, from.color, w);
            to.center = glm::mix(to.center, from.center, w);
        }
        if (v->colorAdjust) {
            ColorAdjustSettings& to = look.colorAdjust;
            const ColorAdjustSettings& from = *v->colorAdjust;
            to.postExposure = glm::mix(to.postExposure, from.postExposure, w);
            to.contrast = glm::mix(to.contrast, from.contrast, w);
            to.saturation = glm::mix(to.saturation, from.saturation, w);
            to.colorFilter = glm::mix(to.colorFilter, from.colorFilter, w);
        }
        if (v->overlay) {
            // Textures cannot be mixed, so the last volume with an overlay replaces texture,
            // colour and scroll outright; only the strength fades by weight.
            look.overlay.texture = v->overlay->texture;
            look.overlay.color = v->overlay->color;
            look.overlay.scroll = v->overlay->scroll;
            look.overlay.strength = glm::mix(look.overlay.strength, v->overlay->strength, w);
        }
    }
    return look;
}

}  // namespace Engine
