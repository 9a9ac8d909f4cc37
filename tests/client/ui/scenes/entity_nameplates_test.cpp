/*
 * Exercises the plates that float over monsters and NPCs, from the copying of a dormant template
 * to what the finished plate displays. The tests build entities in a scene, have a plate made
 * through InstantiateUI or the installed nameplate maker, step frames so that the views update,
 * and then inspect the live copy under its anchor. Replacement, rotation, overlap in a crowd,
 * placement on an authored NPC and the buff row are covered in turn. Templates are told from
 * copies by being inactive in the hierarchy, so the fixture's parent object must stay inactive.
 */
#include "game/entities/entity_nameplates.h"
#include "client/control/base_player_character_controller.h"
#include "client/ui/character/ui_base_game_entity.h"
#include "client/ui/character/ui_character_buff.h"
#include "client/ui/character/ui_character_buffs.h"
#include "client/ui/character/ui_character_entity.h"
#include "client/ui/character/ui_nameplate_stacking.h"
#include "client/ui/framework/ui_follow_world_position.h"
#include "engine/render/camera.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_buff.h"
#include "game/data/status_effect.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/npc/npc_entity.h"
#include "hud_fixture.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace entity_nameplates_test {

/// A zombie that is alive, so that its plate shows.
class LiveZombie : public Korvane::MonsterCharacterEntity {
public:
    // The crowd test sets the current HP to 100 as well, which puts these walkers at full health,
    // and later sets one to 0 to make its plate's rule hide it.
    int32_t MaxHp() const override { return 100; }
};

/// The authored nameplates kept dormant, as the game instance keeps them, and one template that is no nameplate.
class EntityNameplatesTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the screen is loaded through the fixture it prepares.
        // The inactive parent keeps its children inactive in the hierarchy whatever their own
        // flags say, and "Bare" has only a rectangle, so it can stand for a template without a
        // character view.
        HudTest::SetUp();
        LoadScreen(
            R"([{"name": "Plates", "active": false, "components": [{"$type": "Engine.RectTransform"}], "children": [
              {"template": "ui/nameplates/monster_nameplate.json"},
              {"template": "ui/nameplates/npc_nameplate.json"},
              {"name": "Bare", "components": [{"$type": "Engine.RectTransform"}]}]}])",
            {1280, 720});
    }

    // Finds a template by name. The search has to include inactive objects, and the hierarchy
    // check then passes over an active plate that happens to bear the same name. A missing name
    // records a non-fatal failure and returns an empty reference, because gtest's fatal assertions
    // cannot be used in a function that returns a value. Being static, it can also be called from
    // a lambda that captures nothing.
    static Engine::Ref<Engine::SceneObject> Template(const std::string& name)
    {
        for (const auto& rect : Engine::FindObjectsOfType<Engine::RectTransform>(true))
            if (rect->Owner().Name() == name && !rect->Owner().ActiveInHierarchy())
                return Engine::Ref<Engine::SceneObject>(rect->Owner());
        ADD_FAILURE() << "no template " << name;
        return {};
    }

    // Counts the views of the given type below the anchor that are active in the hierarchy. A
    // reference whose object is gone tests false and is skipped, so a plate that was replaced does
    // not inflate the count.
    template <class View>
    static int PlatesUnder(const Engine::Transform& anchor)
    {
        int count = 0;
        for (const auto& view : anchor.Owner().GetComponentsInChildren<View>())
            count += view && view->Owner().ActiveInHierarchy() ? 1 : 0;
        return count;
    }
};

