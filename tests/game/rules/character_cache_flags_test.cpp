/*
 * Checks the values that a character's cache derives from its record: flags raised by buffs,
 * weapon abilities per hand, battle points, truncated totals and overweight. Tests put definitions
 * into the registry, let the record refer to them by id, and ask the cache manager for the result.
 * The cache is fetched again after each change to the record, because the checks are about its new
 * state. For flags, one helper adds a buff to the record and another turns the set flags into a
 * string, so a whole combination is compared at once.
 */
#include "game/rules/caches/character_data_cache.h"

#include "rules_fixtures.h"

#include "game/character/character_data.h"
#include "game/character/small_records.h"
#include "game/data/buff.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/launch_sfx_weapon_ability.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/items/zoom_weapon_ability.h"
#include "game/data/status_effect.h"
#include "game/data/world/player_character.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/default_gameplay_rule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace character_cache_flags_test {

using namespace Korvane;

class CacheFlagsTest : public Testing::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        soldier = Make<PlayerCharacter>("soldier");
        // The fraction is there to show truncation: a whole-number maximum of 99 comes from
        // cutting it off, while rounding would give 100.
        soldier->stats.baseStats.hp = 99.9f;
        std::vector<Engine::Ref<BaseCharacter>> characters{soldier};
        GameInstance::AddCharacters(characters);
        record.SetDataId(soldier->DataId());
    }

    /// A registered status effect whose buff `shape` sets up, carried by the record at level 1.
    void Carry(const std::string& name, const std::function<void(Buff&)>& shape)
    {
        auto effect = Make<StatusEffect>(name);
        // The buff is shaped before the effect is registered and carried, so the definition is
        // complete when a cache is built from it.
        shape(effect->buff);
        std::vector<Engine::Ref<StatusEffect>> effects{effect};
        GameInstance::AddStatusEffects(effects);
        // Adds to the buffs already carried, so several calls build up a combination. The record
        // stores the effect's id and level, which is why the effect is registered first.
        record.Buffs().Add(CharacterBuff::Create(BuffType::StatusEffect, effect->DataId(), 1));
    }

    /// The names of the buff-driven flags that are set, in their order.
    std::string Flags()
    {
        // Fetched on every call, so the string reflects buffs added or cleared since the last one.
        const Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(record);
        // The order here fixes the order of words in the result, and expected strings must follow
        // it. A leading ~ marks a flag for a chance to remove the buff, which keeps ~attack apart
        // from the attack ban.
        const std::vector<std::pair<const char*, bool>> flags{
            {"move", cache->DisallowMove()},
            {"sprint", cache->DisallowSprint()},
            {"walk", cache->DisallowWalk()},
            {"jump", cache->DisallowJump()},
            {"dash", cache->DisallowDash()},
            {"crouch", cache->DisallowCrouch()},
            {"crawl", cache->DisallowCrawl()},
            {"attack", cache->DisallowAttack()},
            {"skill", cache->DisallowUseSkill()},
            {"item", cache->DisallowUseItem()},
            {"freeze", cache->FreezeAnimation()},
            {"hide", cache->IsHide()},
            {"reveal", cache->IsRevealsHide()},
            {"blind", cache->IsBlind()},
            {"mute", cache->MuteFootstepSound()},
            {"~attack", cache->HavingChanceToRemoveBuffWhenAttack()},
            {"~attacked", cache->HavingChanceToRemoveBuffWhenAttacked()},
            {"~skill", cache->HavingChanceToRemoveBuffWhenUseSkill()},
            {"~item", cache->HavingChanceToRemoveBuffWhenUseItem()},
            {"~pickup", cache->HavingChanceToRemoveBuffWhenPickupItem()},
        };
        // Names are joined by single spaces with none in front; when no flag is set the result is
        // the empty string.
        std::string set;
        for (const auto& [name, on] : flags)
            if (on)
                set += set.empty() ? name : std::string(" ") + name;
        return set;
    }

    Engine::Ref<PlayerCharacter> soldier;
    CharacterData record;
};

// Matches the first ten labels of Flags() in the same order. Both the stun and the freeze preset
// set all ten, and freeze adds its animation flag after them.
const std::string kTenDisallowed = "move sprint walk jump dash crouch crawl attack skill item";

