/*
 * Runs the life of a placed building: identity, damage and repair, expiry, links to child
 * buildings, and removal. A hit either repairs or lowers HP in ApplyReceiveDamage, and
 * ReceivedDamage calls Destroy once HP is below 1; EntityUpdate reaches the same Destroy when the
 * lifetime runs out. Destroy broadcasts, drops items and schedules the network removal, and
 * OnNetworkDestroy then passes destruction on to the children. EntityLateUpdate gathers those
 * children on the server, retrying until a building's parent can be found.
 */
#include "game/world/building_entity.h"

#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/entities/entity_info.h"
#include "game/entities/gameplay_screen.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_building_handlers.h"
#include "game/network/server_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/world/item_drop_entity.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <string>

namespace Korvane {

BuildingEntity::BuildingEntity()
{
    // The CallRpc methods below pass these same member pointers to Call, so a new broadcast needs
    // its registration here too.
    RegisterCall(Engine::CallKind::Broadcast, &BuildingEntity::RpcOnBuildingDestroy);
    RegisterCall(Engine::CallKind::Broadcast, &BuildingEntity::RpcOnBuildingConstruct);
}

BuildingEntity::~BuildingEntity() = default;

const std::string& BuildingEntity::Id() const
{
    // A scene building with object id 42 answers "42", whatever SetId stored. The text lives in a
    // mutable member because the method returns a reference, and the next call rewrites it.
    if (IsSceneObject()) {
        _sceneId = std::to_string(GetObjectId());
        return _sceneId;
    }
    return id.Value();
}

void BuildingEntity::SetId(std::string value)
{
    id = std::move(value);
}

Engine::Vec3 BuildingEntity::Position() const
{
    return GetTransform().Position();
}

void BuildingEntity::SetPosition(const Engine::Vec3& value)
{
    GetTransform().SetPosition(value);
}

Engine::Vec3 BuildingEntity::Rotation() const
{
    return Engine::Rotation::EulerAngles(GetTransform().Rotation());
}

void BuildingEntity::SetRotation(const Engine::Vec3& value)
{
    GetTransform().SetRotation(Engine::Rotation::Euler(value));
}

const std::string& BuildingEntity::ExtraData() const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    return empty;
}

void BuildingEntity::SetExtraData(std::string value)
{
    (void)value;
}

bool BuildingEntity::IsSceneObject() const
{
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    // Without an identity the answer is false, and Id then uses the synchronised id.
    return identity && identity->isSceneObject;
}

bool BuildingEntity::IsImmune() const
{
    // The authored canBeAttacked wins: while it is false, SetIsImmune(false) does not make the
    // building vulnerable.
    return isImmune.Value() || !canBeAttacked;
}

void BuildingEntity::SetIsImmune(bool value)
{
    isImmune = value;
}

bool BuildingEntity::IsCreator(const BasePlayerCharacterEntity* player) const
{
    return player && IsCreator(player->Id());
}

void BuildingEntity::AddChildren(const Engine::Ref<BuildingEntity>& building)
{
    // Null and already listed buildings are ignored, so a repeated link does not add a child
    // twice.
    if (building && std::find(_children.begin(), _children.end(), building) == _children.end())
        _children.push_back(building);
}

float BuildingEntity::GetActivatableDistance() const
{
    // Zero or less means unset and falls back to the game-wide conversation distance, or to 0 when
    // there is no game instance.
    if (activatableDistance > 0)
        return activatableDistance;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->conversationDistance : 0.0f;
}

void BuildingEntity::OnHoldActivate()
{
    if (const Engine::Ref<IGameplayScreen>& screen = GameplayScreen::Current())
        screen->ShowCurrentBuildingDialog(Engine::Ref<BuildingEntity>(*this));
}

void BuildingEntity::CallRpcOnBuildingDestroy()
{
    Call(&BuildingEntity::RpcOnBuildingDestroy);
}

void BuildingEntity::CallRpcOnBuildingConstruct()
{
    Call(&BuildingEntity::RpcOnBuildingConstruct);
}

void BuildingEntity::RpcOnBuildingDestroy()
{
    onBuildingDestroy.Invoke();
}

void BuildingEntity::RpcOnBuildingConstruct()
{
    onBuildingConstruct.Invoke();
}

void BuildingEntity::InitSceneObject()
{
    SetCurrentHp(MaxHp());
}

