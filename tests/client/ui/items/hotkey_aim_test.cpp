/*
 * Follows a hotkey whose item or skill is aimed before it is used, from the first press to the
 * confirmation or the cancel. Two test doubles, an item and a skill, record their aim updates and
 * how each aim finished, so a test can compare them with the static aiming state of
 * UICharacterHotkeys. The fixture binds three flares to slot 2, and a test then starts the aim by
 * click, key or static call. Using an item takes effect some frames later, so the tests step until
 * the amount changes.
 */
#include "client/ui/items/hotkey_hud_fixture.h"

#include "client/ui/items/ui_character_hotkey_drop_handler.h"
#include "client/ui/scenes/ui_block_controller.h"
#include "engine/base/describe.h"
#include "engine/input/key_code.h"
#include "engine/scene/object_lifetime.h"
#include "game/character/character_data_queries.h"
#include "game/character/small_records.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill_enums.h"

namespace hotkey_aim_test {

/// A thrown healing flare: aimed before it is used, at a point that moves a step with every aim update.
class Flare : public Korvane::PotionItem {
public:
    // Counts the aim updates and also serves as the x coordinate of the returned position, so a
    // test can tell whether the position in force is the newest one.
    int aimUpdates = 0;
    std::vector<bool> finishes;

    bool HasCustomAimControls() const override { return true; }
    Korvane::AimPosition UpdateAimControls(glm::vec2, std::span<const std::any>) override
    {
        ++aimUpdates;
        Korvane::AimPosition aim;
        aim.type = Korvane::AimPositionType::Position;
        // The fifth update, for example, returns {5, 0, 4}.
        aim.position = {static_cast<float>(aimUpdates), 0, 4};
        return aim;
    }
    // One entry is added for each finished aim, true for a cancel and false for a confirmation, so
    // the list shows the number of endings as well as their kind.
    void FinishAimControls(bool isCancel) override { finishes.push_back(isCancel); }
};

/// A flare the character throws by skill: aimed like the item, and told the level it is aimed at.
class FlareSkill : public Korvane::BaseSkill {
public:
    std::vector<std::int32_t> aimedLevels;
    std::vector<bool> finishes;

    Korvane::SkillType SkillType() const override { return Korvane::SkillType::Active; }
    float GetCastDistance(const Korvane::ISkillUser&, std::int32_t, bool) const override { return 10; }
    bool HasCustomAimControls() const override { return true; }
    Korvane::AimPosition UpdateAimControls(glm::vec2, std::span<const std::any> data) override
    {
        // The pointer form of any_cast gives null on another type instead of throwing. Extra data
        // that is not exactly one int32 is recorded as -1, which no valid level in the test
        // equals.
        const auto* level = data.size() == 1 ? std::any_cast<std::int32_t>(&data.front()) : nullptr;
        aimedLevels.push_back(level ? *level : -1);
        Korvane::AimPosition aim;
        aim.type = Korvane::AimPositionType::Position;
        aim.position = {0, 0, 6};
        return aim;
    }
    void FinishAimControls(bool isCancel) override { finishes.push_back(isCancel); }
    // Casting has no effect because the test watches only the aim and its ending.
    void ApplySkillImplement(Korvane::ISkillUser&, std::int32_t, bool, const Korvane::CharacterItem&, std::int32_t,
                             std::uint8_t, std::uint8_t, const Engine::Ref<Korvane::ActionDamageAmounts>&,
                             std::uint32_t, const Korvane::AimPosition&) override
    {}
};

class HotkeyAimTest : public hotkey_hud_fixture::HotkeyHudTest {
protected:
    void SetUp() override
    {
        HotkeyHudTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself before it touches a HUD or player that may not be there.
        if (HasFatalFailure())
            return;
        flare = Engine::DataAsset::Create<Flare>("flare");
        flare->maxStack = 10;
        // The flare is registered before the HUD loads and before a character item or hotkey
        // refers to it by id.
        Korvane::GameInstance::Items().insert_or_assign(flare->DataId(), Engine::Ref<Korvane::BaseItem>(flare));
        LoadHud();
        player->SetNonEquipItems({Korvane::CharacterItem::Create(*flare, 1, 3)});
        StepFrame();
        // The drop only reports that it was accepted; the binding shows up in the slot some frames
        // later, hence the wait that follows.
        ASSERT_TRUE(Slot(2)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>()->DropCharacterItem(
            player->NonEquipItems().Get(0), {}));
        ASSERT_TRUE(StepUntil([&] { return Slot(2)->IsAssigned(); }));
    }
    void TearDown() override
    {
        // The slot in use is static state, so a test that stops in the middle of an aim would pass
        // it on to the next one.
        Korvane::UICharacterHotkeys::SetUsingHotkey({});
        HotkeyHudTest::TearDown();
    }

