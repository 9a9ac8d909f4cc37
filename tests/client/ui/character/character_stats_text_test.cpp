/*
 * Checks how a CharacterStats value becomes text, both in the combined list and in widgets for
 * single stats. The view reads its display type and bonus flag when SetData arrives, builds the
 * lines through a generator that hooks may adjust, and writes them into the text wrappers. The
 * number rules are covered by a table of cases run through one view, the widgets and hooks by
 * cases of their own.
 */
#include "game/data/character_stats_text.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "game/core/dev_ext_utils.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace character_stats_text_test {

using Korvane::CharacterStats;
using Korvane::UICharacterStats;

class CharacterStatsText : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the objects below are created in its scene.
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        view = Engine::Ref<UICharacterStats>(Engine::CreateObject("Stats").AddComponent<UICharacterStats>());
        combined =
            Engine::Ref<Korvane::TextWrapper>(Engine::CreateObject("Combined").AddComponent<Korvane::TextWrapper>());
        view->uiTextStats = combined;
    }
    void TearDown() override
    {
        // The scene goes down while the game instance is still registered, so components that ask
        // for it during their removal still find it.
        SceneTest::TearDown();
        Korvane::GameInstance::SetSingleton({});
    }

    /// A single-stat text over a real text widget, so that it keeps its colour.
    Engine::Ref<Korvane::TextWrapper> Widget(const std::string& name)
    {
        // The graphic is added before the wrapper, so the wrapper has a text to write its colour
        // to.
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Engine::Text>();
        return Engine::Ref<Korvane::TextWrapper>(object.AddComponent<Korvane::TextWrapper>());
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<UICharacterStats> view;
    Engine::Ref<Korvane::TextWrapper> combined;
};

// One row of the table: the settings of the view, a function that fills the otherwise zero stats,
// and the exact combined text expected.
struct TextCase {
    const char* name;
    UICharacterStats::DisplayType mode;
    bool isBonus;
    std::function<void(CharacterStats&)> fill;
    const char* text;
};

TEST_F(CharacterStatsText, EachStatReadsByItsOwnNumberRule)
{
    using Mode = UICharacterStats::DisplayType;
    const TextCase cases[] = {
        {"flat and rate lines in table order", Mode::Simple, false,
         [](CharacterStats& s) {
             // Filled in the opposite order to the expected lines, so the order must come from the
             // stat table. A rate is multiplied by 100 (0.05 gives 5.00%), a flat number is
             // grouped and has no decimals.
             s.criRate = 0.05f;
             s.hp = 1234;
         },
         "Hp: 1,234\nCri. Rate: 5.00%"},
        {"a switching stat in rate mode is a percentage", Mode::Rate, false, [](CharacterStats& s) { s.hp = 0.1f; },
         "Hp: 10.00%"},
        {"an always-rate stat uses its rate key", Mode::Rate, false, [](CharacterStats& s) { s.criRate = 0.1f; },
         "% of Cri. Rate: 10.00%"},
        {"an always-flat stat keeps its number in rate mode", Mode::Rate, false,
         [](CharacterStats& s) { s.ammoCapacity = 3; }, "Ammo Capacity Rate: 3%"},
        {"an always-flat price rate reads as a whole number", Mode::Simple, false,
         [](CharacterStats& s) { s.buyItemPriceRate = 0.4f; }, "Buy Item Price Rate: 0%"},
        {"a bonus gets a plus, a loss keeps its minus", Mode::Simple, true,
         [](CharacterStats& s) {
             // The plus goes before the name, not before the number, and only for values that are
             // not negative.
             s.hp = 5;
             s.mp = -3;
         },
         "+Hp: 5\nMp: -3"},
        {"abilities are labels in simple mode", Mode::Simple, false,
         [](CharacterStats& s) {
             s.nightVision = true;
             // Shown without decimals, 1.5 rounds to 2, just as the price rate of 0.4 above rounds
             // to 0.
             s.jumpHeight = 1.5f;
         },
         "Jump Height: 2\nNight Vision"},
        {"abilities never show in rate mode", Mode::Rate, false,
         [](CharacterStats& s) {
             s.nightVision = true;
             s.flashLight = true;
         },
         ""},
        {"all zero is empty", Mode::Simple, true, [](CharacterStats&) {}, ""},
    };
    // The same view serves each row, so text left over from the row before would show up as a
    // failure, above all in the rows that expect nothing.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterStats stats;
        c.fill(stats);
        // Mode and flag must be in place before SetData, which is the call that reads them.
        view->displayType = c.mode;
        view->isBonus = c.isBonus;
        view->SetData(stats);
        EXPECT_EQ(combined->Text(), c.text);
        // Wrapped in std::string because comparing the bare pointer with "" would compare
        // addresses.
        EXPECT_EQ(combined->Owner().ActiveSelf(), std::string(c.text) != "") << "shown only with text";
    }
}

