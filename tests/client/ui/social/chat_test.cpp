/*
 * Tests the chat window, its lines, the badge of unread messages and the label with the latest
 * message. Incoming messages are made by Said and passed by Receive to the client's static action,
 * from which the history and the loaded screens take them; Lines then reads back what the window
 * draws. Outgoing text takes the other way, from the typing field through the window into
 * RecordingChat, which keeps it. The history also collects while no screen is loaded, so some
 * tests receive messages first and load a screen afterwards to see it filled.
 */
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/social/ui_chat_handler.h"
#include "client/ui/social/ui_chat_history.h"
#include "client/ui/social/ui_chat_message.h"
#include "client/ui/social/ui_chat_notices.h"
#include "engine/base/clock.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text_markup.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "social_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::social_test {

namespace chat_test {

/// Keeps what the window sends.
class RecordingChat : public Engine::Component, public IClientChatHandlers {
public:
    // In order of sending. Tests clear it before each attempt, so that its size tells what that
    // attempt alone sent.
    std::vector<ChatMessage> sent;
    // Only records: nothing is handed back as a received message, so a line sent in a test does
    // not turn up in the window.
    void SendChatMessage(const ChatMessage& message) override { sent.push_back(message); }
};

// The ids are derived from the name: "Bob" gives "id-Bob" and "user-Bob". "Ann" gives the name and
// user id that SetUp assigns to the player, so her messages are the player's own. The timestamp is
// the current time in milliseconds, and tests make a message older by subtracting from it.
ChatMessage Said(ChatChannel channel, const std::string& sender, const std::string& text, const std::string& guild = {})
{
    ChatMessage message;
    message.channel = channel;
    message.senderName = sender;
    message.senderId = "id-" + sender;
    message.senderUserId = "user-" + sender;
    message.message = text;
    message.guildName = guild;
    message.timestamp = Engine::CurrentClock().UnixMilliseconds();
    return message;
}

/// What a label shows once its markup is read.
std::string Shown(const std::string& markup)
{
    // Tags that take effect vanish from the text, while tags shown literally stay in it. Comparing
    // this text therefore tells the two apart.
    Engine::ParsedText parsed;
    Engine::ParseMarkup(markup, parsed);
    return parsed.text;
}

/// The HUD's chat window as content lays it out, with a playing character named Ann and a recording sender.
class ChatTest : public ScreenTest::DialogFixture {
protected:
    // Sets the player and the fake handlers before any screen is loaded. The closing call drops
    // its result and is made for its effect alone: the history has to be in place before the first
    // message, which in some tests comes before any window.
    void SetUp() override
    {
        DialogFixture::SetUp();
        auto ann = std::make_shared<PlayerCharacterData>();
        ann->SetCharacterName("Ann");
        GameInstance::SetPlayingCharacter(ann);
        GameInstance::SetUserId(std::string("user-Ann"));
        chat = Engine::RefTo(Engine::CreateObject("Chat senders").AddComponent<RecordingChat>());
        GameInstance::SetClientChatHandlers(chat);
        online = Engine::RefTo(Engine::CreateObject("Online").AddComponent<FakeOnlinePlayers>());
        GameInstance::SetClientOnlinePlayerHandlers(online);
        (void)UIChatHistory::ChatMessages();
    }
    // GameInstance holds these values statically, so they would pass into the next test. They are
    // emptied before the base fixture is torn down.
    void TearDown() override
    {
        GameInstance::SetClientChatHandlers({});
        GameInstance::SetClientOnlinePlayerHandlers({});
        GameInstance::SetPlayingCharacter(nullptr);
        GameInstance::SetUserId(std::nullopt);
        DialogFixture::TearDown();
    }

    // Left to each test instead of SetUp, so that messages can be received before the window
    // exists.
    void LoadChat()
    {
        LoadScreen(R"([{"template": "ui/social/chat.json"}])", {1280, 720});
        window = Engine::FindObjectOfType<UIChatHandler>(true);
        ASSERT_TRUE(window);
    }
    // Goes through the client's action, not a method of the window, so it works with no window
    // loaded and reaches the history, the badge and the latest line as well.
    static void Receive(const ChatMessage& message) { ClientGenericActions::ClientReceiveChatMessage(message); }
    /// The texts of the shown lines, as drawn.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        // Empty references and entries that are not active in the scene are skipped, so the size
        // of the result is the number of lines on screen.
        for (const Engine::Ref<Engine::SceneObject>& entry : window->CacheList()->VisibleUIs())
            if (entry && entry->ActiveInHierarchy())
                lines.push_back(Shown(entry->GetComponent<UIChatMessage>()->uiTextMessage->Text()));
        return lines;
    }

