/*
 * Checks that the effects shown on a model follow its list of buffs. Status registers a status
 * effect in the static table of GameInstance and returns a buff that refers to it by id; SetBuffs
 * then loads the effects for listed buffs and ends those of buffs no longer listed. Loading and
 * ending take frames, so the tests step the scene before they compare the effect copies in it with
 * the model's cache.
 */
#include "model_fixture.h"

#include "game/character/character_buff.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/game_effect.h"

#include "engine/assets/data_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

/// A model with a chest socket; bleeding shows a looping drip there, a concussion a looping ring.
class BuffEffectsTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Each effect loops and attaches to the Chest socket, so it stays visible until the model
        // ends it.
        for (const char* name : {"drip", "ring", "stars"})
            Write(std::string("effects/") + name + ".json",
                  std::string(R"({"name": ")") + name +
                      R"(", "components": [{"$type": "Korvane.GameEffect", "effectSocket": "Chest", "isLoop": true,
                                            "lifeTime": 0.1}]})");
        bleed = Status("bleeding", "effects/drip.json");
        concussion = Status("concussion", "effects/ring.json");

        Engine::SceneObject& body = Engine::CreateObject("survivor");
        body.SetActive(false);
        Engine::SceneObject& chest = Engine::CreateObject("chest", body.GetTransform());
        model = body.AddComponent<StillModel>();
        model->effectContainers = {{"Chest", chest.GetTransform()}};
        body.SetActive(true);
    }
    void TearDown() override
    {
        // The singleton and the status effect table are static and would carry over into the next
        // test, so both are reset before the base fixture is torn down.
        GameInstance::SetSingleton(nullptr);
        GameInstance::StatusEffects().clear();
        ModelTest::TearDown();
    }
    static CharacterBuff Status(const std::string& name, const std::string& effect,
                                AilmentPresets ailment = AilmentPresets::None)
    {
        auto status = Engine::DataAsset::Create<StatusEffect>(name);
        if (!effect.empty())
            status->buff.remoteEffects = {AssetReferenceGameEffect(effect)};
        status->buff.ailment = ailment;
        // The buff carries just the type, the id and level 1, so the effect has to be in this
        // table before SetBuffs is called with the buff. Reusing a name replaces the earlier
        // entry.
        GameInstance::StatusEffects().insert_or_assign(status->DataId(), status);
        return CharacterBuff::Create(BuffType::StatusEffect, status->DataId(), 1);
    }
    /// The effect copies now showing, by name.
    static std::vector<std::string> Showing()
    {
        std::vector<std::string> names;
        for (const auto& effect : Engine::FindObjectsOfType<GameEffect>())
            names.push_back(effect->Owner().Name().substr(0, effect->Owner().Name().find(" (Clone)")));
        // Sorted because the search promises no order. Duplicates are kept, so a set started twice
        // would read as drip, drip and fail the comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    CharacterBuff bleed, concussion;
    Engine::Ref<StillModel> model;
};

TEST_F(BuffEffectsTest, EachListedBuffShowsOneSetAndAnUnlistedOneEnds)
{
    model->SetBuffs({bleed});
    ASSERT_TRUE(StepUntil([&] { return model->CacheEffects().size() == 1; }));
    EXPECT_EQ(Showing(), std::vector<std::string>{"drip"});
    model->SetBuffs({bleed, concussion});
    ASSERT_TRUE(StepUntil([&] { return model->CacheEffects().size() == 2; }));
    EXPECT_EQ(Showing(), (std::vector<std::string>{"drip", "ring"})) << "the same buff again starts nothing new";
    model->SetBuffs({});
    // The cache is empty at once, before a frame has passed, while the effect objects need the
    // following frames to finish.
    EXPECT_TRUE(model->CacheEffects().empty());
    StepFrames(10);
    EXPECT_TRUE(Showing().empty()) << "looping sets end gently and go back to their pools";
}

TEST_F(BuffEffectsTest, ASetThatLoadsTwiceOrAfterItsBuffEndedIsEnded)
{
    // Each case is a series of SetBuffs calls and the effects that should remain. In the last one
    // bleed is listed, dropped and listed again, so two loads may finish for one buff, yet a
    // single drip may stay.
    const struct {
        const char* name;
        std::vector<std::vector<CharacterBuff>> calls;
        std::vector<std::string> showing;
    } cases[] = {
        {"a second call while loading", {{bleed}, {bleed}}, {"drip"}},
        {"the buff ends while loading", {{bleed}, {}}, {}},
        {"it ends and comes back while loading", {{bleed}, {}, {bleed}}, {"drip"}},
    };
    for (const auto& [name, calls, showing] : cases) {
        SCOPED_TRACE(name);
        // No frame is stepped between the calls, so the later ones arrive while the first load is
        // still under way.
        for (const auto& buffs : calls)
            model->SetBuffs(buffs);
        StepFrames(30);
        EXPECT_EQ(Showing(), showing);
        EXPECT_EQ(model->CacheEffects().size(), showing.size());
        // Clears the model for the next case, which uses the same one; the assertion stops the
        // test if an effect lingers and would distort the following result.
        model->SetBuffs({});
        StepFrames(10);
        ASSERT_TRUE(Showing().empty());
    }
}

TEST_F(BuffEffectsTest, TwoStunningBuffsShowOneStunSetUntilNeitherIsListed)
{
    const Engine::Ref<GameInstance> game = Engine::MakeShared<GameInstance>();
    game->remoteStunEffects = {AssetReferenceGameEffect("effects/stars.json")};
    GameInstance::SetSingleton(game);
    // Neither buff has effects of its own, so the stars can only come from the stun effects of the
    // GameInstance singleton, which has to be set before SetBuffs.
    const CharacterBuff dazed = Status("dazed", "", AilmentPresets::Stun);
    const CharacterBuff knocked = Status("knocked out", "", AilmentPresets::Stun);
    model->SetBuffs({dazed, knocked});
    StepFrames(30);
    EXPECT_EQ(Showing(), std::vector<std::string>{"stars"});
    // Dropping one of the two stuns must not end the shared set: it depends on whether a stunning
    // buff is listed, not on the buff that started it.
    model->SetBuffs({knocked});
    StepFrames(10);
    EXPECT_EQ(Showing(), std::vector<std::string>{"stars"}) << "a stun is still listed";
    model->SetBuffs({});
    StepFrames(10);
    EXPECT_TRUE(Showing().empty());
}

}  // namespace
}  // namespace Korvane::ModelsTests
