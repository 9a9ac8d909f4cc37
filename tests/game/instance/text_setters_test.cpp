/*
 * Exercises the components that write localized text into labels and the controls that switch the
 * language, by changing state, stepping frames and reading the labels back. Text setters write
 * during a frame step, so a check after a language or data change needs StepFrame first, while
 * UpdateUI and the click and toggle controls act within the call. The current language is reached
 * through static LanguageManager calls and shared by all components of a test. It has no value
 * until StartLanguages has run, which some tests use to check that setters wait.
 */
#include "game/instance/text_setters.h"

#include "engine/ui/text_graphic.h"

#include "engine/base/describe.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/data/attribute.h"
#include "game/instance/language_controls.h"
#include "language_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace language_test {

/// A label as the UI framework's text wrapper shows it; counts its writes.
class TestLabel : public Engine::Component, public Korvane::ITextLabel {
public:
    // Public so that a test can author or clear the text directly without adding to the write
    // count.
    std::string text;
    int writes = 0;

    std::string Text() const override { return text; }
    void SetText(std::string_view value) override
    {
        text = value;
        ++writes;
    }
};

/// A UI entry that the language controls refresh.
class TestEntry : public Engine::Component, public Korvane::ILanguageRefreshTarget {
public:
    bool visible = true;
    // Not owned, and must be set before the entry is refreshed, because ForceUpdate dereferences
    // it unconditionally.
    std::vector<std::string>* journal = nullptr;

    bool IsVisible() const override { return visible; }
    // Recording the owner's name shows both which entries were refreshed and in what order.
    void ForceUpdate() override { journal->push_back(Owner().Name()); }
};

}  // namespace language_test

DESCRIBE(language_test::TestLabel, Engine::Component, FIELDS(text));
DESCRIBE(language_test::TestEntry, Engine::Component, FIELDS(visible));

namespace language_test {

using Korvane::LanguageManager;
using Korvane::SimplerTextSetterByLocaleKey;
using Korvane::TextSetterByLanguageKeys;
using Korvane::TextSetterByLocaleKey;
using Korvane::UIFormatKeys;
using ::testing::ElementsAre;

class TextSetters : public LanguageTest {
protected:
    // Makes EN current, as the first checks after it show. GREETING is in both tables but
    // UI_FORMAT_LEVEL only in TH; the tests of fallback order depend on that gap, so adding the
    // key to EN would break them.
    void StartLanguages()
    {
        StartManager([](LanguageManager& manager) {
            manager.languageList = {
                MakeLanguage("EN", {{"GREETING", "Hello"}}),
                MakeLanguage("TH", {{"GREETING", "Sawasdee"}, {"UI_FORMAT_LEVEL", "Radap: {0}"}}),
            };
        });
    }

