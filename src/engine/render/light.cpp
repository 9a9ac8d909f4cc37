/*
 * Mirrors a light component's fields into the RenderLight that the render world created for it.
 * SyncItem does the copying, while the enabled flag travels separately through SetItemEnabled and
 * starts off.
 */
#include "engine/render/light.h"

#include "engine/base/describe.h"
#include "engine/render/render_world.h"
#include "engine/scene/transform.h"

DESCRIBE(Engine::Light, Engine::Component,
         FIELDS(type, color, intensity, range, spotAngle, innerSpotAngle, shadows, shadowStrength, shadowBias,
                cullingMask));

namespace Engine {

Light::Light() : _light(RenderSystem::World().CreateLight())
{
    _light->enabled = false;
}

void Light::SyncItem(bool moved)
{
    RenderLight& light = *_light;
    // Position and rotation are fetched only after a move; the plain fields are copied every time.
    if (moved) {
        light.position = GetTransform().Position();
        light.rotation = GetTransform().Rotation();
    }
    light.type = type;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    light.spotAngle = spotAngle;
    light.innerSpotAngle = innerSpotAngle;
    light.shadows = shadows;
    light.shadowStrength = shadowStrength;
    light.shadowBias = shadowBias;
    light.cullingMask = cullingMask;
}

}  // namespace Engine