    Engine::Ref<RecordingChat> chat;
    Engine::Ref<FakeOnlinePlayers> online;
    // Set by LoadChat; stays empty in the tests that load a screen of their own.
    Engine::Ref<UIChatHandler> window;
};

TEST_F(ChatTest, TheEnterKeyOpensTheLineAndSendsWhatWasTypedByCommandWord)
{
    LoadChat();
    struct Case {
        std::string typed;
        ChatChannel channel;
        std::string message;
        std::string receiver;
        std::string left;  ///< What stays in the field for the next line.
    };
    // A command needs its word, a space and some text; otherwise the whole line goes to Local as
    // typed, as "/a" and "/w Bob" do. The word is matched with its letter case, so "/W Bob hi" is
    // plain text. For a whisper the receiver ends at the next space: in "/w  rest of it" the two
    // spaces enclose an empty name, and "rest of it" is the message.
    const std::vector<Case> cases = {
        {"hello there", ChatChannel::Local, "hello there", "", ""},
        {"/a word", ChatChannel::Global, "word", "", "/a "},
        {"/a", ChatChannel::Local, "/a", "", ""},
        {"/w Bob two words", ChatChannel::Whisper, "two words", "Bob", "/w Bob "},
        {"/w Bob", ChatChannel::Local, "/w Bob", "", ""},
        {"/w  rest of it", ChatChannel::Whisper, "rest of it", "", "/w  "},
        {"/W Bob hi", ChatChannel::Local, "/W Bob hi", "", ""},
        {"/p team", ChatChannel::Party, "team", "", "/p "},
        {"/g guild line", ChatChannel::Guild, "guild line", "", "/g "},
        {"/s notice", ChatChannel::System, "notice", "", "/s "},
    };
    for (const Case& typed : cases) {
        SCOPED_TRACE(typed.typed);
        // The case before may have left its prefix, such as "/a ", in the field.
        window->uiMessageField->SetText("");
        chat->sent.clear();
        // The same key does both jobs: with the line closed it opens and focuses it, and with the
        // line open, as after Type below, it sends.
        ui.PressKey(Engine::KeyCode::Return);
        ASSERT_TRUE(window->EnterChatFieldVisible()) << "Enter opens the typing line";
        ASSERT_TRUE(window->uiMessageField->IsFocused());
        window->uiMessageField->SetText("");
        ui.Type(typed.typed);
        ui.PressKey(Engine::KeyCode::Return);
        ASSERT_EQ(chat->sent.size(), 1u);
        EXPECT_EQ(chat->sent[0].channel, typed.channel);
        EXPECT_EQ(chat->sent[0].message, typed.message);
        EXPECT_EQ(chat->sent[0].receiverName, typed.receiver);
        EXPECT_EQ(chat->sent[0].senderName, "Ann");
        // After a command the prefix stays for the next line, with the receiver for a whisper: "/w
        // Bob two words" leaves "/w Bob ". Plain text leaves nothing.
        EXPECT_EQ(window->EnterChatMessage(), typed.left);
        EXPECT_FALSE(window->EnterChatFieldVisible()) << "sending closes the line";
    }

    window->ShowEnterChatField();
    window->SetEnterChatMessage("    ");
    chat->sent.clear();
    window->SendChatMessage();
    EXPECT_TRUE(chat->sent.empty()) << "a line of spaces sends nothing";
    EXPECT_FALSE(window->EnterChatFieldVisible());

    GameInstance::SetPlayingCharacter(nullptr);
    window->ShowEnterChatField();
    window->SetEnterChatMessage("no one speaks");
    window->SendChatMessage();
    EXPECT_TRUE(chat->sent.empty()) << "without a playing character nothing is sent";
    // The typed text is kept when there is no character to speak for.
    EXPECT_EQ(window->EnterChatMessage(), "no one speaks");
}

