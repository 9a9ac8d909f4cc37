/*
 * Resolves what a character class offers at a given level and registers the data it refers to. The
 * level queries read their lists through the virtual getters, so a subclass that overrides a
 * getter changes both the results and what gets registered.
 */
#include "game/data/base_character.h"

#include "engine/base/describe.h"
#include "engine/ui/ui_sprite.h"
#include "game/data/attribute.h"
#include "game/data/character_sound_data.h"
#include "game/data/damage_element.h"
#include "game/data/status_effect.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/instance/language.h"

#include <vector>

namespace Korvane {

// Defaulted here rather than in the header, where several of the referenced types are only
// forward-declared.
BaseCharacter::BaseCharacter() = default;
BaseCharacter::~BaseCharacter() = default;

Engine::Ref<ExpTable> BaseCharacter::ExpTable() const
{
    // The class's own table wins; without it and without a game instance the result is an empty
    // Ref, which callers must expect.
    if (expTable)
        return expTable;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Inside the class, plain `ExpTable` names this method, so the type needs its namespace.
    return instance ? instance->expTable : Engine::Ref<Korvane::ExpTable>();
}

std::string BaseCharacter::Story() const
{
    return Language::GetText(languageSpecificStories, defaultStory);
}

CharacterStats BaseCharacter::GetCharacterStats(std::int32_t level) const
{
    return Stats().GetCharacterStats(level);
}

AttributeMap BaseCharacter::GetCharacterAttributes(std::int32_t level) const
{
    // Starts empty on each call, so nothing carries over from an earlier level.
    AttributeMap result;
    return GameDataHelpers::CombineAttributes(Attributes(), result, level, 1);
}

DamageElementMap BaseCharacter::GetCharacterResistances(std::int32_t level) const
{
    DamageElementMap result;
    return GameDataHelpers::CombineResistances(Resistances(), result, level, 1);
}

DamageElementMap BaseCharacter::GetCharacterArmors(std::int32_t level) const
{
    DamageElementMap result;
    return GameDataHelpers::CombineArmors(Armors(), result, level, 1);
}

StatusEffectMap BaseCharacter::GetCharacterStatusEffectResistances(std::int32_t level) const
{
    StatusEffectMap result;
    return GameDataHelpers::CombineStatusEffectResistances(StatusEffectResistances(), result, level, 1);
}

void BaseCharacter::PrepareRelatesData()
{
    // The base call comes first so that the extension hooks run before the registrations below.
    BaseGameData::PrepareRelatesData();
    GameInstance::AddAttributes(Attributes());
    GameInstance::AddDamageElements(Resistances());
    GameInstance::AddDamageElements(Armors());
    GameInstance::AddStatusEffects(StatusEffectResistances());
    std::vector<Engine::Ref<BaseSkill>> skills;
    // Only the keys are needed: the skills are registered without their levels.
    for (const auto& entry : CacheSkillLevels())
        skills.push_back(entry.first);
    GameInstance::AddSkills(skills);
}

DESCRIBE_ENUM(Gender, Male, Female, Unspecified);
DESCRIBE(BaseCharacter, BaseGameData,
         FIELDS(expTable, gender, age, height, weight, nameSprite, onSprite, offSprite, lockedSprite, backgroundSprite,
                backgroundVideoClip, defaultStory, languageSpecificStories, stats, attributes, resistances, armors,
                statusEffectResistances, characterSoundData));

}  // namespace Korvane
