/*
 * Feeds hit results to a damageable entity on a server and checks what its mirror on a joined
 * client is asked to show. The fixture registers the target's template with the server, and the
 * test registers the same template with the guest before spawning, so that both sides can build
 * the object. Results go in on the server's object, while the effects are read from the mirror. A
 * final hit takes the full damage path on an immune target, to show that the damage rules are
 * skipped there.
 */
#include "entity_test_support.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/data/damage_element.h"
#include "game/data/skills/skill.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/entity_info.h"
#include "game/instance/game_instance.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/net/network_identity.h"

#include <gtest/gtest.h>

#include <vector>

namespace combat_text_test {

using Korvane::CombatAmountType;
using Korvane::HitEffectsSourceType;

/// Answers every hit with the result it is told to give, and records what each observer is asked to show.
class Struck : public Korvane::DamageableEntity {
public:
    struct Shown {
        CombatAmountType type;
        HitEffectsSourceType source;
        int32_t sourceId;
    };

    // Equals the hit points the test sets, so the target stands at full health throughout.
    int32_t MaxHp() const override { return 100; }
    // Replaces the damage rules with a fixed answer. The counter goes up first, so a single run is
    // enough to break the later expectation that rulesRun is 0.
    void ApplyReceiveDamage(Korvane::HitBoxPosition, Engine::Vec3, const Korvane::EntityInfo&, Korvane::DamageMap&,
                            const Korvane::CharacterItem&, Engine::Ref<Korvane::BaseSkill>, int32_t, int32_t,
                            CombatAmountType& combatAmountType, int32_t& totalDamage) override
    {
        ++rulesRun;
        combatAmountType = CombatAmountType::NormalDamage;
        totalDamage = 7;
    }
    // Entries are kept in order of arrival, so back() is the newest hit and a grown size means
    // that a new one has come.
    void PlayHitEffects(CombatAmountType type, HitEffectsSourceType source, int32_t sourceId) override
    {
        shown.push_back({type, source, sourceId});
    }

    // Counted per object: the test reads this on the server's object, but reads shown on the
    // client's mirror.
    int rulesRun = 0;
    std::vector<Shown> shown;
};

constexpr int32_t StruckAsset = 841;

// Sets up the game instance singleton and the server's side of the target. A client that joins
// later has to register the template itself.
class CombatTextTest : public entity_test_support::EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        // Must be in place before the damage maps are built, because they use this element as a
        // key and the expected source depends on telling it from the others.
        instance->defaultDamageElement = Engine::Ref<Korvane::DamageElement>(
            Engine::DataAsset::Create<Korvane::DamageElement>("default")->GenerateDefaultDamageElement({}));
        struckTemplate = &Engine::CreateTemplate("struck");
        struckTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = StruckAsset;
        struckTemplate->AddComponent<Struck>();
        server->RegisterSpawnable(*struckTemplate);
    }

    void TearDown() override
    {
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::SceneObject* struckTemplate = nullptr;
};

TEST_F(CombatTextTest, EveryObserverIsToldTheResultAndWhichEffectsItCallsFor)
{
    entity_test_support::LocalManager* guest = Join();
    guest->RegisterSpawnable(*struckTemplate);
    Engine::Ref<Struck> struck = Spawn<Struck>(StruckAsset);
    ASSERT_TRUE(struck);
    struck->SetCurrentHp(100);
    Engine::Ref<Struck> seen;
    // The mirror appears only once messages have been stepped through. The condition also stores
    // it in seen, which the rest of the test uses.
    ASSERT_TRUE(StepUntil([&] {
        seen = Mirror<Struck>(*guest, struck->GetObjectId());
        return static_cast<bool>(seen);
    }));
    int missed = 0;
    seen->onDamageMissed.AddListener(*seen, [&missed] { ++missed; });

    auto fire = Engine::DataAsset::Create<Korvane::DamageElement>("fire");
    auto spell = Engine::DataAsset::Create<Korvane::Skill>("spell");
    // Both elements carry the same range of 1 to 1, so the amounts cannot explain why fire is
    // picked: only its not being the default can.
    const Korvane::DamageMap mixed{{instance->defaultDamageElement, Korvane::MinMaxFloat{1, 1}},
                                   {fire, Korvane::MinMaxFloat{1, 1}}};
    struct Case {
        const char* what;
        CombatAmountType type;
        Korvane::DamageMap amounts;
        Engine::Ref<Korvane::BaseSkill> skill;
        bool overTime;
        HitEffectsSourceType source;
        int32_t sourceId;
    };
    // The miss and the damage over time keep the spell on purpose. The first row shows that a
    // skill normally gives the source, so None in those rows proves that the type and the overTime
    // flag take precedence over it.
    const Case cases[] = {
        {"a skill's hit", CombatAmountType::NormalDamage, mixed, spell, false, HitEffectsSourceType::Skill,
         spell->DataId()},
        {"the first element that is not the default",
         CombatAmountType::CriticalDamage,
         mixed,
         {},
         false,
         HitEffectsSourceType::DamageElement,
         fire->DataId()},
        {"no amounts at all", CombatAmountType::BlockedDamage, {}, {}, false, HitEffectsSourceType::DamageElement, 0},
        {"a miss", CombatAmountType::Miss, mixed, spell, false, HitEffectsSourceType::None, 0},
        {"damage over time", CombatAmountType::NormalDamage, mixed, spell, true, HitEffectsSourceType::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the hit, so that the wait below ends on this case's entry and not on one
        // left by the case before.
        const std::size_t before = seen->shown.size();
        struck->ReceivedDamage(Korvane::HitBoxPosition::Body, {}, Korvane::EntityInfo{}, c.amounts, c.type, 7,
                               Korvane::CharacterItem{}, c.skill, 1, Korvane::CharacterBuff::Empty, c.overTime);
        ASSERT_TRUE(StepUntil([&] { return seen->shown.size() > before; }));
        EXPECT_EQ(seen->shown.back().type, c.type);
        EXPECT_EQ(seen->shown.back().source, c.source);
        EXPECT_EQ(seen->shown.back().sourceId, c.sourceId);
    }
    // Only one of the five rows is a miss, so one notice on the mirror is right; a higher count
    // would mean that another type raised it too.
    EXPECT_EQ(missed, 1);

    // An immune target runs none of its rules and still tells everyone: Immune, nothing to show.
    struck->SetIsImmune(true);
    const std::size_t before = seen->shown.size();
    struck->ApplyDamage(Korvane::HitBoxPosition::Body, {}, Korvane::EntityInfo{}, mixed, Korvane::CharacterItem{}, {},
                        0, 1);
    ASSERT_TRUE(StepUntil([&] { return seen->shown.size() > before; }));
    EXPECT_EQ(seen->shown.back().type, CombatAmountType::Immune);
    // Covers the five cases above as well: ReceivedDamage was handed a finished result, so it had
    // no reason to run the rules or take hit points.
    EXPECT_EQ(struck->rulesRun, 0);
    EXPECT_EQ(struck->CurrentHp(), 100);
}

}  // namespace combat_text_test

DESCRIBE(combat_text_test::Struck, Korvane::DamageableEntity);
