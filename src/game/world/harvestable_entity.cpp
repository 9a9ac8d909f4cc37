/*
 * Carries a harvestable node through hits, depletion and return. ApplyReceiveDamage works out the
 * yield, hands it over and lowers the HP; ReceivedDamage informs the gameplay rule and calls
 * DestroyAndRespawn once the HP is below 1. From there either the spawn area is asked for a new
 * node, or a node placed in the scene waits in RespawnRoutine and is spawned again. The
 * _isDestroyed flag limits removal to once per life, and InitStats starts the next life by
 * clearing it and refilling the HP.
 */
#include "game/world/harvestable_entity.h"

#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/harvestable.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill_enums.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/entity_info.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"
#include "game/world/harvestable_spawn_area.h"
#include "game/world/item_drop_entity.h"
#include "game/world/world_network.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/rotation.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>
#include <limits>

namespace Korvane {

namespace harvestable_entity {

/// Float to int toward zero, held inside the int range (NaN gives 0).
int32_t Truncate(float value)
{
    // NaN is the one value that differs from itself; it has to go first, as both range tests below
    // are false for it.
    if (!(value == value))
        return 0;
    // As a float the int maximum rounds up to 2147483648, which no longer fits, so equality must
    // be caught too. Casting a value outside the range is undefined behaviour. Inside it, 7.9
    // gives 7 and -7.9 gives -7.
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<float>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace harvestable_entity

HarvestableEntity::HarvestableEntity()
{
    // Makes the method known as a broadcast, which the Call in CallRpcOnHarvestableDestroy relies
    // on.
    RegisterCall(Engine::CallKind::Broadcast, &HarvestableEntity::RpcOnHarvestableDestroy);
}

HarvestableEntity::~HarvestableEntity() = default;

void HarvestableEntity::InitStats()
{
    // Without this reset a node that came back could not be removed a second time, since
    // DestroyAndRespawn returns early while the flag is set.
    _isDestroyed = false;
    SetCurrentHp(MaxHp());
}

void HarvestableEntity::SetSpawnArea(Engine::Ref<HarvestableSpawnArea> spawnArea,
                                     const AssetReferenceHarvestableEntity& spawnRemotePrefab, int32_t spawnLevel,
                                     Engine::Vec3 spawnPosition)
{
    // DestroyAndRespawn passes these values back to the area to order the replacement. A set
    // _spawnArea also tells OnSetup to leave _spawnPosition alone.
    _spawnArea = std::move(spawnArea);
    _spawnRemotePrefab = spawnRemotePrefab;
    _spawnLevel = spawnLevel;
    _spawnPosition = spawnPosition;
}

void HarvestableEntity::CallRpcOnHarvestableDestroy()
{
    Call(&HarvestableEntity::RpcOnHarvestableDestroy);
}

void HarvestableEntity::RpcOnHarvestableDestroy()
{
    onHarvestableDestroy.Invoke();
}

void HarvestableEntity::ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                           const EntityInfo& instigator, DamageMap& damageAmounts,
                                           const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                           int32_t skillLevel, int32_t randomSeed, CombatAmountType& combatAmountType,
                                           int32_t& totalDamage)
{
    (void)position;
    (void)damageAmounts;
    // Stays null when the instigator is not a character. There is then no experience to give, and
    // the yield goes to the ground.
    Engine::Ref<BaseCharacterEntity> attacker;
    instigator.TryGetEntity(attacker);

    float harvestDamage = 0;
    const HarvestItemRandomizer* items = nullptr;
    if (harvestable) {
        // A missing skill or a skill level below 1 counts as a weapon hit. Otherwise the skill's
        // harvest type decides, and a type that is neither of the two leaves the damage at 0 with
        // no items.
        bool byWeapon = !skill || skillLevel < 1;
        bool bySkill = false;
        if (!byWeapon) {
            const HarvestType type = skill->HarvestType();
            byWeapon = type == HarvestType::BasedOnWeapon;
            bySkill = type == HarvestType::BasedOnSkill;
        }
        if (byWeapon) {
            Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
            if (weaponItem && weaponItem->WeaponType()) {
                const auto& effectiveness = harvestable->CacheHarvestEffectivenesses();
                const auto& itemLists = harvestable->CacheHarvestItems();
                auto foundEffectiveness = effectiveness.find(weaponItem->WeaponType());
                auto foundItems = itemLists.find(weaponItem->WeaponType());
                // The weapon type must be in both tables. If either lacks it, the hit harvests
                // nothing and passes 0 to the damage rule.
                if (foundEffectiveness != effectiveness.end() && foundItems != itemLists.end()) {
                    // The roll for the weapon's level is scaled by the node's effectiveness: a
                    // roll of 12 at 1.5 gives 18.
                    harvestDamage = weaponItem->HarvestDamageAmount().GetAmount(weapon.level).Random(randomSeed) *
                                    foundEffectiveness->second.damageEffectiveness;
                    items = &foundItems->second;
                }
            }
        } else if (bySkill) {
            const auto& effectiveness = harvestable->CacheSkillHarvestEffectivenesses();
            const auto& itemLists = harvestable->CacheSkillHarvestItems();
            auto foundEffectiveness = effectiveness.find(skill);
            auto foundItems = itemLists.find(skill);
            // Same rule as for weapons, but keyed by the skill itself and rolled for the skill's
            // level.
            if (foundEffectiveness != effectiveness.end() && foundItems != itemLists.end()) {
                harvestDamage = skill->HarvestDamageAmount().GetAmount(skillLevel).Random(randomSeed) *
                                foundEffectiveness->second.damageEffectiveness;
                items = &foundItems->second;
            }
        }
    }

    if (items) {
        const ItemDropForHarvestable picked = items->TakeOne();
        if (picked.item) {
            // Fractions are lost per hit and not carried over: 18 damage at 0.25 per point is 4.5
            // and gives 4, while 3 damage is 0.75 and gives 0.
            const int32_t count = harvestable_entity::Truncate(harvestDamage * picked.amountPerDamage);
            bool added = false;
            if (attacker) {
                // A yield that truncates to nothing gives no item, but the experience still counts.
                if (count >= 1 && collectType == HarvestableCollectType::CollectToInventory &&
                    !CharacterDataExtensions::IncreasingItemsWillOverwhelming(*attacker, picked.item->DataId(),
                                                                              count)) {
                    const CharacterItem gained = CharacterItem::Create(picked.item->DataId(), 1, count);
                    // The reward notice follows a successful insert, so a failed one leaves added
                    // false and the item is dropped below instead.
                    if (CharacterDataExtensions::IncreaseItems(*attacker, gained)) {
                        attacker->OnRewardItem(RewardGivenType::Harvestable, gained);
                        CharacterDataExtensions::FillEmptySlots(*attacker);
                        added = true;
                    }
                }
                // Experience follows the harvest damage, not the item count or where the item
                // went: 18 damage at 2 per point gives 36. A hit that picks no item gives none.
                attacker->RewardExp(
                    harvestable_entity::Truncate(harvestDamage * static_cast<float>(harvestable->expPerDamage)), 1.0f,
                    RewardGivenType::Harvestable, 1, 1);
            }
            // Catches what did not reach an inventory: nodes set to drop, a full inventory, a
            // failed insert or no attacker. The added flag prevents handing the yield out twice.
            if (!added && count >= 1) {
                ItemDropEntity::Drop(Engine::Ref<BaseGameEntity>(*this), RewardGivenType::Harvestable,
                                     CharacterItem::Create(picked.item->DataId(), 1, count), {})
                    .Forget();
            }
        }
    }

    combatAmountType = CombatAmountType::NormalDamage;
    int32_t total = 0;
    // The rule turns harvest damage into HP loss; without a rule the total stays 0 and the node
    // loses nothing.
    if (Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule())
        total = rule->GetTotalDamage(fromPosition, instigator, *this, harvestDamage, weapon, skill.Get(), skillLevel);
    // A negative total would raise the HP in the subtraction below.
    if (total < 0)
        total = 0;
    totalDamage = total;
    SetCurrentHp(CurrentHp() - total);
}

void HarvestableEntity::ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                       const DamageMap& damageAmounts, CombatAmountType combatAmountType,
                                       int32_t totalDamage, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                       int32_t skillLevel, const CharacterBuff& buff, bool isDamageOverTime)
{
    DamageableEntity::ReceivedDamage(position, fromPosition, instigator, damageAmounts, combatAmountType, totalDamage,
                                     weapon, skill, skillLevel, buff, isDamageOverTime);
    Engine::Ref<BaseCharacterEntity> attacker;
    instigator.TryGetEntity(attacker);
    if (Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule())
        rule->OnHarvestableReceivedDamage(attacker.Get(), *this, combatAmountType, totalDamage, weapon, skill.Get(),
                                          skillLevel, buff, isDamageOverTime);
    // Further hits on a depleted node come through here again; _isDestroyed stops them from
    // ordering a second respawn.
    if (CurrentHp() < 1)
        DestroyAndRespawn();
}

void HarvestableEntity::DestroyAndRespawn()
{
    if (!IsServer())
        return;
    // Placed ahead of the flag test, so that late hits during destroyDelay also leave the HP at 0.
    SetCurrentHp(0);
    if (_isDestroyed)
        return;
    // Set before the broadcast and the respawn request, so a listener that leads back here finds
    // the removal already under way.
    _isDestroyed = true;
    CallRpcOnHarvestableDestroy();
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (manager && identity)
        manager->NetworkDestroy(*identity, destroyDelay);
    if (_spawnArea) {
        // Both delays count from now: with 2 and 5 the object goes after 2 seconds and the new one
        // is due after 7. The last argument hands the same respawn delay on to the new node.
        _spawnArea->Spawn(_spawnRemotePrefab, _spawnLevel, destroyDelay + destroyRespawnDelay, destroyRespawnDelay);
        return;
    }
    // A node with neither an area nor a place in the scene does not come back.
    if (identity && identity->isSceneObject)
        RespawnRoutine(destroyDelay + destroyRespawnDelay).Forget();
}

Engine::Task<> HarvestableEntity::RespawnRoutine(float delay)
{
    Engine::Ref<HarvestableEntity> self(*this);
    // Game time: the wait follows the time scale.
    co_await Engine::Wait::Milliseconds(std::ceil(static_cast<double>(delay) * 1000.0));
    if (!self)
        co_return;
    // Looked up after the wait, because the server may have stopped in the meantime.
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    Engine::Ref<Engine::NetworkIdentity> identity = Owner().GetComponent<Engine::NetworkIdentity>();
    if (!manager || !identity)
        co_return;
    // HP, flag and transform are restored before the spawn, so that the node goes live in its
    // fresh state.
    InitStats();
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // In 2D the rotation is fixed; otherwise, also when there is no game instance, the node gets a
    // random turn about the vertical axis.
    const bool is2D = instance && instance->DimensionType() == DimensionType::Dimension2D;
    GetTransform().SetPositionAndRotation(
        _spawnPosition,
        is2D ? Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)
             : Engine::Rotation::AngleAxis(static_cast<float>(Engine::Random::Range(0, 360)), Engine::Vec3(0, 1, 0)));
    // The same scene object returns, so it is spawned under its own scene id.
    manager->Spawn(*identity, identity->sceneObjectId);
}

