/*
 * Exercises the server's rules for dropping items, dismissing summons, applying buffs and
 * attacking with ammunition, on one spawned character and with no client joined. The fixture
 * installs a game instance as the singleton and enters two junk items in its item table, because
 * inventory records name their items by data id. A test fills the character's lists, calls a
 * command or rule directly and reads the same lists back. The tables are reached through static
 * calls and are shared between tests, so TearDown empties them.
 */
#include "entity_test_support.h"

#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/character/character_use_checks.h"
#include "game/character/custom_summon_manager.h"
#include "game/character/item_extensions.h"
#include "game/data/amounts.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/status_effect.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/instance/game_instance.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/object.h"

namespace character_commands_test {

using namespace entity_test_support;
using Korvane::CharacterItem;
using Korvane::CharacterSummon;
using Korvane::SummonType;

/// A character whose permission to drop can be withdrawn, as while its items are being updated.
class TestCharacter : public Korvane::BaseCharacterEntity {
public:
    // Returned by CanDropItem, so a test can change the answer between two commands.
    bool canDrop = true;

    int32_t DataId() const override { return 0; }
    void SetDataId(int32_t) override {}
    bool CanDropItem() const override { return canDrop; }
    int32_t MaxHp() const override { return 100; }

    // Runs on the server's copy. The tests read the outcome on the next line, with no frames
    // stepped between.
    void Drop(int32_t index, int32_t amount) { CmdDropItem(index, amount); }
    void UnSummon(Engine::ObjectId objectId) { CmdUnSummon(objectId); }
};

constexpr int32_t CharacterAsset = 811;

class CharacterCommandsTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        Engine::SceneObject& characterTemplate = Engine::CreateTemplate("character");
        characterTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = CharacterAsset;
        characterTemplate.AddComponent<TestCharacter>();
        server->RegisterSpawnable(characterTemplate);
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        // Keeps carried weight out of the results, so a refusal comes from the rule under test.
        instance->noInventoryWeightLimit = true;
        scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
        // Higher than the 3 units the tests put in one slot.
        scrap->maxStack = 10;
        Korvane::GameInstance::Items().insert_or_assign(scrap->DataId(), scrap);
        relic = Engine::DataAsset::Create<Korvane::JunkItem>("relic");
        relic->SetRestrictDropping(true);
        Korvane::GameInstance::Items().insert_or_assign(relic->DataId(), relic);
        character = Spawn<TestCharacter>(CharacterAsset);
        ASSERT_TRUE(character);
        // A character without hit points drops nothing and takes no buffs, so each test starts
        // with a living one and sets 0 where it wants a dead one.
        character->SetCurrentHp(10);
    }

    void TearDown() override
    {
        // The tables must be emptied here, or the next test would find this one's items and
        // effects.
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::StatusEffects().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // One number per slot in slot order, so a single comparison checks both the amounts and the
    // number of slots: {1} after {1, 1} means that a slot has gone.
    std::vector<int32_t> Amounts() const
    {
        std::vector<int32_t> amounts;
        for (int i = 0; i < character->NonEquipItems().Count(); ++i)
            amounts.push_back(character->NonEquipItems().Get(i).amount);
        return amounts;
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::JunkItem> scrap;
    Engine::Ref<Korvane::JunkItem> relic;
    Engine::Ref<TestCharacter> character;
};

TEST_F(CharacterCommandsTest, ServerDropChecksAmountsPermissionAndRestriction)
{
    // Set before the first drop, so that the outcome can be read from the inventory alone.
    instance->playerDropItemMode = Korvane::PlayerDropItemMode::DestroyItem;
    character->SetNonEquipItems({CharacterItem::Create(*scrap, 1, 3), CharacterItem::Create(*relic, 1, 1)});

    character->Drop(0, 5);
    EXPECT_EQ(Amounts(), (std::vector<int32_t>{3, 1})) << "dropping more than the stack does nothing";
    // An amount of zero, an index past the two slots and a negative index must each be ignored
    // without touching the list.
    character->Drop(0, 0);
    character->Drop(7, 1);
    character->Drop(-1, 1);
    EXPECT_EQ(Amounts(), (std::vector<int32_t>{3, 1}));
    character->Drop(1, 1);
    EXPECT_EQ(Amounts(), (std::vector<int32_t>{3, 1})) << "a restricted item stays";

    character->canDrop = false;
    character->Drop(0, 2);
    EXPECT_EQ(Amounts(), (std::vector<int32_t>{3, 1})) << "the server refuses what the client should not have sent";

    character->canDrop = true;
    // 3 less 2 leaves 1 in slot 0. The next drop takes that last unit, the slot goes and the relic
    // moves from index 1 to index 0.
    character->Drop(0, 2);
    EXPECT_EQ(Amounts(), (std::vector<int32_t>{1, 1}));
    character->Drop(0, 1);
    EXPECT_EQ(Amounts(), (std::vector<int32_t>{1})) << "an emptied stack leaves no slot behind";

    character->SetCurrentHp(0);
    character->Drop(0, 1);
    EXPECT_EQ(Amounts(), (std::vector<int32_t>{1})) << "a dead character drops nothing";
}

/// Counts the custom summons handed back to it.
class RecordingCustomSummons final : public Engine::Object, public Korvane::ICustomSummonManager {
public:
    int unSummoned = 0;
    bool GetPrefab(const CharacterSummon&, Engine::Ref<Korvane::BaseMonsterCharacterEntity>&,
                   const Korvane::AssetReference*&) override
    {
        // Leaves both output arguments untouched; the test works on summon records alone and needs
        // no prefab.
        return false;
    }
    void UnSummon(const CharacterSummon&) override { ++unSummoned; }
};

TEST_F(CharacterCommandsTest, OnlyPetAndCustomSummonsAreDismissed)
{
    // Builds a bare record: the object ids name no spawned entity. Level 3 and exp 40 are set so
    // that the test can see them carried over to the returned item.
    auto summon = [](SummonType type, int32_t dataId, uint32_t objectId) {
        CharacterSummon record = CharacterSummon::Create(type, dataId);
        record.objectId = objectId;
        record.level = 3;
        record.exp = 40;
        return record;
    };
    // The pet's data id is that of a registered item, because dismissing the pet puts an item with
    // that id into the bag.
    character->SetSummons({summon(SummonType::Skill, 1, 11), summon(SummonType::PetItem, scrap->DataId(), 12),
                           summon(SummonType::Custom, 1, 13), summon(SummonType::Custom, 1, 14)});
    // 11 is a skill summon and 99 matches no record, so the four records must stay as they are.
    character->UnSummon(11);
    character->UnSummon(99);
    EXPECT_EQ(character->Summons().Count(), 4);

    // A pet that died goes back into the bag with its level and exp, locked for the dead-pet time.
    character->UnSummon(12);
    ASSERT_EQ(character->NonEquipItems().Count(), 1);
    const CharacterItem pet = character->NonEquipItems().Get(0);
    EXPECT_EQ(pet.dataId, scrap->DataId());
    EXPECT_EQ(pet.level, 3);
    EXPECT_EQ(pet.exp, 40);
    EXPECT_FLOAT_EQ(pet.lockRemainsDuration, instance->petDeadLockDuration);

    // With no custom summon manager the record still goes; an installed one is handed the next.
    character->UnSummon(13);
    auto custom = Engine::MakeShared<RecordingCustomSummons>();
    Korvane::GameInstance::SetCustomSummonManager(custom);
    character->UnSummon(14);
    // Taken out again before the assertions, since a failed ASSERT leaves the test at once and
    // TearDown does not reset this manager.
    Korvane::GameInstance::SetCustomSummonManager(nullptr);
    // The manager was installed after 13 had been dismissed, so the count covers 14 alone.
    EXPECT_EQ(custom->unSummoned, 1);
    ASSERT_EQ(character->Summons().Count(), 1);
    EXPECT_EQ(character->Summons().Get(0).objectId, 11u);
}

TEST_F(CharacterCommandsTest, BuffsApplyRefreshAndRunOut)
{
    auto slow = Engine::DataAsset::Create<Korvane::StatusEffect>("slow");
    slow->buff.duration.baseAmount = 3;
    Korvane::GameInstance::StatusEffects().insert_or_assign(slow->DataId(), slow);
    std::vector<Korvane::BuffRemoveReasons> removed;
    // Collects the reasons in order, which lets the test tell a removal by timeout from any other
    // and notice one that comes too early.
    character->onRemoveBuff.AddListener(
        *character,
        [&](const Korvane::CharacterBuff&, Korvane::BuffRemoveReasons reason) { removed.push_back(reason); });
    ASSERT_TRUE(character->SkillAndBuffComponent) << "the character adds its buff timer itself";

    character->ApplyBuff(slow->DataId(), Korvane::BuffType::StatusEffect, 1, character->GetInfo(), {});
    ASSERT_EQ(character->Buffs().Count(), 1);
    EXPECT_FLOAT_EQ(character->Buffs().Get(0).buffRemainsDuration, 3);
    character->ApplyBuff(slow->DataId(), Korvane::BuffType::StatusEffect, 2, character->GetInfo(), {});
    ASSERT_EQ(character->Buffs().Count(), 1) << "applying again refreshes the record";
    EXPECT_EQ(character->Buffs().Get(0).level, 2);
    EXPECT_FLOAT_EQ(character->Buffs().Get(0).buffRemainsDuration, 6);
    // Copied now because the record itself is gone by the time the recovery data is asked for.
    const std::string buffId = character->Buffs().Get(0).id;

    // The game network manager runs the entities' frames; here they are run by hand, a second each.
    const auto seconds = [&](int count) {
        for (int i = 0; i < count; ++i) {
            StepFrame(1.0);
            character->DoUpdate();
        }
    };
    // Six ticks of one second use up the 6 seconds. The record is still listed then, with nothing
    // left on it.
    seconds(6);
    ASSERT_EQ(character->Buffs().Count(), 1);
    EXPECT_LE(character->Buffs().Get(0).buffRemainsDuration, 0.0f);
    EXPECT_TRUE(removed.empty()) << "a record runs out on the tick after its time is spent";
    // The seventh tick finds the time spent and removes the record, which is when the listener
    // hears of it.
    seconds(1);
    EXPECT_EQ(character->Buffs().Count(), 0);
    EXPECT_EQ(removed, (std::vector<Korvane::BuffRemoveReasons>{Korvane::BuffRemoveReasons::Timeout}));
    EXPECT_FALSE(character->SkillAndBuffComponent->HasRecoveryData(buffId))
        << "an expired buff's recovery data is dropped";

    character->SetCurrentHp(0);
    character->ApplyBuff(slow->DataId(), Korvane::BuffType::StatusEffect, 1, character->GetInfo(), {});
    EXPECT_EQ(character->Buffs().Count(), 0) << "the dead take no buffs";
}

TEST_F(CharacterCommandsTest, StatusEffectsLandOnlyOnALiveTarget)
{
    auto slow = Engine::DataAsset::Create<Korvane::StatusEffect>("slow");
    slow->buff.duration.baseAmount = 3;
    Korvane::GameInstance::StatusEffects().insert_or_assign(slow->DataId(), slow);
    // The first entry's amount is 2 and grows by 1.0 with each level above the first, so level 3
    // gives 2 + 1.0 * 2 = 4. The second entry has no effect set and must be passed over, not
    // followed.
    std::vector<Korvane::StatusEffectApplying> list{{slow, {2, 1.0f, {}}}, {nullptr, {}}};
    Engine::Ref<Korvane::BaseCharacterEntity> target(*character);

    Korvane::CharacterDataExtensions::ApplyStatusEffect(&list, 0, character->GetInfo(), CharacterItem::Empty, target);
    EXPECT_EQ(character->Buffs().Count(), 0) << "level 0 applies nothing";
    Korvane::CharacterDataExtensions::ApplyStatusEffect(&list, 3, character->GetInfo(), CharacterItem::Empty, target);
    ASSERT_EQ(character->Buffs().Count(), 1) << "the entry without an effect is skipped";
    EXPECT_EQ(character->Buffs().Get(0).dataId, slow->DataId());
    EXPECT_EQ(character->Buffs().Get(0).level, 4) << "the buff level is the entry's amount at the given level";

    // The object is gone once a frame has been stepped, after which the reference tests false
    // although it was never reset.
    Engine::Destroy(character->Owner());
    StepFrame(1.0 / 30);
    ASSERT_FALSE(target) << "the character is gone";
    // The empty info stands in for the applier because the character that supplied it above no
    // longer exists.
    EXPECT_NO_THROW(Korvane::CharacterDataExtensions::ApplyStatusEffect(&list, 3, Korvane::EntityInfo::Empty,
                                                                        CharacterItem::Empty, target))
        << "a destroyed target receives nothing";
    // A target that was never set is a separate case from one that was destroyed; neither may
    // throw.
    Korvane::CharacterDataExtensions::ApplyStatusEffect(&list, 3, Korvane::EntityInfo::Empty, CharacterItem::Empty,
                                                        nullptr);
}

TEST_F(CharacterCommandsTest, AWeaponNeedingAmmunitionAttacksOnlyWithItsAmmoInTheInventory)
{
    // A weapon and its ammunition meet in the ammo type: the weapon reaches it through its weapon
    // type, the ammo item names it directly. Two types are needed to show that the wrong one does
    // not count.
    auto bullets = Engine::DataAsset::Create<Korvane::AmmoType>("bullets");
    auto shells = Engine::DataAsset::Create<Korvane::AmmoType>("shells");
    auto round = Engine::DataAsset::Create<Korvane::AmmoItem>("round");
    round->ammoType = bullets;
    auto shell = Engine::DataAsset::Create<Korvane::AmmoItem>("shell");
    shell->ammoType = shells;
    // Left without an ammo type, which is what lets the knife attack with an empty inventory.
    auto melee = Engine::DataAsset::Create<Korvane::WeaponType>("melee");
    auto guns = Engine::DataAsset::Create<Korvane::WeaponType>("guns");
    guns->ammoType = bullets;
    auto knife = Engine::DataAsset::Create<Korvane::WeaponItem>("knife");
    knife->weaponType = melee;
    auto pistol = Engine::DataAsset::Create<Korvane::WeaponItem>("pistol");
    pistol->weaponType = guns;
    // The ammo items are registered because the inventory holds data ids that must be looked up.
    // The weapons are passed to CanAttack as they are and need no entry.
    for (const Engine::Ref<Korvane::BaseItem>& item : std::vector<Engine::Ref<Korvane::BaseItem>>{round, shell})
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    Engine::Ref<Korvane::BaseCharacterEntity> self(*character);
    namespace Items = Korvane::ItemExtensions;

    EXPECT_TRUE(Items::CanAttack(knife.Get(), self)) << "no ammo type: an empty inventory will do";
    EXPECT_FALSE(Items::CanAttack(pistol.Get(), self));
    character->SetNonEquipItems({CharacterItem::Create(*shell, 1, 20), CharacterItem::Create(*scrap, 1, 3)});
    EXPECT_FALSE(Items::CanAttack(pistol.Get(), self)) << "ammunition of another type does not count";
    character->SetNonEquipItems({CharacterItem::Create(*shell, 1, 20), CharacterItem::Create(*round, 1, 1)});
    EXPECT_TRUE(Items::CanAttack(pistol.Get(), self)) << "a single unit of the right type is enough";
    EXPECT_FALSE(Items::CanAttack(nullptr, self));

    // The knife needs no ammunition, so a refusal now can only come from the character being gone.
    Engine::Destroy(character->Owner());
    StepFrame(1.0 / 30);
    EXPECT_FALSE(Items::CanAttack(knife.Get(), self)) << "a destroyed character attacks with nothing";
}

}  // namespace character_commands_test

DESCRIBE(character_commands_test::TestCharacter, Korvane::BaseCharacterEntity);
