/*
 * Provides a skill user, a skill and a character class whose answers come from public fields, so
 * that a test can set up a situation by assignment. Skill rules call the user through ISkillUser:
 * queries read the fields, and actions change the stocks or leave a record to be checked
 * afterwards. The skill and the class do the same for BaseSkill and BaseCharacter. The pointers
 * held here are not owned, so the objects they name must live as long as they are used.
 */
#pragma once

#include "data_fixtures.h"
#include "game/character/character_data.h"
#include "game/character/player_character_data.h"
#include "game/data/base_character.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill.h"
#include "game/data/skills/skill_user.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Korvane::Testing {

/// A character that skill rules act on, over a real player record. Its cache values, inventory counts and world are
/// set by the test; every buff given and every teleport is recorded.
class TestSkillUser : public ISkillUser {
public:
    // One ApplyBuff call. The applier is kept as a pointer, so a test can compare it with the
    // address of the user it expects.
    struct GivenBuff {
        std::int32_t dataId = 0;
        BuffType type = BuffType::SkillBuff;
        std::int32_t level = 0;
        const ISkillUser* applier = nullptr;
    };

    // Holds the current HP, MP and the like, as well as buffs, summons and equipment. The maximums
    // are separate fields below and do not follow from this record.
    PlayerCharacterData data;
    // By default the user is a living player on the server. A monster needs isPlayer cleared as
    // well as isMonster set, since the two flags are independent.
    bool isPlayer = true;
    bool isMonster = false;
    bool isDead = false;
    bool isServer = true;
    std::int32_t partyId = 0;
    std::int32_t maxHp = 100, maxMp = 100, maxStamina = 100, maxFood = 100, maxWater = 100;
    // Learned levels by the skill's address; a skill that is not listed has level 0.
    std::map<const BaseSkill*, std::int32_t> skillLevels;
    AttributeMap attributes;
    // No value means that the hand has no weapon damage to report.
    std::optional<GameDataPair<DamageElement, MinMaxFloat>> rightHandDamage;
    std::optional<GameDataPair<DamageElement, MinMaxFloat>> leftHandDamage;
    DamageMap increaseDamages;
    DamageMap increaseDamagesRate;
    float skillPoint = 0;
    std::int64_t softCurrency = 0;
    std::map<std::int32_t, std::int32_t> items;  ///< Non-equipped amounts by data id.
    // One store for both hands, separate from ammoByType: it is read when ammunition is asked of
    // the weapon rather than by type.
    std::int32_t loadedAmmo = 0;
    std::map<std::uint32_t, TestSkillUser*> world;  ///< Spawned characters by object id.
    std::vector<TestSkillUser*> around;             ///< What FindAliveCharacters answers.
    // Matched by address and in one direction: listing another user here does not make this one
    // its ally. The user is not its own ally unless it is listed.
    std::vector<TestSkillUser*> allies;
    glm::vec3 position{0, 0, 0};
    std::vector<GivenBuff> buffsGiven;
    std::vector<glm::vec3> teleports;
    int fillEmptySlotsCalls = 0;

