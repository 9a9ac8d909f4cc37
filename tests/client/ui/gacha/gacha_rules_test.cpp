/*
 * Tests the gacha rules that need no service. Reveal order, reward amounts, best rarity, colours
 * and odds groups are checked as plain function calls. The cut scene runs on a small stage built
 * by hand: a test starts ShowCutScene, steps frames, feeds pointer events, and reads the
 * director's time and whether the routine is done.
 */
#include "client/ui/gacha/gacha_cut_scene.h"
#include "client/ui/gacha/gacha_item.h"
#include "client/ui/gacha/ui_gacha_dialogs.h"
#include "client/ui/gacha/ui_gacha_reward.h"
#include "client/ui/gacha/ui_gachas.h"
#include "client/ui/gacha/ui_gachas_in_game.h"
#include "engine/animation/timeline_director.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_data.h"
#include "game/data/items/item_type.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Item = Korvane::GachaRestClient::GachaItemDto;

Item Reward(std::int32_t rarity)
{
    Item item;
    item.rarity = rarity;
    return item;
}

TEST(GachaRules, RevealOrderInterleavesTheHalves)
{
    // The list holds its own indexes, so the result reads as the source position of each revealed
    // item.
    const auto order = [](int n) {
        std::vector<int> list(static_cast<std::size_t>(n));
        std::iota(list.begin(), list.end(), 0);
        return Korvane::MMO::UIGachaReward::Pattern(list);
    };
    EXPECT_EQ(order(10), (std::vector<int>{0, 5, 1, 6, 2, 7, 3, 8, 4, 9}));
    // Ten items split into 0-4 and 5-9, taken in turn. With five the halves are 0-1 and 2-3, and
    // the odd one, 4, comes last.
    EXPECT_EQ(order(5), (std::vector<int>{0, 2, 1, 3, 4}));
    EXPECT_EQ(order(1), (std::vector<int>{0}));
    EXPECT_TRUE(order(0).empty());
}

TEST(GachaRules, AmountsRaritiesAndColours)
{
    Item soft;
    // Both currencies are set to show which one is reported: the soft amount 500, not 7.
    soft.softCurrency = 500;
    soft.hardCurrency = 7;
    Item shard;
    shard.skinShard = 3;
    Item items;
    // The amount is the second field of an item entry, here 2, but the third field of the
    // unlockable entry below, there 4.
    items.items = "12:2;";
    Item content;
    content.unlockableContents = "2:512:4:True;";
    Item broken;
    // The last field is not a number, and the amount becomes 0 although the second field reads 1,
    // so a bad field spoils the whole entry.
    broken.items = "12:1:1:0:0:0:0:0:x;";
    for (const auto& [item, amount] : std::vector<std::pair<Item, std::int64_t>>{
             {soft, 500}, {shard, 3}, {items, 2}, {content, 4}, {Item{}, 0}, {broken, 0}})
        EXPECT_EQ(Korvane::MMO::GachaItem::GetAmount(item), amount) << item.items << item.unlockableContents;

    using Korvane::RarityType;
    EXPECT_EQ(Korvane::MMO::UIGachas::GetMaxRarity({}), RarityType::Common) << "a draw without rewards";
    // 260 is 256 + 4, so its low byte is 4, Legendary, which beats 1 and 3.
    EXPECT_EQ(Korvane::MMO::UIGachas::GetMaxRarity({Reward(1), Reward(260), Reward(3)}), RarityType::Legendary)
        << "the low byte counts";
    EXPECT_EQ(Korvane::MMO::UIGachas::GetMaxRarity({Reward(7), Reward(2)}), static_cast<RarityType>(7));

    EXPECT_EQ(Korvane::MMO::UIGachaInfo::GetColorTextTitle(RarityType::Legendary), "<color=#ffb000>");
    EXPECT_EQ(Korvane::MMO::UIGachaInfo::GetColorTextTitle(static_cast<RarityType>(9)), "<color=#bcbec0>");
    // The leading hash is optional and the digits may be in either case. Hexadecimal 80 is 128, so
    // green is 128/255, and alpha, which the text does not give, is 1.
    for (const std::string_view hex : {"#FF8000", "ff8000"}) {
        const Engine::Color colour = Korvane::UIGachasUtils::HexToRGB(hex);
        EXPECT_FLOAT_EQ(colour.r, 1.0f);
        EXPECT_FLOAT_EQ(colour.g, 128.0f / 255.0f);
        EXPECT_FLOAT_EQ(colour.b, 0.0f);
        EXPECT_FLOAT_EQ(colour.a, 1.0f);
    }
    EXPECT_FLOAT_EQ(Korvane::UIGachasUtils::HexToRGB("C30007").r, 195.0f / 255.0f);
    EXPECT_FLOAT_EQ(Korvane::UIGachasUtils::HexToRGB("C30007").b, 7.0f / 255.0f);
}

