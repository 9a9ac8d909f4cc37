/*
 * Checks the profile card and the web view against the fixture's test service by comparing label
 * texts, request targets and the desktop web view's state with fixed expectations. The card reads
 * the user handle, the playing character and the joined guild from GameInstance, so the tests fill
 * those before the card is activated. Names and guild texts are there at once, while the combat
 * statistics arrive with a request that has to be settled first. The web view is reached through
 * static calls on one shared view, so the order of shows and hides within a test matters.
 */
#include "mmo_fixture.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/ui_profile.h"
#include "client/ui/mmo/ui_web_view.h"
#include "engine/base/format.h"
#include "engine/device/clipboard.h"
#include "engine/device/web_view.h"
#include "game/character/player_character_data.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/rules/guild_data.h"

namespace MmoScreensTest {

using Korvane::GameInstance;
using Korvane::MMO::UIProfile;
using Korvane::MMO::UIWebView;

class ProfileTest : public MmoFixture {
protected:
    // Builds the card on an inactive object, so that the mode and all twelve labels are in place
    // before activation lets the component run and write to them. The scene object owns the
    // component; the caller only borrows the reference.
    UIProfile& OpenProfile(UIProfile::DisplayMode mode)
    {
        Engine::SceneObject& object = Engine::CreateObject("Profile");
        object.SetActive(false);
        auto& profile = object.AddComponent<UIProfile>();
        profile.mode = mode;
        // The list holds pointers to the card's own fields, so each assignment in the loop wires a
        // real member and not a copy of it.
        for (Engine::Ref<Korvane::TextWrapper>* label :
             {&profile.uiTextName, &profile.uiTextLevel, &profile.uiTextUserId, &profile.uiTextGuildName,
              &profile.uiTextGuildLevel, &profile.uiTextGuildRank, &profile.uiTextGuildMemberAmount,
              &profile.uiTextGuildBalance, &profile.uiTextKills, &profile.uiTextDies, &profile.uiTextKdRatio,
              &profile.uiTextZombieKill})
            *label = Engine::RefTo(
                Engine::CreateObject("label", object.GetTransform()).AddComponent<Korvane::TextWrapper>());
        object.SetActive(true);
        return profile;
    }
    // Raises the user's counters through the REST client and waits for the answer. The call adds
    // to the service's request log, so a test has to take its baseline count afterwards. Counters
    // not set here stay absent, which the zombie kill check relies on.
    void AddStats(const std::string& userId, std::int32_t kills, std::optional<std::int32_t> killed)
    {
        client->UserRestClient()->appSecret = "plomby";
        Korvane::UserRestClient::UserCombatStatDto stats;
        stats.userId = userId;
        stats.playerKills = kills;
        stats.playerKilled = killed;
        auto sent = client->UserRestClient()->IncreaseUserCombatStat(stats);
        Until([&] { return sent.IsDone(); });
    }
};

TEST_F(ProfileTest, TheCardShowsTheHandleItsStatisticsAndNoGuild)
{
    const auto tokens = SignedIn("ada", "pw");
    Korvane::UserHandleData handle;
    handle.id = tokens.userId;
    handle.handleName = "Ada";
    handle.level = 7;
    GameInstance::SetUserHandle(handle);
    AddStats(tokens.userId, 1234, 2);
    // Taken after the sign-in and the statistics upload, so that before + 1 stands for the card's
    // own fetch.
    const std::size_t before = service.Requests().size();

    UIProfile& profile = OpenProfile(UIProfile::DisplayMode::UserData);
    EXPECT_EQ(profile.uiTextName->Text(), "Ada");
    EXPECT_EQ(profile.uiTextLevel->Text(), "Lv.7");
    EXPECT_EQ(profile.uiTextKills->Text(), "-") << "until the statistics answer";
    EXPECT_EQ(profile.uiTextGuildName->Text(), "NO GUILD");
    EXPECT_EQ(profile.uiTextGuildLevel->Text(), "Lv.-");
    EXPECT_EQ(profile.uiTextGuildMemberAmount->Text(), "N/A");
    EXPECT_EQ(profile.uiTextGuildBalance->Text(), "-");
    Settle(before + 1);
    EXPECT_EQ(Targets().back(), "GET /user/combat-stats/" + tokens.userId);
    EXPECT_EQ(profile.uiTextKills->Text(), "1,234");
    EXPECT_EQ(profile.uiTextDies->Text(), "2");
    // 1234 kills over 2 deaths give 617.
    EXPECT_EQ(profile.uiTextKdRatio->Text(), "617");
    EXPECT_EQ(profile.uiTextZombieKill->Text(), "-") << "an absent counter";

    struct Case {
        std::optional<std::int32_t> kills, killed;
        const char* ratio;
    };
    // Zero deaths would divide by zero, so the kills stand as the ratio: 7 and 0 give 7. 7 over 2
    // is 3.5 and shows as 4, so the ratio is rounded and not cut off. If either counter is absent
    // there is no ratio, and a dash is shown.
    for (const Case& c : {Case{7, 0, "7"}, Case{7, 2, "4"}, Case{std::nullopt, 3, "-"}, Case{5, std::nullopt, "-"}}) {
        Korvane::UserRestClient::UserCombatStatDto stats;
        stats.playerKills = c.kills;
        stats.playerKilled = c.killed;
        profile.UpdateCombatStat(&stats);
        EXPECT_EQ(profile.uiTextKdRatio->Text(), c.ratio);
    }

    // Emptied first, so that text left over from earlier cannot pass for the copied id.
    Engine::Clipboard::SetText("");
    std::vector<std::string> messages;
    Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
        profile,
        [&messages](Korvane::UITextKeys key) { messages.push_back(Korvane::LanguageManager::GetText(KeyName(key))); });
    profile.OnClickCopyId();
    EXPECT_EQ(Engine::Clipboard::GetText(), tokens.userId);
    EXPECT_EQ(messages, std::vector<std::string>{"User's UID is copied"}) << "the copy is announced in its own words";
}

