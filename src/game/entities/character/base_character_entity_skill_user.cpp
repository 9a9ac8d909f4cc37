/*
 * Answers the questions skill code asks of its user and carries out the changes it requests, on
 * behalf of a character entity. Stats, skill levels and weapon damage are read from CachedData and
 * fall back to zero, an empty map or no value while there is no cache. Item, ammo and requirement
 * calls are handed to the shared character extension functions with this entity as the character.
 * Where another skill user comes in, it is first cast back to a character entity, and each method
 * picks its own result for a failed cast.
 */
#include "game/entities/character/base_character_entity.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_use_checks.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/character_requirements.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace base_character_entity_skill_user {

const AttributeMap& NoAttributes()
{
    // A function-local static gives the fallback a lifetime as long as the program, so
    // CachedAttributes can return it by reference.
    static const AttributeMap empty;
    return empty;
}

const DamageMap& NoDamages()
{
    static const DamageMap empty;
    return empty;
}

std::optional<GameDataPair<DamageElement, MinMaxFloat>> ToPair(const std::optional<WeaponDamage>& damage)
{
    // An absent damage stays absent rather than becoming a zero range, so callers can tell "no
    // weapon damage" from "damage of 0".
    if (!damage)
        return std::nullopt;
    return GameDataPair<DamageElement, MinMaxFloat>{damage->first, damage->second};
}

/// The character entity behind a skill user; every skill user in the game is one.
const BaseCharacterEntity* AsEntity(const ISkillUser& user)
{
    return dynamic_cast<const BaseCharacterEntity*>(&user);
}

uint32_t CharacterLayersMask()
{
    // With no game instance there are no configured layers to combine, so all 32 bits are set and
    // the search is not narrowed by layer.
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance)
        return ~0u;
    return instance->playerLayer.Mask() | instance->playingLayer.Mask() | instance->monsterLayer.Mask();
}

}  // namespace base_character_entity_skill_user

bool BaseCharacterEntity::IsPlayerCharacter() const
{
    // The test is on the runtime type: it succeeds when the concrete class behind this entity also
    // implements the player data interface. SoftCurrency and HasEnoughCurrencyAmounts tell players
    // apart by the same cast.
    return dynamic_cast<const IPlayerCharacterData*>(this) != nullptr;
}

int32_t BaseCharacterEntity::PartyId() const
{
    return GetInfo().PartyId;
}

// Finds the level by walking the cached skills and comparing addresses, so the argument must be
// the same skill object the cache refers to, not an equal copy. A result of 0 means either that
// there is no cache yet or that the skill is not in it.
int32_t BaseCharacterEntity::CachedSkillLevel(const BaseSkill& skill) const
{
    if (!CachedData)
        return 0;
    for (const auto& [cached, level] : CachedData->Skills()) {
        if (cached.Get() == &skill)
            return level;
    }
    return 0;
}

// Returns a borrowed reference, either from the cache or to the shared empty map. Copy the map if
// it has to outlive the current CachedData.
const AttributeMap& BaseCharacterEntity::CachedAttributes() const
{
    return CachedData ? CachedData->Attributes() : base_character_entity_skill_user::NoAttributes();
}

std::optional<GameDataPair<DamageElement, MinMaxFloat>> BaseCharacterEntity::RightHandWeaponDamage() const
{
    return CachedData ? base_character_entity_skill_user::ToPair(CachedData->RightHandWeaponDamage()) : std::nullopt;
}

std::optional<GameDataPair<DamageElement, MinMaxFloat>> BaseCharacterEntity::LeftHandWeaponDamage() const
{
    return CachedData ? base_character_entity_skill_user::ToPair(CachedData->LeftHandWeaponDamage()) : std::nullopt;
}

const DamageMap& BaseCharacterEntity::IncreaseDamages() const
{
    return CachedData ? CachedData->IncreaseDamages() : base_character_entity_skill_user::NoDamages();
}

const DamageMap& BaseCharacterEntity::IncreaseDamagesRate() const
{
    return CachedData ? CachedData->IncreaseDamagesRate() : base_character_entity_skill_user::NoDamages();
}

Engine::Ref<VehicleType> BaseCharacterEntity::DrivenVehicleType() const
{
    Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity();
    // Being seated is not enough: a passenger who is not the driver gets the same empty result as
    // a character on foot.
    if (!vehicle || !VehicleEntityExtensions::IsDriver(vehicle, PassengingVehicleSeatIndex()))
        return {};
    return vehicle->VehicleType();
}

