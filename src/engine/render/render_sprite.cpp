/*
 * Turns a sprite's pixel rectangle into world-space geometry: PixelRect settles the rectangle,
 * Size divides it by the pixel density, WorldCorners places it around the pivot, and WorldBounds
 * boxes those corners for culling.
 */
#include "engine/render/render_sprite.h"

#include "engine/render/texture.h"

#include <algorithm>

namespace Engine {

glm::vec4 Sprite::PixelRect() const
{
    if (rect.z > 0.0f && rect.w > 0.0f)
        return rect;
    if (!texture)
        return glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    return glm::vec4(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
}

glm::vec2 Sprite::Size() const
{
    const glm::vec4 r = PixelRect();
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return glm::vec2(r.z, r.w) / ppu;
}

void RenderSprite::WorldCorners(glm::vec3 (&corners)[4]) const
{
    const glm::vec2 size = sprite.Size();
    // The pivot lands on the local origin: 200 by 100 pixels at 100 per unit, pivot (0.5, 0.5),
    // spans (-1, -0.5) to (1, 0.5).
    const glm::vec2 lo = -sprite.pivot * size;
    const glm::vec2 hi = lo + size;
    const glm::vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    for (int i = 0; i < 4; ++i)
        corners[i] = glm::vec3(localToWorld * glm::vec4(local[i], 0.0f, 1.0f));
}

Bounds RenderSprite::WorldBounds() const
{
    glm::vec3 corners[4];
    WorldCorners(corners);
    Bounds b = Bounds::Empty();
    for (const glm::vec3& c : corners)
        b.Encapsulate(c);
    // A sprite seen edge-on still has a sliver of volume, so it is not culled as empty.
    b.extents = glm::max(b.extents, glm::vec3(1e-3f));
    return b;
}

}  // namespace Engine
