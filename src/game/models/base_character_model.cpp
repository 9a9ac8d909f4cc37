/*
 * Holds the state pushed into a character model and hands it on when another model takes over.
 * Awake finds the manager and entity; without a manager the model makes itself main, fills its
 * caches and switches itself on. Hand equipment, effects and vehicle models are looked up through
 * Caches(), which leads a secondary model to the main model's set, while equipment lists, buffs,
 * movement and the death flag are kept per model and copied by SwitchModel. New equipment is
 * stored first and then given to UpdateEquipmentModels, unless the caller allowed a change of
 * rounds or wear alone to skip that.
 */
#include "game/models/base_character_model.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_item_rounds.h"
#include "game/character/player_value_records.h"
#include "game/core/movement_state.h"
#include "game/data/items/equipment_types.h"
#include "game/data/settings/vehicle_type.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/base_character_model_caches.h"
#include "game/models/character_model_manager.h"
#include "game/models/effects/game_effect.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/set_layer_follow_game_object.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

namespace base_character_model_cpp {
// Sets the layer on the object itself, then depth first on its whole subtree; children added later
// are not covered.
void SetLayerRecursively(Engine::Transform& transform, int layer)
{
    transform.Owner().SetLayer(layer);
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        SetLayerRecursively(transform.GetChild(i), layer);
}

bool SameButRoundsAndWear(const std::vector<CharacterItem>& a, const std::vector<CharacterItem>& b)
{
    // The four-iterator form of std::equal also compares lengths, so two items against three is a
    // difference. Items are paired by position, so moving a different item into a slot counts as a
    // change too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CharacterItem& x, const CharacterItem& y) {
        return Korvane::SameButRoundsAndWear(x, y);
    });
}

bool SameButRoundsAndWear(const std::vector<EquipWeapons>& a, const std::vector<EquipWeapons>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const EquipWeapons& x, const EquipWeapons& y) {
        return Korvane::SameButRoundsAndWear(x.rightHand, y.rightHand) &&
               Korvane::SameButRoundsAndWear(x.leftHand, y.leftHand);
    });
}
}  // namespace base_character_model_cpp

BaseCharacterModel::BaseCharacterModel()
    : _caches(std::make_unique<SharedCaches>()),
      _selectableWeaponSets(std::make_unique<std::vector<EquipWeapons>>()),
      _equipItems(std::make_unique<std::vector<CharacterItem>>()),
      _buffs(std::make_unique<std::vector<CharacterBuff>>())
{}

// Defaulted here and not in the header, because the unique_ptr members can only delete complete
// types and the header merely declares them.
BaseCharacterModel::~BaseCharacterModel() = default;

// A model with no main model set counts as its own main, so it uses its own caches until
// SetMainModel or InitCacheData of a vehicle's owner links it to another.
bool BaseCharacterModel::IsMainModel() const
{
    return !_mainModel || _mainModel.Get() == this;
}

// Follows a single link: the main model's own _caches are used even if that model in turn names
// another main model.
BaseCharacterModel::SharedCaches& BaseCharacterModel::Caches() const
{
    return IsMainModel() ? *_caches : *_mainModel->_caches;
}

const tsl::ordered_map<int32_t, VehicleCharacterModel>& BaseCharacterModel::CacheVehicleModels() const
{
    return Caches().vehicleModels;
}
const tsl::ordered_map<std::string, std::vector<Engine::Ref<GameEffect>>>& BaseCharacterModel::CacheEffects() const
{
    return Caches().effects;
}
Engine::Ref<BaseEquipmentEntity> BaseCharacterModel::CacheRightHandEquipmentEntity() const
{
    return Caches().rightHandEquipmentEntity;
}
// Called on a secondary model, this changes the main model's entry, and with it what each model
// sharing those caches sees.
void BaseCharacterModel::SetCacheRightHandEquipmentEntity(Engine::Ref<BaseEquipmentEntity> value)
{
    Caches().rightHandEquipmentEntity = std::move(value);
}
Engine::Ref<BaseEquipmentEntity> BaseCharacterModel::CacheLeftHandEquipmentEntity() const
{
    return Caches().leftHandEquipmentEntity;
}
void BaseCharacterModel::SetCacheLeftHandEquipmentEntity(Engine::Ref<BaseEquipmentEntity> value)
{
    Caches().leftHandEquipmentEntity = std::move(value);
}
Engine::Ref<IAttackRecoiler> BaseCharacterModel::CacheAttackRecoiler() const
{
    return Caches().attackRecoiler;
}
void BaseCharacterModel::SetCacheAttackRecoiler(Engine::Ref<IAttackRecoiler> value)
{
    Caches().attackRecoiler = std::move(value);
}
// Effect containers are not part of SharedCaches, so this makes the choice itself, and it asks the
// main model through its getter rather than reading its field.
const tsl::ordered_map<std::string, EffectContainer>& BaseCharacterModel::CacheEffectContainers() const
{
    return IsMainModel() ? _cacheEffectContainers : _mainModel->CacheEffectContainers();
}