TEST(GachaRules, OddsGroupBestFirstAndLeaveOutOtherRarities)
{
    Korvane::GachaRestClient::GachaBoxDto box;
    box.items = {Reward(0), Reward(0), Reward(2), Reward(4), Reward(9)};
    box.dropRateCommon = 60;
    box.dropRateUncommon = 25;
    box.dropRateRare = 10;
    box.dropRateEpic = 4;
    box.dropRateLegendary = 1;
    const std::vector<Korvane::MMO::GachaInfoListData> groups = Korvane::MMO::UIGachaInfos::GroupItemFollowRarity(box);
    // Each known rarity has its group even when no item falls in it, so the positions are fixed: 0
    // is Legendary, 1 is empty here, 2 holds the one rare item and 4 the two common ones. The item
    // of rarity 9 is in none of those.
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[0].rarity, Korvane::RarityType::Legendary);
    EXPECT_FLOAT_EQ(groups[0].rate, 1.0f);
    EXPECT_EQ(groups[0].items.size(), 1u);
    EXPECT_TRUE(groups[1].items.empty());
    EXPECT_EQ(groups[2].items.size(), 1u);
    EXPECT_EQ(groups[4].items.size(), 2u);
}

/// A cut scene of four seconds whose drag window runs from frame 60 to frame 108, swiped upwards.
class GachaCutSceneTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::SceneObject& root = Engine::CreateObject("CutScene");
        Engine::SceneObject& stage = Engine::CreateObject("Timeline", root.GetTransform());
        director = Engine::RefTo(stage.AddComponent<Engine::TimelineDirector>());
        director->duration = 4.0f;
        for (const char* name : {"Rarity_Common", "Rarity_Uncommon", "Rarity_Rare", "Rarity_Epic", "Rarity_Legendary"})
            director->groups.push_back(Engine::TimelineTrackGroup{name, false, {}});
        timeline = Engine::RefTo(stage.AddComponent<Korvane::MMO::GachaTimeline>());
        timeline->playableDirector = director;
        // At sixty frames a second the window spans 1.0 to 1.8 seconds of the four.
        timeline->startFrameGrag = 60;
        timeline->endFrameGrag = 108;
        cut = Engine::RefTo(root.AddComponent<Korvane::MMO::GachaCutScene>());
        cut->cutscenes = {timeline};
        guide = &Engine::CreateObject("Guide", root.GetTransform());
        cut->swipeGuide = Engine::Ref<Engine::Transform>(guide->GetTransform());
    }
    // Steps of a sixtieth of a second, so a count here equals the same count of timeline frames
    // while the scene plays freely.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            StepFrame(1.0 / 60.0);
    }
    // Feeds two drag events with one frame of the given length between them, so the speed is
    // distance over seconds: 35 units in 0.1 s are 350 a second. The position member keeps its
    // value, and a later drag goes on from there.
    void DragUp(float distance, float seconds)
    {
        Engine::PointerEventData event;
        event.position = {0.0f, position};
        cut->OnDrag(event);  // the first event only sets where the drag starts
        StepFrame(seconds);
        position += distance;
        event.position = {0.0f, position};
        event.delta = {0.0f, distance};
        cut->OnDrag(event);
    }

    Engine::Ref<Engine::TimelineDirector> director;
    Engine::Ref<Korvane::MMO::GachaTimeline> timeline;
    Engine::Ref<Korvane::MMO::GachaCutScene> cut;
    Engine::SceneObject* guide = nullptr;
    float position = 100.0f;
};

