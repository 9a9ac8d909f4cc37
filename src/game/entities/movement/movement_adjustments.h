#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/movement/entity_movement.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

namespace Engine {
class CapsuleCollider;
class CharacterController;
class Transform;
}  // namespace Engine

namespace Korvane {

/// Reshapes the character controller for standing, crouching, crawling and swimming, in late update. Entering water
/// takes the swim shape; leaving it takes the shape of the extra state of that moment.
class CharacterControllerAdjustment : public BaseGameEntityComponent<BaseGameEntity> {
public:
    struct Settings {
        Engine::Vec3 center{0.0f};
        float radius = 0;
        float height = 0;
    };

    Settings standSettings;
    Settings crouchSettings;
    Settings crawlSettings;
    Settings swimSettings;

    void EntityAwake() override;
    void EntityLateUpdate() override;
    void Apply(const Settings& settings);

private:
    Engine::Ref<Engine::CharacterController> _controller;
    bool _previousIsUnderWater = false;
    Korvane::ExtraMovementState _previousExtraMovementState = Korvane::ExtraMovementState::None;
};

/// The same for a capsule collider, whose axis may change too.
class MovementColliderAdjustment : public BaseGameEntityComponent<BaseGameEntity> {
public:
    enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };
    struct Settings {
        Engine::Vec3 center{0.0f};
        float radius = 0;
        float height = 0;
        Direction direction = Direction::X;
    };

    Settings standSettings;
    Settings crouchSettings;
    Settings crawlSettings;
    Settings swimSettings;

    void EntityAwake() override;
    void EntityLateUpdate() override;
    void Apply(const Settings& settings);

private:
    Engine::Ref<Engine::CapsuleCollider> _capsule;
    bool _previousIsUnderWater = false;
    Korvane::ExtraMovementState _previousExtraMovementState = Korvane::ExtraMovementState::None;
};

/// Slides a child transform (a camera or aim point) to the local position of the current posture.
class MovementTransformAdjustment : public BaseGameEntityComponent<BaseGameEntity> {
public:
    struct Settings {
        Engine::Vec3 localPosition{0.0f};
    };

    Engine::Ref<Engine::Transform> targetTransform;
    float translateSpeed = 5;  ///< Units a second.
    Settings standSettings;
    Settings crouchSettings;
    Settings crawlSettings;
    Settings swimSettings;

    void EntityUpdate() override;
    void EntityLateUpdate() override;
    void Apply(const Settings& settings) { _targetPosition = settings.localPosition; }

private:
    Engine::Vec3 _targetPosition{0.0f};
};

}  // namespace Korvane