const std::vector<EquipWeapons>& BaseCharacterModel::SelectableWeaponSets() const
{
    return *_selectableWeaponSets;
}
const std::vector<CharacterItem>& BaseCharacterModel::EquipItems() const
{
    return *_equipItems;
}
const std::vector<CharacterBuff>& BaseCharacterModel::Buffs() const
{
    return *_buffs;
}

void BaseCharacterModel::Awake()
{
    _manager = GetComponent<CharacterModelManager>();
    if (!_manager)
        _manager = GetComponentInParent<CharacterModelManager>(true);
    Engine::Ref<BaseGameEntity> entity = GetComponent<BaseGameEntity>();
    if (!entity)
        entity = GetComponentInParent<BaseGameEntity>();
    // The entity must be set before InitCacheData runs below, which reads it as the source for
    // newly added layer followers.
    SetEntity(entity);
    // The instance id is only a fallback: it stays when there is neither a manager nor an entity
    // with an identity.
    _id = static_cast<int32_t>(InstanceId());
    if (!_manager) {
        if (entity && entity->Identity())
            _id = entity->Identity()->hashAssetId;
        // An empty main model would already count as main; storing it makes MainModel() return
        // this model instead of an empty reference.
        _mainModel = *this;
        InitCacheData();
        SwitchModel({});
        return;
    }
    const int32_t hash = entity && entity->Identity() ? entity->Identity()->hashAssetId : 0;
    // Adding as unsigned lets the sum wrap instead of overflowing a signed integer: a hash of
    // 2147483647 and a result of 1 give -2147483648.
    _id = static_cast<int32_t>(static_cast<uint32_t>(hash) + _manager->InitTpsModel(*this));
}

// Fills this model's own _caches and not those behind Caches(), so initialising a secondary model
// leaves the main model's maps alone. Runs once, until IsCacheDataInitialized() reports false
// again.
void BaseCharacterModel::InitCacheData()
{
    if (IsCacheDataInitialized())
        return;
    GameEntityModel::InitCacheData();
    _caches->vehicleModels.clear();
    for (const VehicleCharacterModel& vehicle : vehicleModels) {
        // The map is keyed by the type's data id, so an entry without a type has no key and its
        // seats are not linked either.
        if (!vehicle.vehicleType)
            continue;
        for (const auto& seat : vehicle.modelsForEachSeats) {
            // Empty seats are only passed over here; the record is cached whole, so the other
            // seats keep their index.
            if (!seat)
                continue;
            seat->_mainModel = *this;
            // The view flags are copied at this moment. SetIsTpsModel or SetIsFpsModel called on
            // this model later does not reach the seats.
            seat->_isTpsModel = _isTpsModel;
            seat->_isFpsModel = _isFpsModel;
        }
        // When two entries share a vehicle type the later one replaces the earlier; equipment
        // sockets below do the opposite and keep the first.
        _caches->vehicleModels.insert_or_assign(vehicle.vehicleType->DataId(), vehicle);
    }
    _caches->equipmentContainers.clear();
    for (const EquipmentContainer& container : equipmentContainers) {
        if (container.defaultModel) {
            if (setEquipmentLayerFollowEntity) {
                Engine::Ref<SetLayerFollowGameObject> follow =
                    container.defaultModel->GetComponent<SetLayerFollowGameObject>();
                // A follower already on the object keeps its source; only one added here is
                // pointed at the entity, and it is left without a source when there is no entity.
                if (!follow) {
                    follow = container.defaultModel->AddComponent<SetLayerFollowGameObject>();
                    if (Engine::Ref<BaseGameEntity> entity = Entity())
                        follow->source = entity->Owner();
                }
            } else {
                // Without following, the fixed layer is applied once, here, to the default model
                // and its descendants.
                base_character_model_cpp::SetLayerRecursively(container.defaultModel->GetTransform(), equipmentLayer);
            }
        }
        // The first container of a socket wins. The layer work above has still been done for the
        // default model of a duplicate.
        if (!_caches->equipmentContainers.contains(container.equipSocket))
            _caches->equipmentContainers.emplace(container.equipSocket, container);
    }
    _caches->effects.clear();
    // Only the first recoiler found is taken; with none, the cached one stays as it was.
    for (const auto& recoiler : GetComponentsInChildren<IAttackRecoiler>(true)) {
        _caches->attackRecoiler = recoiler;
        break;
    }
}

