#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/equipment/weapon_parts.h"
#include "game/models/fps/fps_hand_character_model.h"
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
    preparer.SetParent(&GetTransform());
    preparer.SetPositionAndRotation(right.bone->Position(), right.bone->Rotation());
    if (!_dirtyIsAimming || *_dirtyIsAimming != isAimming) {
        _dirtyIsAimming = isAimming;
        if (swayNBob)
            swayNBob->Reset();
    }

    const Engine::Ref<Engine::Transform> ads = rightHand ? rightHand->CurrentAdsTransform() : nullptr;
    if (isAimming && ads && adsHandTransform) {
        const glm::quat inverseAds = glm::inverse(ads->Rotation());
        const glm::vec3 offset = inverseAds * (right.bone->Position() - ads->Position());
        const glm::quat relative = inverseAds * right.bone->Rotation();
        preparer.SetPositionAndRotation(adsHandTransform->Position() + adsHandTransform->Rotation() * offset,
                                        adsHandTransform->Rotation() * relative);
    } else {
        preparer.SetLocalPosition(preparer.LocalPosition() + handNonAdsPosOffsets);
    }
    _targetHandIkPosition = preparer.LocalPosition();
    _targetHandIkRotation = preparer.LocalRotation();
    const float t = deltaTime * aimSwitchingDamp;
    if (t > 0) {
        const float blend = std::clamp(t, 0.0f, 1.0f);
        _currentHandIkPosition += blend * (_targetHandIkPosition - _currentHandIkPosition);
        _currentHandIkRotation = glm::slerp(_currentHandIkRotation, _targetHandIkRotation, blend);
    } else {
        _currentHandIkPosition = _targetHandIkPosition;
        _currentHandIkRotation = _targetHandIkRotation;
    }
    preparer.SetLocalPositionAndRotation(_currentHandIkPosition, _currentHandIkRotation);

    if (!isWeaponChanging) {
        right.target = _bonePreparer;
        right.positionWeight = right.rotationWeight = _currentMainHandWeight;
        fullBodyBipedIk->Solve();
        if (aimIk) {
            if (rightHand)
                aimIk->aimedTransform = isAimming && ads ? ads : rightHand->missileDamageTransform;
            aimIk->weight = _currentAimWeight;
            aimIk->poleWeight = aimIk->pole ? _currentAimWeight : 0.0f;
            aimIk->Solve();
            if (!aimIk->chain.empty() && aimIk->chain.back())
                preparer.SetPositionAndRotation(aimIk->chain.back()->Position(), aimIk->chain.back()->Rotation());
        }
        if (swayNBob) {
            swayNBob->isAimming = isAimming;
            if (!isAimming) {
                swayNBob->Apply(deltaTime * _currentMainHandWeight * _currentSwayNBobWeight);
                preparer.SetLocalPosition(preparer.LocalPosition() + swayNBob->PositionOffsetsResult());
                preparer.SetLocalEulerAngles(preparer.LocalEulerAngles() + swayNBob->RotationOffsetsResult());
            }
        }
        if (recoil) {
            recoil->isAimming = isAimming;
            recoil->Apply(deltaTime * _currentMainHandWeight, Engine::Time::FixedDeltaTime() * _currentMainHandWeight);
            preparer.SetLocalPosition(preparer.LocalPosition() + recoil->PositionOffsetsResult());
            preparer.SetLocalEulerAngles(preparer.LocalEulerAngles() + recoil->RotationOffsetsResult());
        }
    }

    right.target = _bonePreparer;
    right.positionWeight = right.rotationWeight = _currentMainHandWeight;
    fullBodyBipedIk->rightArm.weight = _currentMainHandWeight;
    fullBodyBipedIk->Solve();

    left.target = {};
    left.positionOffset = glm::vec3(0.0f);
    if (rightHand && rightHand->supportHandTransform && _targetSupportHandWeight > 0) {
        left.position = rightHand->supportHandTransform->Position();
        left.rotation = glm::quat(glm::radians(rightHand->supportHandTransform->EulerAngles() + supportHandRotOffsets));
    }
    left.positionWeight = left.rotationWeight = _currentSupportHandWeight;
    fullBodyBipedIk->leftArm.weight = _currentSupportHandWeight;
    fullBodyBipedIk->Solve();

    if (rightHand) {
        if (const Engine::Ref<ScopeEntity> scope = rightHand->CurrentScopeEntity())
            scope->SetAdsOn(Entity() && Entity()->IsOwnerClient() && isAimming);
    }
}

}  // namespace Korvane
