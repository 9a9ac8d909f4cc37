/*
 * Checks what a guest in a running LAN game can learn about the characters online. The fixture
 * brings host and guest into the game; the test then asks, as the guest, for the list and for
 * single records by id.
 */
#include "lan_game_fixture.h"

#include "game/instance/ui_text_keys.h"
#include "game/network/online_character_records.h"
#include "game/network/records/friend_request_records.h"

#include <algorithm>

namespace lan_online_characters_test {

using namespace lan_host_fixture;

class LanOnlineCharactersTest : public LanGameTest {
protected:
    void SetUp() override
    {
        LanGameTest::SetUp();
        EnterBoth();
        // Waits for both players to be spawned as well as for the connection, since the test
        // expects both names in the list.
        ASSERT_TRUE(StepUntil([&] { return guest->IsClientConnected() && SpawnedPlayers() == 2; }));
    }
};

TEST_F(LanOnlineCharactersTest, AGuestListsBothPlayersAndSeesTheHostsRecordButNotAnAbsentOne)
{
    Answer<Korvane::ResponseSocialCharacterListMessage> list;
    ASSERT_TRUE(guest->RequestGetOnlineCharacters(list.Callback()));
    ASSERT_TRUE(Answered(list));
    EXPECT_EQ(list.code, Engine::ResponseCode::Success);
    std::vector<std::string> names;
    for (const Korvane::SocialCharacterData& character : list.response.characters)
        names.push_back(character.id + ":" + character.characterName);
    // Sorted so that the check doesn't depend on the order of the answer.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"guest1:name of guest1", "host1:name of host1"}));

    struct Case {
        const char* id;
        Engine::ResponseCode code;
        Korvane::UITextKeys key;
        const char* name;
    };
    for (const Case& row :
         {Case{"host1", Engine::ResponseCode::Success, Korvane::UITextKeys::NONE, "name of host1"},
          Case{"gone", Engine::ResponseCode::Error, Korvane::UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND, ""}}) {
        SCOPED_TRACE(row.id);
        // The record cannot be copied, so the answer is read where it arrives.
        std::optional<Engine::ResponseCode> code;
        Korvane::UITextKeys key{};
        // The absent character must give an empty name, so the start value differs from it and
        // shows that the callback really wrote one.
        std::string name = "unread";
        ASSERT_TRUE(guest->RequestGetOnlineCharacterData(
            row.id, [&](Engine::ResponseHandlerData&, Engine::ResponseCode answer,
                        const Korvane::ResponseGetOnlineCharacterDataMessage& response) {
                code = answer;
                key = response.message;
                name = response.character.CharacterName();
            }));
        // The callback writes to locals by reference, so the loop must not move on before it has
        // run.
        ASSERT_TRUE(StepUntil([&] { return code.has_value(); }));
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(key, row.key);
        EXPECT_EQ(name, row.name);
    }
}

}  // namespace lan_online_characters_test
