/*
 * Runs the warp, area attack, area buff and resurrection skills against a fake user and checks
 * what they do to it. Each test makes a skill asset, sets its fields by hand, then either asks it
 * a question directly or casts it through the Apply helper. TestSkillUser records teleports, buffs
 * and respawns, and its isServer, isPlayer and isDead flags pick the branch a skill takes. The
 * fixture's game instance supplies defaults such as layer masks and the 2D or 3D setting, so
 * changing it affects the calls that follow in the same test.
 */
#include "skill_fixtures.h"

#include "game/data/skills/simple_area_attack_skill.h"
#include "game/data/skills/simple_area_buff_skill.h"
#include "game/data/skills/simple_resurrection_skill.h"
#include "game/data/skills/simple_warp_to_target_skill.h"
#include "game/entities/combat/damage_info.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;
using Korvane::Testing::TestSkillUser;

using AreaSkillTest = DataTest;

// Casts at level 1 with an empty weapon item and a single empty damage map, so what a test sees
// comes from the skill's own fields and the user's state.
void Apply(BaseSkill& skill, TestSkillUser& user, std::optional<glm::vec3> aim, std::uint32_t target = 0)
{
    AimPosition aimPosition;
    // Without an aim the AimPosition keeps its default type, which is how the resurrection test
    // casts at a target id alone.
    if (aim) {
        aimPosition.type = AimPositionType::Position;
        aimPosition.position = *aim;
    }
    skill.ApplySkill(user, 1, false, CharacterItem::Empty, 0, 0,
                     Engine::MakeShared<ActionDamageAmounts>(std::vector<DamageMap>{DamageMap{}}), target, aimPosition);
}

TEST_F(AreaSkillTest, TheServerLimitsAPlayersAimToTheCastDistance)
{
    Engine::Ref<SimpleWarpToTargetSkill> warp = Make<SimpleWarpToTargetSkill>("vault");
    // A base of 8 with nothing added per level. One unit of slack comes on top, so from x = 10 the
    // furthest allowed point is x = 10 + 8 + 1 = 19.
    warp->castDistance = {8, 0, {}};
    TestSkillUser player;
    player.position = {10, 2, 10};

    struct Case {
        glm::vec3 aim;
        std::optional<glm::vec3> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& entry : {
             Case{{13, 0, 14}, glm::vec3(13, 0, 14)},    // 5 away: as sent
             Case{{19, 5, 10}, glm::vec3(19, 5, 10)},    // at cast distance + 1
             Case{{40, 7, 10}, glm::vec3(19, 7, 10)},    // pulled back on the ground plane, height kept
             Case{{10, 90, -30}, glm::vec3(10, 90, 1)},  // height alone does not count
             Case{{nan, 0, 0}, std::nullopt},
             Case{{0, inf, 0}, std::nullopt},
         }) {
        // Folds x and z into one number to tell the cases apart in a failure: {13, 0, 14} shows as
        // 13014.
        SCOPED_TRACE(entry.aim.x * 1000 + entry.aim.z);
        const std::optional<glm::vec3> limited = warp->LimitAimPoint(player, 1, entry.aim);
        // Must be an ASSERT: the block below reads entry.expected whenever limited holds a value,
        // so both have to agree first.
        ASSERT_EQ(limited.has_value(), entry.expected.has_value());
        if (limited) {
            EXPECT_FLOAT_EQ(limited->x, entry.expected->x);
            EXPECT_FLOAT_EQ(limited->y, entry.expected->y);
            EXPECT_FLOAT_EQ(limited->z, entry.expected->z);
        }
    }
    EXPECT_FALSE(warp->LimitAimPoint(player, 1, std::nullopt));

    // A client, and a monster on the server, act on the point as given.
    TestSkillUser client;
    client.isServer = false;
    EXPECT_EQ(warp->LimitAimPoint(client, 1, glm::vec3(500, 0, 0)), glm::vec3(500, 0, 0));
    TestSkillUser zombie;
    zombie.isPlayer = false;
    EXPECT_EQ(warp->LimitAimPoint(zombie, 1, glm::vec3(500, 0, 0)), glm::vec3(500, 0, 0));

    // The first cast is 30 away and lands at x = 19. The second has a NaN coordinate, so the aim
    // is dropped and no teleport is recorded, which leaves exactly one.
    Apply(*warp, player, glm::vec3(40, 0, 10));
    Apply(*warp, player, glm::vec3(nan, 0, 10));
    ASSERT_EQ(player.teleports.size(), 1u);
    EXPECT_FLOAT_EQ(player.teleports[0].x, 19);

    // A 2D game measures on the x-y plane and keeps depth.
    instance->dimensionType = DimensionType::Dimension2D;
    // From y = 2 the aim at y = 40 is pulled back to 2 + 9 = 11 and z stays 55. In the next check
    // y is only 6 away, and a depth of -300 does not count as distance.
    EXPECT_EQ(warp->LimitAimPoint(player, 1, glm::vec3(10, 40, 55)), glm::vec3(10, 11, 55));
    EXPECT_EQ(warp->LimitAimPoint(player, 1, glm::vec3(10, 8, -300)), glm::vec3(10, 8, -300));
}

