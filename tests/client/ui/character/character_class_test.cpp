/*
 * Checks how the character class view presents a class: title, gender, age, level-1 stats and
 * background video. Each test makes class data with MakeClass, hands it to the view through
 * SetData and reads the widgets that SetUp wired. The game instance is installed before the view
 * exists and removed after the scene is gone. A test with a video must also switch the view off
 * and on after assigning a player, because the view subscribes to the player when it is enabled.
 */
#include "client/ui/character/ui_character_class.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_video_player.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace character_class_test {

/// A player that decodes: preparing succeeds at once.
class PreparingPlayer : public Korvane::UIVideoPlayer {
public:
    // Reports from inside the call, so a test can check playback right after SetData without
    // stepping a frame.
    void Prepare() override { ReportPrepared(); }
};

class CharacterClassView : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        view = Engine::Ref<Korvane::UICharacterClass>(
            Engine::CreateObject("Class").AddComponent<Korvane::UICharacterClass>());
        view->textGender = Text("Gender");
        view->textAge = Text("Age");
        view->uiTextTitle = Text("Title");
        stats = Engine::Ref<Korvane::UICharacterStats>(
            Engine::CreateObject("Stats").AddComponent<Korvane::UICharacterStats>());
        statsText = Text("StatsText");
        stats->uiTextStats = statsText;
        view->uiStats = stats;
    }
    void TearDown() override
    {
        // The scene goes first, so that views being destroyed still find the game instance.
        SceneTest::TearDown();
        Korvane::GameInstance::SetSingleton({});
    }

    Engine::Ref<Korvane::TextWrapper> Text(const std::string& name)
    {
        return Engine::Ref<Korvane::TextWrapper>(Engine::CreateObject(name).AddComponent<Korvane::TextWrapper>());
    }
    // Leaving out the video gives a class without a background clip.
    Engine::Ref<Korvane::BaseCharacter> MakeClass(Korvane::Gender gender, std::string video = {})
    {
        auto data = Engine::DataAsset::Create<Korvane::PlayerCharacter>("class");
        data->defaultTitle = "Medic";
        data->gender = gender;
        // Four digits, so that the thousands separator shows: 1,234.
        data->age = 1234;
        // This is the only stat that is set, and tests compare the whole stats text, so stats left
        // at their defaults must add no line.
        data->stats.baseStats.hp = 80;
        data->backgroundVideoClip = std::move(video);
        return data;
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::UICharacterClass> view;
    Engine::Ref<Korvane::UICharacterStats> stats;
    Engine::Ref<Korvane::TextWrapper> statsText;
};

TEST_F(CharacterClassView, OnlyAFemaleClassReadsAsFemale)
{
    const struct {
        Korvane::Gender gender;
        const char* text;
    } cases[] = {{Korvane::Gender::Male, "Gender: Male"},
                 {Korvane::Gender::Female, "Gender: Female"},
                 {Korvane::Gender::Unspecified, "Gender: Male"}};
    for (const auto& c : cases) {
        // The view is reused, and Unspecified comes after Female, so its Male text has to be
        // written anew and cannot be left over from an earlier case.
        view->SetData(MakeClass(c.gender));
        EXPECT_EQ(view->textGender->Text(), c.text);
    }
    // All cases share the same age and stats, so checking them once after the loop is enough.
    EXPECT_EQ(view->textAge->Text(), "Age: <color=#d44849ff>1,234</color>");
    EXPECT_EQ(statsText->Text(), "Hp: 80") << "level-1 stats";
}

TEST_F(CharacterClassView, WithoutAClassTheTextsAreUnknownAndTheLevelViewsEmpty)
{
    view->SetData(MakeClass(Korvane::Gender::Male));
    // The empty reference follows a real class, so every text has to be replaced. Gender falls
    // back to Male, and the age keeps its colour tags around an empty value.
    view->SetData(Engine::Ref<Korvane::BaseCharacter>());
    EXPECT_EQ(view->uiTextTitle->Text(), Korvane::LanguageManager::GetUnknowTitle());
    EXPECT_EQ(view->textGender->Text(), "Gender: Male");
    EXPECT_EQ(view->textAge->Text(), "Age: <color=#d44849ff></color>");
    // The stats view is handed default stats, which clears the 80 hp of the class before.
    EXPECT_EQ(stats->Data(), Korvane::CharacterStats{});
    EXPECT_EQ(statsText->Text(), "");
}

TEST_F(CharacterClassView, TheStockPlayerHidesItselfAndADecodingOnePlays)
{
    auto& stock = Engine::CreateObject("Video").AddComponent<Korvane::UIVideoPlayer>();
    view->videoBackground = Engine::Ref<Korvane::UIVideoPlayer>(stock);
    view->Owner().SetActive(false);
    view->Owner().SetActive(true);  // subscribes to the player
    view->SetData(MakeClass(Korvane::Gender::Male, "video/medic.webm"));
    EXPECT_FALSE(stock.Owner().ActiveSelf()) << "videos are not decoded: the player reports an error and hides";
    EXPECT_FALSE(stock.IsPlaying());

    auto& decoding = Engine::CreateObject("Decoding").AddComponent<PreparingPlayer>();
    // Assigning the field alone does not subscribe to the new player, so the view is switched off
    // and on again below.
    view->videoBackground = Engine::Ref<Korvane::UIVideoPlayer>(decoding);
    view->Owner().SetActive(false);
    view->Owner().SetActive(true);
    view->SetData(MakeClass(Korvane::Gender::Male, "video/medic.webm"));
    EXPECT_TRUE(decoding.Owner().ActiveSelf());
    EXPECT_TRUE(decoding.IsPlaying()) << "a prepared clip starts by itself";
    EXPECT_EQ(decoding.clip, "video/medic.webm");

    // The class has an empty clip, and the player is still running from the step above, so this
    // covers stopping as well as hiding.
    view->SetData(MakeClass(Korvane::Gender::Male));
    EXPECT_FALSE(decoding.Owner().ActiveSelf()) << "a class without a video stops and hides the player";
    EXPECT_FALSE(decoding.IsPlaying());
}

}  // namespace character_class_test