    /// A label with its authored text and a setter of type T beside it, the setter woken after `configure`.
    template <class T, class F>
    std::pair<TestLabel*, T*> MakeLabel(std::string authored, F configure)
    {
        Engine::SceneObject& object = Engine::CreateObject("Label");
        // The object stays inactive while it is put together, so the setter wakes only once the
        // label is beside it and its fields are configured.
        object.SetActive(false);
        auto& label = object.AddComponent<TestLabel>();
        label.text = std::move(authored);
        auto& setter = object.AddComponent<T>();
        configure(setter);
        object.SetActive(true);
        return {&label, &setter};
    }
};

// Three keys cover the three outcomes: one in the language table, one known nowhere, and one found
// only among the default texts.
TEST_F(TextSetters, SimplerSetterWaitsForALanguageAndFallsBackToTheAuthoredText)
{
    auto [greeting, greetingSetter] =
        MakeLabel<SimplerTextSetterByLocaleKey>("Hi there", [](auto& setter) { setter.localeKey = "GREETING"; });
    auto [unknown, unknownSetter] =
        MakeLabel<SimplerTextSetterByLocaleKey>("Authored", [](auto& setter) { setter.localeKey = "NOT_A_KEY"; });
    auto [error, errorSetter] =
        MakeLabel<SimplerTextSetterByLocaleKey>("x", [](auto& setter) { setter.localeKey = "UI_LABEL_ERROR"; });
    StepFrames(2);
    EXPECT_EQ(greeting->writes, 0);  // no current language yet
    // Nothing assigned this reference; the setter picked up the label on its own object.
    EXPECT_EQ(greetingSetter->textWrapper.Get(), static_cast<Korvane::ITextLabel*>(greeting));

    StartLanguages();
    StepFrame();
    EXPECT_EQ(greeting->text, "Hello");
    EXPECT_EQ(unknown->text, "Authored");
    EXPECT_EQ(error->text, "Error");  // the default texts count for this setter
    // The extra frames would push the count above 1 if the setter rewrote an unchanged text every
    // frame.
    StepFrames(3);
    EXPECT_EQ(greeting->writes, 1);  // written once per language change

    LanguageManager::ChangeLanguage("TH");
    StepFrame();
    EXPECT_EQ(greeting->text, "Sawasdee");
    EXPECT_EQ(greeting->writes, 2);
}

// The language is already current and does not change again, so the text still has to be written
// after frames in which there was no label to receive it.
TEST_F(TextSetters, SetterWithoutLabelWritesInTheFrameAfterOneIsAssigned)
{
    StartLanguages();
    Engine::SceneObject& object = Engine::CreateObject("Bare");
    auto& setter = object.AddComponent<TextSetterByLocaleKey>();
    setter.localeKeySetting.customKey = "GREETING";
    StepFrames(2);
    EXPECT_FALSE(setter.textWrapper);

    Engine::SceneObject& other = Engine::CreateObject("Label");
    auto& label = other.AddComponent<TestLabel>();
    setter.textWrapper = Engine::Ref<Korvane::ITextLabel>(label);
    StepFrame();
    EXPECT_EQ(label.text, "Hello");
}

// The order of choice is the current language's table, then the setter's own text for that
// language, then defaultText. Under TH the level label has all three and takes "Radap: {0}"; under
// EN the table lacks the key, so "Own English" wins over "Level".
TEST_F(TextSetters, LocaleKeySetterIgnoresTheDefaultTextsWhenChoosing)
{
    StartLanguages();
    LanguageManager::ChangeLanguage("TH");
    // TH is listed first, so getting "Own English" under EN proves a match by language key and not
    // by position.
    const std::vector<Korvane::LanguageData> own{{"TH", "Own Thai"}, {"EN", "Own English"}};
    auto [level, levelSetter] = MakeLabel<TextSetterByLocaleKey>("", [&](auto& setter) {
        setter.localeKeySetting = Korvane::UILocaleKeySetting(UIFormatKeys::UI_FORMAT_LEVEL);
        setter.textByLanguageKeys = own;
        setter.defaultText = "Level";
    });
    auto [weight, weightSetter] = MakeLabel<TextSetterByLanguageKeys>("", [&](auto& setter) {
        setter.localeKeySetting = Korvane::UILocaleKeySetting(UIFormatKeys::UI_FORMAT_WEIGHT);
        setter.textByLanguageKeys = own;
    });
    // With no custom key and no own texts set, only defaultText is left to show.
    auto [custom, customSetter] = MakeLabel<TextSetterByLocaleKey>("", [&](auto& setter) {
        setter.localeKeySetting = Korvane::UILocaleKeySetting(UIFormatKeys::UI_CUSTOM);
        setter.defaultText = "Plain";
    });
    StepFrame();
    EXPECT_EQ(level->text, "Radap: {0}");
    EXPECT_EQ(weight->text, "Own Thai");  // "Weight: {0}" is only a default text
    EXPECT_EQ(custom->text, "Plain");

    LanguageManager::ChangeLanguage("EN");
    StepFrame();
    EXPECT_EQ(level->text, "Own English");
    EXPECT_EQ(weight->text, "Own English");
}

TEST_F(TextSetters, AuthoringOperationsMoveTextsBetweenLabelAndSetter)
{
    auto [label, setter] = MakeLabel<TextSetterByLocaleKey>("On screen", [](auto&) {});
    setter->SetCurrentTextValueAsDefaultText();
    EXPECT_EQ(setter->defaultText, "On screen");
    setter->defaultText = "Edited";
    // No language was started and no frame is stepped: UpdateUI writes defaultText straight to the
    // label.
    setter->UpdateUI();
    EXPECT_EQ(label->text, "Edited");
    // Cleared so that the next call has to find the label on the object again.
    setter->textWrapper = {};
    setter->SetAttachedTextWrapperComponentToField();
    EXPECT_EQ(setter->textWrapper.Get(), static_cast<Korvane::ITextLabel*>(label));
}

TEST_F(TextSetters, GameDataSettersFollowTheLanguageOfTheirObject)
{
    const auto strength = Engine::DataAsset::Create<Korvane::Attribute>("strength");
    strength->defaultTitle = "Strength";
    strength->languageSpecificTitles = {{"TH", "Kamlang"}};
    strength->defaultDescription = "Hits harder";
    // The entry exists but is empty, which must be told apart from a missing entry: EN has none
    // and gets the default description.
    strength->languageSpecificDescriptions = {{"TH", ""}};
    Engine::SceneObject& object = Engine::CreateObject("Labels");
    auto& titleLabel = object.AddComponent<TestLabel>();
    titleLabel.text = "Authored";
    auto& descriptionLabel = Engine::CreateObject("Description").AddComponent<TestLabel>();
    // A label already sits on this object, yet the setter is expected not to adopt it, unlike the
    // locale key setters; it must be assigned by hand.
    auto& title = object.AddComponent<Korvane::TextSetterByGameDataTitle>();
    auto& description = object.AddComponent<Korvane::TextSetterByGameDataDescription>();
    description.gameData = strength;
    description.textWrapper = Engine::Ref<Korvane::ITextLabel>(descriptionLabel);
    StartLanguages();
    StepFrame();
    EXPECT_FALSE(title.textWrapper);  // no label of its own
    EXPECT_EQ(descriptionLabel.text, "Hits harder");

    title.textWrapper = Engine::Ref<Korvane::ITextLabel>(titleLabel);
    StepFrame();
    EXPECT_EQ(titleLabel.text, "Authored");  // no game data: the label is left alone
    title.gameData = strength;
    StepFrame();
    EXPECT_EQ(titleLabel.text, "Strength");  // written in the frame after the object is assigned
    LanguageManager::ChangeLanguage("TH");
    StepFrame();
    EXPECT_EQ(titleLabel.text, "Kamlang");
    EXPECT_EQ(descriptionLabel.text, "");  // an empty Thai text is still the Thai text
    LanguageManager::ChangeLanguage("EN");
    StepFrame();
    EXPECT_EQ(titleLabel.text, "Strength");
    EXPECT_EQ(descriptionLabel.text, "Hits harder");
    // Emptied behind the setter's back, so only the explicit UpdateUI, with no language change or
    // frame, can restore the text.
    titleLabel.text.clear();
    title.UpdateUI();
    EXPECT_EQ(titleLabel.text, "Strength");
}

TEST_F(TextSetters, LanguageControlsRefreshVisibleEntriesEvenWithoutATable)
{
    StartLanguages();
    std::vector<std::string> journal;
    // Naming std::pair in the first element fixes the element type that the later braces convert
    // to.
    for (auto [name, visible] : {std::pair{"first", true}, {"hidden", false}, {"second", true}}) {
        auto& entry = Engine::CreateObject(name).AddComponent<TestEntry>();
        entry.visible = visible;
        entry.journal = &journal;
    }
    auto& button = Engine::CreateObject("Button").AddComponent<Korvane::OnClickChangeLanguage>();
    button.languageKey = "TH";
    button.OnClick();
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "TH");
    EXPECT_THAT(journal, ElementsAre("first", "second"));