    // Reads the first inventory entry, so a test that changes the inventory has to keep the flares
    // at index 0.
    int32_t Flares() const { return player->NonEquipItems().Get(0).amount; }

    Engine::Ref<Flare> flare;
};

// The same press is tried twice, first with a blocking panel in the scene and then without it, so
// the panel is the only thing that can explain the different outcome.
TEST_F(HotkeyAimTest, AClickedSlotAimsEveryFrameAndTheNextPrimaryPressUsesItThereUnlessActionsAreBlocked)
{
    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey2");
    ASSERT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2)) << "an aimed item aims before it is used";
    EXPECT_TRUE(controller->IsUsingHotkey()) << "the controller leaves the fire button to the aim";
    // The click may already have caused updates, so counting starts from here; three frames must
    // add at least three.
    const int updates = flare->aimUpdates;
    StepFrames(3, 1.0 / 30);
    EXPECT_GE(flare->aimUpdates, updates + 3) << "the aim follows every frame";
    // Equality with the counter proves that the shared aim position comes from the latest update
    // and not from an earlier frame.
    EXPECT_EQ(Korvane::UICharacterHotkeys::HotkeyAimPosition().position.x, static_cast<float>(flare->aimUpdates));
    EXPECT_EQ(Flares(), 3);

    Engine::SceneObject& blocker = Engine::CreateObject("blocking panel");
    blocker.AddComponent<Korvane::UIBlockActionController>();
    input.MouseMove({640, 300});
    input.MouseDown(0);
    StepFrame(1.0 / 30);
    // The button is released while the panel still stands, so the confirmation below is a new
    // press and not the old one still held down.
    input.MouseUp(0);
    StepFrame(1.0 / 30);
    EXPECT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2)) << "a blocking panel holds the confirmation";
    // The frame after the destroy lets the panel leave the scene before the next press is judged.
    Engine::Destroy(blocker);
    StepFrame(1.0 / 30);

    input.MouseDown(0);
    StepFrame(1.0 / 30);
    input.MouseUp(0);
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey()) << "the press ends the aim";
    // Exactly one entry also shows that the blocked press did not finish the aim in any way.
    EXPECT_EQ(flare->finishes, std::vector<bool>{false});
    EXPECT_TRUE(StepUntil([&] { return Flares() == 2; })) << "and uses the item";
    EXPECT_FALSE(controller->IsUsingHotkey());
}

TEST_F(HotkeyAimTest, ASecondPressOfTheAimingSlotsKeyCancelsAndAnotherSlotsKeyCancelsBeforeItGoesOn)
{
    input.Tap(Engine::KeyCode::Alpha2);
    StepFrame(1.0 / 30);
    ASSERT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2));
    input.Tap(Engine::KeyCode::Alpha2);
    StepFrame(1.0 / 30);
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey()) << "a second press cancels";
    EXPECT_EQ(flare->finishes, std::vector<bool>{true});

    input.Tap(Engine::KeyCode::Alpha2);
    StepFrame(1.0 / 30);
    ASSERT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2));
    // Slot 5 has nothing bound, so its key can only end the running aim, which adds a second true
    // to the list.
    input.Tap(Engine::KeyCode::Alpha5);
    StepFrame(1.0 / 30);
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey()) << "an unbound slot ends the aim and aims nothing";
    EXPECT_EQ(flare->finishes, (std::vector<bool>{true, true}));
    // Ten frames, about a third of a second, give a use sent by mistake time to lower the amount
    // before it is compared.
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(Flares(), 3) << "a cancelled aim uses nothing";
}

