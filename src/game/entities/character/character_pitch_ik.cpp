/*
 * Turns the character's pitch into a local rotation for one bone. Awake looks up the character and
 * its animator once; after that each LateUpdate asks IsBending whether the posture allows bending,
 * clamps the pitch with LimitPitch, combines it with the offset and writes the result to the bone.
 * PitchRotation survives between frames, so smoothing continues from the last result.
 */
#include "game/entities/character/character_pitch_ik.h"

#include "game/core/movement_state.h"
#include "game/entities/character/base_character_entity.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

namespace Korvane {

// Pitches from 180 up stand for negative angles that wrapped round. With maxAngle 60, 90 becomes
// 60, 250 becomes 300, and 330 (30 below zero) passes unchanged.
float CharacterPitchIK::LimitPitch(float pitch, float maxAngle)
{
    if (maxAngle <= 0)
        return pitch;
    if (pitch >= 180 && pitch < 360 - maxAngle)
        return 360 - maxAngle;
    if (pitch > maxAngle && pitch < 180)
        return maxAngle;
    return pitch;
}

bool CharacterPitchIK::IsBending() const
{
    if (!Enabled() || !CharacterEntity || CharacterEntity->CurrentHp() <= 0)
        return false;
    // Checked before the posture switch, so under water a crouching or crawling state has no
    // influence.
    if (CharacterEntity->MovementState() == MovementState::IsUnderWater)
        return enableWhileSwiming;
    switch (CharacterEntity->ExtraMovementState()) {
        case ExtraMovementState::IsCrawling:
            return enableWhileCrawling;
        case ExtraMovementState::IsCrouching:
            return enableWhileCrouching;
        default:
            return enableWhileStanding;
    }
}

void CharacterPitchIK::Awake()
{
    CharacterEntity = GetComponent<BaseCharacterEntity>();
    if (!CharacterEntity)
        CharacterEntity = GetComponentInParent<BaseCharacterEntity>();
    if (!CharacterEntity) {
        SetEnabled(false);
        return;
    }
    _animator = CharacterEntity->GetComponentInChildren<Engine::Animator>();
}

void CharacterPitchIK::LateUpdate()
{
    // IsBending is false without a character, which the dereferences below rely on.
    if (!IsBending() || !_animator)
        return;
    Engine::Ref<Engine::Transform> bone = _animator->GetBoneTransform(pitchBone);
    if (!bone)
        return;
    const float pitch = LimitPitch(CharacterEntity->Pitch(), maxAngle);
    const float sign = inversePitch ? -1.0f : 1.0f;
    Engine::Quat pitchRotation{1.0f, 0.0f, 0.0f, 0.0f};
    switch (axis) {
        case Axis::X:
            pitchRotation = Engine::Rotation::Euler(Engine::Vec3(-1.0f, 0.0f, 0.0f) * pitch * sign);
            break;
        case Axis::Y:
            pitchRotation = Engine::Rotation::Euler(Engine::Vec3(0.0f, 1.0f, 0.0f) * pitch * sign);
            break;
        case Axis::Z:
            pitchRotation = Engine::Rotation::Euler(Engine::Vec3(0.0f, 0.0f, 1.0f) * pitch * sign);
            break;
    }
    const Engine::Quat target = pitchRotation * Engine::Rotation::Euler(rotateOffset);
    // The blend starts from the stored rotation because animation may have rewritten the bone
    // since. A damping of 25 with a 0.02 s frame gives a factor of 0.5, halfway to the target.
    if (lerpDamping > 0)
        PitchRotation = Engine::Rotation::Lerp(PitchRotation, target, Engine::Time::DeltaTime() * lerpDamping);
    else
        PitchRotation = target;
    bone->SetLocalRotation(PitchRotation);
}

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::CharacterPitchIK::Axis, X, Y, Z);
DESCRIBE(Korvane::CharacterPitchIK, Engine::Component,
         FIELDS(axis, enableWhileStanding, enableWhileCrouching, enableWhileCrawling, enableWhileSwiming, pitchBone,
                rotateOffset, inversePitch, lerpDamping, maxAngle));
