/*
 * Drives the first-person hands: each frame Update turns animator parameters, movement and the
 * selected state into target weights, eases the current weights towards them and passes the
 * results to the sway, the animator and the held weapon. UpdateIk later uses those weights to
 * place the hands. Weapon changes run in a coroutine that raises an unequip flag, waits for it to
 * clear, swaps the equipment, selects the matching state and then waits on an equip flag in the
 * same way. While that runs, isWeaponChanging ends aiming and pulls the target weights to zero.
 */
#include "game/models/fps/fps_hand_character_model.h"

#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_item.h"
#include "game/data/items/zoom_weapon_ability.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/instance/game_instance.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/tps/tps_animator_actions.h"
#include "game/models/weapon/recoil.h"
#include "game/models/weapon/sway_n_bob.h"

#include "engine/animation/aim_chain.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/hand_reach.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/input/input.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

// The names are hashed once here so that per-frame access passes an integer. Each string has to
// match a parameter of the animator controllers in use.
const int FpsHandCharacterModel::PARAM_RELOAD_STATE = Engine::Animator::HashOf("ReloadState");
const int FpsHandCharacterModel::PARAM_ATTACK_STATE = Engine::Animator::HashOf("AttackState");
const int FpsHandCharacterModel::PARAM_IS_SPRINT = Engine::Animator::HashOf("IsSprint");
const int FpsHandCharacterModel::PARAM_ATTACK_SPEED = Engine::Animator::HashOf("AttackSpeed");
const int FpsHandCharacterModel::PARAM_IS_EQUIPPING_WEAPON = Engine::Animator::HashOf("IsEquippingWeapon");
const int FpsHandCharacterModel::PARAM_IS_UNEQUIPPING_WEAPON = Engine::Animator::HashOf("IsUnequippingWeapon");

namespace fps_hand_character_model_cpp {
// Moves current a fraction of the way to target. With damp 10 and a frame of 0.02 s the fraction
// is 0.2, so a weight going from 0 to 1 reaches 0.2, then 0.36. The clamp stops a long frame from
// overshooting the target. A damp of zero or less leaves current as it is.
void SmoothIfDamped(float& current, float target, float deltaTime, float damp)
{
    if (damp > 0)
        current += std::clamp(deltaTime * damp, 0.0f, 1.0f) * (target - current);
}
}  // namespace fps_hand_character_model_cpp

FpsHandCharacterModel::FpsHandCharacterModel() = default;
FpsHandCharacterModel::~FpsHandCharacterModel() = default;

// References that are already assigned are kept; the search through the children only fills the
// empty ones.
void FpsHandCharacterModel::Awake()
{
    if (settings)
        _currentState = settings->defaultTpsState;
    if (!animator)
        animator = GetComponentInChildren<Engine::Animator>(true);
    if (!recoil)
        recoil = GetComponentInChildren<Korvane::Recoil>(true);
    if (!swayNBob)
        swayNBob = GetComponentInChildren<Korvane::SwayNBob>(true);
    if (!fullBodyBipedIk)
        fullBodyBipedIk = GetComponentInChildren<Engine::HandReach>(true);
    if (!aimIk)
        aimIk = GetComponentInChildren<Engine::AimChain>(true);
    // A helper transform that UpdateIk moves about and uses as the right hand's target, so offsets
    // can be added without touching the bone itself. UpdateIk does nothing until it exists.
    _bonePreparer = Engine::CreateObject("_bonePreparer", GetTransform()).GetTransform();
    BaseCharacterModel::Awake();
}

void FpsHandCharacterModel::Start()
{
    // UpdateIk applies sway and recoil itself, between two solves, so neither may also update on
    // its own.
    if (swayNBob)
        swayNBob->disableUpdating = true;
    if (recoil)
        recoil->disableUpdating = true;
    // A rig authored without bones takes the humanoid's hands.
    if (fullBodyBipedIk && !fullBodyBipedIk->rightHand.bone && animator && animator->IsHuman())
        fullBodyBipedIk->SetBones(animator->Humanoid());
    // The solvers are switched off as components because UpdateIk calls them explicitly, in a
    // fixed order. The targets start out empty and are assigned there each frame.
    if (fullBodyBipedIk) {
        fullBodyBipedIk->SetEnabled(false);
        fullBodyBipedIk->rightHand.target = {};
        fullBodyBipedIk->leftHand.target = {};
    }
    if (aimIk)
        aimIk->SetEnabled(false);
    // These events are shared by all models, not owned by this one, so each registration needs its
    // matching removal in OnDestroy.
    ZoomWeaponAbility::OnActivateZoomAbility().AddListener(*this, &FpsHandCharacterModel::OnZoomActivated);
    ZoomWeaponAbility::OnDeactivateZoomAbility().AddListener(*this, &FpsHandCharacterModel::OnZoomDeactivated);
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer :
         GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        renderer->updateWhenOffscreen = true;
}

