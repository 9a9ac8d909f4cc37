/*
 * Runs chat lines through the GM commands and checks the reply text. A line is accepted by its
 * command word and by its number of words; after that its values are parsed, and items, maps or
 * characters are looked up. The tests pass no sender character, so they cover replies and lookups
 * rather than effects on a player. The rate commands are the exception: they change the gameplay
 * rule that the fixture installs as the active one.
 */
#include "game/data/world/map_info.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_gm_commands.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {
namespace {

class GMCommandsTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        rule = Engine::DataAsset::Create<DefaultGameplayRule>("rule");
        instance->gameplayRule = rule;
    }

    Engine::Ref<DefaultGameplayRule> rule;
    Engine::Ref<DefaultGMCommands> commands = Engine::DataAsset::Create<DefaultGMCommands>("gm");
};

TEST_F(GMCommandsTest, RecognisesCommandWordsInAnyCase)
{
    // The old content shows that the output is overwritten both ways: with the word as typed on a
    // match, and with an empty string otherwise.
    std::string command = "stale";
    EXPECT_TRUE(commands->IsGMCommand("/LeVeL 5", command));
    EXPECT_EQ(command, "/LeVeL");
    EXPECT_FALSE(commands->IsGMCommand("/dance now", command));
    EXPECT_EQ(command, "");
    EXPECT_FALSE(commands->IsGMCommand("", command));
    EXPECT_FALSE(commands->IsGMCommand("hello /level", command));
    // The first argument is the user's level: 1 may use commands, while 0 is refused even the
    // help.
    EXPECT_TRUE(commands->CanUseGMCommand(1, "/level"));
    EXPECT_FALSE(commands->CanUseGMCommand(0, "/help"));
}

TEST_F(GMCommandsTest, WordCountsDecideWhatRuns)
{
    // The count includes the command word, so "/level 5" has 2. Help and suicide take extra words
    // without complaint, whereas "/level" with 3 is refused below.
    const std::pair<const char*, std::size_t> valid[] = {{"/help", 1},           {"/help", 7},     {"/suicide", 3},
                                                         {"/level", 2},          {"/add_item", 3}, {"/give_item", 4},
                                                         {"/warp_character", 6}, {"/MUTE", 3}};
    for (const auto& [word, count] : valid)
        EXPECT_TRUE(commands->IsDataLengthValid(word, count)) << word << " " << count;
    const std::pair<const char*, std::size_t> invalid[] = {
        {"", 1}, {"/level", 3}, {"/warp", 1}, {"/monster", 3}, {"/nope", 2}};
    for (const auto& [word, count] : invalid)
        EXPECT_FALSE(commands->IsDataLengthValid(word, count)) << word << " " << count;
    // Two spaces make an empty third word, so the level command is ignored.
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/level  5"), "");
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/HELP"), DefaultGMCommands::HelpResponse);
}

TEST_F(GMCommandsTest, RepliesWithoutASenderCharacter)
{
    // Values are checked before names are looked up: "-1" is reported as wrong input although
    // there is no sword either, and so is the "x" among the coordinates of an unknown town. Muting
    // and unbanning answer with the name alone, but kicking needs a character that is present.
    const std::pair<const char*, const char*> cases[] = {
        {"/level 0", "Wrong input data"},
        {"/sc abc", "Wrong input data"},
        {"/level 5", ""},
        {"/add_item sword -1", "Wrong input data"},
        {"/add_item sword 2", "Cannot find the item"},
        {"/warp nowhere", "Cannot find the map"},
        {"/warp_character bob town 1 x 3", "Wrong input data"},
        {"/mute bob -1", "Wrong input data"},
        {"/mute bob 10", "Mute character named: bob"},
        {"/unban bob", "Unban user's who own character named: bob"},
        {"/kick bob", "Cannot find the character"},
        {"/suicide", ""},
        {"/invisible", "Your character is hidden from other players"},
        {"/visible", "Your character is shown to other players"},
    };
    for (const auto& [line, reply] : cases)
        EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, line), reply) << line;
}

TEST_F(GMCommandsTest, RatesChangeTheActiveRule)
{
    // Zero is a valid rate and switches the gain off. A negative one is refused and leaves the 2.5
    // set before it in place.
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/sc_rate 0"), "Set soft currency rate to 0");
    EXPECT_FLOAT_EQ(rule->SoftCurrencyRate(), 0);
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/exp_rate 2.5"), "Set exp rate to 2.5");
    EXPECT_FLOAT_EQ(rule->ExpRate(), 2.5f);
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/exp_rate -1"), "Wrong input data");
    EXPECT_FLOAT_EQ(rule->ExpRate(), 2.5f);
}

TEST_F(GMCommandsTest, MapsAreFoundByIdWithUnderscoresForSpaces)
{
    // Spaces separate the words of a command, so a map id containing one can only be typed with an
    // underscore. An empty reply means that the map was found.
    auto map = Engine::DataAsset::Create<MapInfo>("Old Town");
    map->startPosition = {1, 2, 3};
    map->scene = "old_town";  // a map registers only with a scene to open
    std::vector<Engine::Ref<BaseMapInfo>> maps{map};
    GameInstance::AddMapInfos(maps);
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/warp Old_Town"), "");
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/warp_character bob Old_Town 1 2 3"), "");
    // Command words ignore case, but map ids do not.
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/warp old_town"), "Cannot find the map");
}

}  // namespace
}  // namespace Korvane::Testing