int64_t BaseCharacterEntity::SoftCurrency() const
{
    const auto* player = dynamic_cast<const IPlayerCharacterData*>(this);
    return player ? PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*player) : 0;
}

bool BaseCharacterEntity::HasEnoughAttributeAmounts(const AttributeMap& required, UITextKeys& gameMessage) const
{
    // The callee fills in the current amounts as well as the verdict; this interface needs only
    // the verdict and the message, so the map is dropped on return.
    AttributeMap current;
    return CharacterDataExtensions::HasEnoughAttributeAmounts(*this, required, false, gameMessage, current, 1);
}

bool BaseCharacterEntity::HasEnoughSkillLevels(const SkillLevelMap& required, UITextKeys& gameMessage) const
{
    SkillLevelMap current;
    return CharacterDataExtensions::HasEnoughSkillLevels(*this, required, false, gameMessage, current, 1);
}

bool BaseCharacterEntity::HasEnoughCurrencyAmounts(const CurrencyMap& required, UITextKeys& gameMessage) const
{
    // Clearing the message first keeps a text left by an earlier check from surviving a successful
    // one.
    gameMessage = UITextKeys::NONE;
    if (const auto* player = dynamic_cast<const IPlayerCharacterData*>(this)) {
        CurrencyMap current;
        return PlayerCharacterDataExtensions::HasEnoughCurrencyAmounts(*player, required, gameMessage, current);
    }
    // A character without player data has no currency to compare. An empty requirement therefore
    // passes, and a map with entries fails with the currency message.
    if (required.empty())
        return true;
    gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
    return false;
}

bool BaseCharacterEntity::HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const
{
    ItemAmountMap current;
    return CharacterDataExtensions::HasEnoughNonEquipItemAmounts(this, required, gameMessage, current);
}

int32_t BaseCharacterEntity::CountNonEquipItems(int32_t dataId) const
{
    return CharacterDataExtensions::CountNonEquipItems(this, dataId);
}

bool BaseCharacterEntity::DecreaseItems(int32_t dataId, int32_t amount)
{
    return CharacterDataExtensions::DecreaseItems(static_cast<ICharacterData&>(*this), dataId, amount);
}

void BaseCharacterEntity::FillEmptySlots()
{
    CharacterDataExtensions::FillEmptySlots(static_cast<ICharacterData&>(*this));
}

int32_t BaseCharacterEntity::CountAllAmmos(const Engine::Ref<AmmoType>& ammoType) const
{
    return CharacterDataExtensions::CountAllAmmos(this, ammoType.Get());
}

bool BaseCharacterEntity::DecreaseAmmos(const Engine::Ref<AmmoType>& ammoType, int32_t amount,
                                        DamageMap& increaseDamages)
{
    return CharacterDataExtensions::DecreaseAmmos(static_cast<ICharacterData&>(*this), ammoType.Get(), amount,
                                                  increaseDamages);
}

bool BaseCharacterEntity::ValidateWeaponAmmo(bool isLeftHand, int32_t amount) const
{
    const CharacterItem weapon = CharacterDataExtensions::GetAvailableWeapon(*this, isLeftHand);
    return CharacterDataExtensions::ValidateAmmo(*this, weapon, amount);
}

bool BaseCharacterEntity::DecreaseWeaponAmmos(bool isLeftHand, int32_t amount, DamageMap& increaseDamages)
{
    // The weapon is a const local, so the ammo change cannot be made through it. The entity is
    // passed as the mutable side, together with the hand the weapon was taken from.
    const CharacterItem weapon = CharacterDataExtensions::GetAvailableWeapon(*this, isLeftHand);
    return CharacterDataExtensions::DecreaseAmmos(static_cast<ICharacterData&>(*this), weapon, isLeftHand, amount,
                                                  increaseDamages);
}

std::vector<DamageMap> BaseCharacterEntity::PrepareWeaponDamageAmounts(bool isLeftHand,
                                                                       const DamageMap& baseDamageAmounts,
                                                                       int32_t triggerCount,
                                                                       int32_t ammoAmountEachTrigger)
{
    const CharacterItem weapon = CharacterDataExtensions::GetAvailableWeapon(*this, isLeftHand);
    return CharacterDataExtensions::PrepareDamageAmounts(*this, weapon, isLeftHand, baseDamageAmounts, triggerCount,
                                                         ammoAmountEachTrigger, true);
}