// A preset decides the action flags alone; without one each flag of the definition counts. The flags of all buffs
// add up, and a remove chance above 0 sets its flag.
TEST_F(CacheFlagsTest, PresetsAndPerActionFlagsOfEveryBuffAddUp)
{
    struct Case {
        const char* what;
        // Each entry becomes a status effect of its own, so a case with two entries tests how
        // separate buffs combine.
        std::vector<std::function<void(Buff&)>> buffs;
        std::string flags;
    };
    const std::vector<Case> cases{
        {"stun and a jump ban",
         {[](Buff& b) { b.ailment = AilmentPresets::Stun; }, [](Buff& b) { b.disallowJump = true; }},
         kTenDisallowed},
        {"mute ignores its own move ban",
         {[](Buff& b) {
             // The preset bans skills and nothing else. The move ban set beside it has no effect,
             // so the result is "skill" and not "move skill".
             b.ailment = AilmentPresets::Mute;
             b.disallowMove = true;
         }},
         "skill"},
        {"freeze", {[](Buff& b) { b.ailment = AilmentPresets::Freeze; }}, kTenDisallowed + " freeze"},
        {"per action, hidden and blinded",
         {[](Buff& b) {
              // No preset is set here, so the dash ban and the frozen animation count one by one.
              // Blindness comes from the second buff and joins the flags of the first.
              b.disallowDash = true;
              b.freezeAnimation = true;
              b.isHide = true;
          },
          [](Buff& b) { b.isBlind = true; }},
         "dash freeze hide blind"},
        {"a remove chance of a quarter",
         {[](Buff& b) { b.removeBuffWhenAttackedChance = {0.25f, 0, {}}; }},
         "~attacked"},
        {"a remove chance of nothing", {[](Buff& b) { b.removeBuffWhenAttackedChance = {0, 0, {}}; }}, ""},
    };
    // Keeps counting across the cases, because effects registered for earlier cases are not
    // removed; every effect thus gets a name of its own.
    int made = 0;
    for (const Case& c : cases) {
        // Drops the buffs of the previous case; otherwise their flags would add to this one.
        record.SetBuffs({});
        for (const auto& shape : c.buffs)
            Carry("effect" + std::to_string(made++), shape);
        EXPECT_EQ(Flags(), c.flags) << c.what;
    }
}

// Once the first buffs set every flag the scan may stop; the flags are those of a full scan, whatever the order.
TEST_F(CacheFlagsTest, AllFlagsSetEarlyGiveTheFullScansFlags)
{
    // One buff that raises all twenty flags: the freeze preset gives eleven, the four switches
    // hide, reveal, blind and mute, and the five chances the rest.
    auto everything = [](Buff& b) {
        b.ailment = AilmentPresets::Freeze;
        b.isHide = b.isRevealsHide = b.isBlind = b.muteFootstepSound = true;
        for (IncrementalFloat* chance :
             {&b.removeBuffWhenAttackChance, &b.removeBuffWhenAttackedChance, &b.removeBuffWhenUseSkillChance,
              &b.removeBuffWhenUseItemChance, &b.removeBuffWhenPickupItemChance})
            chance->baseAmount = 0.5f;
    };
    const std::string all = kTenDisallowed + " freeze hide reveal blind mute ~attack ~attacked ~skill ~item ~pickup";
    // The complete buff comes first here, so a scan that stops early never needs the second one.
    // The later round reverses the order, where stopping after the first buff would leave just
    // "dash".
    Carry("all", everything);
    Carry("dash", [](Buff& b) { b.disallowDash = true; });
    EXPECT_EQ(Flags(), all);
    record.SetBuffs({});
    // The second round uses new names, since the effects of the first remain registered after the
    // buffs are cleared.
    Carry("dash_first", [](Buff& b) { b.disallowDash = true; });
    Carry("all_last", everything);
    EXPECT_EQ(Flags(), all);
}

