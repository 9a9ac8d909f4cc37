#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {
class CrowdAgent;
class CrowdAgentNavMesh;
class Tween;
}  // namespace Engine

namespace Korvane {
class BaseGameEntity;
}

namespace Dravel {

class PetModelController;
enum class BaseAnimState : std::uint8_t;

/// Moves a pet after its owner on the physics step: it waits while the owner stays near, walks or runs (or teleports
/// when far behind) to a point in front of the owner on the side where it already is, gives up when stuck, and when
/// idle turns to face the owner now and then. A ground pet walks the navigation mesh; a flying one (heightOffset above
/// 0) flies straight. Runs on every client for every pet; a lobby pet has none.
class PetActivityComponent : public Engine::Component {
public:
    float startFollowTime = 3;
    float disableNavMeshDistance = 5;
    float startRunDistance = 3.7f;  ///< Times FrontAreaOffset.
    float teleportDistance = 8;     ///< Times FrontAreaOffset.
    float unstuckDistance = 0.8f;
    float moveSpeed = 4.7f;
    float runMoveSpeed = 7;
    float stopAngleThreshold = 50;
    float movingUpdateTime = 0.2f;
    float unstuckTime = 1;
    float heightOffset = 0;
    bool isAlwaysRotateToPlayer = false;
    float minTimeToRotateToPlayer = 1.5f;
    float maxTimeToRotateToPlayer = 2.25f;
    /// The four distances keep each other consistent when one is written.
    bool turnOnValueNormalizer = true;
    /// The follow point's distance in front of the owner, as a factor of frontAreaOffset.
    float stopDistanceFromPlayer = 0;
    float startFollowDistance = 0;  ///< From the follow point; beyond it the pet sets off.
    float sideAreaOffset = 0;       ///< Sideways reach of the follow point.
    float frontAreaOffset = 0;      ///< Forward reach of the follow point.

    /// The owner; when none is set, the pet entity's owner is taken and kept.
    Engine::Ref<Korvane::BaseGameEntity> PlayerEntity();
    void SetPlayerEntity(Engine::Ref<Korvane::BaseGameEntity> player) { _playerEntity = std::move(player); }

    float StopDistanceFromPlayer() const { return stopDistanceFromPlayer; }
    void SetStopDistanceFromPlayer(float value);
    float StartFollowDistance() const { return startFollowDistance; }
    void SetStartFollowDistance(float value);
    float SideAreaOffset() const { return sideAreaOffset; }
    void SetSideAreaOffset(float value);
    float FrontAreaOffset() const { return frontAreaOffset; }
    void SetFrontAreaOffset(float value);

    bool IsFacingPlayer();
    bool IsOnTheLeftFromPlayer();
    glm::vec3 PlayerForwardPosition() const { return _currentPlayerFacePosition * frontAreaOffset; }
    /// Degrees, positive when the pet is on the owner's left (or straight ahead or behind); 0 without an owner.
    float SignedAngleFromPlayer();
    /// Where the pet heads: in front of the owner, on the pet's side of it.
    glm::vec3 FollowPoint();
    bool IsReachDestination() const { return _isReachDestination; }
    /// The sideways factor of the follow point, and the idle-turn interval.
    float RandPosValue() const { return _randPosValue; }
    float RandTimeRotate() const { return _randTimeRotate; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    float UnsignedAngleFromPlayer();
    glm::vec3 DirectionFromPlayer();
    bool IsBehind(glm::vec3 point) const;
    bool IsFar(float distance, bool reduction);
    bool IsFarFrom(float distance, glm::vec3 point);
    void MoveToDestination(glm::vec3 destination);
    void Settle();
    void CheckProgress();
    void RotateToPlayerImmediately();
    void IdleRotate();
    void KillTween();
    void SetModelState(BaseAnimState state);
    float StepTime() const;
    glm::vec3 HorizontalDirectionToPlayer();

    static constexpr float InDestinationDistance = 0.05f;
    Engine::Ref<Korvane::BaseGameEntity> _playerEntity;
    Engine::Ref<PetModelController> _petModelController;
    Engine::Ref<Engine::CrowdAgent> _agent;
    Engine::Ref<Engine::CrowdAgentNavMesh> _navAgent;
    Engine::Ref<Engine::Tween> _tween;
    bool _isReachDestination = false;
    bool _isCompletelyIdle = false;
    float _timeToRotate = 0;
    float _timeToMove = 0;
    float _randTimeRotate = 2;
    float _randPosValue = 0;
    glm::vec3 _currentPlayerPosition{0};
    glm::vec3 _currentPlayerFacePosition{0};
    float _lastSetDestinationTime = 0;
    float _travelTime = 0;
    glm::vec3 _lastCurrentPosition{0};
};

/// The fraction of the server timestamp times 0.01 in single precision, the pets' shared stand-in for chance.
float PetTimestampFraction(std::int64_t serverTimestamp);

}  // namespace Dravel