TEST_F(CharacterStatsText, SingleStatWidgetsShowZeroLinesAndBonusColours)
{
    const auto hp = Widget("Hp");
    const auto mp = Widget("Mp");
    const auto vision = Widget("NightVision");
    view->uiTextHp = hp;
    view->uiTextMp = mp;
    view->uiTextNightVision = vision;
    // Old text proves that the widget is really cleared and not just left alone.
    vision->SetText("stale");

    view->SetData(CharacterStats{});
    EXPECT_EQ(hp->Text(), "Hp: 0") << "a zero stat still writes its own widget";
    EXPECT_EQ(vision->Text(), "") << "an absent ability clears its widget";

    CharacterStats stats;
    // Hp stays 0 on purpose: its own widget shows "+Hp: 0" in green, yet the combined text leaves
    // the zero line out.
    stats.mp = -2;
    stats.nightVision = true;
    view->isBonus = true;
    view->SetData(stats);
    EXPECT_EQ(hp->Text(), "+Hp: 0");
    EXPECT_EQ(hp->Color(), glm::vec4(0, 1, 0, 1)) << "zero or more is an increase";
    EXPECT_EQ(mp->Text(), "Mp: -2");
    EXPECT_EQ(mp->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(vision->Text(), "Night Vision");
    EXPECT_EQ(combined->Text(), "Mp: -2\nNight Vision");

    view->displayType = UICharacterStats::DisplayType::Rate;
    EXPECT_EQ(combined->Text(), "Mp: -2\nNight Vision") << "the mode applies with the next data only";
}

// Swaps the format key before the lines are built, so the hp value is printed under the stamina
// label.
void RenameHp(UICharacterStats&, Korvane::CharacterStatsTextGenerateData& generator)
{
    generator.hpStatsFormat = "UI_FORMAT_STAMINA";
}

TEST_F(CharacterStatsText, AHookAdjustsTheGeneratorOnlyInItsOwnMode)
{
    const Korvane::DevExtUtils::HookId hook =
        Korvane::DevExtUtils::RegisterInstanceHook<UICharacterStats>("SetStatsGenerateTextData", &RenameHp);
    CharacterStats stats;
    // 0.5 tells the modes apart: as a flat number it rounds up to 1, as a rate it reads 50.00%.
    stats.hp = 0.5f;
    view->SetData(stats);
    EXPECT_EQ(combined->Text(), "Stamina: 1") << "the hook changed this very update";
    view->displayType = UICharacterStats::DisplayType::Rate;
    view->SetData(stats);
    EXPECT_EQ(combined->Text(), "Hp: 50.00%") << "a simple-mode hook does not run in rate mode";
    // The hook is registered for the class and not for this one view, so left in place it would
    // rename the Hp line in other tests as well. The checks above are EXPECT, which lets a failing
    // run get here too.
    Korvane::DevExtUtils::RemoveHook(hook);
}

}  // namespace character_stats_text_test