// Does not replay the move animation, so code that changes both sets this before SetMovementState.
void BaseCharacterModel::SetMoveAnimationSpeedMultiplier(float moveAnimationSpeedMultiplier)
{
    _moveAnimationSpeedMultiplier = moveAnimationSpeedMultiplier;
}

void BaseCharacterModel::SetMovementState(Korvane::MovementState movementState,
                                          Korvane::ExtraMovementState extraMovementState, Engine::Vec2 direction2D,
                                          bool isFreezeAnimation)
{
    _movementState = movementState;
    _extraMovementState = extraMovementState;
    _direction2D = direction2D;
    _isFreezeAnimation = isFreezeAnimation;
    // PlayMoveAnimation takes no arguments, so the fields must be stored before it. It is called
    // even when nothing changed.
    PlayMoveAnimation();
}

void BaseCharacterModel::SetIsDead(bool isDead)
{
    _isDead = isDead;
}

// The deactivation list comes last, so an object named in both lists ends up inactive.
// RevertSwitchObjects mirrors this and leaves such an object active.
void BaseCharacterModel::ApplySwitchObjects()
{
    for (const auto& object : activateObjectsWhenSwitchModel)
        if (object && !object->ActiveSelf())
            object->SetActive(true);
    for (const auto& object : deactivateObjectsWhenSwitchModel)
        if (object && object->ActiveSelf())
            object->SetActive(false);
}

void BaseCharacterModel::RevertSwitchObjects()
{
    for (const auto& object : activateObjectsWhenSwitchModel)
        if (object && object->ActiveSelf())
            object->SetActive(false);
    for (const auto& object : deactivateObjectsWhenSwitchModel)
        if (object && !object->ActiveSelf())
            object->SetActive(true);
}

// Both branches end alike, but only the first carries state over. With no previous model the death
// flag and speed multiplier go back to their defaults, while this model's own stored equipment and
// buffs are shown again.
void BaseCharacterModel::SwitchModel(Engine::Ref<BaseCharacterModel> previousModel)
{
    if (previousModel) {
        previousModel->_isActiveModel = false;
        previousModel->OnSwitchingToAnotherModel();
        // The old model's objects are put back before this model applies its own, so an object
        // listed by both ends in the state this model wants.
        previousModel->RevertSwitchObjects();
        OnSwitchingToThisModel();
        SetDefaultAnimations();
        // The copying has to follow SetDefaultAnimations, which would wipe it, and the death flag
        // and multiplier have to precede SetMovementState, which starts the move animation.
        _isDead = previousModel->_isDead;
        _moveAnimationSpeedMultiplier = previousModel->_moveAnimationSpeedMultiplier;
        SetMovementState(previousModel->_movementState, previousModel->_extraMovementState, previousModel->_direction2D,
                         previousModel->_isFreezeAnimation);
        SetEquipItems(previousModel->EquipItems(), previousModel->SelectableWeaponSets(),
                      previousModel->_equipWeaponSet, previousModel->_isWeaponsSheathed)
            .Forget();
        SetBuffs(previousModel->Buffs());
        // Set only after equipment and buffs were handed over, so whatever runs synchronously in
        // those calls, overrides included, still sees this model as inactive.
        _isActiveModel = true;
        ApplySwitchObjects();
        OnSwitchedToThisModel();
        previousModel->OnSwitchedToAnotherModel();
        return;
    }
    OnSwitchingToThisModel();
    SetDefaultAnimations();
    // The getters return references to the very vectors SetEquipItems assigns to; its by-value
    // parameters copy them first, so the lists survive being stored over themselves.
    SetEquipItems(EquipItems(), SelectableWeaponSets(), _equipWeaponSet, _isWeaponsSheathed).Forget();
    SetBuffs(Buffs());
    _isActiveModel = true;
    ApplySwitchObjects();
    OnSwitchedToThisModel();
}

