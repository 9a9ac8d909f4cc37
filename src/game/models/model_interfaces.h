/*
 * Splits what a model can do into small independent interfaces, so that a model takes on just the
 * abilities it has. A caller holding a model asks for one with As and tests the answer, as
 * LobbyCharacterModel does to find an animator. The methods are pure virtual apart from the
 * destructors, so a concrete model must implement the whole of each interface it inherits. Timed
 * actions such as jumping, ladders and vehicles pair a duration query with a play call.
 */
#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <string>

namespace Engine {
class AnimationClip;
class Animator;
class SceneObject;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Korvane {

// Declaring these enums without their values works only while the underlying type matches the full
// definition; a change there must be repeated here.
enum class DimensionType : uint8_t;
enum class ExtraMovementState : uint8_t;
enum class LadderEntranceType : uint8_t;
enum class MovementState : uint32_t;
class BaseCharacterModel;
class IVehicleEntity;

/// Whether a skill plays its own activation animation or, for an attack skill, the weapon's attack animation.
enum class SkillActivateAnimationType : uint8_t { UseActivateAnimation = 0, UseAttackAnimation = 1 };

// The small model contracts that entities use through `Model` when they have no model manager.

class IMoveableModel {
public:
    // Virtual, here and in the interfaces below, so that deleting a model through an interface
    // pointer runs the model's own destructor.
    virtual ~IMoveableModel() = default;
    virtual void SetMoveAnimationSpeedMultiplier(float moveAnimationSpeedMultiplier) = 0;
    virtual void SetMovementState(MovementState movementState, ExtraMovementState extraMovementState,
                                  Engine::Vec2 direction2D, bool isFreezeAnimation) = 0;
};

class IJumppableModel {
public:
    virtual ~IJumppableModel() = default;
    /// Seconds before the jump force is applied.
    virtual float GetJumpAnimationDuration() = 0;
    virtual void PlayJumpAnimation() = 0;
};

class IHittableModel {
public:
    virtual ~IHittableModel() = default;
    virtual void PlayHitAnimation() = 0;
};

class IDeadableModel {
public:
    virtual ~IDeadableModel() = default;
    // Takes the state itself, unlike the one-shot play calls, so the same method can also lift it.
    virtual void SetIsDead(bool isDead) = 0;
};

class IPickupableModel {
public:
    virtual ~IPickupableModel() = default;
    virtual void PlayPickupAnimation() = 0;
};

class ILadderEnterExitModel {
public:
    virtual ~ILadderEnterExitModel() = default;
    // The entrance type must be the same in the duration query and the play call for the two to
    // describe one animation.
    virtual float GetEnterLadderAnimationDuration(LadderEntranceType entranceType) = 0;
    virtual void PlayEnterLadderAnimation(LadderEntranceType entranceType) = 0;
    virtual float GetExitLadderAnimationDuration(LadderEntranceType entranceType) = 0;
    virtual void PlayExitLadderAnimation(LadderEntranceType entranceType) = 0;
};

class IVehicleEnterExitModel {
public:
    virtual ~IVehicleEnterExitModel() = default;
    virtual float GetEnterVehicleAnimationDuration(Engine::Ref<IVehicleEntity> vehicle) = 0;
    virtual void PlayEnterVehicleAnimation(Engine::Ref<IVehicleEntity> vehicle) = 0;
    virtual float GetExitVehicleAnimationDuration(Engine::Ref<IVehicleEntity> vehicle) = 0;
    virtual void PlayExitVehicleAnimation(Engine::Ref<IVehicleEntity> vehicle) = 0;
};

class ICustomAnimationModel {
public:
    virtual ~ICustomAnimationModel() = default;
    virtual void PlayCustomAnimation(int id, bool loop) = 0;
    // Takes no id, so it cannot single out one of several custom animations.
    virtual void StopCustomAnimation() = 0;
    virtual Engine::Ref<Engine::AnimationClip> GetCustomAnimationClip(int id) = 0;
};

class IModelWithAnimator {
public:
    virtual ~IModelWithAnimator() = default;
    // May answer an empty reference; LobbyCharacterModel tests it before each use.
    virtual Engine::Ref<Engine::Animator> Animator() const = 0;
};

class IModelWithSkinnedMeshRenderer {
public:
    virtual ~IModelWithSkinnedMeshRenderer() = default;
    virtual Engine::Ref<Engine::SkinnedMeshRenderer> SkinnedMeshRenderer() const = 0;
};

/// Makes a model component on an authored object; used by authoring tools.
class ICharacterModelFactory {
public:
    virtual ~ICharacterModelFactory() = default;
    virtual std::string Name() const = 0;
    // The return type is qualified because the method has the same name and hides the enum inside
    // this class.
    virtual Korvane::DimensionType DimensionType() const = 0;
    virtual bool ValidateSourceObject(Engine::SceneObject& object) = 0;
    virtual Engine::Ref<BaseCharacterModel> Setup(Engine::SceneObject& object) = 0;
};

/// A model that recoils instead of playing an attack animation.
class IAttackRecoiler {
public:
    virtual ~IAttackRecoiler() = default;
    virtual float DefaultRecoilDuration() const = 0;
    virtual void PlayRecoiling() = 0;
};

}  // namespace Korvane
