/*
 * Starts skill uses and weapon charges on a character spawned on a test server, steps the frames
 * by hand and checks health, cool-downs, triggers, interruption, validation and debuffs. SetUp
 * registers a skill that costs 10 health and cools down for 5 seconds, and a bow that must be
 * charged for one second, then spawns a caster that has learned the skill. Cost and cool-down are
 * checked right after the call, while triggers need frames to pass, so most tests alternate
 * between a call and a number of steps. The registries are static and have to be emptied after
 * each test.
 */
#include "entity_test_support.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/small_records.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/skills/skill.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/default_character_charge_component.h"
#include "game/entities/combat/default_character_use_skill_component.h"
#include "game/entities/combat/default_hit_registration_manager.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/base/describe.h"

#include <gtest/gtest.h>

#include <functional>

namespace use_skill_test {

// The skill has no effect of its own. Whatever changes on the caster during a use therefore comes
// from the general skill code: the cost, the cool-down and the triggers.
class Blast : public Korvane::BaseSkill {
public:
    Korvane::SkillType SkillType() const override { return Korvane::SkillType::Active; }
    float GetCastDistance(const Korvane::ISkillUser&, std::int32_t, bool) const override { return 10; }
    void ApplySkillImplement(Korvane::ISkillUser&, std::int32_t, bool, const Korvane::CharacterItem&, std::int32_t,
                             std::uint8_t, std::uint8_t, const Engine::Ref<Korvane::ActionDamageAmounts>&,
                             std::uint32_t, const Korvane::AimPosition&) override
    {}
};

/// Counts the triggers that take effect, and lets the test send the owner's trigger report.
class CountingUseSkill : public Korvane::DefaultCharacterUseSkillComponent {
public:
    int applied = 0;
    // The index of each counted trigger, in order, so its size equals the counter above.
    std::vector<uint8_t> appliedTriggers;
    void Report(Korvane::SimulateActionTriggerData data) { CmdSimulateActionTrigger(data); }

protected:
    void ApplySkillUsing(const Engine::Ref<Korvane::BaseSkill>& skill, int32_t skillLevel, bool isLeftHand,
                         const Korvane::CharacterItem& weapon, int32_t simulateSeed, uint8_t triggerIndex,
                         const Engine::Ref<Korvane::ActionDamageAmounts>& damageAmounts, uint32_t targetObjectId,
                         const Korvane::AimPosition& aimPosition) override
    {
        // A trigger counts only if damage amounts were prepared for it. With a list of one amount,
        // index 0 counts while 1 and 255 do not, and a null list counts nothing. The base is
        // called in either case, so its own handling still runs.
        if (damageAmounts && triggerIndex < damageAmounts->amounts.size()) {
            ++applied;
            appliedTriggers.push_back(triggerIndex);
        }
        DefaultCharacterUseSkillComponent::ApplySkillUsing(skill, skillLevel, isLeftHand, weapon, simulateSeed,
                                                           triggerIndex, damageAmounts, targetObjectId, aimPosition);
    }
};

// Maximum health is fixed at 100, which keeps the sums simple: a caster that has paid for one use
// is at 90.
class Caster : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

constexpr int32_t CasterAsset = 841;

class UseSkillTest : public entity_test_support::EntityNetTest {
protected:
    // The template, the skill and the bow are registered before the caster is spawned. Health and
    // skills are set on the spawned caster, and only then are its caches rebuilt and time let
    // through.
    void SetUp() override
    {
        EntityNetTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        casterTemplate = &Engine::CreateTemplate("caster");
        casterTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = CasterAsset;
        // Being part of the template, the counter exists once for each spawned caster, so the
        // casters that are destroyed in one test do not add to the count of the fixture's own.
        casterTemplate->AddComponent<CountingUseSkill>();
        casterTemplate->AddComponent<Caster>();
        server->RegisterSpawnable(*casterTemplate);
        server->Owner().AddComponent<Korvane::DefaultHitRegistrationManager>();

        blast = Engine::DataAsset::Create<Blast>("blast");
        // One use takes health from 100 to 90. A caster with 5 health cannot pay, which the
        // validation test relies on.
        blast->consumeHp.baseAmount = 10;
        blast->coolDownDuration.baseAmount = 5;
        // Skills are looked up by data id, and UseSkill is given only that id, so the skill has to
        // be in this map before it can be used.
        Korvane::GameInstance::Skills().insert_or_assign(blast->DataId(), blast);
        bow = Engine::DataAsset::Create<Korvane::WeaponItem>("bow");
        // The bow fires when the charge is released, and one second is the limit that the charge
        // test steps across.
        bow->fireType = Korvane::FireType::FireOnRelease;
        bow->chargeDuration = 1.0f;
        bow->maxStack = 1;
        Korvane::GameInstance::Items().insert_or_assign(bow->DataId(), bow);

        caster = Spawn<Caster>(CasterAsset);
        ASSERT_TRUE(caster);
        caster->SetCurrentHp(100);
        caster->SetSkills({Korvane::CharacterSkill{blast->DataId(), 1}});
        // The caches are rebuilt after the skills are set, so that the first use in a test finds
        // the skill as learned.
        caster->ForceMakeCaches();
        // Half a second goes by before the test body, more than the 0.2 seconds that the
        // validation test steps to get past the action delay.
        StepFrame(0.5);
        // Belongs to the caster's object, so it must not be used once that object is gone.
        useSkill = &static_cast<CountingUseSkill&>(*caster->Owner().GetComponent<CountingUseSkill>());
    }