Engine::Task<> BaseCharacterModel::SetEquipItems(std::vector<CharacterItem> equipItems,
                                                 std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                                                 bool isWeaponsSheathed)
{
    namespace detail = base_character_model_cpp;
    // The rounds in a magazine and the wear are no part of what a rebuild makes (a socket whose item keeps its data
    // and level keeps its object and record), so a shot, a hit or a reload needs none, as long as what the last
    // rebuild made stands.
    const EquipmentUpdateCancellationSource& last = _lastEquipmentRebuild;
    // Each condition guards the claim that the objects still fit the lists: a rebuild exists,
    // finished and was not cancelled, and it is still the latest on the shared caches, since
    // another model using them may have started its own. For example, a magazine going from 30 to
    // 29 rounds keeps the objects, but a weapon set going from 0 to 1 rebuilds. This must be
    // worked out before the lists below are overwritten.
    const bool keep = _keepAppearanceIfOnlyRounds && last && last->hasEnded && !last->isCancellationRequested &&
                      last == Caches().updateEquipmentModelsCancellation && equipWeaponSet == _equipWeaponSet &&
                      isWeaponsSheathed == _isWeaponsSheathed &&
                      detail::SameButRoundsAndWear(equipItems, *_equipItems) &&
                      detail::SameButRoundsAndWear(selectableWeaponSets, *_selectableWeaponSets);
    *_equipItems = std::move(equipItems);
    *_selectableWeaponSets = std::move(selectableWeaponSets);
    _equipWeaponSet = equipWeaponSet;
    _isWeaponsSheathed = isWeaponsSheathed;
    // The lists are stored even when nothing is rebuilt, so the getters and the next comparison
    // see the new rounds.
    if (keep)
        co_return;
    // Passed by value, so a later call that replaces the stored lists does not alter the ones this
    // rebuild works from.
    co_await UpdateEquipmentModels(*_equipItems, *_selectableWeaponSets, _equipWeaponSet, _isWeaponsSheathed);
}

void BaseCharacterModel::SetEquipItemsImmediately(std::vector<CharacterItem> equipItems,
                                                  std::vector<EquipWeapons> selectableWeaponSets,
                                                  uint8_t equipWeaponSet, bool isWeaponsSheathed)
{
    // The flag is up only during the call itself. Work that resumes after a suspension reads
    // false, so a rebuild has to look at it before it first suspends.
    _updateEquipmentImmediately = true;
    SetEquipItems(std::move(equipItems), std::move(selectableWeaponSets), equipWeaponSet, isWeaponsSheathed).Forget();
    _updateEquipmentImmediately = false;
}

void BaseCharacterModel::SetEquipItemsKeepingAppearance(std::vector<CharacterItem> equipItems,
                                                        std::vector<EquipWeapons> selectableWeaponSets,
                                                        uint8_t equipWeaponSet, bool isWeaponsSheathed)
{
    // Raised just for this call, so a plain SetEquipItems with the same lists still rebuilds, as
    // is needed when something outside the lists has changed.
    _keepAppearanceIfOnlyRounds = true;
    SetEquipItems(std::move(equipItems), std::move(selectableWeaponSets), equipWeaponSet, isWeaponsSheathed).Forget();
    _keepAppearanceIfOnlyRounds = false;
}

// Besides resetting the fields this starts the move animation, through SetMovementState.
void BaseCharacterModel::SetDefaultAnimations()
{
    _isDead = false;
    _moveAnimationSpeedMultiplier = 1;
    SetMovementState(Korvane::MovementState::IsGrounded, Korvane::ExtraMovementState::None, Engine::Vec2(0, -1), false);
}