TEST_F(GachaCutSceneTest, OnlyTheBestRarityPlaysAndAnUnknownSceneEndsAtOnce)
{
    // Rarity 4 leaves one group audible. 7 matches no group, so the empty name makes the loop
    // expect all five muted.
    for (const auto& [rarity, heard] : std::vector<std::pair<int, std::string>>{{4, "Rarity_Legendary"}, {7, ""}}) {
        auto routine = cut->ShowCutScene(static_cast<Korvane::RarityType>(rarity), 0);
        for (const char* name : {"Rarity_Common", "Rarity_Uncommon", "Rarity_Rare", "Rarity_Epic", "Rarity_Legendary"})
            EXPECT_EQ(director->IsGroupMutedInPlay(name), name != heard) << rarity << " " << name;
        cut->SkipCutscene();
        Frames(2);
        EXPECT_TRUE(routine.IsDone());
    }
    // The list has a single scene, at index 0. For index 3 the routine is done when the call
    // returns, without a frame being stepped.
    auto unknown = cut->ShowCutScene(Korvane::RarityType::Rare, 3);
    EXPECT_TRUE(unknown.IsDone());
    EXPECT_FALSE(cut->Owner().ActiveSelf()) << "nothing was shown";
}

TEST_F(GachaCutSceneTest, ASlowDragScrubsAndRollsBackAFastOneLetsItPlay)
{
    auto routine = cut->ShowCutScene(Korvane::RarityType::Common, 0);
    // Running freely the scene would be at frame 75 by now; the checks below find it just past 60.
    Frames(75);
    const double held = director->Time();
    EXPECT_GT(held * 60.0, 60.0);
    EXPECT_LT(held * 60.0, 64.0) << "the window holds the scene";
    EXPECT_TRUE(guide->ActiveSelf()) << "the guide asks for a swipe";

    Engine::PointerEventData press;
    cut->OnPointerDown(press);
    DragUp(35.0f, 0.1);  // 3.5 hundred units a second
    Frames(1);
    EXPECT_NEAR(director->Time(), held + 0.1, 0.02) << "35 units scrub a tenth of a second";
    EXPECT_TRUE(cut->IsRollback());
    EXPECT_FALSE(guide->ActiveSelf());
    cut->OnPointerUp(press);
    Frames(30);
    EXPECT_LT(director->Time() * 60.0, 63.0) << "let go, it rolls back to the window's start";
    EXPECT_FALSE(routine.IsDone());

    cut->OnPointerDown(press);
    // 30 units in 0.005 s are 6000 a second, against 350 before. The distance is shorter than in
    // the slow drag, so it is the speed that decides.
    DragUp(30.0f, 0.005);  // 60 hundred units a second
    Frames(2);
    cut->OnPointerUp(press);
    EXPECT_TRUE(cut->IsSkipDrag());
    // Four seconds is the length of the whole scene, and it resumes about one second in, so the
    // routine has time to spare.
    Frames(60 * 4);
    EXPECT_TRUE(routine.IsDone()) << "released, the scene plays to its end";
    // The scene may end kEndMargin before its full length, so the time need not reach 4.0; the
    // further 0.05 is tolerance.
    EXPECT_GE(director->Time(), 4.0 - Korvane::MMO::GachaCutScene::kEndMargin - 0.05);
    EXPECT_FALSE(cut->Owner().ActiveSelf());
}

}  // namespace
