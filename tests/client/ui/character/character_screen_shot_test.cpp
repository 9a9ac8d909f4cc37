#include "character_screen_fixture.h"

#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace character_screen_shot_test {

/// The character screen drawn by the real renderer over a playing survivor, for a person to look at.
class CharacterScreenShot : public Engine::Testing::ScreenShotFixture<character_screen_fixture::CharacterScreenTest> {};

TEST_F(CharacterScreenShot, TheCharacterScreenOfASurvivor)
{
    LoadCharacterScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    screen->Show();
    const Engine::Image picture = Shot("character_screen_1280x720");
    const glm::vec4 panel = picture.At(640, 360);
    EXPECT_LT(panel.x, 0.2f) << "the dark panel covers the middle of the screen";

    record->SetStatPoint(0);
    record->SetCurrentFood(0);
    screen->UpdateOwningCharacterData();
    StepFrames(8);
    Shot("character_screen_no_points_hungry_1280x720");
    EXPECT_FALSE(AddButtonShown("Strength"));
}

}  // namespace character_screen_shot_test
