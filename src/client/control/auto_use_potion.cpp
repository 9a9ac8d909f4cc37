/*
 * Checks one stat of the playing character every frame and uses a potion when it is low. Update
 * counts useCooldown down and compares the rate with the threshold; UseMatchingPotion then
 * searches the inventory and restarts that same countdown after a successful use.
 */
#include "client/control/auto_use_potion.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "game/character/character_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE_ENUM(Korvane::AutoUsePotion::ConditionType, Hp, Mp, Stamina, Food, Water);
DESCRIBE(Korvane::AutoUsePotion, Engine::Component, FIELDS(conditionType, useWhenRateLessThan, key, useCooldown));

namespace Korvane {

float AutoUsePotion::Rate(const BasePlayerCharacterEntity& character) const
{
    // The casts come before the division, since whole numbers would turn 30 of 100 into 0 instead
    // of 0.3.
    const auto ratio = [](std::int32_t current, std::int32_t max) {
        return static_cast<float>(current) / static_cast<float>(max);
    };
    switch (conditionType) {
        case ConditionType::Hp:
            return ratio(character.CurrentHp(), character.MaxHp());
        case ConditionType::Mp:
            return ratio(character.CurrentMp(), character.MaxMp());
        case ConditionType::Stamina:
            return ratio(character.CurrentStamina(), character.MaxStamina());
        case ConditionType::Food:
            return ratio(character.CurrentFood(), character.MaxFood());
        case ConditionType::Water:
            return ratio(character.CurrentWater(), character.MaxWater());
    }
    return 1.0f;
}

void AutoUsePotion::Update()
{
    const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
    if (!character)
        return;
    useCooldown -= Engine::Time::UnscaledDeltaTime();
    if (useCooldown > 0.0f)
        return;
    // A NaN (0 / 0) or infinite rate is never below the threshold.
    if (!(Rate(*character) < useWhenRateLessThan))
        return;
    UseMatchingPotion(*character);
}

bool AutoUsePotion::UseMatchingPotion(BasePlayerCharacterEntity& character)
{
    const int count = character.NonEquipItems().Count();
    // The live count is tested as well, so a list that gets shorter during the loop is not read
    // past its end.
    for (int index = 0; index < count && index < character.NonEquipItems().Count(); ++index) {
        const Engine::Ref<IPotionItem> potion = character.NonEquipItems().Get(index).GetPotionItem();
        if (!potion || potion->AutoUseKey() != key)
            continue;
        // After a refused use the next matching potion is tried. If none is taken, the cool-down
        // stays run out and the search repeats next frame while the stat is low.
        if (character.CallCmdUseItem(index)) {
            useCooldown = potion->UseItemCooldown();
            return true;
        }
    }
    return false;
}

}  // namespace Korvane
