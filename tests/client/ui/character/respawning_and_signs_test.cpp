/*
 * Tests the widgets that depend on which character is being played and which one the summary
 * shows: the respawn panel, the two sign lists, and the follower that feeds the summary. The
 * fixture installs a GameInstance and a UICharacter called `summary`. Tests change the playing
 * character in the one and the watched record in the other, step a frame where the widget needs
 * it, and read the result. Requests end in RecordingSender, which logs them and lets the test
 * decide when and how a respawn is answered.
 */
#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_character_respawning.h"
#include "client/ui/character/ui_playing_character_signs.h"
#include "client/ui/character/ui_update_current_character.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/records/character_request_records.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvane::respawning_and_signs_test {

/// The character requests sent, recorded; the respawn answer is given by the test.
class RecordingSender : public Engine::Component, public IClientCharacterHandlers {
public:
    std::vector<std::string> sent;
    // Kept from the latest respawn request. It is empty until one has been sent, so AnswerRespawn
    // needs a request before it.
    Engine::ResponseHandler<ResponseRespawnMessage> respawnCallback;

// Expands to one override for each row of DRAVEL_CHARACTER_REQUESTS: it logs the row's name,
// passes the callback to Keep and returns true as if the request had gone out. A row added to that
// list gets its override here without further work.
#define RESPAWNING_SENDER_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)                  \
    bool Request##Name(const RequestRecord&, Engine::ResponseHandler<ResponseRecord> callback) override \
    {                                                                                                   \
        sent.emplace_back(#Name);                                                                       \
        Keep(std::move(callback));                                                                      \
        return true;                                                                                    \
    }
    DRAVEL_CHARACTER_REQUESTS(RESPAWNING_SENDER_ROW)
#undef RESPAWNING_SENDER_ROW
    template <class Response>
    void Keep(Engine::ResponseHandler<Response>)
    {}
    // Overload resolution prefers this non-template function for the respawn response. Callbacks
    // of other response types go to the template above and are dropped.
    void Keep(Engine::ResponseHandler<ResponseRespawnMessage> callback) { respawnCallback = std::move(callback); }
    void SubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>&) override {}
    void UnsubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>&) override {}
    void ClearSubscribedPlayerCharacters() override {}

    // The callback is not cleared after the call, so one request can be answered more than once,
    // as a test below does with Timeout and then Success.
    void AnswerRespawn(Engine::ResponseCode code)
    {
        Engine::ResponseHandlerData data;
        ResponseRespawnMessage response;
        respawnCallback(data, code, response);
    }
};

// Two calls with the same id give two separate records, which is how the tests get several copies
// of one character.
std::shared_ptr<PlayerCharacterData> Record(const std::string& id, std::int32_t hp)
{
    auto record = std::make_shared<PlayerCharacterData>();
    record->SetId(id);
    record->SetCurrentHp(hp);
    return record;
}

class RespawningAndSigns : public Engine::Testing::SceneTest {
protected:
    // The singleton is installed before the summary is created, so that widgets find this test's
    // instance from the start.
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        summary = Engine::Ref<UICharacter>(Engine::CreateObject("Summary").AddComponent<UICharacter>());
        summary->SetNotForOwningCharacter(true);
    }
    void TearDown() override
    {
        // The handlers and the playing character are cleared while the scene still exists, because
        // the sender is a component living in that scene.
        GameInstance::SetClientCharacterHandlers({});
        GameInstance::SetPlayingCharacter(nullptr);
        SceneTest::TearDown();
    }
    std::vector<Engine::Ref<Engine::SceneObject>> Objects(const std::string& name, int count)
    {
        std::vector<Engine::Ref<Engine::SceneObject>> objects;
        for (int i = 0; i < count; ++i)
            objects.emplace_back(Engine::CreateObject(name + std::to_string(i)));
        return objects;
    }
    // Counts by the object's own active flag, so a hidden parent makes no difference to the
    // result.
    static int ActiveCount(const std::vector<Engine::Ref<Engine::SceneObject>>& objects)
    {
        int active = 0;
        for (const auto& object : objects)
            active += object->ActiveSelf() ? 1 : 0;
        return active;
    }
    /// A respawn panel on an object that stays active, showing and hiding its own root.
    Engine::Ref<UICharacterRespawning> MakePanel()
    {
        Engine::SceneObject& holder = Engine::CreateObject("Respawning");
        // Adding the component to an inactive holder leaves time to fill in its fields before it
        // is enabled at the end of this method.
        holder.SetActive(false);
        auto panel = Engine::Ref<UICharacterRespawning>(holder.AddComponent<UICharacterRespawning>());
        // The root is a child of the holder. Hiding it leaves the component active, so it can go
        // on checking the character and show the panel again.
        panel->root = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("Panel", holder.GetTransform()));
        panel->uiCharacter = summary;
        panel->uiTextCountDown = Engine::Ref<TextWrapper>(
            Engine::CreateObject("CountDown", panel->root->GetTransform()).AddComponent<TextWrapper>());
        panel->uiTextPrice = Engine::Ref<TextWrapper>(
            Engine::CreateObject("Price", panel->root->GetTransform()).AddComponent<TextWrapper>());
        panel->countingDownObjects = Objects("Counting", 2);
        panel->notCountingDownObjects = Objects("Done", 2);
        panel->buttonRespawn = Engine::Ref<Engine::Button>(
            Engine::CreateObject("Respawn", panel->root->GetTransform()).AddComponent<Engine::Button>());
        holder.SetActive(true);
        return panel;
    }

    Engine::Ref<GameInstance> instance;
    Engine::Ref<UICharacter> summary;
};