    // Clears the skills and items that SetUp and the tests put in the static maps. Guild skills
    // are not cleared here: a test that adds one has to remove it itself.
    void TearDown() override
    {
        caster = {};
        Korvane::GameInstance::Skills().clear();
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Runs the server at 30 frames a second: 3 frames are 0.1 seconds, 45 are 1.5 and 60 are 2.
    void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i)
            StepFrame(1.0 / 30);
    }

    Engine::SceneObject* casterTemplate = nullptr;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Blast> blast;
    Engine::Ref<Korvane::WeaponItem> bow;
    Engine::Ref<Caster> caster;
    CountingUseSkill* useSkill = nullptr;
};

TEST_F(UseSkillTest, AUseTakesItsCostSetsItsCoolDownAndTriggersOnce)
{
    ASSERT_TRUE(caster->UseSkill(blast->DataId(), false, 0, {}));
    EXPECT_TRUE(caster->IsUsingSkill());
    EXPECT_EQ(caster->UsingSkill().Get(), blast.Get());
    // No frame has been stepped yet, so the health is taken and the cool-down recorded within the
    // call itself. That is also why the remaining time below is still the full 5 seconds.
    EXPECT_EQ(caster->CurrentHp(), 90);
    ASSERT_EQ(caster->SkillUsages().Count(), 1);
    const Korvane::CharacterSkillUsage usage = caster->SkillUsages().Get(0);
    EXPECT_EQ(usage.type, Korvane::SkillUsageType::Skill);
    EXPECT_EQ(usage.dataId, blast->DataId());
    EXPECT_FLOAT_EQ(usage.coolDownRemainsDuration, 5.0f);
    Steps(30);
    EXPECT_EQ(useSkill->applied, 1);
    EXPECT_FALSE(caster->IsUsingSkill());

    // Cooling down: refused, nothing more is taken.
    caster->UseSkill(blast->DataId(), false, 0, {});
    // The first 30 frames used up one second of the cool-down, so about 4 seconds are left when
    // the second use is tried. This further second would show a trigger that came late.
    Steps(30);
    EXPECT_EQ(caster->CurrentHp(), 90);
    EXPECT_EQ(useSkill->applied, 1);
}

TEST_F(UseSkillTest, AUsageStartsTheCoolDownOfItsKindAndOnlyASkillCosts)
{
    auto rally = Engine::DataAsset::Create<Korvane::GuildSkill>("rally");
    rally->coolDownDuration.baseAmount = 2;
    rally->coolDownDuration.amountIncreaseEachLevel = 1;
    Korvane::GameInstance::GuildSkills().insert_or_assign(rally->DataId(), rally);
    Korvane::CharacterSkillUsage guild =
        Korvane::CharacterSkillUsage::Create(Korvane::SkillUsageType::GuildSkill, rally->DataId());
    // At level 3 the cool-down is the base plus two increases: 2 + 1 * (3 - 1) = 4 seconds. Health
    // stays at 100, because a guild skill takes no cost from its user.
    guild.Use(*caster, 3);
    EXPECT_FLOAT_EQ(guild.coolDownRemainsDuration, 4.0f);
    EXPECT_EQ(caster->CurrentHp(), 100);

    Korvane::CharacterSkillUsage skill =
        Korvane::CharacterSkillUsage::Create(Korvane::SkillUsageType::Skill, blast->DataId());
    // Blast has no increase for each level, so level 1 gives the plain 5 seconds, and this time
    // the 10 health are taken.
    skill.Use(*caster, 1);
    EXPECT_FLOAT_EQ(skill.coolDownRemainsDuration, 5.0f);
    EXPECT_EQ(caster->CurrentHp(), 90);
    // TearDown does not touch the guild skills, so the entry is removed here.
    Korvane::GameInstance::GuildSkills().clear();
}

