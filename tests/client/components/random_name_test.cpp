#include "client/components/random_name.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RandomNameTest : public Engine::Testing::SceneTest {};

/// Hands out the scripted draws in order and fails on a draw beyond them.
struct ScriptedDraws {
    std::vector<double> draws;
    std::size_t next = 0;
    double operator()()
    {
        EXPECT_LT(next, draws.size()) << "a draw more than the path takes";
        return next < draws.size() ? draws[next++] : 0.0;
    }
};

double IndexDraw(std::size_t index, std::size_t size)
{
    return (static_cast<double>(index) + 0.5) / static_cast<double>(size);
}

TEST_F(RandomNameTest, EachPathDrawsInItsOrderAndBuildsItsName)
{
    auto& object = Engine::CreateObject("Names");
    const Korvane::RandomName& names = object.AddComponent<Korvane::RandomName>();
    ASSERT_EQ(names.First.size(), 54u);
    ASSERT_EQ(names.Doubles.size(), 38u);
    ASSERT_EQ(names.Mid.size(), 14u);
    ASSERT_EQ(names.Last.size(), 52u);

    const std::size_t bur = 9, ton = 43;
    const struct {
        std::vector<double> draws;
        const char* name;
    } cases[] = {
        // Every draw 0: the first stem, no ending, the first suffix.
        {{0, 0, 0, 0, 0}, "Aldavon"},
        // A doubled stem without extension loses its last letter.
        {{0.5, 0, 0.1, 0, 0, 0}, "Abavon"},
        // An extended stem never takes a -le ending, but here takes an "s" and a middle piece.
        {{0.5, 0, 0.7, 0, 0.9, 0.9, 0.9, 0.8, 0, 0}, "Abbens on avon"},
        // A stem ending in r: "ble", then a plural "s".
        {{0.1, IndexDraw(bur, 54), 0.6, 0.5, 0.8, IndexDraw(ton, 52)}, "Burbleston"},
        // ... or "gle" and no "s".
        {{0.1, IndexDraw(bur, 54), 0.6, 0.3, 0.1, IndexDraw(ton, 52)}, "Burgleton"},
    };
    for (const auto& entry : cases) {
        ScriptedDraws draws{entry.draws};
        EXPECT_EQ(names.Random(std::ref(draws)), entry.name);
        EXPECT_EQ(draws.next, entry.draws.size()) << entry.name << ": every scripted draw was taken";
    }

    // The clock-seeded generator gives names made of the tables.
    for (int i = 0; i < 50; ++i) {
        const std::string name = names.Random();
        bool known = false;
        for (const std::string& last : names.Last)
            known = known || (name.size() > last.size() && name.ends_with(last));
        EXPECT_TRUE(known) << name;
    }
}

}  // namespace
