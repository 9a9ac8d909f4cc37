#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace Engine {
class Camera;
class LineRenderer;
class Transform;
}  // namespace Engine

namespace Dravel {

/// One thin line from a fixed anchor to an attachment point of the weapon model. It fades out (0.15 s) while the
/// end point is away from where it was at SetupLine, and back in when it returns. The fade is the line's own colour.
class ModifyLineController : public Engine::Component {
public:
    /// The end point; none keeps only the start point updated.
    Engine::Ref<Engine::Transform> TargetTransform;
    /// The start anchor; without one the line is not drawn.
    Engine::Ref<Engine::Transform> _initAttachmentTransform;

    bool IsOn() const noexcept { return _isOn; }
    void SetIsOn(bool isOn) { _isOn = isOn; }
    bool IsAtDefaultPosition() const noexcept { return _isAtDefaultPosition; }

    /// With IsOn and an end point: the initial colour back, the end point's place as the rest place, alpha 1.
    void SetupLine();
    void SetLineRendererAlpha(float alpha);
    void UpdateAttachmentWeaponTarget(const Engine::Ref<Engine::Transform>& target);
    void CheckPositionAndFade();
    void FadeLineRenderer(bool fadeIn);
    float Alpha() const;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::LineRenderer> _line;
    glm::vec4 _initialColor{1.0f};
    glm::vec3 _defaultInitTransform{0.0f};
    bool _isOn = false;
    bool _isAtDefaultPosition = true;
    /// The running fade: from, to, elapsed; none when `_fading` is false.
    bool _fading = false;
    float _fadeFrom = 0.0f;
    float _fadeTo = 0.0f;
    float _fadeElapsed = 0.0f;
};

/// Holds the weapon model of the attachment screen: the player turns it by dragging (it returns to its rest pose
/// `delay` seconds after the last release), and the screen's camera frames the focused attachment point (`Target`)
/// by the framing of `SocketType`, or goes back to its start pose without a focus. Lines are shown in the main view
/// and hidden while a slot is framed.
class ModifyRotationObject : public Engine::Component {
public:
    float rotationSpeed = 10.0f;
    float lerpSpeed = 5.0f;
    float delay = 1.0f;
    glm::vec3 SecondaryWeaponTransform{0.0f};
    glm::vec3 PrimaryWeaponTransform{0.0f};
    glm::vec3 SniperWeaponTransform{0.0f};
    Engine::Ref<Engine::Camera> ModifyCamera;
    Engine::Ref<Engine::Transform> Target;
    /// The socket kind whose framing is used; authored, not changed by code.
    int SocketType = 0;
    /// Muzzle, grip, sight, flashlight, magazine; at most five are used.
    std::vector<Engine::Ref<ModifyLineController>> modifyLineControllers;
    /// How fast the camera follows, and how far a pointer move turns the orbit.
    float _speed = 5.0f;

    struct Framing {
        float distance, pitch, height;
    };
    /// The framing of a socket kind: 0 muzzle, 1 grip, 2 sight, 3 flashlight; zeros beyond.
    static Framing FramingOf(int socketType);

    void SwitchCameraPart();
    void RotateWithMouse();
    void ResetRotationAfterDelay();

    float Distance() const noexcept { return _distance; }
    float OffsetX() const noexcept { return _offsetX; }
    float OffsetTopDown() const noexcept { return _offsetTopDown; }
    bool IsDefaultRotate() const noexcept { return _isDefaultRotate; }
    const glm::quat& DefaultRotation() const noexcept { return _defaultRotation; }
    const glm::quat& WantedRotation() const noexcept { return _wantedRotation; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyCamera();

    float _distance = 0.0f;
    float _offsetX = 0.0f;
    float _offsetTopDown = 0.0f;
    bool _isDrag = false;
    bool _isDefaultRotate = false;
    bool _isLerp = false;
    /// Seconds left before the model returns to rest; below 0 when none is pending.
    float _returnIn = -1.0f;
    glm::vec2 _lastPositionMouse{0.0f};
    glm::vec3 _defaultCameraPosition{0.0f};
    glm::quat _defaultCameraRotation{1, 0, 0, 0};
    glm::vec3 _currentCameraPosition{0.0f};
    glm::quat _currentCameraRotation{1, 0, 0, 0};
    glm::vec3 _wantedCameraPosition{0.0f};
    glm::quat _defaultRotation{1, 0, 0, 0};
    glm::quat _wantedRotation{1, 0, 0, 0};
    Engine::Ref<Engine::Transform> _defaultTransformTarget;
    float _valueClickRotationY = 0.0f;
};

}  // namespace Dravel