std::string HarvestableEntity::EntityTitle() const
{
    std::string title = DamageableEntity::EntityTitle();
    // The node's own title wins and the data's title is the fallback; with neither, the result is
    // empty.
    if (title.empty() && harvestable)
        return harvestable->Title();
    return title;
}

void HarvestableEntity::OnSetup()
{
    DamageableEntity::OnSetup();
    // A node without an area remembers where it stands, and RespawnRoutine puts it back there.
    if (!_spawnArea)
        _spawnPosition = GetTransform().Position();
    if (IsServer())
        InitStats();
}

void HarvestableEntity::PrepareRelatesData()
{
    DamageableEntity::PrepareRelatesData();
    if (harvestable)
        GameInstance::AddHarvestables(std::span<const Engine::Ref<Korvane::Harvestable>>(&harvestable, 1));
}

void HarvestableEntity::EntityAwake()
{
    // Set ahead of the base call, so that the flag is in place when the base awakes.
    isStaticHitBoxes = true;
    DamageableEntity::EntityAwake();
    if (Engine::Ref<GameInstance> instance = GameInstance::Singleton()) {
        Owner().SetTag(instance->harvestableTag);
        // This layer is part of the mask in HarvestableSpawnArea::IsOverlapSomethingNearby, which
        // is how nodes keep clear of each other.
        Owner().SetLayer(instance->harvestableLayer);
    }
}

void HarvestableEntity::Clean()
{
    DamageableEntity::Clean();
    harvestable = nullptr;
    onHarvestableDestroy.RemoveAllListeners();
    // With the link gone, this object can no longer order a replacement from its former area.
    _spawnArea = nullptr;
    _spawnRemotePrefab = {};
}

DESCRIBE_ENUM(HarvestableCollectType, CollectToInventory, DropToGround);
DESCRIBE(HarvestableEntity, DamageableEntity,
         FIELDS(maxHp, harvestable, collectType, colliderDetectionRadius, destroyDelay, destroyRespawnDelay));

}  // namespace Korvane
