/*
 * Reads and writes the lighting of the scene in one place for callers that need not know where it
 * is stored. The accessors pass a small function to WithLighting(), which finds the storage and
 * runs it there. SetSky() makes the same choice itself, because the two places hold the sky in
 * different forms.
 */
#include "title/gameplay/scene_lighting.h"

#include "engine/render/environment_settings.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/scene/find_objects.h"

namespace Dravel::SceneLighting {

namespace {

/// Runs `use` on the settings in force (a component) or on the world's environment; both have the same fields.
template <class F>
auto WithLighting(F&& use)
{
    // The function is compiled for both types, so a field used through it must exist in both, and
    // both returns must deduce the same type.
    if (Engine::Ref<Engine::EnvironmentSettings> settings = Engine::FindObjectOfType<Engine::EnvironmentSettings>())
        return use(*settings);
    return use(Engine::RenderSystem::World().GetEnvironment());
}

}  // namespace

bool IsAmbientFlat()
{
    return WithLighting([](auto& l) { return l.ambientMode == Engine::AmbientMode::Flat; });
}

void SetAmbientFlat()
{
    // Overwrites the mode without keeping the former one, and no function here sets another mode.
    WithLighting([](auto& l) { l.ambientMode = Engine::AmbientMode::Flat; });
}

glm::vec4 AmbientColor()
{
    // The colour comes back as a copy, so changing it has no effect until it is passed to
    // SetAmbientColor().
    return WithLighting([](auto& l) { return l.ambientLight; });
}

void SetAmbientColor(const glm::vec4& colour)
{
    WithLighting([&](auto& l) { l.ambientLight = colour; });
}

bool IsFogOn()
{
    return WithLighting([](auto& l) { return l.fog; });
}

void SetFogOn()
{
    WithLighting([](auto& l) { l.fog = true; });
}

glm::vec4 FogColor()
{
    return WithLighting([](auto& l) { return l.fogColor; });
}

void SetFogColor(const glm::vec4& colour)
{
    WithLighting([&](auto& l) { l.fogColor = colour; });
}

float FogDensity()
{
    return WithLighting([](auto& l) { return l.fogDensity; });
}

void SetFogDensity(float density)
{
    // Stored as given, without a range check.
    WithLighting([&](auto& l) { l.fogDensity = density; });
}

void SetSky(const Engine::Ref<Engine::MaterialAsset>& sky)
{
    // The component takes the asset itself, while the render world takes the asset's material. A
    // null sky clears either one.
    if (Engine::Ref<Engine::EnvironmentSettings> settings = Engine::FindObjectOfType<Engine::EnvironmentSettings>())
        settings->skybox = sky;
    else
        Engine::RenderSystem::World().GetEnvironment().skybox = sky ? sky->Material() : nullptr;
}

}  // namespace Dravel::SceneLighting