void BuildingEntity::Destroy()
{
    if (!IsServer())
        return;
    // HP is zeroed even on a repeated call; the flag below guards only the broadcast, the drops
    // and the removal, which must not happen twice.
    SetCurrentHp(0);
    if (_isDestroyed)
        return;
    _isDestroyed = true;
    CallRpcOnBuildingDestroy();
    for (const ItemAmount& entry : droppingItems) {
        if (!entry.item || entry.amount == 0)
            continue;
        ItemDropEntity::Drop(Engine::Ref<BaseGameEntity>(*this), RewardGivenType::BuildingDestroyed,
                             CharacterItem::Create(*entry.item, 1, entry.amount), {})
            .Forget();
    }
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    // The object stays in the scene for destroyDelay seconds with _isDestroyed set, so code that
    // runs meanwhile has to check that flag, as the repair branch does.
    if (manager && identity)
        manager->NetworkDestroy(*identity, destroyDelay);
}

void BuildingEntity::ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                        const EntityInfo& instigator, DamageMap& damageAmounts,
                                        const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                        int32_t randomSeed, CombatAmountType& combatAmountType, int32_t& totalDamage)
{
    (void)position;
    Engine::Ref<BasePlayerCharacterEntity> player;
    instigator.TryGetEntity(player);
    // Only a player's hit with a real weapon can repair. Other instigators and empty slots go
    // straight to the damage part.
    if (player && CharacterRelatesDataExtensions::NotEmptySlot(weapon)) {
        const auto& rules = CacheRepairs();
        auto found = rules.find(weapon.GetItem());
        // Once a rule exists for the weapon, this hit deals no damage: a refused repair returns
        // with totalDamage 0 after sending the player the reason key.
        if (found != rules.end()) {
            combatAmountType = CombatAmountType::HpRecovery;
            totalDamage = 0;
            int32_t amount = 0;
            UITextKeys key = UITextKeys::NONE;
            // A building on its way out takes no payment.
            if (_isDestroyed || !TryGetRepairAmount(*player, found->second, amount, key)) {
                if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
                    messages->SendGameMessage(player->ConnectionId(), key);
                return;
            }
            // The rule is copied, so payment does not depend on the cached map entry staying in
            // place.
            const BuildingRepairData rule = found->second;
            PayRepair(*player, rule, amount);
            totalDamage = amount;
            SetCurrentHp(CurrentHp() + amount);
            return;
        }
    }

    float raw = 0;
    // The elements are rolled with the same seed and summed into one raw value, so ranges rolling
    // 10 and 5 give 15. The gameplay rule turns that into the final damage; without a rule the
    // total stays 0.
    for (const auto& [element, range] : damageAmounts)
        raw += range.Random(randomSeed);
    combatAmountType = CombatAmountType::NormalDamage;
    int32_t total = 0;
    if (Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule())
        total = rule->GetTotalDamage(fromPosition, instigator, *this, raw, weapon, skill.Get(), skillLevel);
    // A negative total would raise HP in the subtraction below, so it counts as 0.
    if (total < 0)
        total = 0;
    totalDamage = total;
    SetCurrentHp(CurrentHp() - total);
}

void BuildingEntity::ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                    const DamageMap& damageAmounts, CombatAmountType combatAmountType,
                                    int32_t totalDamage, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                    int32_t skillLevel, const CharacterBuff& buff, bool isDamageOverTime)
{
    DamageableEntity::ReceivedDamage(position, fromPosition, instigator, damageAmounts, combatAmountType, totalDamage,
                                     weapon, skill, skillLevel, buff, isDamageOverTime);
    // The test runs after the base handling and may pass again on later hits; Destroy does nothing
    // on clients and does its one-time work only once.
    if (CurrentHp() < 1)
        Destroy();
}

void BuildingEntity::OnSetup()
{
    DamageableEntity::OnSetup();
    // Removing first keeps a repeated setup from registering the listener twice.
    parentId.onChange.RemoveListeners(*this);
    parentId.onChange.AddListener(*this, &BuildingEntity::OnParentIdChange);
    _parentFound = false;
}

void BuildingEntity::OnParentIdChange(bool isInitial, const std::string& value)
{
    (void)isInitial;
    (void)value;
    // A new parent id makes EntityLateUpdate search again; without this reset the building would
    // never join the new parent's children.
    _parentFound = false;
}

void BuildingEntity::OnNetworkDestroy(Engine::DestroyReason reason)
{
    DamageableEntity::OnNetworkDestroy(reason);
    // Removal for another reason leaves the children and the manager's record of the building
    // untouched.
    if (reason != Engine::DestroyReason::RequestedToDestroy)
        return;
    // The loop walks a copy, so it stays valid if destroying a child changes _children. Children
    // start their own delay only now: with the default of 2 seconds, a child goes about 4 seconds
    // after its parent's Destroy call.
    const std::vector<Engine::Ref<BuildingEntity>> children = _children;
    for (const Engine::Ref<BuildingEntity>& child : children)
        if (child && child->destroyWhenParentDestroyed)
            child->Destroy();
    _children.clear();
    if (Engine::Ref<BaseGameNetworkManager> manager = CurrentGameManager())
        manager->DestroyBuildingEntity(Id(), IsSceneObject());
}

