/*
 * Extends the storage panel for a camp fire with the time it has been burning, objects for its lit
 * and unlit states, and buttons that send commands through the playing character's building
 * component. The buttons change nothing in the panel; Update follows the state that the entity
 * reports.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_storage_items.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/instance/game_instance.h"
#include "game/world/camp_fire_entity.h"

#include <fmt/core.h>

#include <cmath>

DESCRIBE(Korvane::UICampfireItems, Korvane::UIStorageItems, FIELDS(uiTextTurnOnElapsed, turnOnObjects, turnOffObjects),
         METHODS(OnClickTurnOn, OnClickTurnOff));

namespace Korvane {

std::string UICampfireItems::FormatTurnOnElapsed(float seconds)
{
    // Negative, infinite and NaN times count as 0, which keeps the integer cast below defined.
    const double whole = std::isfinite(seconds) && seconds > 0.0f ? std::floor(static_cast<double>(seconds)) : 0.0;
    // The clock wraps after a day: 90,061 seconds leave 3,661, shown as 01:01:01.
    const auto total = static_cast<int64_t>(std::fmod(whole, 86400.0));
    return fmt::format("{:02}:{:02}:{:02}", total / 3600, (total / 60) % 60, total % 60);
}

void UICampfireItems::OnClickTurnOn()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && entity->Building && TargetEntity())
        entity->Building->CallCmdTurnOnCampFire(TargetEntity()->GetObjectId());
}

void UICampfireItems::OnClickTurnOff()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && entity->Building && TargetEntity())
        entity->Building->CallCmdTurnOffCampFire(TargetEntity()->GetObjectId());
}

void UICampfireItems::OnEnable()
{
    UIStorageItems::OnEnable();
    // Resolved once here, so the target has to be set before the panel is enabled. With a target
    // that is no camp fire the reference is null and Update leaves the label and both groups
    // untouched.
    _campFireEntity = TargetEntity().As<CampFireEntity>();
}

void UICampfireItems::Update()
{
    UIStorageItems::Update();
    if (!_campFireEntity)
        return;
    if (uiTextTurnOnElapsed)
        uiTextTurnOnElapsed->SetText(FormatTurnOnElapsed(_campFireEntity->TurnOnElapsed()));
    const bool isTurnOn = _campFireEntity->IsTurnOn();
    for (const Engine::Ref<Engine::SceneObject>& object : turnOnObjects)
        if (object)
            object->SetActive(isTurnOn);
    for (const Engine::Ref<Engine::SceneObject>& object : turnOffObjects)
        if (object)
            object->SetActive(!isTurnOn);
}

}  // namespace Korvane
