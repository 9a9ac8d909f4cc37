/*
 * Sends one hit per hit position through ApplyDamage on a spawned player and compares what reaches
 * the rule's hit test, the player's reaction and the total given to listeners. The fixture puts a
 * recording rule and character data with known absorption into the global GameInstance, then
 * spawns a player whose caches are built from that data. The rule takes chance out of the damage,
 * so amounts compare exactly. Since the game state is global, set-up and tear-down have to run as
 * a pair around each test.
 */
#include "entity_test_support.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/core/min_max.h"
#include "game/data/damage_element.h"
#include "game/data/status_effect.h"
#include "game/data/world/player_character.h"
#include "game/entities/entity_info.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/prices_only_rule.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/net/network_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A character's hit-position absorption reduces the hit's own amounts, and every step after it reads them reduced.
namespace damage_absorb_test {

using Korvane::CombatAmountType;
using Korvane::HitBoxPosition;
using Korvane::MinMaxFloat;
using Ranges = std::vector<std::pair<float, float>>;

// Drops the element keys and keeps the pairs in the map's iteration order, so comparing two
// results checks that order as well as the amounts. An empty map gives an empty list.
Ranges RangesOf(const Korvane::DamageMap& amounts)
{
    Ranges ranges;
    for (const auto& [element, range] : amounts)
        ranges.emplace_back(range.min, range.max);
    return ranges;
}

/// Every blow hits and deals the lower end of each range; records the amounts it is shown.
class RecordingRule : public Korvane::Testing::PricesOnlyRule {
public:
    // Receives the whole map rather than one element's range, so a hit with two elements adds a
    // single entry to hitTest.
    bool RandomAttackHitOccurs(Engine::Vec3, Korvane::BaseCharacterEntity*, Korvane::BaseCharacterEntity&,
                               const Korvane::DamageMap& damageAmounts, const Korvane::CharacterItem&,
                               const Korvane::BaseSkill*, std::int32_t, std::int32_t, bool& isCritical,
                               bool& isBlocked) override
    {
        // Both flags are outputs, so they are written on each call; the caller must not go on with
        // a stale critical or block.
        isCritical = isBlocked = false;
        hitTest.push_back(RangesOf(damageAmounts));
        return true;
    }
    float RandomAttackDamage(Engine::Vec3, Korvane::BaseCharacterEntity*, Korvane::BaseCharacterEntity&,
                             const Korvane::DamageElement*, const MinMaxFloat& damageAmount,
                             const Korvane::CharacterItem&, const Korvane::BaseSkill*, std::int32_t,
                             std::int32_t) override
    {
        // Called with one element's range. Taking the minimum makes the total the sum of the
        // minimums: a body hit gives 6 + 3 = 9.
        return damageAmount.min;
    }
    std::int32_t GetTotalDamage(Engine::Vec3, const Korvane::EntityInfo&, Korvane::DamageableEntity&, float totalDamage,
                                const Korvane::CharacterItem&, const Korvane::BaseSkill*, std::int32_t) override
    {
        // The cast drops any fraction. The amounts in the test are chosen so that the reduced
        // minimums are whole numbers and nothing is lost here.
        return static_cast<std::int32_t>(totalDamage);
    }

    std::vector<Ranges> hitTest;
};

/// Records the amounts its reactions to each hit are given.
class AbsorbingPlayer : public Korvane::PlayerCharacterEntity {
public:
    // Matches the HP in the character data and the HP the test restores before each case.
    int32_t MaxHp() const override { return 100; }
    void ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const Korvane::EntityInfo& instigator,
                        const Korvane::DamageMap& damageAmounts, CombatAmountType combatAmountType, int32_t totalDamage,
                        const Korvane::CharacterItem& weapon, Engine::Ref<Korvane::BaseSkill> skill, int32_t skillLevel,
                        const Korvane::CharacterBuff& buff, bool isDamageOverTime) override
    {
        // Recorded before the base class runs, so the entry shows the amounts exactly as they were
        // handed in. The base call keeps the real reaction in play.
        reactions.push_back(RangesOf(damageAmounts));
        PlayerCharacterEntity::ReceivedDamage(position, fromPosition, instigator, damageAmounts, combatAmountType,
                                              totalDamage, weapon, std::move(skill), skillLevel, buff,
                                              isDamageOverTime);
    }

    std::vector<Ranges> reactions;
};

// Links the template to its spawn: SetUp stores this id in the template's NetworkIdentity and then
// spawns by it.
constexpr int32_t PlayerAsset = 893;

