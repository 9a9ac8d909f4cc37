#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Dravel {

/// How far a view must turn, in degrees (yaw to the right, pitch up), so that `forward` points along `direction`.
glm::vec2 TurnTowards(glm::vec3 forward, glm::vec3 direction);

/// A camera as a rig carries it: its eye and forward, and the points it turns about. A follow camera yaws about the
/// vertical through the followed character and pitches about the point it looks at, so the eye swings along with a
/// turn; a camera in the eyes has both pivots at the eye.
struct AimView {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 yawPivot{0.0f};
    glm::vec3 pitchPivot{0.0f};
};

/// The turn (as TurnTowards) that puts the rig's centre of view on `point`, the eye moving with the turn, with the
/// point beyond the yaw pivot, however near or far behind it is. A shoulder rig's line of sight passes the yaw pivot at
/// the shoulder's distance, so a point nearer the pivot than that gets the turn that brings the line closest to it.
glm::vec2 RigTurnTowards(const AimView& view, glm::vec3 point);

/// Keeps a view on a point that may move, one correction a frame, as a hand on a mouse does once it knows how far a
/// pixel turns the view (`gain`, pixels per degree with the sign the view gives, learnt beforehand): each frame it
/// sends the whole remaining turn less what it sent that the view does not show yet, aimed where the point will be
/// while the next frame shows the view (its speed measured over the last frames), and it refines the gain from what
/// the view truly turned. It is met when the view drawn now is on the point as a shot fired now would find it. Pitfall:
/// Reset when the point becomes another target, or the old one's speed is used.
class AimTracker {
public:
    struct Step {
        glm::vec2 move{0.0f};  ///< Mouse pixels to send now (whole pixels; zero on an axis that is close enough).
        glm::vec2 off{0.0f};   ///< Degrees the view drawn now is off the point as a shot now finds it.
        bool met = false;      ///< The view drawn now is within tolerance.
    };

    explicit AimTracker(glm::vec2 gain) : _gain(gain) {}

    /// One frame: the view as drawn now, the target's point and the character's position now, the game seconds the
    /// frame took, and the tolerance in degrees. The returned move is meant to be sent before the next frame.
    Step Update(const AimView& view, glm::vec3 target, glm::vec3 character, float deltaTime, float tolerance);
    void Reset();

    glm::vec2 Gain() const { return _gain; }
    glm::vec3 TargetVelocity() const { return _targetVelocity; }

private:
    glm::vec2 _gain;
    bool _seen = false;  ///< A frame was seen since the reset: the velocities and the view's turn can be measured.
    glm::vec3 _lastTarget{0.0f};
    glm::vec3 _lastCharacter{0.0f};
    glm::vec3 _lastForward{0.0f, 0.0f, 1.0f};
    glm::vec3 _targetVelocity{0.0f};
    glm::vec3 _characterVelocity{0.0f};
    float _frameSeconds = 0.0f;  ///< What a frame takes lately: how far ahead the target is met.
    glm::vec2 _sent{0.0f};       ///< Pixels sent after the last frame.
    glm::vec2 _pending{0.0f};    ///< Degrees sent that the view has not shown yet.
    int _pendingFrames = 0;
};

}  // namespace Dravel