// The static entry point serves views that are not on the bar. Calling it again with the same item
// works like the second press of a slot's key.
TEST_F(HotkeyAimTest, OtherViewsAimThroughTheHiddenSlotAndASecondCallCancels)
{
    Korvane::UICharacterHotkeys::SetupHotkeyForAimming(Korvane::HotkeyType::Item, flare->Id());
    const Engine::Ref<Korvane::UICharacterHotkey> hidden = Korvane::UICharacterHotkeys::HotkeyForAimming();
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->Owner().Name(), "_HotkeyForDialogControlling");
    EXPECT_FALSE(hidden->Bar()) << "the hidden slot belongs to no bar";
    EXPECT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), hidden) << "an aimed item aims through the hidden slot";

    Korvane::UICharacterHotkeys::SetupHotkeyForAimming(Korvane::HotkeyType::Item, flare->Id());
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey()) << "the second call cancels the aim";
    EXPECT_EQ(flare->finishes, std::vector<bool>{true});

    // The inventory holds only flares here, so this call shows just that a bandage starts no aim.
    // Its use is tested below, once there is a stack to take from.
    Korvane::UICharacterHotkeys::SetupHotkeyForAimming(Korvane::HotkeyType::Item, bandage->Id());
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey()) << "an item without aiming is used at once";
    // The flares are put back at index 0, where Flares() reads them, and the bandages go to index
    // 1, where the amount should drop from 2 to 1.
    player->SetNonEquipItems({player->NonEquipItems().Get(0), Korvane::CharacterItem::Create(*bandage, 1, 2)});
    StepFrame(1.0 / 30);
    Korvane::UICharacterHotkeys::SetupHotkeyForAimming(Korvane::HotkeyType::Item, bandage->Id());
    EXPECT_TRUE(StepUntil([&] {
        // The count is checked first so that the second entry is not read while the list is
        // shorter.
        return player->NonEquipItems().Count() > 1 && player->NonEquipItems().Get(1).amount == 1;
    })) << "the bandage is used through the controller";
    EXPECT_EQ(Flares(), 3);
}

TEST_F(HotkeyAimTest, ABoundSkillAimsWithItsLevelAndHearsHowTheAimEnds)
{
    Engine::Ref<FlareSkill> skill = Engine::DataAsset::Create<FlareSkill>("flare_skill");
    Korvane::GameInstance::Skills().insert_or_assign(skill->DataId(), Engine::Ref<Korvane::BaseSkill>(skill));
    player->SetSkills({Korvane::CharacterSkill::Create(*skill, 2)});
    player->ForceMakeCaches();
    StepFrame();
    // The assignment arrives in the slot later, so the click has to wait until the slot's data has
    // turned to the skill type.
    player->AssignSkillHotkey(Slot(3)->hotkeyId(), player->Skills().Get(0));
    ASSERT_TRUE(StepUntil([&] { return Slot(3)->Data().type == Korvane::HotkeyType::Skill; }));

    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey3");
    ASSERT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(3)) << "a skill with aim controls aims first";
    StepFrames(2, 1.0 / 30);
    ASSERT_FALSE(skill->aimedLevels.empty()) << "the slot aims through the skill";
    // The recorded 2 is the level given to the character's skill above; -1 here would mean that
    // the level was not passed as the only datum.
    EXPECT_EQ(skill->aimedLevels.back(), 2) << "with the character's level of it as the one extra datum";
    EXPECT_EQ(Korvane::UICharacterHotkeys::HotkeyAimPosition().position, glm::vec3(0, 0, 6));

    input.Tap(Engine::KeyCode::Alpha3);
    StepFrame(1.0 / 30);
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey());
    EXPECT_EQ(skill->finishes, std::vector<bool>{true}) << "the slot's key again cancels, and the skill is told";
    // The skill table is reached through a static call, so the test takes its own entry out again.
    Korvane::GameInstance::Skills().erase(skill->DataId());
}

}  // namespace hotkey_aim_test

DESCRIBE(hotkey_aim_test::Flare, Korvane::PotionItem);
DESCRIBE(hotkey_aim_test::FlareSkill, Korvane::BaseSkill);