void FpsHandCharacterModel::OnDestroy()
{
    // The reference is to the transform, so the scene object that owns it is what has to be
    // destroyed.
    if (_bonePreparer)
        Engine::Destroy(_bonePreparer->Owner());
    ZoomWeaponAbility::OnActivateZoomAbility().RemoveListener(*this, &FpsHandCharacterModel::OnZoomActivated);
    ZoomWeaponAbility::OnDeactivateZoomAbility().RemoveListener(*this, &FpsHandCharacterModel::OnZoomDeactivated);
}

void FpsHandCharacterModel::OnZoomActivated()
{
    // The event does not say who zoomed, so each listening model has to check whether it belongs
    // to the playing character.
    if (IsPlayingCharacterModel())
        isAimming = true;
}

void FpsHandCharacterModel::OnZoomDeactivated()
{
    if (IsPlayingCharacterModel())
        isAimming = false;
}

bool FpsHandCharacterModel::IsPlayingCharacterModel() const
{
    const Engine::Ref<BaseGameEntity> entity = Entity();
    // The null test matters: without it, a model with no entity would compare equal when there is
    // no playing character either.
    return entity && entity == GameInstance::PlayingCharacterEntity();
}

// Applies _currentState to the animator and the held weapon, so SelectState has to run first. The
// controller is compared before it is set, so an unchanged one is not assigned again on each
// equipment update.
void FpsHandCharacterModel::UpdateDataByCurrentState()
{
    if (animator && _currentState.AnimatorController() &&
        animator->Controller() != _currentState.AnimatorController().As<Engine::ControllerAsset>())
        animator->SetController(_currentState.AnimatorController());
    const Engine::Ref<BaseEquipmentEntity> rightHand = GetRightHandEquipmentEntity();
    if (_currentState.IsOverrideWeaponTransform() && rightHand) {
        rightHand->GetTransform().SetLocalPosition(_currentState.OverrideWeaponLocalPosition());
        rightHand->GetTransform().SetLocalEulerAngles(_currentState.OverrideWeaponLocalEulerAngles());
    }
    // The support hand point belongs to the weapon object, and UpdateIk reads its world position
    // to place the left hand. Moving it here therefore shifts the left hand's grip.
    if (_currentState.IsOverrideSupportHandTransform() && rightHand && rightHand->supportHandTransform) {
        rightHand->supportHandTransform->SetLocalPosition(_currentState.OverrideSupportHandLocalPosition());
        rightHand->supportHandTransform->SetLocalEulerAngles(_currentState.OverrideSupportHandLocalEulerAngles());
    }
    // Repeats the pass made in Start, because newly equipped items can bring skinned renderers
    // that did not exist then.
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer :
         GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        renderer->updateWhenOffscreen = true;
}

