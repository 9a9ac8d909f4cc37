/*
 * Each frame turns the game clock's hour into a fraction of the day and writes the ambient colour,
 * the sun's colour and the sun's angle from it.
 */
#include "title/gameplay/sample_day_night_time_applyer.h"

#include "engine/base/describe.h"
#include "engine/render/environment_settings.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/transform.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/day_night_time_updater.h"

namespace Dravel {

void SampleDayNightTimeApplyer::Update()
{
    const Engine::Ref<Korvane::BaseGameNetworkManager> manager = Korvane::BaseGameNetworkManager::Singleton();
    const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton();
    // Each link can be absent, the updater included; if one is, the fraction is left alone, so a
    // value set from elsewhere is applied as it is. Hour 18 becomes 18 / 24 = 0.75.
    if (Korvane::GameInstance::IsPlaying() && manager && manager->IsNetworkActive() && instance &&
        instance->DayNightTimeUpdater())
        timeOfDayPercent = instance->DayNightTimeUpdater()->TimeOfDay() / 24.0f;
    const Engine::Color ambient = ambientColor.Evaluate(timeOfDayPercent);
    const glm::vec4 ambientValue(ambient.r, ambient.g, ambient.b, ambient.a);
    // Looked up every frame, so a settings component that appears or goes away later is respected.
    if (Engine::Ref<Engine::EnvironmentSettings> settings = Engine::FindObjectOfType<Engine::EnvironmentSettings>())
        settings->ambientLight = ambientValue;
    else
        Engine::RenderSystem::World().GetEnvironment().ambientLight = ambientValue;
    if (directionalLight) {
        const Engine::Color sun = directionalColor.Evaluate(timeOfDayPercent);
        directionalLight->color = glm::vec4(sun.r, sun.g, sun.b, sun.a);
        // The pitch is -90 at fraction 0, 0 at 0.25, 90 at 0.5 and 180 at 0.75; the heading stays
        // at 170.
        directionalLight->GetTransform().SetLocalEulerAngles(
            glm::vec3(timeOfDayPercent * 360.0f - 90.0f, 170.0f, 0.0f));
    }
}

DESCRIBE(SampleDayNightTimeApplyer, Engine::Component,
         FIELDS(ambientColor, directionalColor, directionalLight, timeOfDayPercent));

}  // namespace Dravel
