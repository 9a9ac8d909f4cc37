/*
 * Asks ValidateSkillToUse about a registered and an unregistered skill, first for a player and
 * then for a monster. The skill and the character class go into the game instance before the
 * entities are created, because the check finds its skill there by data id.
 */
#include "game/character/character_use_checks.h"

#include "rules_fixtures.h"

#include "engine/scene/scene_object.h"
#include "game/data/skills/skill.h"
#include "game/data/world/player_character.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/ui_text_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace skill_use_checks_test {

using namespace Korvane;

class SkillUseChecksTest : public Testing::RulesTest {};

// An unknown skill and a skill the character lacks are refused without a message; a monster needs only the
// registry, at level 0.
TEST_F(SkillUseChecksTest, UnknownAndUnlearnedSkillsAreRefusedWithoutAMessage)
{
    auto slash = Make<Skill>("slash");
    std::vector<Engine::Ref<BaseSkill>> skills{slash};
    GameInstance::AddSkills(skills);
    auto soldier = Make<PlayerCharacter>("soldier");
    std::vector<Engine::Ref<BaseCharacter>> characters{soldier};
    GameInstance::AddCharacters(characters);

    Engine::SceneObject& playerObject = Engine::CreateObject("player");
    auto& player = playerObject.AddComponent<PlayerCharacterEntity>();
    // The player gets a class to which no skill was given, so slash is registered but not learned.
    player.SetDataId(soldier->DataId());
    player.SetLevel(1);
    Engine::SceneObject& monsterObject = Engine::CreateObject("monster");
    auto& monster = monsterObject.AddComponent<MonsterCharacterEntity>();

    // One call to the check: who uses the skill, which id is asked for, and whether it is
    // accepted.
    struct Case {
        BaseCharacterEntity* character;
        std::int32_t dataId;
        bool accepted;
    };
    // No skill is registered under 12345, so that id fails for both entities.
    for (const Case& c : {Case{&player, 12345, false}, Case{&player, slash->DataId(), false},
                          Case{&monster, 12345, false}, Case{&monster, slash->DataId(), true}}) {
        SCOPED_TRACE(testing::Message() << c.dataId << (c.character == &monster ? " monster" : " player"));
        Engine::Ref<BaseSkill> skill;
        // Level and message start at values the check must replace. Even the accepted monster case
        // ends at level 0 and NONE.
        std::int32_t level = -1;
        UITextKeys message = UITextKeys::UI_ERROR_KICKED_FROM_SERVER;
        EXPECT_EQ(CharacterDataExtensions::ValidateSkillToUse(*c.character, c.dataId, false, 0, skill, level, message),
                  c.accepted);
        EXPECT_EQ(message, UITextKeys::NONE);
        EXPECT_EQ(level, 0);
    }
}

}  // namespace skill_use_checks_test