// An enhancer socketed into the weapon replaces the weapon's ability of its key and adds the others after it; a
// weapon in the left hand alone leaves the right hand without the default weapon.
TEST_F(CacheFlagsTest, SocketAbilitiesReplaceByKeyAndHandsAreTheirOwn)
{
    // This sound and the silencer's are abilities of the same type and share its key, so they
    // compete for one place; the scope has another key and is added.
    auto weaponSound = Make<LaunchSfxWeaponAbility>("rifle_sound");
    auto enhancerSound = Make<LaunchSfxWeaponAbility>("silencer_sound");
    auto scope = Make<ZoomWeaponAbility>("scope");
    auto type = Make<WeaponType>("long_gun");
    auto rifle = Make<WeaponItem>("rifle");
    rifle->weaponType = type;
    rifle->weaponAbilities = {weaponSound};
    auto silencer = Make<SocketEnhancerItem>("silencer");
    // The null in the middle must be skipped without losing the scope behind it, which leaves two
    // abilities in the end and not three.
    silencer->weaponAbilities = {enhancerSound, Engine::Ref<BaseWeaponAbility>{}, scope};
    std::vector<Engine::Ref<BaseItem>> items{rifle, silencer};
    GameInstance::AddItems(items);

    EquipWeapons hands;
    hands.rightHand = CharacterItem::Create(*rifle);
    // The second id belongs to no registered item. Such a socket contributes nothing and does not
    // stop the first from working.
    hands.rightHand.sockets = {silencer->DataId(), 424242};
    record.SetEquipWeapons(hands);
    Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(record);
    ASSERT_EQ(cache->RightHandWeaponAbilities().size(), 2u);
    // The silencer's sound takes the place of the rifle's at the front, so replacing keeps the
    // position, and the scope follows.
    EXPECT_EQ(cache->RightHandWeaponAbilities()[0].Get(), enhancerSound.Get());
    EXPECT_EQ(cache->RightHandWeaponAbilities()[1].Get(), scope.Get());
    Engine::Ref<BaseWeaponAbility> found;
    ASSERT_TRUE(cache->TryGetRightHandWeaponAbility(ZoomWeaponAbility::KEY, found));
    EXPECT_EQ(found.Get(), scope.Get());
    // The left hand is empty, so the search fails. It must also reset the output, which still
    // holds the scope from the search before.
    EXPECT_FALSE(cache->TryGetLeftHandWeaponAbility(ZoomWeaponAbility::KEY, found));
    EXPECT_FALSE(found);

    // Clears the right hand together with its sockets. The rifle made for the left hand has none,
    // so it keeps just its own sound.
    hands = {};
    hands.leftHand = CharacterItem::Create(*rifle);
    record.SetEquipWeapons(hands);
    cache = CharacterDataCacheManager::GetCaches(record);
    EXPECT_FALSE(cache->IsRightHandItemAvailable());
    EXPECT_TRUE(cache->IsLeftHandItemAvailable());
    EXPECT_EQ(cache->LeftHandItem().dataId, rifle->DataId());
    // A default weapon standing in for the empty right hand could bring abilities or make the hand
    // count as available; neither may happen while the left hand is armed.
    EXPECT_TRUE(cache->RightHandWeaponAbilities().empty());
    ASSERT_EQ(cache->LeftHandWeaponAbilities().size(), 1u);
}

// Battle points are summed in single precision and rounded up; whole stats are truncated; buffs' resistances and
// armours are not kept.
TEST_F(CacheFlagsTest, BattlePointsRoundUpAndTotalsTruncate)
{
    physical->damageBattlePointScore = 0;  // the default weapon's damage adds nothing
    auto grit = Make<Attribute>("grit");
    grit->battlePointScore = 1.7f;
    std::vector<Engine::Ref<Attribute>> attributes{grit};
    // The class does not list this attribute, so it is registered separately for the record's id
    // to be resolved.
    GameInstance::AddAttributes(attributes);
    record.Attributes().Add(CharacterAttribute::Create(grit->DataId(), 6));
    Carry("iron_skin", [this](Buff& b) {
        b.increaseResistances = {{physical, {0.5f, 0, {}}}};
        b.increaseArmors = {{physical, {20, 0, {}}}};
    });
    const Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(record);
    EXPECT_FLOAT_EQ(cache->GetAttribute(grit->DataId()), 6);
    // Six points at 1.7 each make 10.2. Truncating or rounding to the nearest would give 10, so 11
    // shows that the sum is rounded up.
    EXPECT_EQ(cache->BattlePoints(), 11);
    EXPECT_EQ(cache->MaxHp(), 99);
    // The carried buff grants 0.5 resistance and 20 armour to this very element, yet both read 0.
    EXPECT_EQ(cache->GetResistance(physical->DataId()), 0);
    EXPECT_EQ(cache->GetArmor(physical->DataId()), 0);
    EXPECT_EQ(cache->GetAttribute(123456), 0) << "an id the registry lacks";
}

// With slots limited, one entry more than the limit is overweight even when the weight is within its own limit.
TEST_F(CacheFlagsTest, OneSlotTooManyIsOverweight)
{
    // The rule and the slot settings are in place before the first cache is requested, so both
    // caches below are built under them.
    instance->gameplayRule = Make<DefaultGameplayRule>("rule");
    instance->inventorySystem = InventorySystem::LimitSlots;
    instance->baseSlotLimit = 20;
    auto pebble = Make<JunkItem>("pebble");
    std::vector<Engine::Ref<BaseItem>> items{pebble};
    GameInstance::AddItems(items);
    for (int i = 0; i < 20; ++i)
        record.NonEquipItems().Add(CharacterItem::Create(*pebble));
    Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(record);
    // Each pebble was added as an entry of its own and takes one slot. Twenty of twenty is still
    // allowed; the limit must be exceeded, not just reached.
    EXPECT_EQ(cache->TotalItemSlot(), 20);
    EXPECT_EQ(cache->LimitItemSlot(), 20);
    EXPECT_FALSE(cache->IsOverweight());
    record.NonEquipItems().Add(CharacterItem::Create(*pebble));
    cache = CharacterDataCacheManager::GetCaches(record);
    // Rules out weight as the cause, so the overweight state that follows can come only from 21
    // slots against 20.
    EXPECT_LE(cache->TotalItemWeight(), cache->LimitItemWeight());
    EXPECT_TRUE(cache->IsOverweight());
}

}  // namespace character_cache_flags_test
