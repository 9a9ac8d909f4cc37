/*
 * Places the hands each frame, starting from the pose of the animated right-hand bone. A helper
 * transform takes that pose, is shifted for aiming, corrected by the aim solve and offset by sway
 * and recoil, and then the right arm is solved to reach it. The left hand follows last, because
 * its grip point sits on the weapon.
 */
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/equipment/weapon_parts.h"
#include "game/models/fps/fps_hand_character_model.h"
#include "game/models/weapon/hand_ik_steps.h"
#include "game/models/weapon/recoil.h"
#include "game/models/weapon/sway_n_bob.h"

#include "game/entities/base_game_entity.h"

#include "engine/animation/aim_chain.h"
#include "engine/animation/hand_reach.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Korvane {

void FpsHandCharacterModel::LateUpdate()
{
    UpdateIk();
}

void FpsHandCharacterModel::UpdateIk()
{
    if (!fullBodyBipedIk || !_bonePreparer || !fullBodyBipedIk->rightHand.bone)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    const float aimSwitchingDamp = settings ? settings->aimSwitchingDamp : 20.0f;
    const Engine::Ref<BaseEquipmentEntity> rightHand = GetRightHandEquipmentEntity();
    Engine::HandEffector& right = fullBodyBipedIk->rightHand;
    Engine::HandEffector& left = fullBodyBipedIk->leftHand;

    Engine::Transform& preparer = *_bonePreparer;
    // Starting again from the bone's pose each frame keeps the offsets added below from piling up
    // over time.
    preparer.SetParent(&GetTransform());
    preparer.SetPositionAndRotation(right.bone->Position(), right.bone->Rotation());
    // The optional is empty on the first pass, so that pass counts as a change too and resets the
    // sway.
    if (!_dirtyIsAimming || *_dirtyIsAimming != isAimming) {
        _dirtyIsAimming = isAimming;
        if (swayNBob)
            swayNBob->Reset();
    }

    const Engine::Ref<Engine::Transform> ads = rightHand ? rightHand->CurrentAdsTransform() : nullptr;
    HandIkSteps::PlaceHand(
        preparer, *right.bone, isAimming, ads, adsHandTransform, handNonAdsPosOffsets, deltaTime * aimSwitchingDamp,
        {_currentHandIkPosition, _currentHandIkRotation, _targetHandIkPosition, _targetHandIkRotation});

    // The first solve brings the weapon to the placed hand, so the aim step works from its new
    // position. Skipped during a swap.
    if (!isWeaponChanging) {
        right.target = _bonePreparer;
        right.positionWeight = right.rotationWeight = _currentMainHandWeight;
        fullBodyBipedIk->Solve();
        if (aimIk) {
            if (rightHand)
                aimIk->aimedTransform = isAimming && ads ? ads : rightHand->missileDamageTransform;
            HandIkSteps::SolveAim(*aimIk, _currentAimWeight, preparer);
        }
        if (swayNBob) {
            swayNBob->isAimming = isAimming;
            // Sway is left out while aiming. Its time step is scaled by both weights: 0.02 s at
            // weights 0.5 and 1 advances it by 0.01 s.
            if (!isAimming) {
                swayNBob->Apply(deltaTime * _currentMainHandWeight * _currentSwayNBobWeight);
                HandIkSteps::AddLocalOffsets(preparer, swayNBob->PositionOffsetsResult(),
                                             swayNBob->RotationOffsetsResult());
            }
        }
        if (recoil)
            HandIkSteps::ApplyRecoil(*recoil, preparer, isAimming, deltaTime, _currentMainHandWeight);
    }

    // Set again because the block above is skipped during a swap, and solved again because aim,
    // sway and recoil have moved the helper since.
    right.target = _bonePreparer;
    right.positionWeight = right.rotationWeight = _currentMainHandWeight;
    fullBodyBipedIk->rightArm.weight = _currentMainHandWeight;
    fullBodyBipedIk->Solve();

    left.target = {};
    left.positionOffset = glm::vec3(0.0f);
    // Once the target weight is zero the last grip position is kept, so the hand fades out from
    // there.
    if (rightHand && rightHand->supportHandTransform && _targetSupportHandWeight > 0) {
        left.position = rightHand->supportHandTransform->Position();
        left.rotation = HandIkSteps::SupportHandRotation(*rightHand->supportHandTransform, supportHandRotOffsets);
    }
    left.positionWeight = left.rotationWeight = _currentSupportHandWeight;
    fullBodyBipedIk->leftArm.weight = _currentSupportHandWeight;
    fullBodyBipedIk->Solve();

    if (rightHand) {
        // Only the owning client's view switches to the aiming state; for everyone else the scope
        // stays in its normal look.
        if (const Engine::Ref<ScopeEntity> scope = rightHand->CurrentScopeEntity())
            scope->SetAdsOn(Entity() && Entity()->IsOwnerClient() && isAimming);
    }
}

}  // namespace Korvane