TEST_F(ChatTest, PlayersMarkupShowsLiterallyOnEveryChannelButSystem)
{
    LoadChat();
    // Closes the colour tag that the window puts around a line and opens another, so that the rest
    // would pass for a server line if the tags took effect.
    const std::string forged = "hi</color><color=orange>SERVER: you are banned";
    const std::string sprite = "<sprite name=guild-coin> free coins";
    const std::string longLine(10000, 'x');
    // The sender's name carries a tag too, since it reaches the line's markup just as the message
    // does; the guild name in the next message does the same.
    Receive(Said(ChatChannel::Local, "Eve</color>", forged));
    Receive(Said(ChatChannel::Global, "Eve", sprite, "<b>Guild</b>"));
    Receive(Said(ChatChannel::Whisper, "Eve", longLine));
    Receive(Said(ChatChannel::Guild, "Eve", "<color=red>x</color>", "Guild"));
    ChatMessage system = Said(ChatChannel::System, "", "<color=red>Server restarts</color>");
    Receive(system);
    StepFrame();

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "(LOCAL) Eve</color>: " + forged);
    EXPECT_EQ(lines[1], "(GLOBAL) Eve[<b>Guild</b>]: " + sprite);
    EXPECT_EQ(lines[2], "(WHISPER) Eve: " + longLine) << "a long line shows whole";
    EXPECT_EQ(lines[3], "(GUILD) Eve: <color=red>x</color>") << "the guild channel has no guild-name form";
    EXPECT_EQ(lines[4], "Server restarts") << "the server's own lines keep their markup";

    // The forged closing tag does not end the line's colour: the whole line stays in the local colour.
    Engine::ParsedText parsed;
    // Lines gives text without colours, so the colours are checked on the parsed spans. If the
    // closing tag took effect, the part after it would leave the line's colour, and the opening
    // tag would turn it orange.
    UIChatMessage& first = *window->CacheList()->VisibleUIs()[0]->GetComponent<UIChatMessage>();
    Engine::ParseMarkup(first.uiTextMessage->Text(), parsed);
    for (const Engine::TextSpan& span : parsed.spans)
        EXPECT_EQ(span.color, Engine::ColorByName("white")) << "span " << span.begin << "-" << span.end;
    EXPECT_TRUE(parsed.sprites.empty());
}

TEST_F(ChatTest, AWindowFillsFromTheHistoryAndKeepsItsLimitsPerChannel)
{
    // The history keeps the newest 50 of these 80 messages, so the oldest one left is number 80 -
    // 50 = 30.
    for (int i = 0; i < 80; ++i)
        Receive(Said(ChatChannel::Local, "Bob", "line " + std::to_string(i)));
    ASSERT_EQ(UIChatHistory::ChatMessages().size(), 50u);
    EXPECT_EQ(UIChatHistory::ChatMessages().front().message, "line 30");

    LoadChat();
    std::vector<std::string> lines = Lines();
    // The window takes the newest 30 out of those 50, which are numbers 50 to 79.
    ASSERT_EQ(lines.size(), 30u) << "the last chatEntrySize of the history";
    EXPECT_EQ(lines.front(), "(LOCAL) Bob: line 50");
    EXPECT_EQ(lines.back(), "(LOCAL) Bob: line 79");

    // Subscribing fills the window from the history again. Lines added to those already held would
    // make 60 here.
    window->RemoveOnClientReceiveChatMessage();
    window->SetOnClientReceiveChatMessage();
    EXPECT_EQ(window->ChannelBasedChatMessages[ChatChannel::Local].size(), 30u)
        << "subscribing again does not repeat a channel's lines";
    EXPECT_EQ(window->ChatMessages.size(), 30u);

    // The fields are set directly, so the window learns of the change only in the next frame.
    window->showingMessagesFromAllChannels = false;
    window->chatChannel = ChatChannel::Party;
    StepFrame();
    EXPECT_EQ(Lines().size(), 30u) << "a channel without messages leaves the lines as they were";
    Receive(Said(ChatChannel::Party, "Bob", "to the party"));
    // A received message shows at once, without a frame in between, and now that Party has a
    // message its lines replace the Local ones.
    EXPECT_EQ(Lines(), std::vector<std::string>{"(PARTY) Bob: to the party"});
    window->chatChannel = ChatChannel::Local;
    StepFrame();
    EXPECT_EQ(Lines().size(), 30u) << "the next frame shows the chosen channel";
}

