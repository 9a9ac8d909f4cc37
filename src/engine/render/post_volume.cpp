/*
 * Copies a volume's authored values into the render world's item, which stays disabled until
 * SetItemEnabled turns it on.
 */
#include "engine/render/post_volume.h"

#include "engine/base/describe.h"
#include "engine/render/render_world.h"

DESCRIBE_RECORD(Engine::PostOverlay, FIELDS(texture, color, strength, scroll));
DESCRIBE(Engine::PostVolume, Engine::Component, FIELDS(weight, priority, vignette, colorAdjust, overlay));

namespace Engine {

PostVolume::PostVolume() : _volume(RenderSystem::World().CreatePostVolume())
{
    _volume->enabled = false;
}

void PostVolume::SyncItem(bool)
{
    RenderPostVolume& item = *_volume;
    item.weight = weight;
    item.priority = priority;
    item.vignette = vignette;
    item.colorAdjust = colorAdjust;
    // The overlay can't be assigned like the others: its asset Ref has to be resolved to the
    // texture itself, or null without one. The reset clears what an earlier sync left behind.
    if (overlay)
        item.overlay = OverlaySettings{overlay->texture ? overlay->texture->Texture() : nullptr, overlay->color,
                                       overlay->strength, overlay->scroll};
    else
        item.overlay.reset();
}

}  // namespace Engine
