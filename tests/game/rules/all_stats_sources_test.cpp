/*
 * Checks which sources feed a character's computed stats: vehicle, guild skill and user benefits,
 * worn armour, and the weapon in hand. The first two tests call GetAllStats directly with one
 * callback set and read the captured value. The third goes through the cache manager, which also
 * raises the battle point notice. Characters, items and skills are referred to by data id, so each
 * test registers its content with GameInstance before building the records that name it.
 */
#include "game/rules/character_all_stats.h"

#include "rules_fixtures.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/entities/vehicle/vehicle_entity.h"
#include "game/network/client_generic_actions.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/default_gameplay_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace all_stats_sources_test {

using namespace Korvane;

class AllStatsSourcesTest : public Testing::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // The records below carry just the data id of this character, so it has to be registered
        // for the id to lead back to it.
        soldier = Make<PlayerCharacter>("soldier");
        std::vector<Engine::Ref<BaseCharacter>> characters{soldier};
        GameInstance::AddCharacters(characters);
    }

    // Computes the stats afresh and returns what the increasing-stats callback received. If that
    // callback is not called, the result is a default CharacterStats, so an expected 0 also covers
    // the case of no report.
    CharacterStats IncreasingStats(const ICharacterData& data, bool sumWithBuffs, bool sumWithSkills)
    {
        CharacterStats increasing;
        AllStatsCallbacks callbacks;
        callbacks.onGetIncreasingStats = [&](CharacterStats v) { increasing = v; };
        CharacterDataExtensions::GetAllStats(data, true, sumWithBuffs, sumWithSkills, callbacks);
        return increasing;
    }

    Engine::Ref<PlayerCharacter> soldier;
};

// A ridden vehicle (5 hp) and the user's benefits (11 hp) count with the buffs switch, the guild's passive skill
// (7 hp at level 1) needs the skills switch too; a plain player record with the same entries gathers none of them.
TEST_F(AllStatsSourcesTest, VehicleGuildSkillsAndBenefitsCountOnlyForAPlayerEntity)
{
    auto guildSkill = Make<GuildSkill>("banner");
    guildSkill->skillType = GuildSkillType::Passive;
    guildSkill->buff.increaseStats.baseStats.hp = 7;
    std::vector<Engine::Ref<GuildSkill>> guildSkills{guildSkill};
    GameInstance::AddGuildSkills(guildSkills);
    auto benefits = Engine::MakeShared<UserBenefits>();
    benefits->increaseCharacterStats.hp = 11;

    Engine::SceneObject& carObject = Engine::CreateObject("car");
    auto& car = carObject.AddComponent<VehicleEntity>();
    car.buff.increaseStats.baseStats.hp = 5;
    Engine::SceneObject& playerObject = Engine::CreateObject("player");
    auto& player = playerObject.AddComponent<PlayerCharacterEntity>();
    player.SetDataId(soldier->DataId());
    player.SetLevel(1);
    player.GuildSkills().Add(CharacterSkill{guildSkill->DataId(), 1});
    player.SetUserBenefits(benefits);
    player.SetPassengingVehicle(0, Engine::Ref<IVehicleEntity>(Engine::RefTo(car)));

    // The record gets the same character, level, guild skill and benefits as the entity, so a
    // difference in the result comes from the kind of object. It has no vehicle.
    PlayerCharacterData record;
    record.SetDataId(soldier->DataId());
    record.SetLevel(1);
    record.GuildSkills().Add(CharacterSkill{guildSkill->DataId(), 1});
    record.SetUserBenefits(benefits);

    struct Case {
        bool sumWithBuffs;
        bool sumWithSkills;
        float entityHp;
    };
    // The sums are 5 + 11 + 7 = 23 with both switches and 5 + 11 = 16 without skills. With skills
    // but no buffs the result is 0, since the guild skill's bonus is itself a buff.
    for (const Case& c : {Case{true, true, 23}, Case{true, false, 16}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.sumWithBuffs << c.sumWithSkills);
        EXPECT_FLOAT_EQ(IncreasingStats(player, c.sumWithBuffs, c.sumWithSkills).hp, c.entityHp);
        EXPECT_FLOAT_EQ(IncreasingStats(record, c.sumWithBuffs, c.sumWithSkills).hp, 0);
    }

    // A destroyed vehicle gives nothing.
    Engine::DestroyImmediate(carObject);
    // The player was not told to leave the vehicle and still refers to it, so the calculation has
    // to notice that the object is gone: 11 + 7 = 18 remains.
    EXPECT_FLOAT_EQ(IncreasingStats(player, true, true).hp, 18);
}