TEST_F(ProfileTest, ThePlayingCharactersCardAsksForItsUsersStatisticsEncoded)
{
    SignedIn("ada", "pw");
    auto character = std::make_shared<Korvane::PlayerCharacterData>();
    character->SetCharacterName("Marlow");
    character->SetLevel(3);
    // Unescaped, the slash would start another path segment, the question mark a query and the
    // hash a fragment. The label must show the id as it is, while the request must carry it
    // encoded.
    const std::string hostile = "u/1?a=b&c#d e";
    character->SetUserId(hostile);
    // The character and the guild have to be in GameInstance before the card opens, because their
    // texts are checked right after activation, with no frame or request in between.
    GameInstance::SetPlayingCharacter(character);
    auto guild = std::make_shared<Korvane::GuildData>(4, "Wardens", "leader", std::vector<Korvane::GuildRoleData>{});
    guild->level = 2;
    GameInstance::SetJoinedGuild(guild);
    const std::size_t before = service.Requests().size();

    UIProfile& profile = OpenProfile(UIProfile::DisplayMode::CharacterData);
    EXPECT_EQ(profile.uiTextName->Text(), "Marlow");
    EXPECT_EQ(profile.uiTextUserId->Text(), hostile) << "the character's own user";
    EXPECT_EQ(profile.uiTextGuildName->Text(), "Wardens");
    EXPECT_EQ(profile.uiTextGuildLevel->Text(), "Lv.2");
    // Both numbers come from the guild object itself, so this fixes the layout of the text and not
    // the size of the member limit.
    EXPECT_EQ(
        profile.uiTextGuildMemberAmount->Text(),
        Engine::Strings::Format("{0} / {1}", static_cast<std::int32_t>(guild->members.size()), guild->MaxMember()));
    EXPECT_EQ(profile.uiTextGuildBalance->Text(), "-");
    Settle(before + 1);
    EXPECT_EQ(Targets().back(), "GET /user/combat-stats/u%2F1%3Fa%3Db%26c%23d%20e")
        << "one path segment, reaching only its own endpoint";

    // Without a character the card names nobody and asks for nothing.
    GameInstance::SetPlayingCharacter(nullptr);
    GameInstance::SetJoinedGuild(nullptr);
    // Refresh reads GameInstance again on the live card. The request count staying at before + 1
    // shows that a null character leads to no second fetch.
    profile.Refresh();
    Settle(before + 1);
    EXPECT_EQ(service.Requests().size(), before + 1);
    EXPECT_EQ(profile.uiTextUserId->Text(), "");
}

