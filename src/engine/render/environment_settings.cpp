/*
 * Copies the component's lighting fields into an Environment on request, and keeps the component
 * registered with the RenderSystem while it is enabled.
 */
#include "engine/render/environment_settings.h"

#include "engine/base/describe.h"
#include "engine/render/render_system.h"

DESCRIBE(Engine::EnvironmentSettings, Engine::Component,
         FIELDS(ambientMode, ambientLight, ambientIntensity, fog, fogMode, fogColor, fogDensity, fogStartDistance,
                fogEndDistance, skybox));

namespace Engine {

void EnvironmentSettings::ApplyTo(Environment& environment)
{
    // Each field of Environment is written, so nothing of an earlier setting stays behind, and a
    // missing sky asset clears the material. A new field has to be added here as well.
    environment.ambientMode = ambientMode;
    environment.ambientLight = ambientLight;
    environment.ambientIntensity = ambientIntensity;
    environment.fog = fog;
    environment.fogMode = fogMode;
    environment.fogColor = fogColor;
    environment.fogDensity = fogDensity;
    environment.fogStartDistance = fogStartDistance;
    environment.fogEndDistance = fogEndDistance;
    environment.skybox = skybox ? skybox->Material() : nullptr;
}

void EnvironmentSettings::OnEnable()
{
    RenderSystem::Detail::RegisterEnvironment(*this);
}

void EnvironmentSettings::OnDisable()
{
    RenderSystem::Detail::UnregisterEnvironment(*this);
}

}  // namespace Engine