// Worn-out armour gives its armour at the gameplay rule's durability rate; without a rule it counts in full.
TEST_F(AllStatsSourcesTest, ArmourCountsAtItsDurabilityRate)
{
    auto armor = Make<ArmorItem>("plate");
    armor->maxDurability = 100;
    armor->armorAmount.damageElement = physical;
    armor->armorAmount.amount.baseAmount = 40;
    std::vector<Engine::Ref<BaseItem>> items{armor};
    GameInstance::AddItems(items);
    CharacterData record;
    record.SetDataId(soldier->DataId());
    record.SetLevel(1);
    CharacterItem worn = CharacterItem::Create(*armor);

    struct Case {
        bool withRule;
        float durability;
        float armour;
    };
    // With the rule, 40 armour counts in full at durability 60, at three quarters (30) at 40, at
    // half (20) at 20, at a quarter (10) at 10, and not at all at 0. The first case has the same
    // durability of 10 but no rule, and keeps all 40.
    for (const Case& c : {Case{false, 10, 40}, Case{true, 60, 40}, Case{true, 40, 30}, Case{true, 20, 20},
                          Case{true, 10, 10}, Case{true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.withRule << " " << c.durability);
        // The rule is replaced on every pass, with an empty reference standing for no rule, so no
        // case inherits the rule of the one before.
        instance->gameplayRule =
            c.withRule ? Engine::DataAsset::Create<DefaultGameplayRule>("rule") : Engine::Ref<DefaultGameplayRule>();
        worn.durability = c.durability;
        // The list holds a copy of `worn`, so the item must be equipped again after its durability
        // changes.
        record.SetEquipItems({worn});
        DamageElementMap armours;
        AllStatsCallbacks callbacks;
        callbacks.onGetArmors = [&](DamageElementMap v) { armours = std::move(v); };
        CharacterDataExtensions::GetAllStats(record, true, false, false, callbacks);
        EXPECT_FLOAT_EQ(armours[physical], c.armour);
    }
}

// The weapon in hand adds half its min plus max times its element's score to the battle points, and only the playing
// character's screens hear of a change, with the difference.
TEST_F(AllStatsSourcesTest, BattlePointsCountTheHandWeaponAndTellThePlayingCharacterOfAChange)
{
    physical->damageBattlePointScore = 2;
    auto sword = Make<WeaponItem>("sword");
    sword->weaponType = Make<WeaponType>("blade");
    sword->damageAmount.amount.baseAmount = {10, 20};
    std::vector<Engine::Ref<BaseItem>> items{sword};
    GameInstance::AddItems(items);
    // Half of 10 + 20 is 15, and the element's score of 2 makes it 30.
    EXPECT_FLOAT_EQ(CharacterItem::Create(*sword).GetWeaponDamageBattlePoints(), 30);
    EXPECT_FLOAT_EQ(CharacterItem::Empty.GetWeaponDamageBattlePoints(), 0);

    std::vector<std::int32_t> notices;
    Engine::SceneObject& screens = Engine::CreateObject("screens");
    // The event is static while `notices` is a local captured by reference, so the listener has to
    // be removed before the test returns.
    ClientGenericActions::onNotifyBattlePointsChanged().AddListener(
        screens, [&notices](std::int32_t amount) { notices.push_back(amount); });

    auto playing = std::make_shared<PlayerCharacterData>();
    // The playing character is set before its cache is first read, because that first calculation
    // already raises a notice.
    GameInstance::SetPlayingCharacter(playing);
    PlayerCharacterData other;
    // Both records get the same level and weapon and differ in their id and in which one is being
    // played. Equal points with a single notice therefore show that the notice depends on who is
    // played.
    for (PlayerCharacterData* record : {playing.get(), &other}) {
        record->SetId(record == &other ? "other" : "playing");
        record->SetDataId(soldier->DataId());
        record->SetLevel(1);
        EquipWeapons weapons;
        weapons.rightHand = CharacterItem::Create(*sword);
        record->SetEquipWeapons(weapons);
    }
    // The hand damages (10-20 at score 2: 30) and the weapon's own points (30).
    EXPECT_EQ(CharacterDataCacheManager::GetCaches(*playing)->BattlePoints(), 60);
    EXPECT_EQ(CharacterDataCacheManager::GetCaches(other)->BattlePoints(), 60);
    // The first calculation counts as a change from 0, so the difference is the full 60.
    EXPECT_EQ(notices, (std::vector<std::int32_t>{60}));

    playing->SetEquipWeapons({});
    other.SetEquipWeapons({});
    // The return values are dropped: the calls are there to bring both caches up to date after the
    // weapons were removed, which is when a notice can be raised.
    CharacterDataCacheManager::GetCaches(*playing);
    CharacterDataCacheManager::GetCaches(other);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_LT(notices[1], 0);
    // The points of an empty hand are not fixed to a number here. The old total plus the reported
    // difference has to give the new total, whatever that is.
    EXPECT_EQ(60 + notices[1], CharacterDataCacheManager::GetCaches(*playing)->BattlePoints());
    // The playing character is static state too, so it is cleared before the local record goes
    // away.
    GameInstance::SetPlayingCharacter({});
    ClientGenericActions::onNotifyBattlePointsChanged().RemoveListeners(screens);
}

}  // namespace all_stats_sources_test