void FpsHandCharacterModel::Update()
{
    using fps_hand_character_model_cpp::SmoothIfDamped;
    if (!animator)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    const bool alive = !IsDead();
    // Cleared every frame, so a zoom event that arrives during a swap or after death does not
    // last. Nothing here turns aiming back on afterwards; that takes another activation event.
    if (!alive || isWeaponChanging)
        isAimming = false;
    // Both flags are read back from the animator rather than tracked here, so they end when the
    // controller resets its parameters.
    isAttacking = animator->GetInteger(PARAM_ATTACK_STATE) > 0;
    isReloading = animator->GetInteger(PARAM_RELOAD_STATE) > 0;
    // A dead character counts as standing on the ground with no extra movement, which also clears
    // sprint, crouch and prone further down.
    const Korvane::MovementState movementState = alive ? MovementState() : MovementState::IsGrounded;
    const Korvane::ExtraMovementState extraMovementState = alive ? ExtraMovementState() : ExtraMovementState::None;
    if (swayNBob) {
        Engine::Vec2 lookInput(0.0f);
        // Only the owning client feeds mouse movement into the sway, and only while the camera
        // button is held. In every other case the input is zero.
        if (Entity() && Entity()->IsOwnerClient() && Engine::Input::GetButton("CameraRotate"))
            lookInput = Engine::Vec2(Engine::Input::GetAxis("Mouse X"), Engine::Input::GetAxis("Mouse Y"));
        swayNBob->isAimming = isAimming;
        swayNBob->movementState = movementState;
        swayNBob->extraMovementState = extraMovementState;
        swayNBob->lookInput = lookInput;
    }
    // Stands in when no settings are assigned. It is a named local so that the tuning reference
    // stays valid to the end of the function.
    TpsCharacterModelSettings defaults;
    const TpsCharacterModelSettings& tuning = settings ? *settings : defaults;
    // During a reload the animation needs the left hand, so the support weight goes to zero
    // together with sway, while the main hand and aim use tuned values. Otherwise each state flag
    // gives a weight of 1 or 0.
    if (isReloading) {
        _targetMainHandWeight = tuning.targetMainHandWeightWhileReloading;
        _targetSupportHandWeight = 0;
        _targetAimWeight = tuning.targetAimWeightWhileReloading;
        _targetSwayNBobWeight = 0;
    } else {
        _targetMainHandWeight = _currentState.EnableMainHandIk() ? 1.0f : 0.0f;
        _targetSupportHandWeight = _currentState.EnableSupportHandIk() ? 1.0f : 0.0f;
        _targetAimWeight = _currentState.EnableAimIk() ? 1.0f : 0.0f;
        _targetSwayNBobWeight = _currentState.EnableSwayNBob() ? 1.0f : 0.0f;
    }
    const Engine::Ref<BaseEquipmentEntity> rightHand = GetRightHandEquipmentEntity();
    // This and the next check come after the branch above because they must override it: without a
    // weapon there is no grip to hold and nothing to aim, and a dead or swapping character uses no
    // weight at all.
    if (!rightHand)
        _targetSupportHandWeight = _targetAimWeight = 0;
    if (!alive || isWeaponChanging)
        _targetMainHandWeight = _targetSupportHandWeight = _targetAimWeight = _targetSwayNBobWeight = 0;
    // Only the current weights are eased, so a target that jumps from 1 to 0 still fades the hand
    // out over several frames.
    SmoothIfDamped(_currentMainHandWeight, _targetMainHandWeight, deltaTime, tuning.mainHandWeightDamp);
    SmoothIfDamped(_currentSupportHandWeight, _targetSupportHandWeight, deltaTime, tuning.supportHandWeightDamp);
    SmoothIfDamped(_currentAimWeight, _targetAimWeight, deltaTime, tuning.aimWeightDamp);
    SmoothIfDamped(_currentSwayNBobWeight, _targetSwayNBobWeight, deltaTime, tuning.swayNBobWeightDamp);
    animator->SetBool(PARAM_IS_SPRINT, extraMovementState == ExtraMovementState::IsSprinting);
    if (rightHand && rightHand->Owner().ActiveInHierarchy()) {
        rightHand->SetIsProne(extraMovementState == ExtraMovementState::IsCrawling);
        rightHand->SetIsCrouch(extraMovementState == ExtraMovementState::IsCrouching);
        rightHand->SetIsSprint(extraMovementState == ExtraMovementState::IsSprinting);
        rightHand->SetIsReload(isReloading);
    }
}

Engine::Task<> FpsHandCharacterModel::SetEquipItems(std::vector<CharacterItem> equipItems,
                                                    std::vector<EquipWeapons> selectableWeaponSets,
                                                    uint8_t equipWeaponSet, bool isWeaponsSheathed)
{
    SetEquipItemsRoutine(std::move(equipItems), std::move(selectableWeaponSets), equipWeaponSet, isWeaponsSheathed)
        .Forget();
    co_return;
}

// Chooses the state from the most specific match: the weapon's own id first, then its weapon type,
// then the default state. Sheathed weapons, an empty list, an index outside the list or a set
// without a right-hand weapon all fall back to the game's default weapon before the lookup.
void FpsHandCharacterModel::SelectState(const std::vector<EquipWeapons>& selectableWeaponSets, uint8_t equipWeaponSet,
                                        bool isWeaponsSheathed)
{
    Engine::Ref<IWeaponItem> weaponItem;
    if (!selectableWeaponSets.empty() && !isWeaponsSheathed && equipWeaponSet < selectableWeaponSets.size())
        weaponItem = CharacterRelatesDataExtensions::GetRightHandWeaponItem(selectableWeaponSets[equipWeaponSet]);
    if (!weaponItem) {
        if (const Engine::Ref<GameInstance> instance = CurrentGameInstance())
            weaponItem = instance->DefaultWeaponItem().As<IWeaponItem>();
    }
    if (!settings) {
        _currentState = TpsState();
        return;
    }
    _currentState = settings->defaultTpsState;
    if (!weaponItem)
        return;
    const auto& byItems = settings->CachedTpsStateByItems();
    if (const auto found = byItems.find(weaponItem->DataId()); found != byItems.end()) {
        _currentState = found->second;
        return;
    }
    // A weapon without a type, or with a type that has no entry, keeps the default state assigned
    // above.
    if (const Engine::Ref<WeaponType>& type = weaponItem->WeaponType()) {
        const auto& byTypes = settings->CachedTpsStateByTypes();
        if (const auto found = byTypes.find(type->DataId()); found != byTypes.end())
            _currentState = found->second;
    }
}