// This and the overloads below only turn the data object into its id and call the virtual int32_t
// version. A concrete model that overrides that version hides these by name, so they must be
// called through a BaseCharacterModel or brought in with a using-declaration.
bool BaseCharacterModel::GetRandomRightHandAttackAnimation(const WeaponType& weaponType, int32_t randomSeed,
                                                           int32_t& animationIndex, float& animSpeedRate,
                                                           std::vector<float>& triggerDurations, float& totalDuration)
{
    return GetRandomRightHandAttackAnimation(weaponType.DataId(), randomSeed, animationIndex, animSpeedRate,
                                             triggerDurations, totalDuration);
}
bool BaseCharacterModel::GetRandomLeftHandAttackAnimation(const WeaponType& weaponType, int32_t randomSeed,
                                                          int32_t& animationIndex, float& animSpeedRate,
                                                          std::vector<float>& triggerDurations, float& totalDuration)
{
    return GetRandomLeftHandAttackAnimation(weaponType.DataId(), randomSeed, animationIndex, animSpeedRate,
                                            triggerDurations, totalDuration);
}
bool BaseCharacterModel::GetRightHandReloadAnimation(const WeaponType& weaponType, float& animSpeedRate,
                                                     std::vector<float>& triggerDurations, float& totalDuration)
{
    return GetRightHandReloadAnimation(weaponType.DataId(), animSpeedRate, triggerDurations, totalDuration);
}
bool BaseCharacterModel::GetLeftHandReloadAnimation(const WeaponType& weaponType, float& animSpeedRate,
                                                    std::vector<float>& triggerDurations, float& totalDuration)
{
    return GetLeftHandReloadAnimation(weaponType.DataId(), animSpeedRate, triggerDurations, totalDuration);
}
bool BaseCharacterModel::GetSkillActivateAnimation(const BaseSkill& skill, float& animSpeedRate,
                                                   std::vector<float>& triggerDurations, float& totalDuration)
{
    return GetSkillActivateAnimation(skill.DataId(), animSpeedRate, triggerDurations, totalDuration);
}
SkillActivateAnimationType BaseCharacterModel::UseSkillActivateAnimationType(const BaseSkill& skill)
{
    return GetSkillActivateAnimationType(skill.DataId());
}

// Returns an empty reference when the hand holds no equipment entity, so callers need their own
// fallback. The left-hand version below behaves the same.
Engine::Ref<Engine::Transform> BaseCharacterModel::GetRightHandMissileDamageTransform() const
{
    Engine::Ref<BaseEquipmentEntity> entity = CacheRightHandEquipmentEntity();
    return entity ? entity->missileDamageTransform : Engine::Ref<Engine::Transform>();
}
Engine::Ref<Engine::Transform> BaseCharacterModel::GetLeftHandMissileDamageTransform() const
{
    Engine::Ref<BaseEquipmentEntity> entity = CacheLeftHandEquipmentEntity();
    return entity ? entity->missileDamageTransform : Engine::Ref<Engine::Transform>();
}
// Does nothing for a hand without an equipment entity. The entity comes from the shared caches, so
// a seat model plays it on the main model's weapon; the three methods below work the same way.
void BaseCharacterModel::PlayEquippedWeaponLaunch(bool isLeftHand)
{
    if (Engine::Ref<BaseEquipmentEntity> entity =
            isLeftHand ? CacheLeftHandEquipmentEntity() : CacheRightHandEquipmentEntity())
        entity->PlayLaunch();
}
void BaseCharacterModel::PlayEquippedWeaponReload(bool isLeftHand)
{
    if (Engine::Ref<BaseEquipmentEntity> entity =
            isLeftHand ? CacheLeftHandEquipmentEntity() : CacheRightHandEquipmentEntity())
        entity->PlayReload();
}
void BaseCharacterModel::PlayEquippedWeaponReloaded(bool isLeftHand)
{
    if (Engine::Ref<BaseEquipmentEntity> entity =
            isLeftHand ? CacheLeftHandEquipmentEntity() : CacheRightHandEquipmentEntity())
        entity->PlayReloaded();
}
void BaseCharacterModel::PlayEquippedWeaponCharge(bool isLeftHand)
{
    if (Engine::Ref<BaseEquipmentEntity> entity =
            isLeftHand ? CacheLeftHandEquipmentEntity() : CacheRightHandEquipmentEntity())
        entity->PlayCharge();
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::VehicleCharacterModel, FIELDS(vehicleType, modelsForEachSeats));
// Only the configured fields are listed; ids, caches, equipment lists and movement state are left
// out and are filled at run time.
DESCRIBE(Korvane::BaseCharacterModel, Korvane::GameEntityModel,
         FIELDS(activateObjectsWhenSwitchModel, deactivateObjectsWhenSwitchModel, vehicleModels,
                setEquipmentLayerFollowEntity, equipmentLayer, equipmentContainers));
