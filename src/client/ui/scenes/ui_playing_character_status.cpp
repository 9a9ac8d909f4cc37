#include "client/ui/scenes/ui_playing_character_status.h"

#include "engine/base/describe.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::UIPlayingCharacterStatus, Engine::Component,
         FIELDS(uiGageHp, uiGageStamina, uiGageFood, uiGageWater));

namespace Korvane {

void UIPlayingCharacterStatus::Update()
{
    const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
    if (!character)
        return;
    uiGageHp.Update(character->CurrentHp(), character->MaxHp());
    uiGageStamina.Update(character->CurrentStamina(), character->MaxStamina());
    uiGageFood.Update(character->CurrentFood(), character->MaxFood());
    uiGageWater.Update(character->CurrentWater(), character->MaxWater());
}

}  // namespace Korvane