TEST_F(EntityNameplatesTest, AMonstersPlateIsALiveCopyUnderItsAnchorShowingItAndANewOneReplacesIt)
{
    ASSERT_TRUE(Korvane::IEntityNameplates::Installed()) << "the character screens install the nameplate maker";
    Engine::SceneObject& object = Engine::CreateObject("Walker");
    object.GetTransform().SetPosition({4, 0, 9});
    Engine::Ref<Korvane::MonsterCharacterEntity> zombie(object.AddComponent<Korvane::MonsterCharacterEntity>());
    Engine::SceneObject& head = Engine::CreateObject("Head");
    head.GetTransform().SetParent(&object.GetTransform());
    head.GetTransform().SetLocalPosition({0, 2.1f, 0});
    // The plate is parented to this transform rather than to the walker itself, which is why the
    // checks below expect Head as the parent and a local position of zero.
    zombie->characterUiTransform = Engine::Ref<Engine::Transform>(head.GetTransform());
    StepFrame();

    zombie->InstantiateUI(Template("monsterNameplate"));
    StepFrame();
    // Held across the second InstantiateUI call on purpose: the reference turns false once its
    // object is destroyed, and that is how the replacement is detected.
    const Engine::Ref<Korvane::UICharacterEntity> first = zombie->UICharacterEntity;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Owner().ActiveInHierarchy());
    EXPECT_EQ(first->Entity().Get(), zombie.Get());
    EXPECT_EQ(first->GetTransform().Parent(), &head.GetTransform());
    EXPECT_EQ(first->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(Template("monsterNameplate")->ActiveInHierarchy()) << "the template stays dormant";

    zombie->InstantiateUI(Template("monsterNameplate"));
    StepFrame();
    EXPECT_FALSE(first) << "the previous plate is destroyed";
    ASSERT_TRUE(zombie->UICharacterEntity);
    EXPECT_EQ(PlatesUnder<Korvane::UICharacterEntity>(head.GetTransform()), 1);

    // No template, or one that carries no character view: the plate stays as it is.
    const Engine::Ref<Korvane::UICharacterEntity> kept = zombie->UICharacterEntity;
    zombie->InstantiateUI({});
    // The expectation is registered before the call that logs the error. The empty template on the
    // line above has no such expectation, so only the template without a character view is
    // expected to report anything.
    Engine::Testing::ExpectLoggedError("The nameplate template 'Bare' has no character view");
    zombie->InstantiateUI(Template("Bare"));
    StepFrame();
    EXPECT_TRUE(kept);
    EXPECT_EQ(zombie->UICharacterEntity, kept);
    EXPECT_EQ(PlatesUnder<Korvane::UICharacterEntity>(head.GetTransform()), 1);
}

TEST_F(EntityNameplatesTest, APlateFacesTheScreenHoweverItsCharacterIsTurned)
{
    Engine::SceneObject& eye = Engine::CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 2, -6});
    eye.AddComponent<Engine::Camera>();
    Engine::SceneObject& object = Engine::CreateObject("Walker");
    Engine::Ref<Korvane::MonsterCharacterEntity> zombie(object.AddComponent<Korvane::MonsterCharacterEntity>());
    StepFrame();
    zombie->InstantiateUI(Template("monsterNameplate"));
    // Facing the camera, as a walker coming for the player does: its plate must not read mirrored.
    object.GetTransform().SetEulerAngles({0, 180, 0});
    StepFrames(3);
    const auto follower = zombie->UICharacterEntity->Owner().GetComponentInChildren<Korvane::UIFollowWorldObject>();
    ASSERT_TRUE(follower);
    // This is the world rotation, so it includes the walker's half turn unless the follower
    // cancels it. A plate that turned along would have w = cos(90°) = 0, while one facing the
    // unrotated camera has w = 1 or -1. Both signs mean the same rotation, hence the absolute
    // value.
    const glm::quat turned = follower->GetTransform().Rotation();
    EXPECT_NEAR(std::abs(turned.w), 1.0f, 1e-5f) << "the plate's face turns with the walker";
}

/// Selects what a test names, as the crosshair does in play.
class SelectingController : public Korvane::BasePlayerCharacterController {
public:
    void UseHotkey(Korvane::HotkeyType, const std::string&, const Korvane::AimPosition&) override {}
};