// Resolves a network object id to a character. The result is null for id 0, without a manager, for
// an id that is not spawned, and for a spawned object that has no character component. The pointer
// is not owning: the references used for the lookup are released on return, so it must not be kept
// beyond the entity's life.
ISkillUser* BaseCharacterEntity::FindCharacter(uint32_t objectId)
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager || objectId == 0)
        return nullptr;
    Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(objectId);
    if (!identity)
        return nullptr;
    Engine::Ref<BaseCharacterEntity> character = identity->GetComponent<BaseCharacterEntity>();
    return character ? character.Get() : nullptr;
}

std::vector<ISkillUser*> BaseCharacterEntity::FindAliveCharacters(float distance, bool findForAlly, bool findForEnemy,
                                                                  bool findForNeutral)
{
    std::vector<ISkillUser*> result;
    // The cast keeps the bit pattern, so the "all layers" mask ~0u arrives as -1 with every bit
    // still set.
    const auto mask = static_cast<int32_t>(base_character_entity_skill_user::CharacterLayersMask());
    for (const Engine::Ref<BaseCharacterEntity>& found :
         FindAliveEntities<BaseCharacterEntity>(distance, findForAlly, findForEnemy, findForNeutral, mask, false, 0)) {
        // The user itself is left out, so a skill that should also affect its user has to add it
        // separately.
        if (!found || found.Get() == this)
            continue;
        // Keeps the first occurrence and the search order. If the search yields A, B, A, the
        // result is A, B, and an area effect does not hit A twice.
        if (std::find(result.begin(), result.end(), found.Get()) == result.end())
            result.push_back(found.Get());
    }
    return result;
}

bool BaseCharacterEntity::IsAlly(const ISkillUser& other) const
{
    // A skill user that is not a character entity has no entity info to compare and counts as not
    // allied.
    const BaseCharacterEntity* entity = base_character_entity_skill_user::AsEntity(other);
    return entity != nullptr && IsAlly(entity->GetInfo());
}

bool BaseCharacterEntity::IsInDistance(const ISkillUser& target, float distance) const
{
    const BaseCharacterEntity* entity = base_character_entity_skill_user::AsEntity(target);
    if (entity == nullptr)
        return false;
    // This is a 3D distance between the entities' own transforms, so height counts. The limit is
    // inclusive and widened by the buffer. Position() reads the movement transform instead, so
    // measuring from it can give a different result.
    return glm::distance(GetTransform().Position(), entity->GetTransform().Position()) <=
           distance + FIND_ENTITY_DISTANCE_BUFFER;
}

glm::vec3 BaseCharacterEntity::Position() const
{
    return MovementTransform().Position();
}

void BaseCharacterEntity::ApplyBuff(int32_t dataId, BuffType type, int32_t level, ISkillUser& applier,
                                    const CharacterItem& weapon)
{
    const BaseCharacterEntity* entity = base_character_entity_skill_user::AsEntity(applier);
    // Forwards to the overload that takes entity info. An applier that is not a character entity
    // does not block the buff; it is applied with empty info as its source.
    ApplyBuff(dataId, type, level, entity ? entity->GetInfo() : EntityInfo::Empty, weapon);
}

void BaseCharacterEntity::ApplyStatusEffects(const std::vector<StatusEffectApplying>& statusEffects, int32_t level,
                                             ISkillUser& applier, const CharacterItem& weapon)
{
    const BaseCharacterEntity* entity = base_character_entity_skill_user::AsEntity(applier);
    CharacterDataExtensions::ApplyStatusEffect(&statusEffects, level, entity ? entity->GetInfo() : EntityInfo::Empty,
                                               weapon, Engine::Ref<BaseCharacterEntity>(*this));
}

void BaseCharacterEntity::RemoveBuffAt(int index)
{
    // An index that no longer exists is ignored. Removal shifts later buffs down: after removing
    // index 1 of three, the former index 2 is at 1, so several removals should run from the
    // highest index to the lowest.
    if (index < 0 || index >= buffs.Count())
        return;
    buffs.RemoveAt(index);
}

void BaseCharacterEntity::Teleport(const glm::vec3& position)
{
    // Keeps the current facing by passing the movement transform's own rotation along with the new
    // position.
    Teleport(position, MovementTransform().Rotation(), false);
}

}  // namespace Korvane