TEST_F(ChatTest, OwnAndOthersLinesUseTheirTemplatesAndAClickStartsAWhisper)
{
    LoadChat();
    // The window's own line template is copied for the two variants, each with its own name. The
    // name of a shown line begins with that of its template, which is how the checks below tell
    // which one was used.
    Engine::SceneObject& line = window->uiPrefab->Owner();
    Engine::SceneObject& mine = Engine::Instantiate(line, *line.GetTransform().Parent());
    mine.SetName("Mine");
    // The copy is itself a template under the same parent, and would show as an extra line if it
    // were active.
    mine.SetActive(false);
    window->uiPrefabMine = mine.GetComponent<UIChatMessage>();
    Receive(Said(ChatChannel::Local, "Bob", "one"));
    EXPECT_EQ(window->CacheList()->VisibleUIs()[0]->Name().substr(0, 4), "Line") << "with one template set, uiPrefab";

    Engine::SceneObject& other = Engine::Instantiate(line, *line.GetTransform().Parent());
    other.SetName("Other");
    other.SetActive(false);
    window->uiPrefabOther = other.GetComponent<UIChatMessage>();
    // Ann is the playing character, so this is the player's own line. With both templates set,
    // Bob's earlier line has to be made anew from the other template too.
    Receive(Said(ChatChannel::Local, "Ann", "two"));
    const std::vector<Engine::Ref<Engine::SceneObject>>& shown = window->CacheList()->VisibleUIs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->Name().substr(0, 5), "Other") << "a line made from uiPrefab is not reused for another's";
    EXPECT_EQ(shown[1]->Name().substr(0, 4), "Mine");

    // In the mode the window starts with, a click opens the typing line and fills in a whisper to
    // the sender. The name has no space after it yet, and one has to come before the message.
    window->OnClickEntry(shown[0]->GetComponent<UIChatMessage>());
    EXPECT_TRUE(window->EnterChatFieldVisible());
    EXPECT_EQ(window->EnterChatMessage(), "/w Bob");

    Engine::Ref<UIChatMessage> clicked;
    // In this mode the click is passed to the listeners of onClickChatEntry.
    window->entryClickResponseMode = EntryClickResponseMode::Custom;
    window->onClickChatEntry.AddListener(*window, [&](Engine::Ref<UIChatMessage> entry) { clicked = entry; });
    window->OnClickEntry(shown[1]->GetComponent<UIChatMessage>());
    EXPECT_EQ(clicked.Get(), shown[1]->GetComponent<UIChatMessage>().Get());
}

TEST_F(ChatTest, ALineTellsItsAgeAndWhetherItsSenderIsOnline)
{
    LoadChat();
    // This is the template and not a shown line. It is changed before the message arrives, so the
    // line made from it has the timestamp and the sign.
    UIChatMessage& line = *window->uiPrefab;
    Engine::SceneObject& stamp = Engine::CreateObject("Stamp");
    line.uiTextTimestamp = Engine::RefTo(stamp.AddComponent<TextWrapper>());
    Engine::SceneObject& onlineSign = Engine::CreateObject("Online sign");
    line.signOnlines = {Engine::Ref<Engine::SceneObject>(onlineSign)};
    // Zero seconds offline means online. The answer is set before the line appears and asks for
    // it.
    online->offlineSeconds["id-Bob"] = 0;

    ChatMessage message = Said(ChatChannel::Local, "Bob", "hi");
    // 30 seconds in the past.
    message.timestamp -= 30'000;
    Receive(message);
    const Engine::Ref<UIChatMessage> shown = window->CacheList()->VisibleUIs()[0]->GetComponent<UIChatMessage>();
    EXPECT_EQ(shown->uiTextTimestamp->Text(), "a few seconds ago");
    EXPECT_TRUE(shown->signOnlines[0]->ActiveSelf());
    EXPECT_NE(std::find(online->asked.begin(), online->asked.end(), "character:id-Bob"), online->asked.end());

    // 70 steps of one second bring the age from 30 to about 100 seconds. That is over one minute
    // and under two, with enough to spare that a refresh a few seconds old still gives the same
    // text.
    for (int i = 0; i < 70; ++i)
        StepFrame(1.0f);
    EXPECT_EQ(shown->uiTextTimestamp->Text(), "1 Minute ago") << "refreshed every few seconds";
}