TEST_F(UseSkillTest, ARepeatedOrUnpreparedTriggerReportDoesNothing)
{
    // The seed of a use is worked out from the server time. The time is read before the use starts
    // and no frame is stepped in between, so the reports below carry the seed of this very use.
    const int64_t timestamp = server->ServerTimestamp();
    ASSERT_TRUE(caster->UseSkill(blast->DataId(), false, 0, {}));
    const int32_t seed = Korvane::DefaultCharacterUseSkillComponent::GetSimulateSeed(timestamp);
    Steps(30);
    ASSERT_EQ(useSkill->applied, 1);
    // Index 0 has already been applied and is sent twice, 1 is the next index after it, and 255 is
    // the largest value the type can hold. None of them may raise the count or cost health again.
    for (uint8_t trigger : {uint8_t{0}, uint8_t{0}, uint8_t{1}, uint8_t{255}}) {
        useSkill->Report(Korvane::SimulateActionTriggerData{seed, trigger, 0, caster->AimPosition()});
        StepFrame(1.0 / 30);
    }
    // The index is 0 again, but the seed does not match the use that was made, so there is nothing
    // for the report to trigger.
    useSkill->Report(Korvane::SimulateActionTriggerData{seed + 1, 0, 0, caster->AimPosition()});
    EXPECT_EQ(useSkill->applied, 1);
    EXPECT_EQ(caster->CurrentHp(), 90);
}

TEST_F(UseSkillTest, InterruptingAnInterruptibleCastCancelsTheUseOnce)
{
    // The cast lasts 45 frames. The interruption after 3 frames falls well inside it.
    blast->castDuration.baseAmount = 1.5f;
    blast->canBeInterruptedWhileCasting = true;
    int interrupted = 0;
    int castEnds = 0;
    // Listeners are bound to an engine object and one of its methods, so each count needs a small
    // object that adds to a local variable through a pointer.
    struct Counter : Engine::Object {
        int* value;
        explicit Counter(int* v) : value(v) {}
        void Bump() { ++*value; }
    };
    auto interruptions = Engine::MakeShared<Counter>(&interrupted);
    auto ends = Engine::MakeShared<Counter>(&castEnds);
    useSkill->OnSkillInterupted().AddListener(*interruptions, &Counter::Bump);
    useSkill->OnCastSkillEnd().AddListener(*ends, &Counter::Bump);
    ASSERT_TRUE(caster->UseSkill(blast->DataId(), false, 0, {}));
    Steps(3);
    EXPECT_FLOAT_EQ(caster->CastingSkillDuration(), 1.5f);
    caster->InterruptCastingSkill();
    // The second call finds the cast already interrupted and must not raise the event again.
    caster->InterruptCastingSkill();
    // Two seconds are more than the 1.4 that were left of the cast, so a cast that was still
    // running would end and trigger within this time.
    Steps(60);
    EXPECT_EQ(interrupted, 1);
    EXPECT_EQ(castEnds, 0);
    EXPECT_EQ(useSkill->applied, 0);
    // The interrupted state can still be read after the use itself is over.
    EXPECT_TRUE(caster->IsCastingSkillInterrupted());
    EXPECT_FALSE(caster->IsUsingSkill());
}