TEST_F(AreaSkillTest, DetectionMasksFallBackToTheGameDefaults)
{
    Engine::Ref<SimpleAreaAttackSkill> blast = Make<SimpleAreaAttackSkill>("blast");
    EXPECT_EQ(blast->TargetDetectionLayerMask(), instance->GetTargetLayerMask());
    EXPECT_EQ(blast->GroundDetectionLayerMask(), instance->GetAreaSkillGroundDetectionLayerMask());
    // Guards the two checks above: they would also pass if skill and instance both gave an empty
    // target mask.
    EXPECT_NE(blast->TargetDetectionLayerMask(), 0u);
    blast->overrideTargetDetectionLayerMask = true;
    blast->targetDetectionLayerMask = 1 << 9;
    // The flag decides, not the mask's value. A mask of 0 with the flag set means "detect nothing"
    // and must not be read as "not set".
    blast->overrideGroundDetectionLayerMask = true;
    blast->groundDetectionLayerMask = 0;
    EXPECT_EQ(blast->TargetDetectionLayerMask(), 1u << 9);
    EXPECT_EQ(blast->GroundDetectionLayerMask(), 0u) << "an overriding empty mask stays empty";
}

TEST_F(AreaSkillTest, AnAreaWithoutItsEntityTemplateLogsAndDoesNotWarp)
{
    Engine::Ref<SimpleAreaAttackSkill> molotov = Make<SimpleAreaAttackSkill>("molotov");
    // With the warp switched on, the empty teleport list below shows that the server gives up
    // before moving the user when there is no entity to spawn.
    molotov->isWarpToAimPosition = true;
    Engine::Ref<SimpleAreaBuffSkill> smoke = Make<SimpleAreaBuffSkill>("smoke");
    smoke->isWarpToAimPosition = true;
    TestSkillUser server;
    Engine::Testing::ExpectLoggedError("Unable to spawn area damage entity, skill ID: molotov");
    Engine::Testing::ExpectLoggedError("Unable to spawn area buff entity, skill ID: smoke");
    Apply(*molotov, server, glm::vec3(1, 0, 1));
    Apply(*smoke, server, glm::vec3(1, 0, 1));
    EXPECT_TRUE(server.teleports.empty());

    TestSkillUser client;
    client.isServer = false;
    Apply(*molotov, client, glm::vec3(1, 0, 1));
    Apply(*smoke, client, glm::vec3(1, 0, 2));
    // The client warps although the template is missing there too, once per cast and in cast
    // order. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(client.teleports, (std::vector<glm::vec3>{{1, 0, 1}, {1, 0, 2}}));

    EXPECT_TRUE(molotov->IsAttack());
    EXPECT_EQ(molotov->SkillType(), SkillType::Active);
    EXPECT_TRUE(molotov->HasCustomAimControls());
    EXPECT_EQ(molotov->GetCastFov(server, 1, false), 360);
    EXPECT_EQ(smoke->TryGetBuff(), &smoke->buff);
}