class WebViewTest : public MmoFixture {
protected:
    void SetUp() override
    {
        MmoFixture::SetUp();
        // Records each address the desktop view would open and reports success, so no browser is
        // started and the tests can read the addresses back.
        Engine::WebViews::SetDesktopOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
    }
    std::vector<std::string> opened;
};

TEST_F(WebViewTest, APageIsSignedWithTheEncodedTokenAndOneViewServesEveryShow)
{
    struct Case {
        const char* url;
        const char* token;
        const char* expected;
    };
    // The token joins with a question mark when the address has no query and with an ampersand
    // when it has one. A fragment has to stay last, so the token goes in front of the hash; behind
    // it, it would be part of the fragment and never reach the server.
    for (const Case& c :
         {Case{"https://example.com/page", "t/1?&# x", "https://example.com/page?access_token=t%2F1%3F%26%23%20x"},
          Case{"https://example.com/p?lang=en", "abc", "https://example.com/p?lang=en&access_token=abc"},
          Case{"https://example.com/p?a=1#top", "abc", "https://example.com/p?a=1&access_token=abc#top"}})
        EXPECT_EQ(UIWebView::WithAccessToken(c.url, c.token), c.expected);

    UIWebView::Hide();  // before any show: nothing
    EXPECT_FALSE(UIWebView::CurrentView());

    GameInstance::SetAccessToken(std::string("sec ret"));
    UIWebView::Show("https://example.com/shop", Engine::WebViewStyle::Browser, true, {});
    // Kept for the identity check below, where the second show must hand back this same object.
    const std::shared_ptr<Engine::IWebView> view = UIWebView::CurrentView();
    ASSERT_TRUE(view);
    // A reference to the shared desktop state, so the later checks see what each new call has left
    // there without fetching it again.
    const Engine::DesktopWebViewState& state = Engine::WebViews::Desktop();
    EXPECT_EQ(state.url, "https://example.com/shop?access_token=sec%20ret");
    EXPECT_EQ(state.style, Engine::WebViewStyle::Browser);
    EXPECT_TRUE(state.fullScreen) << "a zero frame is full screen";
    EXPECT_TRUE(state.javaScript);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/shop?access_token=sec%20ret"});

    // With the third argument false the address goes out without a token, and a frame with a real
    // size ends full screen. Showing over an open page hides that page first, hence the one hide.
    UIWebView::Show("https://example.com/news", Engine::WebViewStyle::Default, false, {10, 20, 300, 200});
    EXPECT_EQ(UIWebView::CurrentView(), view) << "one view, reused";
    EXPECT_EQ(state.hides, 1) << "the first page was hidden";
    EXPECT_FALSE(state.fullScreen);
    EXPECT_EQ(state.frame.width, 300);
    EXPECT_EQ(state.url, "https://example.com/news");
    UIWebView::Hide();
    EXPECT_FALSE(state.shown);

    // A link without a web view component opens as a full-screen popup; with one, inside its frame.
    UIWebView::ShowByInstance("https://example.com/terms", false);
    EXPECT_EQ(state.style, Engine::WebViewStyle::Popup);
    EXPECT_TRUE(state.fullScreen);
    auto& component = Add<UIWebView>("Web view");
    // The height checked below comes from this frame: 360, in place of the 200 of the earlier
    // show.
    component.frame = {0, 0, 640, 360};
    UIWebView::ShowByInstance("https://example.com/terms", false);
    EXPECT_EQ(state.style, Engine::WebViewStyle::Default);
    EXPECT_EQ(state.frame.height, 360);
}

TEST_F(WebViewTest, AViewMadeAfterTheComponentIsEnabledReportsSchemeMatches)
{
    // The component is enabled while there is no view to listen to, so its handler has to be
    // attached later, when Show creates the view.
    Add<UIWebView>("Web view");
    ASSERT_FALSE(UIWebView::CurrentView());
    UIWebView::Show("https://example.com/shop", Engine::WebViewStyle::Popup, false, {});
    ASSERT_TRUE(UIWebView::CurrentView());
    EXPECT_TRUE(UIWebView::CurrentView()->onSchemeMatched) << "the enabled component hears the first view";
}

}  // namespace MmoScreensTest
