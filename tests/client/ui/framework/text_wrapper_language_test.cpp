/*
 * Checks that a text setter working through the framework's wrapper changes the label when the
 * language changes, and keeps the label's own text for a key without a translation. The fixture
 * points the data folder at a temporary directory and resets the shared preferences, so a language
 * choice does not carry over between tests.
 */
#include "client/ui/framework/text_wrapper.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_graphic.h"
#include "game/instance/language_manager.h"
#include "game/instance/text_setters.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace text_wrapper_language_test {

/// The framework's text wrapper is the label that the language's text setters take from their object.
class TextWrapperLanguage : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("dravel-wrapper-language-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);
        Engine::Preferences::ResetShared();
    }
    void TearDown() override
    {
        // The scene goes first, while the folder and preferences are still in place; the folder is
        // deleted last, once nothing points to it.
        SceneTest::TearDown();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};

TEST_F(TextWrapperLanguage, ASetterOnAWrappedLabelFollowsTheLanguageAndKeepsEnglishForWhatIsNotTranslated)
{
    Engine::SceneObject& languages = Engine::CreateObject("Language");
    // Kept inactive until languageList is filled, so the manager wakes with its languages.
    languages.SetActive(false);
    Korvane::LanguageManager& manager = languages.AddComponent<Korvane::LanguageManager>();
    // EN has an empty table and DE has one key, so UI_SETTINGS_FRAME_RATE is missing from both.
    manager.languageList = {{"EN", {}}, {"DE", {{"UI_SETTINGS_TITLE", "Einstellungen"}}}};
    languages.SetActive(true);

    const auto label = [](const char* text, const char* key) -> Engine::Text& {
        Engine::SceneObject& object = Engine::CreateObject(key);
        Engine::Text& shown = object.AddComponent<Engine::Text>();
        // The text is set before the setter is added, because it serves as the fall-back.
        shown.SetText(text);
        object.AddComponent<Korvane::TextWrapper>();
        object.AddComponent<Korvane::SimplerTextSetterByLocaleKey>().localeKey = key;
        return shown;
    };
    Engine::Text& title = label("Settings", "UI_SETTINGS_TITLE");
    Engine::Text& frameRate = label("Frame rate", "UI_SETTINGS_FRAME_RATE");
    StepFrames(2);
    EXPECT_EQ(title.GetText(), "Settings");

    Korvane::LanguageManager::ChangeLanguage("DE");
    StepFrame();
    EXPECT_EQ(title.GetText(), "Einstellungen");
    EXPECT_EQ(frameRate.GetText(), "Frame rate") << "the label's own text is the fall-back";
}

}  // namespace text_wrapper_language_test
