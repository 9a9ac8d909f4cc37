/*
 * Checks how message templates with @ placeholders are filled from a character's values. The
 * fixture gives each test the same character, and most checks go through a static helper that
 * passes a character explicitly; the one-argument form instead reads the playing character held by
 * GameInstance. The class test registers a definition in GameInstance and links it to the
 * character by data id, which is how a title, an experience table and derived stats reach the
 * text.
 */
#include "game/data/message_manager.h"
#include "data_fixtures.h"
#include "game/character/player_character_data.h"
#include "game/data/base_character.h"
#include "game/instance/exp_table.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

/// A class definition of no particular kind: the player and monster classes are written elsewhere.
class FixtureClass : public BaseCharacter {
public:
    const SkillLevelMap& CacheSkillLevels() override { return _skills; }

private:
    // Stays empty, so a character of this class gets no skill levels from it.
    SkillLevelMap _skills;
};

class MessageManagerTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        mira.SetCharacterName("Mira");
        mira.SetLevel(12);
        mira.SetExp(12300);
        mira.SetCurrentHp(87);
        mira.SetCurrentMapName("old_town");
    }

    static std::string Replace(const std::string& format, const IPlayerCharacterData* character)
    {
        return DefaultMessageManager::ReplaceKeysToMessages(format, character);
    }

    PlayerCharacterData mira;
};

TEST_F(MessageManagerTest, PlaceholdersBecomeTheCharactersValues)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // Keys match by exact, case-sensitive text and need no word boundary: @expected begins with
    // @exp and becomes 12,300 followed by ected, while @Level is left as written.
    const Case cases[] = {
        {"Hello @characterName, level @level.", "Hello Mira, level 12."},
        {"@exp points", "12,300 points"},
        {"@expected", "12,300ected"},
        {"@Level stays", "@Level stays"},
        {"Health @currentHp in @currentMapName", "Health 87 in old_town"},
        {"no keys here", "no keys here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replace(c.format, &mira), c.expected) << c.format;
    mira.SetLevel(12345);
    EXPECT_EQ(Replace("@level", &mira), "12,345");
}

TEST_F(MessageManagerTest, WithoutACharacterEveryPlaceholderIsAQuestionMark)
{
    EXPECT_EQ(Replace("@characterName (@characterClass) @level/@maxHp at @currentPosition!", nullptr),
              "? (?) ?/? at ?!");
    DefaultMessageManager manager;
    EXPECT_EQ(manager.ReplaceKeysToMessages("Hi @characterName"), "Hi ?");

    // The one-argument form reads the playing character.
    auto playing = std::make_shared<PlayerCharacterData>();
    playing->SetCharacterName("Mira");
    GameInstance::SetPlayingCharacter(playing);
    EXPECT_EQ(manager.ReplaceKeysToMessages("Hi @characterName"), "Hi Mira");
    // The playing character is reached through static calls, so it is cleared here rather than
    // left set for code that runs after this test.
    GameInstance::SetPlayingCharacter(nullptr);
}

TEST_F(MessageManagerTest, TheClassIsNamedByTheRegisteredDefinition)
{
    auto survivor = Make<FixtureClass>("survivor");
    survivor->defaultTitle = "Survivor";
    GameInstance::AddGameData<BaseCharacter>(GameInstance::Characters(), Engine::Ref<BaseCharacter>(survivor));
    mira.SetDataId(survivor->DataId());
    EXPECT_EQ(Replace("A @characterClass.", &mira), "A Survivor.");

    // The next level's experience comes from the class's table, the maxima from the character's derived stats.
    auto table = Engine::DataAsset::Create<ExpTable>();
    // Eleven zeros fill indexes 0 to 10, so the 15000 pushed next lands at index 11. That is the
    // entry read for level 12: the lookup uses the level minus one.
    table->expTree = std::vector<std::int32_t>(11, 0);
    table->expTree.push_back(15000);
    survivor->expTable = table;
    CharacterStatsIncremental stats;
    stats.baseStats.hp = 1200;
    stats.baseStats.mp = 30;
    survivor->SetStats(stats);
    // Derived stats are cached, so the character is marked after the class stats change and before
    // the maxima are read.
    CharacterDataCacheManager::MarkToMakeCaches(mira);
    EXPECT_EQ(Replace("@exp/@nextExp, HP @currentHp/@maxHp, MP @currentMp/@maxMp", &mira),
              "12,300/15,000, HP 87/1,200, MP 0/30");
    // An id without a registered definition gives an empty title, not the question mark used for a
    // null character.
    mira.SetDataId(BaseGameData::MakeDataId("nobody"));
    EXPECT_EQ(Replace("A @characterClass.", &mira), "A .");
}

TEST_F(MessageManagerTest, ReplacementIsPlainTextInAFixedOrder)
{
    mira.SetCharacterName("@level");
    EXPECT_EQ(Replace("@characterName", &mira), "12") << "a name holding a later placeholder is replaced again";
    mira.SetCharacterName("@characterName");
    // A step does not rescan its own output: each name inserts its own placeholder again, and the
    // text ends up unchanged instead of being replaced forever.
    EXPECT_EQ(Replace("@characterName@characterName", &mira), "@characterName@characterName");
}

}  // namespace