class DamageAbsorbTest : public entity_test_support::EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        rule = Engine::DataAsset::Create<RecordingRule>("rule");
        instance->gameplayRule = rule;
        data = Engine::DataAsset::Create<Korvane::PlayerCharacter>("absorber");
        data->stats.baseStats.hp = 100;
        // The fraction taken off a hit: 0.25 turns 8 into 6. Body and head differ so that reading
        // the wrong one shows up in the amounts.
        data->stats.baseStats.bodyDamageAbsorbs = 0.25f;
        data->stats.baseStats.headDamageAbsorbs = 0.5f;
        Korvane::GameInstance::Characters().insert_or_assign(data->DataId(), data);
        // A player struck loses its regeneration for a while.
        auto noRegen = Engine::DataAsset::Create<Korvane::StatusEffect>("no_regen");
        Korvane::GameInstance::StatusEffects().insert_or_assign(noRegen->DataId(), noRegen);
        instance->noRegenStatusEffect = noRegen;
        slash = Engine::DataAsset::Create<Korvane::DamageElement>("slash");
        fire = Engine::DataAsset::Create<Korvane::DamageElement>("fire");

        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("absorber");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<AbsorbingPlayer>();
        playerTemplate.AddComponent<entity_test_support::RecordingMovement>();
        server->RegisterSpawnable(playerTemplate);
        player = Spawn<AbsorbingPlayer>(PlayerAsset);
        ASSERT_TRUE(player);
        // The id selects the character data registered above, and ForceMakeCaches then builds
        // CachedData from it, so this order matters. The checks that follow end the set-up if the
        // absorption never reached the cache, which keeps that failure apart from one in the
        // damage path.
        player->SetDataId(data->DataId());
        player->ForceMakeCaches();
        ASSERT_TRUE(player->CachedData);
        ASSERT_FLOAT_EQ(player->CachedData->BodyDamageAbsorbs(), 0.25f);
        StepFrame(3.5);  // past the start immunity
        ASSERT_FALSE(player->IsImmune());
    }

    void TearDown() override
    {
        // The player goes first, while the data and the singleton it was built on still exist. The
        // maps and the singleton are global and would otherwise carry over into the next test.
        player = {};
        Korvane::GameInstance::Characters().clear();
        Korvane::GameInstance::StatusEffects().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<RecordingRule> rule;
    Engine::Ref<Korvane::PlayerCharacter> data;
    Engine::Ref<Korvane::DamageElement> slash, fire;
    Engine::Ref<AbsorbingPlayer> player;
};

TEST_F(DamageAbsorbTest, TheHitPositionsAbsorptionReachesTheRuleTheReactionsAndTheTotal)
{
    struct Case {
        HitBoxPosition position;
        Ranges seen;  ///< Slash then fire, as every step after the absorption reads them.
        int32_t total;
    };
    // Body keeps 75%, so 8-12 becomes 6-9 and 4-20 becomes 3-15, with a total of 6 + 3 = 9. Head
    // keeps 50%, for a total of 4 + 2 = 6. None has no absorption, so the total is 8 + 4 = 12.
    const Case cases[] = {
        {HitBoxPosition::Body, {{6, 9}, {3, 15}}, 9},
        {HitBoxPosition::Head, {{4, 6}, {2, 10}}, 6},
        {HitBoxPosition::None, {{8, 12}, {4, 20}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << static_cast<int>(c.position));
        // One player and one rule serve all the cases, so HP and both records start afresh for
        // each.
        player->SetCurrentHp(100);
        rule->hitTest.clear();
        player->reactions.clear();
        std::vector<int32_t> totals;
        Engine::Object listener;
        // The lambda holds a reference to this pass's totals, so the listener is removed at the
        // end of the pass, before that vector goes away.
        player->onReceivedDamage.AddListener(
            listener, [&totals](HitBoxPosition, Engine::Vec3, auto, CombatAmountType, int32_t total, const auto&, auto,
                                int32_t, const auto&, bool) { totals.push_back(total); });
        Korvane::DamageMap hit;
        hit.insert_or_assign(slash, MinMaxFloat{8, 12});
        hit.insert_or_assign(fire, MinMaxFloat{4, 20});

        player->ApplyDamage(c.position, {0, 0, 1}, Korvane::EntityInfo{}, hit, Korvane::CharacterItem::Empty, {}, 1, 1);

        ASSERT_EQ(rule->hitTest.size(), 1u);
        EXPECT_EQ(rule->hitTest[0], c.seen);
        ASSERT_EQ(player->reactions.size(), 1u);
        EXPECT_EQ(player->reactions[0], c.seen);
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_EQ(totals[0], c.total) << "the combat text's amount";
        EXPECT_EQ(player->CurrentHp(), 100 - c.total);
        EXPECT_EQ(RangesOf(hit), (Ranges{{8, 12}, {4, 20}})) << "the caller's map is left as it was";
        player->onReceivedDamage.RemoveListeners(listener);
    }
}

}  // namespace damage_absorb_test

DESCRIBE(damage_absorb_test::AbsorbingPlayer, Korvane::PlayerCharacterEntity);
