#pragma once

#include "engine/base/ref.h"
#include "game/data/buff_type.h"
#include "game/data/game_data_helpers.h"
#include "game/instance/ui_text_keys.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

class ICharacterData;
class BaseSkill;
class VehicleType;
class AmmoType;
struct CharacterItem;
struct StatusEffectApplying;

/// A character as the skill rules see it: its records, the values of its stat cache, its inventory rules and the
/// entity around it. The character entities implement it; a skill keeps none, so every pointer it answers is for
/// the length of one call. Monsters and summons answer false to IsPlayerCharacter and skip the equipment tests.
class ISkillUser {
public:
    virtual ~ISkillUser() = default;

    virtual ICharacterData& Character() = 0;
    virtual const ICharacterData& Character() const = 0;
    /// A player character entity (the equipment, inventory and learned tests apply to it only).
    virtual bool IsPlayerCharacter() const = 0;
    virtual bool IsMonster() const = 0;
    virtual bool IsDead() const = 0;
    /// The game's network manager runs as a server here.
    virtual bool IsServer() const = 0;
    virtual std::int32_t PartyId() const = 0;

    // The stat cache.
    virtual std::int32_t MaxHp() const = 0;
    virtual std::int32_t MaxMp() const = 0;
    virtual std::int32_t MaxStamina() const = 0;
    virtual std::int32_t MaxFood() const = 0;
    virtual std::int32_t MaxWater() const = 0;
    /// The cached level of the skill, 0 when the character does not have it.
    virtual std::int32_t CachedSkillLevel(const BaseSkill& skill) const = 0;
    virtual const AttributeMap& CachedAttributes() const = 0;
    /// Absent when that hand holds no weapon.
    virtual std::optional<GameDataPair<DamageElement, MinMaxFloat>> RightHandWeaponDamage() const = 0;
    virtual std::optional<GameDataPair<DamageElement, MinMaxFloat>> LeftHandWeaponDamage() const = 0;
    virtual const DamageMap& IncreaseDamages() const = 0;
    virtual const DamageMap& IncreaseDamagesRate() const = 0;

    /// The type of the vehicle the character drives; empty when it rides none or is not in the driver's seat.
    virtual Engine::Ref<VehicleType> DrivenVehicleType() const = 0;

    // Learning, and the inventory and ammunition rules over the character's records.
    virtual float SkillPoint() const = 0;
    /// The soft currency that pays, the user's or the character's by the game's store mode.
    virtual std::int64_t SoftCurrency() const = 0;
    /// Without equipment bonuses, multiplier 1; a shortfall names its key in gameMessage.
    virtual bool HasEnoughAttributeAmounts(const AttributeMap& required, UITextKeys& gameMessage) const = 0;
    virtual bool HasEnoughSkillLevels(const SkillLevelMap& required, UITextKeys& gameMessage) const = 0;
    virtual bool HasEnoughCurrencyAmounts(const CurrencyMap& required, UITextKeys& gameMessage) const = 0;
    virtual bool HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const = 0;
    virtual std::int32_t CountNonEquipItems(std::int32_t dataId) const = 0;
    virtual bool DecreaseItems(std::int32_t dataId, std::int32_t amount) = 0;
    virtual void FillEmptySlots() = 0;
    virtual std::int32_t CountAllAmmos(const Engine::Ref<AmmoType>& ammoType) const = 0;
    virtual bool DecreaseAmmos(const Engine::Ref<AmmoType>& ammoType, std::int32_t amount,
                               DamageMap& increaseDamages) = 0;
    /// The weapon available for the hand (which may switch it) holds `amount` loaded ammunition.
    virtual bool ValidateWeaponAmmo(bool isLeftHand, std::int32_t amount) const = 0;
    virtual bool DecreaseWeaponAmmos(bool isLeftHand, std::int32_t amount, DamageMap& increaseDamages) = 0;
    /// One damage map per trigger for the weapon available for the hand.
    virtual std::vector<DamageMap> PrepareWeaponDamageAmounts(bool isLeftHand, const DamageMap& baseDamageAmounts,
                                                              std::int32_t triggerCount,
                                                              std::int32_t ammoAmountEachTrigger) = 0;

    // The world around the character.
    /// The spawned character entity with that object id, dead or alive; null when there is none.
    virtual ISkillUser* FindCharacter(std::uint32_t objectId) = 0;
    /// Alive characters within `distance`, the character itself excluded, each once.
    virtual std::vector<ISkillUser*> FindAliveCharacters(float distance, bool findForAlly, bool findForEnemy,
                                                         bool findForNeutral) = 0;
    /// This character counts `other` as an ally (the current map decides).
    virtual bool IsAlly(const ISkillUser& other) const = 0;
    /// Within distance + 1 of `target`, unhittable targets included.
    virtual bool IsInDistance(const ISkillUser& target, float distance) const = 0;
    /// The position of the movement transform (the feet).
    virtual glm::vec3 Position() const = 0;

    // What a skill does to the character (server side unless stated).
    virtual void ApplyBuff(std::int32_t dataId, BuffType type, std::int32_t level, ISkillUser& applier,
                           const CharacterItem& weapon) = 0;
    /// Each effect rolls this character's resistance on its own; those that get through become status-effect buffs
    /// (nothing for a level below 1).
    virtual void ApplyStatusEffects(const std::vector<StatusEffectApplying>& statusEffects, std::int32_t level,
                                    ISkillUser& applier, const CharacterItem& weapon) = 0;
    /// Removes the buff at that index of the character's buff list.
    virtual void RemoveBuffAt(int index) = 0;
    /// Moves to the position keeping the movement transform's rotation, without continuing the movement.
    virtual void Teleport(const glm::vec3& position) = 0;
    virtual void StopMove() = 0;
    /// Tells every client that the character respawned; true when the call was sent.
    virtual bool CallRpcOnRespawn() = 0;
};

}  // namespace Korvane