TEST_F(ChatTest, TheBadgeCountsFreshMessagesWhileTheChatIsClosed)
{
    EXPECT_EQ(UIChatNotification::CountText(0), "0");
    // Below 10 the number is exact. From 10 on it is rounded down to tens with a plus, so 55 gives
    // "50+" and 98 gives "90+"; from 99 on the text stays "99+".
    const std::vector<std::pair<int, std::string>> texts = {{9, "9"},    {10, "10+"}, {19, "10+"}, {55, "50+"},
                                                            {98, "90+"}, {99, "99+"}, {150, "99+"}};
    for (const auto& [count, text] : texts)
        EXPECT_EQ(UIChatNotification::CountText(count), text) << count;

    // The names after # refer to the ids of objects in the same screen. OpenChat stands for the
    // open chat and starts inactive, so the badge counts from the beginning.
    LoadScreen(R"([{"name": "Badge", "components": [{"$type": "Engine.RectTransform"},
                     {"$type": "Korvane.UIChatNotification", "notificationObjects": ["#dot"],
                      "notificationCountTexts": ["#count:Korvane.TextWrapper"], "objectsToStopCounting": ["#open"]}],
                   "children": [{"id": "dot", "name": "Dot", "components": [{"$type": "Engine.RectTransform"}]},
                     {"id": "count", "name": "Count", "components": [{"$type": "Engine.RectTransform"},
                       {"$type": "Korvane.TextWrapper"}]},
                     {"id": "open", "name": "OpenChat", "active": false,
                       "components": [{"$type": "Engine.RectTransform"}]}]}])",
               {1280, 720});
    const Engine::Ref<UIChatNotification> badge = Engine::FindObjectOfType<UIChatNotification>(true);
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->notificationObjects[0]->ActiveSelf()) << "hidden at 0";
    Receive(Said(ChatChannel::Local, "Bob", "fresh"));
    ChatMessage late = Said(ChatChannel::Local, "Bob", "late");
    // 6000 milliseconds, one second past the limit. The message still goes through Receive like
    // the fresh one and is turned down by its timestamp alone.
    late.timestamp -= 6000;
    Receive(late);
    EXPECT_EQ(badge->Count(), 1) << "a message more than five seconds old is not counted";
    EXPECT_TRUE(badge->notificationObjects[0]->ActiveSelf());
    EXPECT_EQ(badge->notificationCountTexts[0]->Text(), "1");

    badge->objectsToStopCounting[0]->SetActive(true);
    // The badge looks at these objects once a frame, so the count falls in the frame after the
    // chat opens.
    StepFrame();
    EXPECT_EQ(badge->Count(), 0) << "opening the chat resets the count";
    EXPECT_FALSE(badge->notificationObjects[0]->ActiveSelf());
    // Fresh, so only the open chat keeps it from being counted.
    Receive(Said(ChatChannel::Local, "Bob", "while open"));
    EXPECT_EQ(badge->Count(), 0);
}

TEST_F(ChatTest, TheLatestLineFollowsItsChannel)
{
    // Received before the label exists, so the label can only have it from the history.
    Receive(Said(ChatChannel::Global, "Bob", "before"));
    LoadScreen(R"([{"id": "latest", "name": "Latest", "components": [{"$type": "Engine.RectTransform"},
                     {"$type": "Korvane.TextWrapper"},
                     {"$type": "Korvane.UILatestChatMessage", "uiTextMessage": "#latest:Korvane.TextWrapper",
                      "showAllChannels": false, "chatChannel": "Global"}]}])",
               {1280, 720});
    const Engine::Ref<UILatestChatMessage> latest = Engine::FindObjectOfType<UILatestChatMessage>(true);
    ASSERT_TRUE(latest);
    EXPECT_EQ(Shown(latest->uiTextMessage->Text()), "(GLOBAL) Bob: before") << "the newest of the history";
    // Newer than the line shown, but from another channel: with showAllChannels off, the label
    // passes over it and keeps the Global one.
    Receive(Said(ChatChannel::Local, "Bob", "local"));
    EXPECT_EQ(Shown(latest->uiTextMessage->Text()), "(GLOBAL) Bob: before");
    Receive(Said(ChatChannel::Global, "Cid", "news"));
    EXPECT_EQ(Shown(latest->uiTextMessage->Text()), "(GLOBAL) Cid: news");
}

}  // namespace chat_test

}  // namespace Korvane::social_test