// The camera stands at z = -6 looking along +z. Front is 9 units ahead and Back 11, almost in line
// with it, so their plates overlap; Aside is as deep as Front but 5 units to the side, and Behind
// is 6 units at the camera's back. Each later stage changes one thing (camera direction, selection
// or health) and steps frames again so the fades can settle.
TEST_F(EntityNameplatesTest, InACrowdNearerPlatesDrawAboveTheOnesTheyCoverWhichFadeAndNoneShowsFromBehindTheCamera)
{
    Engine::SceneObject& eye = Engine::CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 2, -6});
    eye.AddComponent<Engine::Camera>();
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, -4});
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    const auto zombie = [](const char* name, glm::vec3 position) {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(position);
        Engine::Ref<LiveZombie> walker(object.AddComponent<LiveZombie>());
        walker->SetCurrentHp(100);
        walker->SetTitle(name);
        walker->InstantiateUI(Template("monsterNameplate"));
        return walker;
    };
    const auto stacking = [](const Engine::Ref<LiveZombie>& walker) {
        return walker->UICharacterEntity->Owner().GetComponent<Korvane::UINameplateStacking>();
    };
    const auto order = [](const Engine::Ref<LiveZombie>& walker) {
        return walker->UICharacterEntity->CacheCanvas()->SortingOrder();
    };
    // Made farthest first, so that enabling order alone would draw the nearest below the others.
    const Engine::Ref<LiveZombie> back = zombie("Back", {0.4f, 0, 5});
    const Engine::Ref<LiveZombie> front = zombie("Front", {0, 0, 3});
    const Engine::Ref<LiveZombie> aside = zombie("Aside", {5, 0, 3});
    const Engine::Ref<LiveZombie> behind = zombie("Behind", {0, 0, -12});
    StepFrames(40, 0.05);
    // Every canvas is enabled, even the one behind the camera. The zero alpha checked further down
    // therefore comes from the stacking component, not from the rule that shows or hides a plate.
    for (const auto& walker : {back, front, aside, behind})
        ASSERT_TRUE(walker->UICharacterEntity->CacheCanvas()->Enabled()) << walker->Title() << " is shown by its rule";

    EXPECT_FLOAT_EQ(stacking(front)->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(stacking(aside)->Alpha(), 1.0f) << "a plate that nothing covers";
    EXPECT_FLOAT_EQ(stacking(back)->Alpha(), stacking(back)->coveredAlpha) << "the nearer plate covers it";
    EXPECT_GT(order(front), order(back)) << "the nearer plate draws above";
    EXPECT_EQ(order(front), 5) << "the nearest keeps the authored order";
    EXPECT_FLOAT_EQ(stacking(behind)->Alpha(), 0.0f) << "behind the camera its picture would be mirrored";

    // The camera turns about: what was behind it is the only plate in front.
    eye.GetTransform().SetEulerAngles({0, 180, 0});
    // A single short frame is enough here because a plate that falls behind the camera drops to
    // zero without a fade. The plate that comes into view does fade in, so it is given ten more
    // frames before its alpha is checked.
    StepFrame(0.05f);
    for (const auto& walker : {back, front, aside})
        EXPECT_FLOAT_EQ(stacking(walker)->Alpha(), 0.0f) << walker->Title() << ", at once";
    StepFrames(10, 0.05);
    EXPECT_FLOAT_EQ(stacking(behind)->Alpha(), 1.0f) << "fades in";
    EXPECT_EQ(order(behind), 5);

    // The walker being shot stands behind the nearer one: its plate, and the health bar on it, come to the top.
    eye.GetTransform().SetEulerAngles({0, 0, 0});
    Engine::SceneObject& hands = Engine::CreateObject("Controller");
    SelectingController& controller = hands.AddComponent<SelectingController>();
    // Selection outranks distance: Back is still the farther walker, yet it takes the top order of
    // 5 and full alpha, and Front becomes the covered one. Passing an empty reference later ends
    // the selection and brings back ordering by distance.
    controller.SetSelectedEntity(back.As<Korvane::ITargetableEntity>());
    StepFrames(20, 0.05);
    EXPECT_FLOAT_EQ(stacking(back)->Alpha(), 1.0f) << "the target's plate never fades";
    EXPECT_EQ(order(back), 5) << "and draws above the nearer one";
    EXPECT_FLOAT_EQ(stacking(front)->Alpha(), stacking(front)->coveredAlpha) << "which it covers now";
    controller.SetSelectedEntity({});
    StepFrames(20, 0.05);
    EXPECT_EQ(order(front), 5) << "no target: the nearest is on top again";

    // A plate that its rule hides takes no part: the one it covered shows whole again.
    front->SetCurrentHp(0);
    // With no health left, Front's canvas is disabled by its rule. It must then stop counting as a
    // cover, or Back would stay faded behind a plate nobody can see.
    StepFrames(20, 0.05);
    EXPECT_FALSE(front->UICharacterEntity->CacheCanvas()->Enabled());
    EXPECT_FLOAT_EQ(stacking(back)->Alpha(), 1.0f);
}

TEST_F(EntityNameplatesTest, AnNpcGetsOnePlateShowingIt)
{
    Engine::SceneObject& object = Engine::CreateObject("Marta");
    Engine::Ref<Korvane::NpcEntity> marta(object.AddComponent<Korvane::NpcEntity>());
    StepFrame();
    const auto& maker = Korvane::IEntityNameplates::Installed();
    ASSERT_TRUE(maker);
    maker->MakeNpcNameplate(*marta, object.GetTransform(), Template("npcNameplate"));
    // The repeated call must not leave two plates on the NPC. The count of one holds whether the
    // maker replaces the first plate or keeps it.
    maker->MakeNpcNameplate(*marta, object.GetTransform(), Template("npcNameplate"));
    StepFrame();
    ASSERT_EQ(PlatesUnder<Korvane::UINpcEntity>(object.GetTransform()), 1);
    const auto plate = object.GetComponentInChildren<Korvane::UINpcEntity>();
    EXPECT_EQ(plate->Entity().Get(), marta.Get());
}

