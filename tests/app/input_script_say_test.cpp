#include "app/input_script.h"

#include <gtest/gtest.h>

namespace input_script_say_test {

// A chat line is said as written, spaces and all (a game-master command has several words); an empty one is refused
// with its line number.
TEST(InputScriptSay, KeepsTheWholeLineAndRefusesAnEmptyOne)
{
    const Dravel::ParsedInputScript script =
        Dravel::ParseInputScript("1 say /warp_character Tester abandoned_town 18 0 12   # placed\n2 say hello\n", "/");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), 2U);
    EXPECT_EQ(script.steps[0].kind, Dravel::InputStepKind::Say);
    EXPECT_EQ(script.steps[0].text, "/warp_character Tester abandoned_town 18 0 12");
    EXPECT_EQ(script.steps[1].text, "hello");

    const Dravel::ParsedInputScript empty = Dravel::ParseInputScript("1 report\n2 say   \n", "/");
    EXPECT_TRUE(empty.steps.empty());
    EXPECT_EQ(empty.error, "line 2: say needs the line to say");
}

}  // namespace input_script_say_test
