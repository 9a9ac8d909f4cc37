/*
 * Loads the character screen through the shared fixture, feeds it survivor records and compares
 * its texts, buttons and cached stats with worked-out values. A record reaches the screen through
 * GameInstance::SetPlayingCharacter or is handed over with SetData, and a frame is usually stepped
 * before the texts are read. A click on a + button ends in the fixture's recording handlers, so
 * the server's answer is played by changing the record and refreshing the screen. The last two
 * cases build their entries and view in code and never open the screen.
 */
#include "character_screen_fixture.h"
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/character/ui_character_class.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_update_current_character.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_group.h"
#include "engine/ui/image_graphic.h"
#include "game/character/unlockable_content.h"
#include "game/instance/language_manager.h"

#include <gtest/gtest.h>

namespace character_screen_test {

using character_screen_fixture::CharacterScreenTest;

// Ends in a slash so that a widget's path can be appended directly. It is a plain pointer, so it
// has to be wrapped in std::string before anything is added to it.
constexpr const char* Root = "Screen/CharacterScreen/";

TEST_F(CharacterScreenTest, ShowsTheRealCharactersValues)
{
    LoadCharacterScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    screen->Show();
    StepFrame();

    EXPECT_EQ(TextAt(std::string(Root) + "Header/Name"), "Mara");
    EXPECT_EQ(TextAt(std::string(Root) + "Header/Level"), "Lv: 3");
    EXPECT_EQ(TextAt(std::string(Root) + "Header/Class"), "Scavenger") << "the class view shows the record's class";
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Condition/Exp/Value"), "50/290") << "exp toward level 4";
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Attributes/StatPoints"), "Stat Points: 2");

    // The maximum health and the weight limit come from the same caches the screen uses, so these
    // checks cover the pairing and the number format. The sum itself is pinned by the Hp: 140
    // check below.
    const auto caches = Korvane::CharacterDataCacheManager::GetCaches(*record);
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Condition/Health/Value"), "90/" + std::to_string(caches->MaxHp()));
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Condition/Weight"),
              "Weight: 0.00/" + Korvane::FormattedLabel::N2(static_cast<double>(caches->LimitItemWeight())));
    // Level 3 survivor: 100 + 2 x 10 hp from the class, 2 a point from 5 strength, 10 from 1 endurance.
    const std::string stats = TextAt(std::string(Root) + "Body/Stats/StatsText");
    // The newline belongs to the search: without it "Hp: 140" would also match a longer number
    // such as 1400.
    EXPECT_NE(stats.find("Hp: 140\n"), std::string::npos) << stats;
    EXPECT_NE(stats.find("Cri. Damage: 150.00%"), std::string::npos) << "rates are shown times 100: " << stats;
    EXPECT_EQ(screen->CacheStats().hp, 140);
    EXPECT_EQ(screen->CacheStats() - screen->CachePureStats(), Korvane::CharacterStats{})
        << "no equipment, buffs or skills: no bonus";

    EXPECT_EQ(TextAt(std::string(Root) + "Body/Attributes/Strength/Title"), "Strength");
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Attributes/Strength/Amount"), "5") << "class 1 and own 4";
    // An attribute the character lacks keeps its row and reads 0 instead of a blank text.
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Attributes/Perception/Amount"), "0") << "an attribute it has none of";
}

TEST_F(CharacterScreenTest, RaisingAnAttributeSendsTheRequestAndThePointsFollow)
{
    LoadCharacterScreen();
    const auto record = MakeSurvivor();
    // A survivor starts with 2 points. With just 1, a single raise uses up the last one, which is
    // what must hide the + button at the end.
    record->SetStatPoint(1);
    Korvane::GameInstance::SetPlayingCharacter(record);
    screen->Show();
    StepFrame();
    const std::string add = std::string(Root) + "Body/Attributes/Agility/Add";
    ASSERT_TRUE(AddButtonShown("Agility")) << "a free point shows the + button";

    ui.Click(add);
    // The click only leaves a request in the handlers. The record is still untouched here, so a
    // screen that spent the point by itself would fail the StatPoint check.
    ASSERT_EQ(handlers->raisedAttributes.size(), 1u);
    EXPECT_EQ(handlers->raisedAttributes[0], AttributeNamed("Agility")->DataId());
    EXPECT_EQ(record->StatPoint(), 1) << "the view changes nothing itself";

    // The server's answer arrives as the synchronised record: one more agility, no point left.
    record->Attributes().Add(Korvane::CharacterAttribute::Create(*AttributeNamed("Agility"), 1));
    record->SetStatPoint(0);
    // The sums over a character are cached, so the caches are marked for rebuilding after the
    // record was edited and before the screen refreshes. In the other order the screen could still
    // read sums made without the new point.
    Korvane::CharacterDataCacheManager::MarkToMakeCaches(*record);
    screen->UpdateOwningCharacterData();
    StepFrames(2);
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Attributes/StatPoints"), "Stat Points: 0");
    // Agility was 1 before, and the point added above makes it 2.
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Attributes/Agility/Amount"), "2");
    EXPECT_FALSE(AddButtonShown("Agility")) << "no point left: no + button";
}