TEST_F(EntityNameplatesTest, TheAuthoredNpcsPlateFloatsAboveItsHeadBelowTheQuestMark)
{
    Engine::SceneObject& object =
        Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/world/npc_survivor.json"));
    StepFrame();
    const Engine::Ref<Korvane::NpcEntity> npc = object.GetComponent<Korvane::NpcEntity>();
    ASSERT_TRUE(npc);
    Engine::Transform& anchor = npc->CharacterUiTransform();
    // Both heights are world positions, so they measure height above the feet only while the
    // authored NPC is instantiated at ground level, y = 0. The quest mark must clear the anchor by
    // more than 0.3 units to leave room for the plate.
    EXPECT_GT(anchor.Position().y, 1.8f) << "the plate's anchor is over the head, not at the feet";
    EXPECT_GT(npc->QuestIndicatorContainer().Position().y, anchor.Position().y + 0.3f)
        << "the quest mark sits above the plate";
    Korvane::IEntityNameplates::Installed()->MakeNpcNameplate(*npc, anchor, Template("npcNameplate"));
    StepFrame();
    ASSERT_EQ(PlatesUnder<Korvane::UINpcEntity>(anchor), 1);
    const auto follower = anchor.Owner().GetComponentInChildren<Korvane::UIFollowWorldObject>();
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->TargetObject().Get(), &anchor) << "the plate follows its anchor";
}

TEST_F(EntityNameplatesTest, AMonstersPlateListsTheBuffsItCarriesAndFollowsTheirChanges)
{
    const auto bleeding =
        Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::StatusEffect>("data/status_effects/bleeding.json");
    ASSERT_TRUE(bleeding);
    // The buff created below carries only the effect's id, so the effect is registered under that
    // id before any buff refers to it. The map is reached through a static call, not through the
    // fixture, and the test empties it again at the end.
    Korvane::GameInstance::StatusEffects().insert_or_assign(bleeding->DataId(), bleeding);
    const Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    player->SetCurrentHp(100);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    Engine::SceneObject& object = Engine::CreateObject("Walker");
    Engine::Ref<Korvane::MonsterCharacterEntity> zombie(object.AddComponent<Korvane::MonsterCharacterEntity>());
    zombie->SetCurrentHp(40);
    StepFrame();
    zombie->InstantiateUI(Template("monsterNameplate"));
    StepFrame();
    ASSERT_TRUE(zombie->UICharacterEntity);
    const Engine::Ref<Korvane::UICharacterBuffs> buffs = zombie->UICharacterEntity->uiCharacterBuffs;
    ASSERT_TRUE(buffs) << "the authored plate has a buff row";
    // Counts active entries only, so an inactive entry object under the row does not register as a
    // displayed buff.
    const auto shownEntries = [&] {
        int count = 0;
        for (const auto& entry : buffs->Owner().GetComponentsInChildren<Korvane::UICharacterBuff>())
            count += entry && entry->Owner().ActiveInHierarchy() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shownEntries(), 0);

    Korvane::CharacterBuff bleed =
        Korvane::CharacterBuff::Create(Korvane::BuffType::StatusEffect, bleeding->DataId(), 1);
    bleed.buffRemainsDuration = 8;
    // The list changes first and the event follows, so a row refreshed by the event reads the new
    // contents. The test raises the event by hand: Add with index 0 for the first buff, and Clear
    // with -1 since no single entry is meant.
    zombie->Buffs().Add(bleed);
    // What the entity raises once its caches are rebuilt after the synchronised list changed.
    zombie->onBuffsOperation.Invoke(Engine::ListOperation::Add, 0);
    StepFrame();
    EXPECT_EQ(shownEntries(), 1) << "a change of the entity's buff list refreshes the row";

    zombie->Buffs().Clear();
    zombie->onBuffsOperation.Invoke(Engine::ListOperation::Clear, -1);
    StepFrame();
    EXPECT_EQ(shownEntries(), 0);
    Korvane::GameInstance::StatusEffects().clear();
}

}  // namespace entity_nameplates_test