TEST_F(UseSkillTest, DestroyingTheCasterAtAnyStageOfAUseLeavesNoErrorAndNoStuckState)
{
    // As the use starts (it runs at once into its cast), while casting, and after the trigger while it ends.
    blast->castDuration.baseAmount = 0.5f;
    blast->coolDownDuration.baseAmount = 0;
    // The cast takes 0.5 seconds, or 15 frames. Frame 0 is before any step, frame 3 is inside the
    // cast, and frame 24 is 0.3 seconds after its end, when the trigger has been applied; hence
    // the expected count of 0, 0 and 1.
    for (int frames : {0, 3, 24}) {
        SCOPED_TRACE(testing::Message() << frames << " frames into the use");
        Engine::Ref<Caster> doomed = Spawn<Caster>(CasterAsset);
        ASSERT_TRUE(doomed);
        doomed->SetCurrentHp(100);
        doomed->SetSkills({Korvane::CharacterSkill{blast->DataId(), 1}});
        doomed->ForceMakeCaches();
        StepFrame(0.5);
        ASSERT_TRUE(doomed->UseSkill(blast->DataId(), false, 0, {}));
        Steps(frames);
        const auto& doomedUse = static_cast<CountingUseSkill&>(*doomed->Owner().GetComponent<CountingUseSkill>());
        EXPECT_EQ(doomedUse.applied, frames >= 24 ? 1 : 0);
        Engine::Destroy(doomed->Owner());
        // Steps on for two seconds after the destruction, longer than the whole cast, so that any
        // work still waiting from the use comes due while its caster is gone.
        Steps(60);
        // The reference is still held here, but it tests as false once the object it points to has
        // been destroyed.
        EXPECT_FALSE(doomed);
    }
    // The caster that stayed still uses the skill as before: nothing the others left behind holds it up.
    ASSERT_TRUE(caster->UseSkill(blast->DataId(), false, 0, {}));
    // 1.5 seconds leave room for the half second of casting, the trigger and the end of the use.
    Steps(45);
    EXPECT_EQ(useSkill->applied, 1);
    EXPECT_FALSE(caster->IsUsingSkill());
}

TEST_F(UseSkillTest, AChargeFiresOnlyOnceItsDurationHasPassed)
{
    Korvane::EquipWeapons hands;
    hands.rightHand = Korvane::CharacterItem::Create(*bow);
    caster->SetEquipWeapons(hands);
    // The caches are rebuilt so that the charge is worked out from the bow that was just put in
    // the hand.
    caster->ForceMakeCaches();
    bool isLeftHand = false;
    ASSERT_TRUE(caster->StartCharge(isLeftHand));
    EXPECT_TRUE(caster->IsCharging());
    StepFrame(0.5);
    EXPECT_FALSE(caster->WillDoActionWhenStopCharging());
    // Together with the first step this makes 1.1 seconds, just past the one second that the bow
    // asks for.
    StepFrame(0.6);
    EXPECT_TRUE(caster->WillDoActionWhenStopCharging());
    // A full charge is not enough: without health no action will follow. The charge itself goes
    // on, so once health is restored it can still be stopped in the normal way.
    caster->SetCurrentHp(0);
    EXPECT_FALSE(caster->WillDoActionWhenStopCharging());
    caster->SetCurrentHp(100);
    ASSERT_TRUE(caster->StopCharge());
    EXPECT_FALSE(caster->IsCharging());
    EXPECT_FALSE(caster->WillDoActionWhenStopCharging());
}

TEST_F(UseSkillTest, ValidationAsksForALearnedAffordableSkillAndAScrollThatCarriesOne)
{
    using Korvane::UITextKeys;
    // Registered but not given to the caster, so it is refused for not being learned and not for
    // having an unknown id.
    auto unlearned = Engine::DataAsset::Create<Blast>("unlearned");
    Korvane::GameInstance::Skills().insert_or_assign(unlearned->DataId(), unlearned);
    auto scroll = Engine::DataAsset::Create<Korvane::SkillItem>("scroll");
    scroll->usingSkill = blast;
    scroll->usingSkillLevel = 1;
    auto emptyScroll = Engine::DataAsset::Create<Korvane::SkillItem>("empty-scroll");
    for (const Engine::Ref<Korvane::BaseItem>& item :
         {Engine::Ref<Korvane::BaseItem>(scroll), Engine::Ref<Korvane::BaseItem>(emptyScroll)})
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    // The scroll is at index 0 and the one without a skill at index 1. Index 2 lies past the end
    // and serves as the case with no entry.
    caster->SetNonEquipItems(
        {Korvane::CharacterItem::Create(*scroll, 1, 1), Korvane::CharacterItem::Create(*emptyScroll, 1, 1)});
    caster->ForceMakeCaches();
    std::vector<UITextKeys> messages;
    // The event is static and the listener holds a local list by reference, so the listener has to
    // be removed before this test returns.
    Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
        *caster, [&messages](UITextKeys key) { messages.push_back(key); });

    // The check is kept as a function because it must run in the loop, after the health for its
    // case has been set, and not while the table is being built.
    struct Case {
        const char* what;
        std::function<bool()> validate;
        int32_t hp;
        bool passes;
    };
    const std::vector<Case> cases{
        {"a learned skill", [&] { return caster->ValidateUseSkill(blast->DataId(), false, 0); }, 100, true},
        {"a skill not learned", [&] { return caster->ValidateUseSkill(unlearned->DataId(), false, 0); }, 100, false},
        {"a learned skill it cannot pay", [&] { return caster->ValidateUseSkill(blast->DataId(), false, 0); }, 5,
         false},
        {"a scroll", [&] { return caster->ValidateUseSkillItem(0, false, 0); }, 100, true},
        {"a scroll without a skill", [&] { return caster->ValidateUseSkillItem(1, false, 0); }, 100, false},
        {"a scroll it cannot pay", [&] { return caster->ValidateUseSkillItem(0, false, 0); }, 5, false},
        {"no entry", [&] { return caster->ValidateUseSkillItem(2, false, 0); }, 100, false},
    };
    for (const Case& c : cases) {
        StepFrame(0.2);  // past the action delay
        caster->SetCurrentHp(c.hp);
        EXPECT_EQ(c.validate(), c.passes) << c.what;
    }
    Korvane::ClientGenericActions::onClientReceiveGameMessage().RemoveListeners(*caster);
    // The empty list below means something only if the caster has no owning client here, so that
    // is confirmed first.
    ASSERT_FALSE(caster->IsOwnerClient());
    EXPECT_TRUE(messages.empty()) << "the refusals are shown to the owning client only";
}

