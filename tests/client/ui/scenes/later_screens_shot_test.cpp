#include "client/ui/framework/ui_base.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/instance/language_manager.h"
#include "game/instance/string_tables.h"
#include "german_layout.h"
#include "hud_fixture.h"
#include "support/logged_errors.h"

#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace later_screens_shot_test {

/// The lobby's, the town's and the social screens in German, drawn by the real renderer at both screen sizes for a
/// person to look at: German words run longer than the English they were laid out for.
class LaterScreensShot : public Engine::Testing::ScreenShotFixture<hud_fixture::HudTest>,
                         public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ScreenShotFixture::SetUp();
        if (IsSkipped())
            return;
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        const std::filesystem::path content = std::filesystem::path(source != nullptr ? source : ".") / "content";
        Korvane::StringTables::Install(
            std::make_shared<Korvane::ContentStringTables>(std::vector<std::filesystem::path>{content}));
        Engine::CreateObject("Languages").AddComponent<Korvane::LanguageManager>();
        Korvane::LanguageManager::ChangeLanguage("DE");
    }
    void TearDown() override
    {
        Korvane::LanguageManager::ChangeLanguage("EN");
        ScreenShotFixture::TearDown();
        Korvane::StringTables::Install({});
    }
};

TEST_P(LaterScreensShot, InGermanAtBothSizes)
{
    const std::string_view file = GetParam();
    for (const std::string& error : german_layout::ErrorsOfAScreenAlone(file))
        Engine::Testing::ExpectLoggedError(error);
    LoadScreen(std::string(R"([{"template": ")") + std::string(file) + R"("}])", {1280, 720});
    // A panel that hides itself until it is opened is opened, as a player opening it would see it.
    for (const Engine::Ref<Korvane::UIBase>& panel : Engine::FindObjectsOfType<Korvane::UIBase>(true))
        if (panel && panel->hideOnAwake && panel->Owner().GetTransform().Parent() != nullptr &&
            panel->Owner().GetTransform().Parent()->Owner().Name() == "Screen")
            panel->Show();
    std::string name(file.substr(file.rfind('/') + 1));
    name = "german_" + name.substr(0, name.size() - 5);
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        ResizeScreen(size);
        Shot(name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y));
        german_layout::ExpectNoWordCut(size);
    }
    ResizeScreen({1280, 720});
}

INSTANTIATE_TEST_SUITE_P(Screens, LaterScreensShot, ::testing::ValuesIn(german_layout::laterScreens));

}  // namespace later_screens_shot_test