TEST_F(RespawningAndSigns, TheRespawnPanelCountsDownTheWaitOfTheWatchedDeadCharacter)
{
    instance->respawnDuration = 10;
    instance->respawnPrice = 1500;
    const auto panel = MakePanel();
    StepFrame();
    EXPECT_FALSE(panel->IsVisible()) << "no character";

    const auto playing = Record("hero", 0);
    // 4 of the 10 seconds have passed, which leaves 6. The checks also accept 5, since the clock
    // may reach the next second before the panel is updated.
    playing->SetLastDeadTime(Engine::Time::UnixSeconds() - 4);
    GameInstance::SetPlayingCharacter(playing);
    // The summary holds another copy of the playing character, still alive: the playing record's HP decides.
    const auto copy = Record("hero", 120);
    copy->SetLastDeadTime(playing->LastDeadTime());
    summary->SetData(CharacterDataHandle(copy));
    StepFrame();
    ASSERT_TRUE(panel->IsVisible());
    EXPECT_GE(panel->CountDown(), 5);
    EXPECT_LE(panel->CountDown(), 6);
    EXPECT_EQ(panel->uiTextPrice->Text(), "1,500");
    EXPECT_EQ(panel->uiTextCountDown->Text(), std::to_string(panel->CountDown()));
    EXPECT_EQ(ActiveCount(panel->countingDownObjects), 2);
    EXPECT_EQ(ActiveCount(panel->notCountingDownObjects), 0);

    // Just the copy's death time changes, and the countdown follows it: the wait is read from the
    // watched record, while the playing record's HP decides whether the panel shows. 10 - 60 would
    // be negative and is held at 0.
    copy->SetLastDeadTime(Engine::Time::UnixSeconds() - 60);
    StepFrame();
    EXPECT_EQ(panel->CountDown(), 0) << "a wait long past reads 0";
    EXPECT_EQ(panel->uiTextCountDown->Text(), "0");
    EXPECT_EQ(ActiveCount(panel->countingDownObjects), 0);
    EXPECT_EQ(ActiveCount(panel->notCountingDownObjects), 2);

    playing->SetCurrentHp(50);
    StepFrame();
    EXPECT_FALSE(panel->IsVisible()) << "the playing character lives";

    // Another player's record: its own HP decides.
    summary->SetData(CharacterDataHandle(Record("stranger", 0)));
    // This id differs from the playing character's, so the hero's 50 HP no longer keep the panel
    // hidden.
    StepFrame();
    EXPECT_TRUE(panel->IsVisible());
    summary->SetData(CharacterDataHandle());
    StepFrame();
    EXPECT_FALSE(panel->IsVisible()) << "no data";
}