TEST_F(AreaSkillTest, AnAreaAttackOnAnEmptyHandDealsNothingOfTheDefaultElement)
{
    Engine::Ref<SimpleAreaAttackSkill> grenade = Make<SimpleAreaAttackSkill>("grenade");
    grenade->skillAttackType = SimpleAreaAttackSkill::SkillAttackType::BasedOnWeapon;
    grenade->weaponDamageMultiplicator = {0.5f, 0, {}};
    TestSkillUser thrower;
    const DamageMap none = grenade->GetAttackDamages(thrower, 1, true);
    // An empty hand still yields an entry for the default element, with a range of 0 to 0, so the
    // at() below finds its key.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none.at(physical), (MinMaxFloat{0, 0}));

    thrower.rightHandDamage = GameDataPair<DamageElement, MinMaxFloat>(physical, {10, 20});
    // The multiplicator adds to the weapon's damage instead of replacing it: 10 + 10 * 0.5 = 15
    // and 20 + 20 * 0.5 = 30.
    EXPECT_EQ(grenade->GetAttackDamages(thrower, 1, true).at(physical), (MinMaxFloat{15, 30}));

    grenade->skillAttackType = SimpleAreaAttackSkill::SkillAttackType::Normal;
    grenade->damageAmount = {physical, {{40, 60}, {10, 10}, {}}};
    // At level 2 the skill's own damage is 40 + 10 = 50 to 60 + 10 = 70. Half of the weapon's 10
    // to 20 is added, giving 55 to 80.
    EXPECT_EQ(grenade->GetAttackDamages(thrower, 2, false).at(physical), (MinMaxFloat{55, 80}));
}

TEST_F(AreaSkillTest, AResurrectionRevivesADeadPlayerAtItsRates)
{
    Engine::Ref<SimpleResurrectionSkill> revive = Make<SimpleResurrectionSkill>("revive");
    revive->buffDistance = {3, 0, {}};
    TestSkillUser medic;
    medic.skillLevels[revive.Get()] = 1;
    medic.data.SetCurrentHp(10);
    TestSkillUser fallen;
    fallen.isDead = true;
    fallen.maxHp = 1000;
    fallen.maxMp = 15;
    fallen.maxStamina = 0;
    fallen.position = {3.5f, 0, 0};
    // Target ids are looked up in the caster's world map, so 5 in the calls below means this
    // player.
    medic.world[5] = &fallen;

    UITextKeys message = UITextKeys::NONE;
    // A distance of 3.5 passes with a buffDistance of 3, while 4.5 fails further down: the check
    // leaves some slack beyond the configured value.
    EXPECT_TRUE(revive->CanUse(medic, 1, false, 5, message));
    fallen.isDead = false;
    EXPECT_FALSE(revive->CanUse(medic, 1, false, 5, message));
    // A living target and a non-player are refused without a message. Only the distance refusal
    // sets one, so the message has to be checked before that case.
    EXPECT_EQ(message, UITextKeys::NONE);
    fallen.isDead = true;
    fallen.isPlayer = false;
    EXPECT_FALSE(revive->CanUse(medic, 1, false, 5, message));
    EXPECT_EQ(message, UITextKeys::NONE);
    fallen.isPlayer = true;
    fallen.position = {4.5f, 0, 0};
    EXPECT_FALSE(revive->CanUse(medic, 1, false, 5, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);

    // The target is still 4.5 away, yet the cast revives it: the distance is checked by CanUse and
    // not again when the skill is applied.
    Apply(*revive, medic, std::nullopt, 5);
    // A tenth of each maximum comes back: 1000 gives 100, 15 gives 1.5 and ends as 2, and a
    // maximum of 0 stays 0.
    EXPECT_EQ(fallen.data.CurrentHp(), 100);
    EXPECT_EQ(fallen.data.CurrentMp(), 2);
    EXPECT_EQ(fallen.data.CurrentStamina(), 0);
    EXPECT_EQ(fallen.data.CurrentFood(), 10);
    EXPECT_EQ(fallen.respawnCalls, 1);
    ASSERT_EQ(fallen.buffsGiven.size(), 1u);
    EXPECT_EQ(fallen.buffsGiven[0].applier, &medic);

    // The living are left alone.
    fallen.isDead = false;
    fallen.data.SetCurrentHp(7);
    Apply(*revive, medic, std::nullopt, 5);
    EXPECT_EQ(fallen.data.CurrentHp(), 7);
    // Still 1 from the first cast, so the second neither healed nor respawned the living player.
    EXPECT_EQ(fallen.respawnCalls, 1);
}

}  // namespace
