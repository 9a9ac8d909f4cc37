/*
 * Moves texture offsets on the materials of the renderer beside the component, once per frame. A
 * running clock is advanced by the frame's delta time, turned into an offset for each entry, and
 * written to the material vector named after the entry's slot.
 */
#include "title/ui/animated_texture.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

DESCRIBE_ENUM(Dravel::TextureSlot, Main, Specular, Emissive, Detail, Lightmap, MatCap);
DESCRIBE_RECORD(Dravel::AnimatedTextureEntry,
                FIELDS(materialIndex, slot, scrollSpeed, pingPong, frequency, framesPerSecond, frames));
DESCRIBE(Dravel::AnimatedTexture, Engine::Component, FIELDS(animatedTextures));

namespace Dravel {

std::string AnimatedTexture::TextureProperty(TextureSlot slot)
{
    switch (slot) {
        case TextureSlot::Specular:
            return "_SpecGlossMap";
        case TextureSlot::Emissive:
            return "_EmissionMap";
        case TextureSlot::Detail:
            return "_DetailAlbedoMap";
        case TextureSlot::Lightmap:
            return "_LightMap";
        case TextureSlot::MatCap:
            return "_MatCapTex";
        default:
            return "_MainTex";
    }
}

void AnimatedTexture::Update()
{
    // The clock advances before the renderer check, so a frame without a renderer still counts as
    // elapsed time.
    _time += Engine::Time::DeltaTime();
    const Engine::Ref<Engine::BaseMeshRenderer> renderer = GetComponent<Engine::BaseMeshRenderer>();
    if (!renderer)
        return;
    for (const AnimatedTextureEntry& entry : animatedTextures) {
        if (entry.materialIndex < 0 || entry.materialIndex >= static_cast<int>(renderer->materials.size()))
            continue;
        const std::shared_ptr<Engine::Material> material = renderer->Material(entry.materialIndex);
        if (!material)
            continue;
        float time = _time;
        // Ping-pong folds the clock into a triangle wave that climbs for one period and falls for
        // the next. With frequency 0.5 the period is 2 s, so at 3 s the phase is 3 and the folded
        // time is 4 - 3 = 1. A frequency of zero or less uses a period of 1 s.
        if (entry.pingPong) {
            const float period = entry.frequency > 0.0f ? 1.0f / entry.frequency : 1.0f;
            const float phase = std::fmod(_time, 2.0f * period);
            time = phase > period ? 2.0f * period - phase : phase;
        }
        // The fraction keeps the offset in 0..1 for negative speeds too: -0.25 per second after 1
        // s gives 0.75.
        const glm::vec2 offset = glm::fract(entry.scrollSpeed * time);
        const std::string property = TextureProperty(entry.slot) + "_ST";
        // x and y hold the tiling and are written back as read; only z and w change.
        const glm::vec4 st = material->GetVector(property, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
        material->SetVector(property, {st.x, st.y, offset.x, offset.y});
    }
}

}  // namespace Dravel