TEST_F(UseSkillTest, ASkillHitLeavesItsDebuffButItsDamageOverTimeDoesNot)
{
    auto sting = Engine::DataAsset::Create<Korvane::Skill>("sting");
    sting->skillAttackType = Korvane::Skill::SkillAttackType::Normal;
    sting->isDebuff = true;
    // Ten seconds keep the debuff from running out while the test looks for it.
    sting->debuff.duration.baseAmount = 10;
    Korvane::GameInstance::Skills().insert_or_assign(sting->DataId(), sting);
    Engine::Ref<Caster> victim = Spawn<Caster>(CasterAsset, {0, 0, 2});
    ASSERT_TRUE(victim);
    victim->SetCurrentHp(100);
    victim->ForceMakeCaches();
    StepFrame(0.5);
    // Type and data id must both match, so other buffs on the victim are not counted.
    auto stingsOn = [&] {
        int count = 0;
        for (const Korvane::CharacterBuff& buff : victim->Buffs().ToVector())
            count += buff.type == Korvane::BuffType::SkillDebuff && buff.dataId == sting->DataId() ? 1 : 0;
        return count;
    };
    // Stands for the debuff that causes the damage over time. It has the type and data id that a
    // debuff from a real hit would have.
    Korvane::CharacterBuff overTime;
    overTime.type = Korvane::BuffType::SkillDebuff;
    overTime.dataId = sting->DataId();
    // The last argument marks damage over time, and the buff before it names the source. If this
    // call left a debuff, each tick would renew the effect that caused it and it would never run
    // out.
    victim->ReceivedDamage(Korvane::HitBoxPosition::None, {}, caster->GetInfo(), {},
                           Korvane::CombatAmountType::NormalDamage, 5, Korvane::CharacterItem::Empty, sting, 1,
                           overTime, true);
    EXPECT_EQ(stingsOn(), 0) << "damage over time from the debuff does not renew it";
    // The same skill, level and damage as an ordinary hit: only the source buff and the last flag
    // differ, so they decide whether the debuff is applied.
    victim->ReceivedDamage(Korvane::HitBoxPosition::None, {}, caster->GetInfo(), {},
                           Korvane::CombatAmountType::NormalDamage, 5, Korvane::CharacterItem::Empty, sting, 1,
                           Korvane::CharacterBuff::Empty, false);
    EXPECT_EQ(stingsOn(), 1);
    ASSERT_EQ(victim->Buffs().Count(), 1);
    // The debuff takes over the skill level of 1 that was passed with the hit.
    EXPECT_EQ(victim->Buffs().Get(0).level, 1);
}

}  // namespace use_skill_test

DESCRIBE(use_skill_test::Blast, Korvane::BaseSkill);
DESCRIBE(use_skill_test::CountingUseSkill, Korvane::DefaultCharacterUseSkillComponent);
DESCRIBE(use_skill_test::Caster, Korvane::PlayerCharacterEntity);