// Checks the flag once per frame until the animator's states clear it. The model can be destroyed
// between frames, so self is tested before any member is touched. On death the flag is cleared
// here, so the wait does not depend on an animation that may no longer play.
Engine::Task<> FpsHandCharacterModel::WaitWhileFlagSet(int parameter)
{
    Engine::Ref<FpsHandCharacterModel> self(*this);
    while (self && animator && animator->GetBool(parameter)) {
        if (IsDead()) {
            animator->SetBool(parameter, false);
            break;
        }
        co_await Engine::Wait::NextFrame();
    }
}

// The arguments are taken by value because the coroutine still needs them after its waits, when
// the caller's own data may be gone.
Engine::Task<> FpsHandCharacterModel::SetEquipItemsRoutine(std::vector<CharacterItem> equipItems,
                                                           std::vector<EquipWeapons> selectableWeaponSets,
                                                           uint8_t equipWeaponSet, bool isWeaponsSheathed)
{
    Engine::Ref<FpsHandCharacterModel> self(*this);
    const bool immediately = UpdateEquipmentImmediately();
    isWeaponChanging = false;
    EquipWeapons newWeapons;
    if (!isWeaponsSheathed && !selectableWeaponSets.empty()) {
        // Pads the list until the wanted index exists. With one set and equipWeaponSet 2, wanted
        // is 3, so two empty sets are appended and index 2 is valid. A sheathed or empty list is
        // not padded, and newWeapons stays empty.
        const std::size_t wanted = static_cast<std::size_t>(equipWeaponSet) + 1;
        while (selectableWeaponSets.size() < wanted)
            selectableWeaponSets.push_back(EquipWeapons());
        newWeapons = selectableWeaponSets[equipWeaponSet].Clone();
    }
    // On the first call there is nothing to compare with, so the new weapons are used for both
    // sides and no swap animation plays.
    if (!_oldEquipWeapons)
        _oldEquipWeapons = newWeapons;
    bool rightIsDiffer = false;
    bool leftIsDiffer = false;
    // The same weapons are still held, but their item data may have changed, so the models get the
    // new items without any animation.
    if (!CharacterRelatesDataExtensions::IsDiffer(newWeapons, *_oldEquipWeapons, rightIsDiffer, leftIsDiffer, false)) {
        SelectState(selectableWeaponSets, equipWeaponSet, isWeaponsSheathed);
        const std::vector<EquipWeapons> sets = selectableWeaponSets;
        BaseCharacterModel::SetEquipItems(std::move(equipItems), sets, equipWeaponSet, isWeaponsSheathed).Forget();
        // The list is not padded while weapons are sheathed, so the index still has to be checked.
        if (equipWeaponSet < sets.size()) {
            if (const Engine::Ref<BaseEquipmentEntity> right = GetRightHandEquipmentEntity())
                right->SetItem(sets[equipWeaponSet].rightHand.Clone());
            if (const Engine::Ref<BaseEquipmentEntity> left = GetLeftHandEquipmentEntity())
                left->SetItem(sets[equipWeaponSet].leftHand.Clone());
        }
        UpdateDataByCurrentState();
        co_return;
    }
    // Stored before the first wait, so a call that arrives during the animation is compared with
    // the incoming weapons and not with the ones being put away.
    _oldEquipWeapons = newWeapons;
    isWeaponChanging = true;
    // A dead character, an immediate update or a missing animator skips both waits, and the whole
    // swap then finishes in one go.
    if (!IsDead() && !immediately && animator) {
        animator->SetBool(PARAM_IS_UNEQUIPPING_WEAPON, true);
        co_await WaitWhileFlagSet(PARAM_IS_UNEQUIPPING_WEAPON);
        // The model may have been destroyed during the wait, so nothing below may touch its
        // members until self has been checked.
        if (!self)
            co_return;
    }
    const std::vector<EquipWeapons> sets = selectableWeaponSets;
    // The equipment changes only after the unequip wait, which keeps the old weapon in the hands
    // while it is put away. The state is selected next, because UpdateDataByCurrentState reads it.
    BaseCharacterModel::SetEquipItems(std::move(equipItems), sets, equipWeaponSet, isWeaponsSheathed).Forget();
    SelectState(sets, equipWeaponSet, isWeaponsSheathed);
    UpdateDataByCurrentState();
    if (!IsDead() && !immediately && animator) {
        animator->SetBool(PARAM_IS_EQUIPPING_WEAPON, true);
        co_await WaitWhileFlagSet(PARAM_IS_EQUIPPING_WEAPON);
        if (!self)
            co_return;
    }
    // From here Update restores the target weights, and the hands ease back to their IK positions.
    isWeaponChanging = false;
}

}  // namespace Korvane

DESCRIBE(Korvane::FpsHandCharacterModel, Korvane::TpsAnimatorCharacterModel,
         FIELDS(settings, fullBodyBipedIk, aimIk, handNonAdsPosOffsets, adsHandTransform, supportHandRotOffsets,
                isAimming));