void BuildingEntity::EntityAwake()
{
    // Set before the base awake so that the value is already in place when that code runs.
    isStaticHitBoxes = true;
    DamageableEntity::EntityAwake();
    if (Engine::Ref<GameInstance> instance = GameInstance::Singleton()) {
        Owner().SetTag(instance->buildingTag.Tag());
        Owner().SetLayer(instance->buildingLayer.LayerIndex());
    }
    _isDestroyed = false;
    // An older type "Wall" with the list {"Door"} gives {"Door", "Wall"}. A type already listed is
    // not added again, and clearing the field makes a second wake harmless to the list.
    if (!buildingType.empty()) {
        if (std::find(buildingTypes.begin(), buildingTypes.end(), buildingType) == buildingTypes.end())
            buildingTypes.push_back(buildingType);
        buildingType.clear();
    }
}

void BuildingEntity::EntityUpdate()
{
    DamageableEntity::EntityUpdate();
    // A lifeTime of 0 or less means the building does not expire, whatever time remains stored.
    if (!IsServer() || lifeTime <= 0)
        return;
    float remains = RemainsLifeTime() - Engine::Time::DeltaTime();
    // With 0.01 seconds left and a frame of 0.02, the result is -0.01, so 0 is stored and the
    // building is destroyed. Later frames before removal land here again, and Destroy's flag
    // absorbs them.
    if (remains < 0) {
        SetRemainsLifeTime(0);
        Destroy();
        return;
    }
    SetRemainsLifeTime(remains);
}

void BuildingEntity::EntityLateUpdate()
{
    DamageableEntity::EntityLateUpdate();
    if (IsBuildMode)
        UpdatePreview();
    // The parent may register after its child, so a failed lookup just returns and is tried again
    // next frame. _parentFound ends the search after the first success.
    if (!IsServer() || _parentFound || ParentId().empty())
        return;
    const Engine::Ref<IServerBuildingHandlers>& buildings = GameInstance::ServerBuildingHandlers();
    Engine::Ref<BuildingEntity> parent;
    if (!buildings || !ServerBuildingHandlersExtensions::TryGetBuilding(*buildings, ParentId(), parent))
        return;
    _parentFound = true;
    parent->AddChildren(Engine::Ref<BuildingEntity>(*this));
}

void BuildingEntity::EntityOnDestroy()
{
    // Undoes the registration from OnSetup before the base teardown, so the field no longer calls
    // into this object.
    parentId.onChange.RemoveListeners(*this);
    DamageableEntity::EntityOnDestroy();
}

void BuildingEntity::Clean()
{
    DamageableEntity::Clean();
    buildingTypes.clear();
    droppingItems.clear();
    repairs.clear();
    onBuildingDestroy.RemoveAllListeners();
    onBuildingConstruct.RemoveAllListeners();
    BuildingArea = nullptr;
    Builder = nullptr;
    // Both optionals hold copies of repair rules, so they are emptied together with the repairs
    // list.
    _repairDataForMenu.reset();
    _cacheRepairs.reset();
    _triggerObjects.clear();
    _children.clear();
    _buildingMaterials.clear();
}

// The names stand in the order of the enum's values, 0 to 9.
DESCRIBE_ENUM(InputFieldContentType, Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name,
              EmailAddress, Password, Pin, Custom);
DESCRIBE_RECORD(BuildingRepairData, FIELDS(canRepairFromMenu, weaponItem, maxRecoveryHp, requireSoftCurrency,
                                           requireItems, requireCurrencies));
// Covers the authored fields only; placement state, the synchronised fields and the lock password
// are not in the list.
DESCRIBE(BuildingEntity, DamageableEntity,
         FIELDS(activatableDistance, canBeAttacked, canBuildOnAnySurface, limitSurfaceHitNormalAngle,
                limitSurfaceHitNormalAngleMin, limitSurfaceHitNormalAngleMax, buildingType, buildingTypes,
                buildDistance, destroyWhenParentDestroyed, notBeingSelectedOnClick, maxHp, lifeTime, buildLimit,
                droppingItems, repairs, destroyDelay, passwordContentType, passwordLength, onBuildingDestroy,
                onBuildingConstruct));

}  // namespace Korvane