// A survivor is shown first, so the zeros and empty texts prove that old values are cleared, not
// merely that nothing was ever filled in.
TEST_F(CharacterScreenTest, WithoutACharacterEverythingReadsZeroAndTheChildViewsAreEmpty)
{
    LoadCharacterScreen();
    Korvane::GameInstance::SetPlayingCharacter(MakeSurvivor());
    screen->Show();
    StepFrame();
    // Has to come before the empty handle: the playing character is still set, and a view for the
    // owning character could take it up again.
    screen->SetNotForOwningCharacter(true);
    screen->SetData(Korvane::CharacterDataHandle());
    StepFrame();

    EXPECT_EQ(TextAt(std::string(Root) + "Body/Condition/Weight"), "Weight: 0.00/0.00");
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Condition/Slots"), "Slot: 0/0");
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Condition/Damages"), "");
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Condition/Health/Value"), "0/0");
    // The level is the exception among the zeros: without a character it reads 1.
    EXPECT_EQ(TextAt(std::string(Root) + "Header/Level"), "Lv: 1");
    EXPECT_EQ(TextAt(std::string(Root) + "Body/Attributes/StatPoints"), "Stat Points: 0");
    EXPECT_EQ(screen->CacheStats(), Korvane::CharacterStats{});
    EXPECT_FALSE(screen->uiCharacterClass->Data()) << "the class view is given no class";
    EXPECT_EQ(TextAt(std::string(Root) + "Header/Class"), Korvane::LanguageManager::GetUnknowTitle());

    // The survivor is still the playing character at this point, so only the flag set above keeps
    // the refresh from bringing it back.
    screen->UpdateOwningCharacterData();
    EXPECT_FALSE(screen->Data()) << "a view not for the owning character keeps what its owner gave";
}

TEST_F(CharacterScreenTest, TheScreensFollowerHandsItEveryPlayingCharacter)
{
    LoadCharacterScreen();
    // Opened before there is a playing character, so the record can only arrive later, through the
    // follower.
    screen->Show();
    StepFrame();
    const auto follower = screen->Owner().GetComponent<Korvane::UIUpdateCurrentCharacter>();
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->uiCharacter, screen);
    // Not for the owning character: only the follower can change what it shows.
    screen->SetNotForOwningCharacter(true);
    Korvane::UserHandleData handle;
    handle.id = "user-7";
    handle.handleName = "Marlow";
    Korvane::GameInstance::SetUserHandle(handle);
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    // Checked before another frame is stepped: the follower hands the record over within the
    // SetPlayingCharacter call.
    EXPECT_EQ(screen->Data().Get(), record);
    StepFrame();
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByPath(std::string(Root) + "Player/Own")) << "the user's row";

    const auto other = MakeSurvivor();
    // Both records come from MakeSurvivor, so the new id is what makes this one somebody else's
    // character.
    other->SetId("someone-else");
    screen->SetData(Korvane::CharacterDataHandle(other));
    StepFrame();
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath(std::string(Root) + "Player/Own"))
        << "another character's screen has no row of the user's own handle";
    Korvane::GameInstance::SetUserHandle(Korvane::UserHandleData());
    // The follower passes on a missing character too, which also replaces the record that was set
    // by hand above.
    Korvane::GameInstance::SetPlayingCharacter(nullptr);
    EXPECT_FALSE(screen->Data().IsSet());
}