    journal.clear();
    // No table has this key, so TH stays current, but the visible entries are refreshed all the
    // same.
    button.languageKey = "XX";
    button.OnClick();
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "TH");
    EXPECT_THAT(journal, ElementsAre("first", "second"));

    journal.clear();
    auto& toggle = Engine::CreateObject("Toggle").AddComponent<Korvane::OnToggleChangeLanguage>();
    toggle.languageKey = "EN";
    // Switching off must neither change the language nor refresh, since in a group one toggle goes
    // off whenever another goes on.
    toggle.OnToggle(false);
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "TH");
    EXPECT_TRUE(journal.empty());
    toggle.OnToggle(true);
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "EN");
    EXPECT_THAT(journal, ElementsAre("first", "second"));
}

TEST_F(TextSetters, LanguageTogglesStartOnTheCurrentLanguageWithoutSwitching)
{
    StartLanguages();
    // Chosen before the toggles exist, so that they find TH current when they start.
    LanguageManager::ChangeLanguage("TH");
    auto& group = Engine::CreateObject("Group").AddComponent<Engine::ToggleGroup>();
    group.SetAllowSwitchOff(true);
    std::vector<Engine::Ref<Engine::Toggle>> toggles;
    // EN comes first and TH is current, so the toggle expected to be on is the second; simply
    // turning on the first one would fail.
    for (const char* key : {"EN", "TH"}) {
        Engine::SceneObject& object = Engine::CreateObject(key);
        auto& toggle = object.AddComponent<Engine::Toggle>();
        toggle.SetGroup(Engine::Ref<Engine::ToggleGroup>(group));
        object.AddComponent<Korvane::OnToggleChangeLanguage>().languageKey = key;
        toggles.emplace_back(toggle);
    }
    // The toggles take their starting state in this frame, and doing so must leave the language at
    // TH.
    StepFrame();
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn()) << "the current language's toggle starts on";
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "TH");

    toggles[0]->SetIsOn(true);
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "EN") << "switching one on changes the language";
    EXPECT_FALSE(toggles[1]->IsOn());
}

}  // namespace language_test

