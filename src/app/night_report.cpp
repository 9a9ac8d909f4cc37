#include "app/night_report.h"

#include "title/gameplay/base_night_vision_manager.h"
#include "title/gameplay/character_ability_state_component.h"
#include "title/gameplay/day_night_controller.h"
#include "title/gameplay/flash_light_controller.h"
#include "title/gameplay/night_vision_ambient_manager.h"
#include "title/gameplay/scene_lighting.h"

#include "engine/base/log.h"
#include "engine/render/light.h"
#include "engine/render/post_volume.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/day_night_time_updater.h"

#include <fmt/format.h>

namespace Dravel {
namespace night_report {

/// Whether one of the character's flashlight models shows its light.
bool BeamShows(const Korvane::BasePlayerCharacterEntity& character)
{
    for (const auto& light : character.GetComponentsInChildren<FlashLightController>(true))
        if (light && light->flashLightObject && light->flashLightObject->ActiveSelf())
            return true;
    return false;
}

// Reads the ability state, where BeamShows looks at the light models. The two are logged side by
// side, so a line can show them disagreeing, as in "flashlight on beam off". A character without
// the ability component counts as off.
bool FlashLightOn(const Korvane::BasePlayerCharacterEntity& character)
{
    const auto abilities = character.GetComponent<CharacterAbilityStateComponent>();
    return abilities && abilities->IsFlashLightOn();
}

}  // namespace night_report

std::optional<float> ScriptHourOfDay()
{
    const Engine::Ref<Korvane::GameInstance>& instance = Korvane::GameInstance::Singleton();
    // No clock gives an empty result, not 0, which would read as an hour of the day.
    if (!instance || !instance->DayNightTimeUpdater())
        return std::nullopt;
    return instance->DayNightTimeUpdater()->TimeOfDay();
}

void ReportNight(const std::string& label)
{
    namespace self = night_report;
    const std::optional<float> hour = ScriptHourOfDay();
    const auto controller = Engine::FindObjectOfType<DayNightController>();
    const glm::vec4 ambient = SceneLighting::AmbientColor();
    // Stays off when there is no controller or it has no directional light.
    bool sunShines = false;
    if (controller && controller->_directionalLight)
        sunShines = controller->_directionalLight->Owner().ActiveInHierarchy();
    const Engine::Ref<BaseNightVisionManager> nightVision = BaseNightVisionManager::Singleton();
    float volumeWeight = 0.0f;
    // The weight remains 0 when the night vision manager is absent, is of another type or has no
    // volume.
    if (const auto look = nightVision.As<NightVisionAmbientManager>(); look && look->_volume)
        volumeWeight = look->_volume->weight;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> character = Korvane::GameInstance::PlayingCharacterEntity();
    std::string others;
    // The playing character is skipped because it has its own fields. The rest are joined with ";
    // ", as in "Ann flashlight on beam on; Bo flashlight off beam off".
    for (const auto& other : Engine::FindObjectsOfType<Korvane::BasePlayerCharacterEntity>()) {
        if (!other || other.Get() == character.Get())
            continue;
        others += fmt::format("{}{} flashlight {} beam {}", others.empty() ? "" : "; ", other->CharacterName(),
                              self::FlashLightOn(*other) ? "on" : "off", self::BeamShows(*other) ? "on" : "off");
    }
    // Without a clock the hour prints as -1.00. Without a controller the stage is -1 and the word
    // is "day", so "day" alone doesn't show that a controller exists.
    Engine::Log::Info("Dravel.Script",
                      "Night '{}': hour {:.2f}, stage {}, {}, ambient ({:.3f}, {:.3f}, {:.3f}), sun {}, flashlight {} "
                      "beam {}, night vision {} weight {:.2f}, others [{}]",
                      label, hour.value_or(-1.0f), controller ? controller->CurrentTimeStage() : -1,
                      controller && controller->IsNightTime() ? "night" : "day", ambient.x, ambient.y, ambient.z,
                      sunShines ? "on" : "off", character && self::FlashLightOn(*character) ? "on" : "off",
                      character && self::BeamShows(*character) ? "on" : "off",
                      nightVision && nightVision->IsOn() ? "on" : "off", volumeWeight, others);
}

}  // namespace Dravel