TEST_F(CharacterScreenTest, FoodAtZeroPulsesTheGaugeUntilFoodReturns)
{
    LoadCharacterScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    screen->Show();
    StepFrame();
    const Engine::Ref<Engine::ImageGraphic> bar = screen->uiGageFood.maxValueGauge;
    ASSERT_TRUE(bar);
    // Taken while food is above zero, so it is the colour without any warning mixed in.
    const glm::vec4 restColour = bar->Color();

    // Nothing refreshes the screen by hand here: it has to notice the changed food by itself in
    // the next frame.
    record->SetCurrentFood(0);
    StepFrame();
    EXPECT_TRUE(screen->IsHungry());
    // The colour moves over time, so several frames pass before it is compared, and only a
    // difference is asked for, not an exact shade.
    StepFrames(10);
    EXPECT_NE(bar->Color(), restColour) << "the bar moves toward the warning colour";
    EXPECT_FALSE(screen->IsThirsty());

    record->SetCurrentFood(1);
    StepFrame();
    EXPECT_FALSE(screen->IsHungry());
    // The literal repeats the colour written in the layout, so a new gauge colour there has to be
    // copied here.
    EXPECT_EQ(bar->Color(), glm::vec4(0.05f, 0.055f, 0.06f, 1)) << "back to the layout's resting colour";
}

TEST_F(CharacterScreenTest, AnAttributeRecordWithoutDefinitionCannotBeRaised)
{
    LoadCharacterScreen();
    Korvane::GameInstance::SetPlayingCharacter(MakeSurvivor());
    Engine::SceneObject& object = Engine::CreateObject("Unknown");
    auto& entry = object.AddComponent<Korvane::UICharacterAttribute>();
    const auto title =
        Engine::Ref<Korvane::TextWrapper>(Engine::CreateObject("Title").AddComponent<Korvane::TextWrapper>());
    entry.uiTextTitle = title;
    int able = 0, unable = 0;
    entry.onAbleToIncrease.AddListener(object, [&able] { ++able; });
    entry.onUnableToIncrease.AddListener(object, [&unable] { ++unable; });

    // No attribute is registered under 9999, so the entry has a record with an amount but no
    // definition to take a title from.
    entry.SetData(Korvane::UICharacterAttributeData(Korvane::CharacterAttribute::Create(9999, 3)));
    // Called directly, so the refusal is tested in the entry itself and does not depend on a
    // button being hidden.
    entry.OnClickAdd();
    EXPECT_EQ(title->Text(), Korvane::LanguageManager::GetUnknowTitle());
    EXPECT_EQ(able, 0);
    // At least one, because a refresh may raise the event again; the able count, in contrast, must
    // be exactly 0.
    EXPECT_GE(unable, 1);
    EXPECT_TRUE(handlers->sent.empty()) << "nothing is sent for an unknown attribute";

    // The record stores whole amounts, so 2.5 becomes 3 there, while the entry keeps the exact 2.5
    // beside it for display.
    entry.SetData(Korvane::UICharacterAttributeData(*AttributeNamed("Survival"), 2.5f));
    EXPECT_EQ(entry.GetCharacterAttribute().amount, 3) << "the record holds the amount rounded up";
    EXPECT_FLOAT_EQ(entry.Amount(), 2.5f);
    EXPECT_GE(able, 1) << "a character with stat points may raise it";
}

TEST_F(CharacterScreenTest, AnAttributeListedTwiceFillsOnlyItsFirstEntry)
{
    LoadCharacterScreen();
    const auto strength = AttributeNamed("Strength");
    const auto entry = [](const char* name) {
        return Engine::Ref<Korvane::UICharacterAttribute>(
            Engine::CreateObject(name).AddComponent<Korvane::UICharacterAttribute>());
    };
    const auto first = entry("First");
    const auto second = entry("Second");
    const auto view =
        Engine::Ref<Korvane::UICharacter>(Engine::CreateObject("Summary").AddComponent<Korvane::UICharacter>());
    view->SetNotForOwningCharacter(true);
    // The second pair has no attribute and the third repeats Strength, so one usable pair is left.
    // The second entry sits in both rejected pairs, and its amount of 0 at the end shows that
    // neither of them reached it.
    view->uiCharacterAttributes = {{strength, first}, {nullptr, second}, {strength, second}};
    view->SetData(Korvane::CharacterDataHandle(MakeSurvivor()));
    ASSERT_EQ(view->CacheUICharacterAttributes().size(), 1u);
    EXPECT_EQ(first->GetCharacterAttribute().amount, 4) << "the record's own points";
    // The entry holds two numbers: the record's own 4 points, which a raise would change, and the
    // total of 4 + 1 with the class.
    EXPECT_FLOAT_EQ(first->Amount(), 5) << "with the class's point";
    EXPECT_EQ(first->IndexOfData(), 0);
    EXPECT_FLOAT_EQ(second->Amount(), 0) << "never filled";
}

}  // namespace character_screen_test
