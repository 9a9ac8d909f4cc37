#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Engine {

class Transform;

/// What a virtual camera hands the real camera: the lens part of Camera.
struct LensSettings {
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Half the view height in world units, for orthographic cameras.
    float orthographicSize = 5.0f;
};

/// A pose and a lens; what the brain blends.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;
};

/// How a virtual camera places itself. With None it stays where its own transform is (aimed at the look-at target
/// when there is one); ThirdPersonFollow puts it behind the follow target's shoulder.
enum class CameraBody : std::uint8_t { None, ThirdPersonFollow };

/// A camera arm behind a target: from the target (the root) to the shoulder (offset in the target's heading), up the
/// vertical arm, then `cameraDistance` back along the target's full rotation (pitch included). Obstacles on
/// `cameraCollisionFilter` pull the camera in front of them, keeping `cameraRadius` clear; the colliders of the
/// target's own hierarchy (the player's body) are never obstacles.
struct ThirdPersonFollow {
    /// In the target's heading; x is mirrored for the left side.
    glm::vec3 shoulderOffset{0.5f, -0.4f, 0.0f};
    float verticalArmLength = 0.4f;
    /// 0 is the left shoulder, 1 the right; between blends.
    float cameraSide = 1.0f;
    float cameraDistance = 2.0f;
    /// Seconds to close most of the lag to the target, per axis of the target (x right, y up, z forward); 0 is none.
    glm::vec3 damping{0.1f, 0.5f, 0.3f};
    /// Layers that stop the camera; none turns the pull-in off.
    std::uint32_t cameraCollisionFilter = 0;
    float cameraRadius = 0.2f;
};

/// A camera that is not drawn: it computes a pose and lens each frame, and the CameraBrain on the real camera takes
/// the state of the enabled virtual camera with the highest `priority` (on a tie, the one enabled last). The
/// computed pose is also written to this object's transform. Targets are optional; a dead target leaves the camera
/// where it was.
class VirtualCamera final : public Component {
public:
    int priority = 10;
    LensSettings lens;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    CameraBody bodyKind = CameraBody::ThirdPersonFollow;
    ThirdPersonFollow body;

    /// Enabled virtual cameras, the live candidate (highest priority, newest on a tie) first.
    static std::vector<Ref<VirtualCamera>> ActiveCameras();
    static Ref<VirtualCamera> Highest();

    /// Moves the camera by `dt` seconds toward where its body wants it; a negative `dt` snaps (no damping).
    void UpdateCameraState(float dt);
    /// The frame of the last update; several brains update a camera once a frame.
    std::int64_t LastUpdateFrame() const { return _lastUpdateFrame; }
    /// As last computed; before the first update, this object's transform and lens.
    CameraState State() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 PlaceThirdPerson(Transform& target, float dt, glm::quat& rotation);
    glm::vec3 PullInFront(glm::vec3 from, glm::vec3 to, Transform& target) const;

    glm::vec3 _dampedRoot{0.0f};
    CameraState _state;
    bool _hasState = false;
    bool _hasHistory = false;
    std::uint64_t _enableSerial = 0;
    std::int64_t _lastUpdateFrame = -1;
};

}  // namespace Engine