TEST_F(RespawningAndSigns, OnlyThePlayingCharacterAsksToRespawnAndASuccessRefillsTheWatchedHp)
{
    const auto sender = Engine::Ref<RecordingSender>(Engine::CreateObject("Senders").AddComponent<RecordingSender>());
    GameInstance::SetClientCharacterHandlers(sender);
    const auto panel = MakePanel();
    int requested = 0;
    int succeeded = 0;
    panel->onRespawnRequest.AddListener(*sender, [&] { ++requested; });
    panel->onRespawnSuccess.AddListener(*sender, [&] { ++succeeded; });

    GameInstance::SetPlayingCharacter(Record("hero", 80));
    summary->SetData(CharacterDataHandle(Record("stranger", 0)));
    StepFrame();
    // The panel has to be up before the press. Otherwise an empty `sent` could merely mean that
    // nobody was dead.
    ASSERT_TRUE(panel->IsVisible());
    panel->buttonRespawn->Press();
    EXPECT_TRUE(sender->sent.empty()) << "another player's death panel sends nothing";
    EXPECT_EQ(requested, 0);

    const auto playing = Record("hero", 0);
    GameInstance::SetPlayingCharacter(playing);
    summary->SetData(CharacterDataHandle(playing));
    StepFrame();
    // The earlier press left `sent` empty, so the one entry expected comes from this press; a
    // handler bound twice would log two.
    panel->buttonRespawn->Press();
    EXPECT_EQ(sender->sent, (std::vector<std::string>{"Respawn"})) << "bound once";
    EXPECT_EQ(requested, 1);

    sender->AnswerRespawn(Engine::ResponseCode::Timeout);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(playing->CurrentHp(), 0) << "a failure changes nothing";
    // A negative start tells setting from adding: adding the maximum to -5 would end 5 short of
    // it.
    playing->SetCurrentHp(-5);
    sender->AnswerRespawn(Engine::ResponseCode::Success);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(playing->CurrentHp(), CharacterDataCacheManager::GetCaches(*playing)->MaxHp());
}

TEST_F(RespawningAndSigns, SignsSwitchBothListsByWhetherTheSummaryShowsThePlayingCharacter)
{
    auto& object = Engine::CreateObject("Signs");
    const auto signs = Engine::Ref<UIPlayingCharacterSigns>(object.AddComponent<UIPlayingCharacterSigns>());
    signs->uiCharacter = summary;
    // The lists differ in length, 3 and 5, so that mixing them up would show in the counts.
    signs->isPlayingCharacterObjects = Objects("Mine", 3);
    signs->isNotPlayingCharacterObjects = Objects("Theirs", 5);
    // Steps a frame first, so that the signs have had an update since the data or the playing
    // character changed.
    const auto expect = [&](bool isPlaying, const char* why) {
        StepFrame();
        EXPECT_EQ(ActiveCount(signs->isPlayingCharacterObjects), isPlaying ? 3 : 0) << why;
        EXPECT_EQ(ActiveCount(signs->isNotPlayingCharacterObjects), isPlaying ? 0 : 5) << why;
    };
    summary->SetData(CharacterDataHandle(Record("hero", 10)));
    expect(false, "no playing character");
    GameInstance::SetPlayingCharacter(Record("hero", 10));
    expect(true, "same id, another copy");
    summary->SetData(CharacterDataHandle(Record("stranger", 10)));
    expect(false, "another character");
    summary->SetData(CharacterDataHandle());
    expect(false, "no data");
}

TEST_F(RespawningAndSigns, TheFollowerGivesTheSummaryEveryPlayingCharacterAndNoneWhenDestroyed)
{
    const auto first = Record("first", 10);
    GameInstance::SetPlayingCharacter(first);
    auto& object = Engine::CreateObject("Follower");
    object.SetActive(false);
    const auto follower = Engine::Ref<UIUpdateCurrentCharacter>(object.AddComponent<UIUpdateCurrentCharacter>());
    follower->uiCharacter = summary;
    object.SetActive(true);
    // No frame is stepped in this test. Activation alone has to hand over the current character,
    // and later changes have to arrive within the SetPlayingCharacter call itself.
    EXPECT_EQ(summary->Data().Get(), first) << "taken when created";

    const auto second = Record("second", 10);
    GameInstance::SetPlayingCharacter(second);
    EXPECT_EQ(summary->Data().Get(), second);
    GameInstance::SetPlayingCharacter(nullptr);
    EXPECT_FALSE(summary->Data().Get());

    // The summary needs data again before the follower is destroyed, or finding it empty
    // afterwards would show nothing.
    GameInstance::SetPlayingCharacter(first);
    Engine::DestroyImmediate(object);
    EXPECT_FALSE(summary->Data().Get()) << "destroyed: the summary loses its data";
    GameInstance::SetPlayingCharacter(second);
    EXPECT_FALSE(summary->Data().Get()) << "no longer followed";
}

}  // namespace Korvane::respawning_and_signs_test
