/*
 * Checks how failed answers become text in the message dialog and how chat messages get their
 * channel id. A recording dialog is installed for each test, and the Shown helper compares what
 * the call returned with what reached that dialog. The dialog and the user handlers are shared
 * static settings, so they are put back to empty when a test is done with them.
 */
#include "network_fixture.h"

#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_reponse_utils.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace response_utils_test {

// Stands in for the real dialog and keeps each title and description it is asked to show.
class RecordingDialog : public Engine::Component, public IMessageDialog {
public:
    std::vector<std::pair<std::string, std::string>> shown;
    void ShowMessageDialog(const std::string& title, const std::string& description) override
    {
        shown.emplace_back(title, description);
    }
};

}  // namespace response_utils_test

class ResponseUtilsTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        dialog = &Engine::CreateObject("dialog").AddComponent<response_utils_test::RecordingDialog>();
        GameNetworkingReponseUtils::SetMessageDialog(Engine::Ref<IMessageDialog>(*dialog, *dialog));
    }
    void TearDown() override
    {
        // The setting is static and would otherwise keep referring to this test's dialog in later
        // tests.
        GameNetworkingReponseUtils::SetMessageDialog({});
        NetworkTest::TearDown();
    }

    /// The description shown, or none.
    std::optional<std::string> Shown(bool showed)
    {
        // The call under test has already run when its result arrives here, so a false must go
        // with a dialog that was left alone.
        if (!showed) {
            EXPECT_TRUE(dialog->shown.empty());
            return std::nullopt;
        }
        EXPECT_EQ(dialog->shown.size(), 1u);
        // EXPECT_EQ doesn't stop the function, and back() on an empty vector is undefined.
        if (dialog->shown.empty())
            return std::nullopt;
        // Taken as a copy, because the clear below would destroy what a reference points to.
        // Clearing lets the next case of a loop start from nothing.
        auto [title, description] = dialog->shown.back();
        EXPECT_EQ(title, "Error");
        dialog->shown.clear();
        return description;
    }

    response_utils_test::RecordingDialog* dialog = nullptr;
};

TEST_F(ResponseUtilsTest, RequestCodesPickTheDescription)
{
    using Code = Engine::ResponseCode;
    // The first three cases share one key: Success shows nothing in spite of it, Timeout has its
    // own text, and only Error shows the text of the key.
    const std::tuple<Code, UITextKeys, std::optional<std::string>> cases[] = {
        {Code::Success, UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR, std::nullopt},
        {Code::Timeout, UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR, "Request timeout"},
        {Code::Error, UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR, "Character is too far"},
        {Code::Unimplemented, UITextKeys::NONE, "Service is not available"},
        {Code::Exception, UITextKeys::NONE, "Internal server error"},
    };
    for (const auto& [code, key, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_EQ(Shown(GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, key)), expected);
    }
}

TEST_F(ResponseUtilsTest, WebResultsShowTheBodyKeyThenTheKindOfFailure)
{
    // A known key in the body wins. With an unknown key and a blank text, the first flag leads to
    // the connection message; a body that is valid JSON but holds no key falls back to the
    // internal error. With both flags false nothing is shown, even for a broken body, and a text
    // that isn't blank is shown as it stands.
    const std::pair<WebResultView, std::optional<std::string>> cases[] = {
        {{R"({"textKey":"UI_ERROR_CHARACTER_IS_TOO_FAR"})", "", false, true}, "Character is too far"},
        {{R"({"textKey":"NO_SUCH_KEY"})", " ", true, true}, "Cannot connect to the server"},
        {{"[1,2]", "", false, true}, "Internal server error"},
        {{"not json {", "", false, false}, std::nullopt},
        {{"", "Plain words from the service", false, true}, "Plain words from the service"},
    };
    for (const auto& [result, expected] : cases) {
        SCOPED_TRACE(result.body);
        EXPECT_EQ(Shown(GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(result)), expected);
    }
    // Starts from another key to show that a failed parse resets it to NONE; the value 5 is a
    // number and not a key name.
    UITextKeys key = UITextKeys::UI_ERROR_REQUEST_TIMEOUT;
    EXPECT_FALSE(GameNetworkingReponseUtils::TryParseTextKey({R"({"textKey":5})", "", false, false}, key));
    EXPECT_EQ(key, UITextKeys::NONE);
}

TEST_F(ResponseUtilsTest, OnlyPartyAndGuildMessagesOfAnOnlineSenderGetItsChannel)
{
    TestUserHandlers& users = Engine::CreateObject("users").AddComponent<TestUserHandlers>();
    GameInstance::SetServerUserHandlers(Engine::Ref<IServerUserHandlers>(users, users));
    Engine::Ref<TestCharacter> ann = Engine::MakeShared<TestCharacter>();
    ann->SetId("c1");
    ann->SetUserId("u1");
    ann->SetCharacterName("Ann");
    ann->SetPartyId(3);
    ann->SetGuildId(4);
    users.AddPlayerCharacter(1, ann.As<IPlayerCharacterData>());
    // 99 differs from both of Ann's ids, so it tells an untouched message from a filled one. A
    // whisper, or a sender who isn't among the users, must keep it.
    const auto fill = [](ChatChannel channel, const std::string& sender) {
        ChatMessage message;
        message.channel = channel;
        message.senderName = sender;
        message.channelId = 99;
        return GameNetworkingReponseUtils::FillChannelId(message).channelId;
    };
    EXPECT_EQ(fill(ChatChannel::Party, "Ann"), 3);
    EXPECT_EQ(fill(ChatChannel::Guild, "Ann"), 4);
    EXPECT_EQ(fill(ChatChannel::Whisper, "Ann"), 99);
    EXPECT_EQ(fill(ChatChannel::Party, "Nobody"), 99);
    GameInstance::SetServerUserHandlers({});
}

}  // namespace Korvane::Testing