namespace language_test {

// Here the built-in default texts do not count: UI_LABEL_ERROR gives the component's own "Own
// default", where SimplerTextSetterByLocaleKey shows "Error" for the same key.
TEST_F(TextSetters, LanguageTextWritesBothTextComponentsFromTheTableAlone)
{
    Engine::SceneObject& object = Engine::CreateObject("Label");
    // Both text components and the key have to be in place before the setter wakes.
    object.SetActive(false);
    auto& legacy = object.AddComponent<Engine::Text>();
    auto& rich = object.AddComponent<Engine::RichText>();
    legacy.SetText("authored");
    auto& setter = object.AddComponent<Korvane::UILanguageText>();
    setter.dataKey = "GREETING";
    setter.defaultText = "Hi";
    object.SetActive(true);
    Engine::SceneObject& other = Engine::CreateObject("Other");
    auto& onlyRich = other.AddComponent<Engine::RichText>();
    auto& fallback = other.AddComponent<Korvane::UILanguageText>();
    fallback.dataKey = "UI_LABEL_ERROR";  // only a built-in default text holds it
    fallback.defaultText = "Own default";
    StepFrames(2);
    EXPECT_EQ(legacy.GetText(), "authored") << "no current language yet";
    EXPECT_EQ(setter.legacyText, Engine::Ref<Engine::Text>(legacy));
    EXPECT_EQ(setter.richText, Engine::Ref<Engine::RichText>(rich));
    EXPECT_FALSE(fallback.legacyText);

    StartLanguages();
    StepFrame();
    EXPECT_EQ(legacy.GetText(), "Hello");
    EXPECT_EQ(rich.GetText(), "Hello");
    EXPECT_EQ(onlyRich.GetText(), "Own default");
    LanguageManager::ChangeLanguage("TH");
    StepFrame();
    EXPECT_EQ(rich.GetText(), "Sawasdee");

    // Writes defaultText even though TH is current and its table holds GREETING, so "Hi" replaces
    // "Sawasdee".
    setter.UpdateUI();
    EXPECT_EQ(legacy.GetText(), "Hi");
    Korvane::LanguageTextSetting setting;
    setting.defaultText = "Setting";
    setting.Update(Engine::Ref<Engine::Text>(legacy));
    // An empty reference is accepted and writes nothing; the legacy text keeps the value from the
    // call before.
    setting.Update(Engine::Ref<Engine::RichText>());
    EXPECT_EQ(legacy.GetText(), "Setting");
}

}  // namespace language_test