    // Both overloads give the same record, so changes made through one are seen through the other.
    ICharacterData& Character() override { return data; }
    const ICharacterData& Character() const override { return data; }
    bool IsPlayerCharacter() const override { return isPlayer; }
    bool IsMonster() const override { return isMonster; }
    bool IsDead() const override { return isDead; }
    bool IsServer() const override { return isServer; }
    std::int32_t PartyId() const override { return partyId; }
    std::int32_t MaxHp() const override { return maxHp; }
    std::int32_t MaxMp() const override { return maxMp; }
    std::int32_t MaxStamina() const override { return maxStamina; }
    std::int32_t MaxFood() const override { return maxFood; }
    std::int32_t MaxWater() const override { return maxWater; }
    std::int32_t CachedSkillLevel(const BaseSkill& skill) const override;
    const AttributeMap& CachedAttributes() const override { return attributes; }
    std::optional<GameDataPair<DamageElement, MinMaxFloat>> RightHandWeaponDamage() const override
    {
        return rightHandDamage;
    }
    std::optional<GameDataPair<DamageElement, MinMaxFloat>> LeftHandWeaponDamage() const override
    {
        return leftHandDamage;
    }
    const DamageMap& IncreaseDamages() const override { return increaseDamages; }
    const DamageMap& IncreaseDamagesRate() const override { return increaseDamagesRate; }
    Engine::Ref<VehicleType> DrivenVehicleType() const override { return {}; }
    float SkillPoint() const override { return skillPoint; }
    std::int64_t SoftCurrency() const override { return softCurrency; }
    // These three requirements are met whatever is asked, and the message is left untouched. A
    // test cannot make a check fail through attributes, skill levels or currencies.
    bool HasEnoughAttributeAmounts(const AttributeMap&, UITextKeys&) const override { return true; }
    bool HasEnoughSkillLevels(const SkillLevelMap&, UITextKeys&) const override { return true; }
    bool HasEnoughCurrencyAmounts(const CurrencyMap&, UITextKeys&) const override { return true; }
    bool HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const override;
    std::int32_t CountNonEquipItems(std::int32_t dataId) const override;
    bool DecreaseItems(std::int32_t dataId, std::int32_t amount) override;
    void FillEmptySlots() override { ++fillEmptySlotsCalls; }
    std::int32_t CountAllAmmos(const Engine::Ref<AmmoType>& ammoType) const override;
    bool DecreaseAmmos(const Engine::Ref<AmmoType>& ammoType, std::int32_t amount, DamageMap&) override;
    // Checks without spending; DecreaseWeaponAmmos is the call that takes the ammunition.
    bool ValidateWeaponAmmo(bool, std::int32_t amount) const override { return loadedAmmo >= amount; }
    bool DecreaseWeaponAmmos(bool, std::int32_t amount, DamageMap&) override;
    // Gives one unchanged copy of the base damage for each trigger, so a count of 3 returns three
    // equal maps. The count must not be negative, because it is converted to an unsigned size. No
    // ammunition is spent here.
    std::vector<DamageMap> PrepareWeaponDamageAmounts(bool, const DamageMap& base, std::int32_t triggerCount,
                                                      std::int32_t) override
    {
        return std::vector<DamageMap>(static_cast<std::size_t>(triggerCount), base);
    }
    ISkillUser* FindCharacter(std::uint32_t objectId) override;
    std::vector<ISkillUser*> FindAliveCharacters(float, bool findForAlly, bool, bool findForNeutral) override;
    bool IsAlly(const ISkillUser& other) const override;
    bool IsInDistance(const ISkillUser& target, float distance) const override;
    glm::vec3 Position() const override { return position; }
    void ApplyBuff(std::int32_t dataId, BuffType type, std::int32_t level, ISkillUser& applier,
                   const CharacterItem& weapon) override;
    // Keeps how many effects were passed rather than the effects themselves, and applies none of
    // them.
    void ApplyStatusEffects(const std::vector<StatusEffectApplying>& statusEffects, std::int32_t level,
                            ISkillUser& applier, const CharacterItem&) override
    {
        statusEffectCalls.push_back({statusEffects.size(), level, &applier});
    }
    void RemoveBuffAt(int index) override { data.Buffs().RemoveAt(index); }
    // Records the target but leaves position as it was, so distance checks afterwards still use
    // the old place.
    void Teleport(const glm::vec3& target) override { teleports.push_back(target); }
    void StopMove() override {}
    // Counts the call and reports success; the user stays dead or alive as isDead says.
    bool CallRpcOnRespawn() override
    {
        ++respawnCalls;
        return true;
    }

    int respawnCalls = 0;
    // One ApplyStatusEffects call, with the number of effects it was given.
    struct StatusEffectCall {
        std::size_t count;
        std::int32_t level;
        ISkillUser* applier;
    };
    std::vector<StatusEffectCall> statusEffectCalls;
    // Read and spent by CountAllAmmos and DecreaseAmmos; a type that is not listed counts as 0.
    std::map<std::int32_t, std::int32_t> ammoByType;  ///< Ammunition by ammo type data id.
    // While this is false, FindAliveCharacters leaves out those who are not allies, even when the
    // caller asks for neutrals.
    bool neutralsAround = false;
};

/// A skill of no particular kind: it reports the level each trigger ran at and may require a target.
class FixtureSkill : public BaseSkill {
public:
    bool requiresTarget = false;
    // The same for any user, level and hand.
    float castDistanceAmount = 5;
    std::vector<std::int32_t> appliedLevels;
    // Without a value the skill has nothing to summon. TryGetSummon points into this field, so a
    // change made between two uses takes effect on the next one.
    std::optional<SkillSummon> summonData;

    // The type is written with its namespace because, inside the class, the plain name means this
    // method.
    Korvane::SkillType SkillType() const override { return Korvane::SkillType::Active; }
    bool RequiredTarget() const override { return requiresTarget; }
    float GetCastDistance(const ISkillUser&, std::int32_t, bool) const override { return castDistanceAmount; }
    const SkillSummon* TryGetSummon() const override { return summonData ? &*summonData : nullptr; }
    // Notes the level it was given and does nothing else. An empty appliedLevels therefore means
    // that the skill was never triggered.
    void ApplySkillImplement(ISkillUser&, std::int32_t level, bool, const CharacterItem&, std::int32_t, std::uint8_t,
                             std::uint8_t, const Engine::Ref<ActionDamageAmounts>&, std::uint32_t,
                             const AimPosition&) override
    {
        appliedLevels.push_back(level);
    }
};

/// A character class with a skill table set by the test.
class FixtureCharacter : public BaseCharacter {
public:
    // Returned by reference below, so skills added after the class is registered are seen too.
    SkillLevelMap skills;
    const SkillLevelMap& CacheSkillLevels() override { return skills; }
};

}  // namespace Korvane::Testing
