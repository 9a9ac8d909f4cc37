/*
 * Poses a third-person model's arms, head and aim once its late update comes round, either here or
 * ahead of time in a batch. The solve works through one helper transform, the preparer: it is laid
 * on the right hand bone, moved towards the aimed or lowered pose, then shifted by sway and
 * recoil. The body is solved towards it before the look and aim steps and again after them, and
 * the left hand is placed last. The weights are only read here. Since a batch may run the solve on
 * a pool thread, what it touches must match the batch's own checks.
 */
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/tps/tps_character_model.h"
#include "game/models/tps/tps_ik_batch.h"
#include "game/models/weapon/hand_ik_steps.h"
#include "game/models/weapon/recoil.h"
#include "game/models/weapon/sway_n_bob.h"

#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damage_info.h"

#include "engine/animation/aim_chain.h"
#include "engine/animation/hand_reach.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <optional>

namespace Korvane {

void TpsCharacterModel::LateUpdate()
{
    // The call matters even when it returns false: the first model to arrive in a frame starts the
    // batch for the others, and each arrival enters the model for the next frame's batch.
    if (!TpsIkBatch::Arrive(*this))
        UpdateIk();
}

void TpsCharacterModel::OnDisable()
{
    // The batch skips a model disabled in the current frame or the one before: one disabled in
    // frame 10 is left out in 11 and can return in 12.
    _ikDisabledFrame = Engine::Time::FrameCount();
}

// A null pointer means the main camera is still to be looked up; a pointer to an empty handle
// means the search was made and found none.
void TpsCharacterModel::UpdateIk(const Engine::Ref<Engine::Camera>* mainCamera)
{
    // The batch tests these same three conditions to count a model as done without solving it, so
    // the two must change together.
    if (!fullBodyBipedIk || !_bonePreparer || !fullBodyBipedIk->rightHand.bone)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    const float aimSwitchingDamp = settings ? settings->aimSwitchingDamp : 20.0f;
    const Engine::Ref<BaseEquipmentEntity> rightHand = GetRightHandEquipmentEntity();
    Engine::HandEffector& right = fullBodyBipedIk->rightHand;
    Engine::HandEffector& left = fullBodyBipedIk->leftHand;
    // The left hand's goal is the weapon's support grip where there is one; else it holds the pose it came with.
    // Read only then: it is the first read of the body this frame and composes the skeleton from its root.
    const bool supported = rightHand && rightHand->supportHandTransform;
    const bool keepLeft = !supported && left.bone;
    // The zero and identity values are never used as a goal for an existing hand: either the grip
    // overwrites them or there is no left bone.
    const glm::vec3 leftBonePosition = keepLeft ? left.bone->Position() : glm::vec3(0.0f);
    const glm::quat leftBoneRotation = keepLeft ? left.bone->Rotation() : glm::quat(1, 0, 0, 0);

    Engine::Transform& preparer = *_bonePreparer;
    // The batch keeps a model off the pool until this parent is set, so the reparenting happens on
    // the main thread.
    if (preparer.Parent() != &GetTransform())
        preparer.SetParent(&GetTransform());
    // Overwrites what sway and recoil added to the preparer last frame, so their offsets do not
    // pile up.
    preparer.SetPositionAndRotation(right.bone->Position(), right.bone->Rotation());

    // Must precede the comparison below, so that a weapon change during aiming counts as leaving
    // the aim and resets the sway once.
    if (isWeaponChanging)
        isAimming = false;
    if (!_dirtyIsAimming || *_dirtyIsAimming != isAimming) {
        _dirtyIsAimming = isAimming;
        if (swayNBob)
            swayNBob->Reset();
    }

    const Engine::Ref<Engine::Transform> ads = rightHand ? rightHand->CurrentAdsTransform() : nullptr;
    HandIkSteps::PlaceHand(
        preparer, *right.bone, isAimming, ads, adsHandTransform, handNonAdsPosOffsets, deltaTime * aimSwitchingDamp,
        {_currentHandIkPosition, _currentHandIkRotation, _targetHandIkPosition, _targetHandIkRotation});

    // During a weapon change the look, aim, sway and recoil stand still, while the arms are still
    // solved below.
    if (!isWeaponChanging) {
        if (right.target != _bonePreparer)
            right.target = _bonePreparer;
        right.positionWeight = right.rotationWeight = _currentMainHandWeight;
        fullBodyBipedIk->Solve();
        // Sets both points used next: the head follows the smoothed one, the aim takes the
        // unsmoothed one.
        UpdateLookTarget(deltaTime, mainCamera);
        if (lookAtIk) {
            if (lookAtIk->target)
                lookAtIk->target->SetPosition(_currentLookAtPosition);
            else
                lookAtIk->targetPosition = _currentLookAtPosition;
            lookAtIk->weight = _currentLookAtWeight;
            lookAtIk->Solve();
        }
        if (aimIk) {
            if (aimIk->target)
                aimIk->target->SetPosition(_targetLookAtPosition);
            else
                aimIk->targetPosition = _targetLookAtPosition;
            if (rightHand && aimIk->aimedTransform != rightHand->missileDamageTransform)
                aimIk->aimedTransform = rightHand->missileDamageTransform;
            HandIkSteps::SolveAim(*aimIk, _currentAimWeight, preparer);
        }
        if (swayNBob) {
            swayNBob->isAimming = isAimming;
            // The weights scale the time step: 0.02 s at weights 1 and 0.5 advances the sway by
            // 0.01 s, and a zero weight halts it.
            swayNBob->Apply(deltaTime * _currentMainHandWeight * _currentSwayNBobWeight);
            HandIkSteps::AddLocalOffsets(preparer, swayNBob->PositionOffsetsResult(),
                                         swayNBob->RotationOffsetsResult());
        }
        if (recoil)
            HandIkSteps::ApplyRecoil(*recoil, preparer, isAimming, deltaTime, _currentMainHandWeight);
    }

    // Made only without settings: a settings asset allocates as it is made, and this runs for every model each frame.
    std::optional<TpsCharacterModelSettings> defaults;
    const TpsCharacterModelSettings& tuning = settings ? *settings : defaults.emplace();
    // Set again only when it differs: a handle's copy counts its holders.
    if (right.target != _bonePreparer)
        right.target = _bonePreparer;
    right.positionWeight = right.rotationWeight = _currentMainHandWeight;
    fullBodyBipedIk->rightArm.weight =
        fullBodyBipedIk->rightArm.bendGoal ? _currentMainHandWeight * tuning.mainHandBendWeightMultiplier : 0.0f;
    // Repeated because sway and recoil moved the preparer after the first solve. The support grip
    // is read only afterwards, so a grip carried by the right hand is already in its new place.
    fullBodyBipedIk->Solve();

    left.position = leftBonePosition;
    left.rotation = leftBoneRotation;
    // Only a reload moves the support hand by it.
    const glm::vec3 reloadOffset =
        isReloading && rightHand ? GetTransform().Rotation() * (rightHand->reloadAnimPosOffsets + reloadAnimPosOffsets)
                                 : glm::vec3(0);
    if (supported) {
        const Engine::Transform& support = *rightHand->supportHandTransform;
        left.position = support.Position();
        left.rotation = HandIkSteps::SupportHandRotation(support, supportHandRotOffsets);
        if (isReloading)
            left.positionOffset = reloadOffset;
        left.positionWeight = left.rotationWeight = _currentSupportHandWeight;
    }
    fullBodyBipedIk->leftArm.weight =
        fullBodyBipedIk->leftArm.bendGoal ? _currentSupportHandWeight * tuning.supportHandBendWeightMultiplier : 0.0f;
    // The offset is the weapon's and the model's own added together, turned by the model's
    // rotation. When reloading with no weapon in hand, neither branch runs and the previous offset
    // stays.
    if (isReloading && rightHand) {
        left.target = {};
        left.positionOffset = reloadOffset;
    } else if (!isReloading) {
        left.positionOffset = glm::vec3(0.0f);
    }
    fullBodyBipedIk->Solve();
}

// Without a character the target point keeps its last value, and the smoothed point goes on
// closing in on it.
void TpsCharacterModel::UpdateLookTarget(float deltaTime, const Engine::Ref<Engine::Camera>* mainCamera)
{
    // The cast is kept for the entity it was made from: it runs every frame for every model.
    if (Engine::Ref<BaseGameEntity> entity = Entity(); entity != _lookEntity) {
        // The cast comes before the move, which empties the local handle.
        _lookCharacter = entity.As<BaseCharacterEntity>();
        _lookEntity = std::move(entity);
    }
    const Engine::Ref<BaseCharacterEntity>& character = _lookCharacter;
    if (character)
        _targetLookAtPosition = character->LookPosition();
    Engine::Ref<Engine::Camera> found;
    // The local handle keeps a camera found here alive, as the reference may be bound to it.
    const Engine::Ref<Engine::Camera>& camera = mainCamera != nullptr ? *mainCamera : (found = Engine::Camera::Main());
    // The batch holds back the owner's model under this flag so that no pool thread reads the
    // camera; widening this condition means widening that check too.
    if (camera && setLookPositionToCameraCenter && character && character->IsOwnerClient()) {
        float distance = 0;
        if (_weaponItem) {
            const Engine::Ref<WeaponType>& type = _weaponItem->WeaponType();
            if (type && type->DamageInfo())
                distance = type->DamageInfo()->GetDistance();
        }
        const Engine::Transform& view = camera->GetTransform();
        // The point lies at least 25 units ahead: a range of 2, or no weapon at all, gives 25,
        // while 100 stays 100.
        _targetLookAtPosition = view.Position() + view.Forward() * std::max(distance, 25.0f);
    }
    const float lookAtDamp = settings ? settings->lookAtDamp : 20.0f;
    // With damping 20, a 0.02 s frame closes 0.4 of the gap, so 10 units shrink to 6. A 0.1 s
    // frame gives 2, clamped to 1, which lands on the target instead of overshooting. Zero or
    // negative damping jumps there at once.
    if (lookAtDamp > 0)
        _currentLookAtPosition +=
            std::clamp(deltaTime * lookAtDamp, 0.0f, 1.0f) * (_targetLookAtPosition - _currentLookAtPosition);
    else
        _currentLookAtPosition = _targetLookAtPosition;
}

}  // namespace Korvane
